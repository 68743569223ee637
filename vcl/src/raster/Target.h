#pragma once
// Where the rasteriser's spans land: one colour written through a binary
// raster operation into a bitmap, clipped to a device rectangle. Spans come
// in logical coordinates; the target adds the DC's translation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gdi/GdiObjects.h"

// Fills n 32-bit pixels with v. Long runs are written in 64-byte blocks of
// aligned 16-byte stores, which keep two store ports busy where a plain
// loop (one 16-byte store an iteration) reaches half the memory bandwidth.
inline void FillPixels32(uint32_t* p, size_t n, uint32_t v) {
  if (n < 32 || (reinterpret_cast<uintptr_t>(p) & 3) != 0) {
    std::fill(p, p + n, v);
    return;
  }
  typedef uint32_t Quad __attribute__((vector_size(16), may_alias));
  while (reinterpret_cast<uintptr_t>(p) & 15) {  // at most three pixels
    *p++ = v;
    --n;
  }
  const Quad q = {v, v, v, v};
  Quad* b = reinterpret_cast<Quad*>(p);
  for (size_t blocks = n / 16; blocks > 0; --blocks, b += 4) {
    b[0] = q;
    b[1] = q;
    b[2] = q;
    b[3] = q;
  }
  p = reinterpret_cast<uint32_t*>(b);
  std::fill(p, p + (n & 15), v);
}

struct PaintTarget {
  GdiBitmap* bitmap = nullptr;
  TRect clip;          // device coordinates, already inside the bitmap
  int dx = 0, dy = 0;  // logical -> device
  uint32_t pixel = 0;  // 0x00RRGGBB
  int rop2 = R2_COPYPEN;

  // A target for dc drawing with `color` (COLORREF, low 24 bits used).
  static PaintTarget For(DeviceContext& dc, COLORREF color) {
    PaintTarget t;
    t.bitmap = dc.surface;
    t.clip = dc.DeviceClip();
    t.dx = dc.Dx();
    t.dy = dc.Dy();
    t.pixel = ColorRefToPixel(color & 0xFFFFFF);
    t.rop2 = dc.s.rop2;
    return t;
  }

  // The same for spans in device coordinates (dx = dy = 0); it does not read
  // the DC's translation, whose int difference can overflow.
  static PaintTarget ForDevice(DeviceContext& dc, COLORREF color) {
    PaintTarget t;
    t.bitmap = dc.surface;
    t.clip = dc.DeviceClip();
    t.pixel = ColorRefToPixel(color & 0xFFFFFF);
    t.rop2 = dc.s.rop2;
    return t;
  }

  bool Empty() const { return clip.IsEmpty(); }

  // Fills logical pixels x0 .. x1 - 1 of row y.
  void Span(int y, int x0, int x1) const {
    y += dy;
    if (y < clip.Top || y >= clip.Bottom) return;
    x0 = std::max(x0 + dx, clip.Left);
    x1 = std::min(x1 + dx, clip.Right);
    if (x0 >= x1) return;
    uint8_t* row = bitmap->Row(y);
    if (bitmap->bytesPerPixel == 4) {
      uint32_t* p = reinterpret_cast<uint32_t*>(row) + x0;
      uint32_t* e = reinterpret_cast<uint32_t*>(row) + x1;
      if (rop2 == R2_COPYPEN) {
        FillPixels32(p, static_cast<size_t>(e - p), pixel);
      } else {
        for (; p < e; ++p) *p = Mix(*p, pixel, rop2);
      }
    } else {
      uint8_t* p = row + x0 * 3;
      uint8_t* e = row + x1 * 3;
      const uint8_t b = static_cast<uint8_t>(pixel), g = static_cast<uint8_t>(pixel >> 8),
                    r = static_cast<uint8_t>(pixel >> 16);
      if (rop2 == R2_COPYPEN) {
        for (; p < e; p += 3) {
          p[0] = b;
          p[1] = g;
          p[2] = r;
        }
      } else {
        for (; p < e; p += 3) {
          uint32_t v = Mix(static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)), pixel, rop2);
          p[0] = static_cast<uint8_t>(v);
          p[1] = static_cast<uint8_t>(v >> 8);
          p[2] = static_cast<uint8_t>(v >> 16);
        }
      }
    }
  }
  void Pixel(int x, int y) const { Span(y, x, x + 1); }

  // The binary raster operations on 24-bit pixel values (d: destination, s: pen).
  static uint32_t Mix(uint32_t d, uint32_t s, int rop2) {
    uint32_t r;
    switch (rop2) {
      case R2_BLACK: r = 0; break;
      case R2_NOTMERGEPEN: r = ~(d | s); break;
      case R2_MASKNOTPEN: r = d & ~s; break;
      case R2_NOTCOPYPEN: r = ~s; break;
      case R2_MASKPENNOT: r = s & ~d; break;
      case R2_NOT: r = ~d; break;
      case R2_XORPEN: r = d ^ s; break;
      case R2_NOTMASKPEN: r = ~(d & s); break;
      case R2_MASKPEN: r = d & s; break;
      case R2_NOTXORPEN: r = ~(d ^ s); break;
      case R2_NOP: r = d; break;
      case R2_MERGENOTPEN: r = d | ~s; break;
      case R2_MERGEPENNOT: r = s | ~d; break;
      case R2_MERGEPEN: r = d | s; break;
      case R2_WHITE: r = 0xFFFFFF; break;
      default: r = s; break;
    }
    return r & 0xFFFFFF;
  }
};
