#pragma once
// Block transfers used inside vcl beside the public BitBlt, StretchBlt and
// PatBlt: keyed (transparent) copies for TCanvas::Draw and StretchDraw, and
// the ternary raster-operation evaluator the transfers share.
//
// Rules common to every transfer here:
// - coordinates are logical on both DCs (each DC's translation applies);
// - the destination is clipped to its DeviceClip(), the source to its
//   bitmap: destination pixels whose source pixel lies outside the source
//   bitmap are left unchanged;
// - 24- and 32-bit surfaces mix freely (32-bit results keep a zero fourth byte);
// - a transfer within one surface behaves as if the source were copied to a
//   temporary first.

#include <cstdint>

#include "gdi/GdiObjects.h"

// Copies the w x h block at (sx, sy) of src to (x, y) of dst, except the
// source pixels whose colour equals key (COLORREF, low 24 bits compared).
// FALSE for an invalid DC or a negative size; TRUE otherwise (also when
// nothing is left after clipping).
BOOL TransparentCopy(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, COLORREF key);

// The same with nearest-neighbour scaling of the sw x sh source block onto
// the w x h destination block, sampling at pixel centres. Negative extents
// mirror as in StretchBlt.
BOOL TransparentStretch(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, COLORREF key);

// The ternary raster operation with index `rop3` (bits 16..23 of a ROP code)
// applied bitwise to destination d, source s and pattern p: bit i of the
// index is the result for (pattern bit << 2 | source bit << 1 | dest bit) == i.
constexpr uint32_t Rop3(uint8_t rop3, uint32_t d, uint32_t s, uint32_t p) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (rop3 & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}
constexpr uint8_t Rop3Index(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
// Whether a raster operation reads the source, the pattern, the destination.
constexpr bool RopUsesSource(DWORD rop) { return (((Rop3Index(rop) >> 2) ^ Rop3Index(rop)) & 0x33) != 0; }
constexpr bool RopUsesPattern(DWORD rop) { return (((Rop3Index(rop) >> 4) ^ Rop3Index(rop)) & 0x0F) != 0; }
constexpr bool RopUsesDest(DWORD rop) { return (((Rop3Index(rop) >> 1) ^ Rop3Index(rop)) & 0x55) != 0; }
