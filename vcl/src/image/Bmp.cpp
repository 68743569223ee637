// BMP reader and writer. The reader trusts nothing in the file: every field
// is range-checked before it is used, all sizes are computed in 64 bits, and
// every byte read is inside the buffer, so a malformed file ends in
// EInvalidGraphic with the reason rather than in a crash.

#include "image/Bmp.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "vcl/Graphics.h"

namespace {

// Decodes a BMP byte buffer into a GdiBitmap and encodes a GdiBitmap back into BMP bytes. Decoding
// runs in a fixed order: ReadHeader gathers the fields, CheckFormat narrows the depth and
// compression, DecodeBmp checks the size and pixel offset, ReadPalette loads the colours for
// depths up to 8, and then DecodePlain or DecodeRle fills the pixels. The later steps lean on the
// limits set by the earlier ones, so the order matters. Encoding makes two passes at the palette
// depths, the first collecting the colours and the second writing indices into them.
enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5 };

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

// Being noreturn, this lets the switch cases in CheckFormat end in a call to it without a break.
[[noreturn]] void Fail(const std::string& why) { throw EInvalidGraphic("Invalid BMP: " + why); }

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// Little-endian fields at checked offsets.
class Reader {
public:
  Reader(const uint8_t* data, size_t size) : d_(data), n_(size) {}
  size_t Size() const { return n_; }
  // Does no checking of its own, so callers test the range with Has first.
  const uint8_t* At(size_t off) const { return d_ + off; }
  // Compares by subtraction because off + len could wrap around. With 100 bytes, off 98 and len 4,
  // the first test passes and the second asks 4 <= 2, which fails.
  bool Has(uint64_t off, uint64_t len) const { return off <= n_ && len <= n_ - off; }
  uint16_t U16(size_t off, const char* what) const {
    Need(off, 2, what);
    return static_cast<uint16_t>(d_[off] | (d_[off + 1] << 8));
  }
  uint32_t U32(size_t off, const char* what) const {
    Need(off, 4, what);
    // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted left
    // by 24 would not fit in a signed int.
    return static_cast<uint32_t>(d_[off]) | (static_cast<uint32_t>(d_[off + 1]) << 8) |
           (static_cast<uint32_t>(d_[off + 2]) << 16) | (static_cast<uint32_t>(d_[off + 3]) << 24);
  }
  int32_t I32(size_t off, const char* what) const { return static_cast<int32_t>(U32(off, what)); }

private:
  // The text in what names the part of the file being read, so that the error tells where the data
  // ran out.
  void Need(size_t off, size_t len, const char* what) const {
    if (!Has(off, len)) Fail(std::string("file truncated in the ") + what);
  }
  const uint8_t* d_;
  size_t n_;
};

struct Header {
  uint32_t headerSize = 0;
  int64_t width = 0;
  int64_t height = 0;  // absolute
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = BI_RGB;
  uint32_t colorsUsed = 0;
  size_t paletteOffset = 0;  // first byte after the header (and bit masks)
  // Three bytes for the core header, four for the others. ReadPalette uses it as the step between
  // entries.
  int paletteEntrySize = 4;
  // Filled only for BI_BITFIELDS and left at zero otherwise.
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue
};

Header ReadHeader(const Reader& r) {
  Header h;
  h.headerSize = r.U32(kFileHeaderSize, "header size");
  // The core header has 16-bit sizes and no compression or colour count, so those keep their
  // defaults: uncompressed, bottom-up, full palette.
  if (h.headerSize == kCoreHeaderSize) {
    h.width = r.U16(18, "core header");
    h.height = r.U16(20, "core header");
    h.bpp = r.U16(24, "core header");
    h.paletteEntrySize = 3;
    h.paletteOffset = kFileHeaderSize + kCoreHeaderSize;
    return h;
  }
  const uint32_t known[] = {kInfoHeaderSize, 52, 56, 108, 124};
  if (std::find(std::begin(known), std::end(known), h.headerSize) == std::end(known)) {
    Fail("unsupported header size " + std::to_string(h.headerSize));
  }
  if (!r.Has(kFileHeaderSize, h.headerSize)) Fail("file truncated in the info header");
  h.width = r.I32(18, "info header");
  const int32_t height = r.I32(22, "info header");
  h.topDown = height < 0;
  // Widened before the negation, because the most negative 32-bit height has no positive
  // counterpart in 32 bits.
  h.height = height < 0 ? -int64_t{height} : int64_t{height};
  h.bpp = r.U16(28, "info header");
  h.compression = r.U32(30, "info header");
  h.colorsUsed = r.U32(46, "info header");
  h.paletteOffset = kFileHeaderSize + h.headerSize;
  if (h.compression == BI_BITFIELDS) {
    // The 40-byte header keeps its masks after it; the longer ones inside.
    const size_t at = kFileHeaderSize + kInfoHeaderSize;
    if (h.headerSize == kInfoHeaderSize) {
      if (!r.Has(at, 12)) Fail("file truncated in the colour masks");
      // The three masks push the palette from byte 54 to byte 66.
      h.paletteOffset += 12;
    }
    for (int i = 0; i < 3; ++i) h.masks[i] = r.U32(at + 4 * static_cast<size_t>(i), "colour masks");
  }
  return h;
}

// Must run before ReadPalette and the decoders: it limits bpp to the values their shifts and
// switches handle.
void CheckFormat(const Header& h) {
  switch (h.bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32: break;
    case 16: Fail("16-bit files are not supported");
    default: Fail("unsupported bit depth " + std::to_string(h.bpp));
  }
  switch (h.compression) {
    case BI_RGB: break;
    case BI_RLE8:
      if (h.bpp != 8) Fail("RLE8 compression needs 8 bits a pixel, not " + std::to_string(h.bpp));
      break;
    case BI_RLE4:
      if (h.bpp != 4) Fail("RLE4 compression needs 4 bits a pixel, not " + std::to_string(h.bpp));
      break;
    case BI_BITFIELDS:
      if (h.bpp != 32) Fail("bit-field compression is supported at 32 bits only, not " + std::to_string(h.bpp));
      // DecodePlain copies bytes 0, 1 and 2 of a 32-bit pixel as they are, which is right only for
      // blue, green, red in that order.
      if (h.masks[0] != 0x00FF0000 || h.masks[1] != 0x0000FF00 || h.masks[2] != 0x000000FF) {
        Fail("unsupported colour masks red " + Hex(h.masks[0]) + ", green " + Hex(h.masks[1]) + ", blue " +
             Hex(h.masks[2]));
      }
      break;
    case BI_JPEG: Fail("JPEG-compressed files are not supported");
    case BI_PNG: Fail("PNG-compressed files are not supported");
    default: Fail("unsupported compression " + std::to_string(h.compression));
  }
  const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
  // DecodeRle counts its rows from the bottom and does not look at topDown.
  if (rle && h.topDown) Fail("a top-down file cannot be run-length encoded");
}

struct Palette {
  std::array<uint32_t, 256> colors{};  // 0x00RRGGBB; entries past `count` stay black
  uint32_t count = 0;
};

// Expects a bpp of at most 8, so that max is at most 256 and the colours fit the array.
Palette ReadPalette(const Reader& r, const Header& h, size_t pixelOffset) {
  Palette pal;
  const uint32_t max = 1u << h.bpp;
  // A colour count of 0 stands for the full palette, for example 16 entries at 4 bits.
  pal.count = h.colorsUsed ? h.colorsUsed : max;
  if (pal.count > max) {
    Fail("palette of " + std::to_string(pal.count) + " colours is too big for " + std::to_string(h.bpp) +
         " bits a pixel");
  }
  const uint64_t bytes = uint64_t{pal.count} * static_cast<uint64_t>(h.paletteEntrySize);
  if (!r.Has(h.paletteOffset, bytes)) Fail("file truncated in the palette");
  if (h.paletteOffset + bytes > pixelOffset) Fail("the palette runs into the pixel data");
  for (uint32_t i = 0; i < pal.count; ++i) {
    const uint8_t* e = r.At(h.paletteOffset + i * static_cast<size_t>(h.paletteEntrySize));
    // Entries are stored blue, green, red. The fourth byte of the longer entries is ignored, which
    // keeps the top byte of the colour zero.
    pal.colors[i] = static_cast<uint32_t>(e[0] | (e[1] << 8) | (e[2] << 16));
  }
  return pal;
}

// Writes four bytes, so it may only be used on a bitmap of 4 bytes a pixel.
inline void PutPixel(GdiBitmap& b, int x, int y, uint32_t v) {
  uint8_t* p = b.Row(y) + static_cast<size_t>(x) * 4;
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = 0;
}

void DecodePlain(const Reader& r, const Header& h, const Palette& pal, size_t offset, GdiBitmap& out) {
  const int w = out.width, ht = out.height;
  // Rows are padded to whole 32-bit words. Five pixels at 24 bits are 120 bits, (120 + 31) / 32
  // gives 4 words, so a row takes 16 bytes.
  const uint64_t rowBytes = (static_cast<uint64_t>(w) * static_cast<uint64_t>(h.bpp) + 31) / 32 * 4;
  const uint64_t need = rowBytes * static_cast<uint64_t>(ht);
  // One check covers the whole pixel block, which is why the loops below read without testing each
  // row.
  if (!r.Has(offset, need)) {
    Fail("pixel data truncated: " + std::to_string(need) + " bytes needed at offset " + std::to_string(offset) +
         ", the file has " + std::to_string(r.Size()));
  }
  for (int row = 0; row < ht; ++row) {
    const uint8_t* s = r.At(offset + static_cast<size_t>(rowBytes) * static_cast<size_t>(row));
    const int y = h.topDown ? row : ht - 1 - row;
    uint8_t* d = out.Row(y);
    switch (h.bpp) {
      case 1:
        // The leftmost pixel is in the highest bit: x = 10 reads byte 1 and shifts it right by 5.
        for (int x = 0; x < w; ++x) PutPixel(out, x, y, pal.colors[(s[x >> 3] >> (7 - (x & 7))) & 1]);
        break;
      case 4:
        for (int x = 0; x < w; ++x) PutPixel(out, x, y, pal.colors[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]);
        break;
      case 8:
        // The index needs no test against count, because the array has 256 entries and a byte
        // cannot exceed 255.
        for (int x = 0; x < w; ++x) PutPixel(out, x, y, pal.colors[s[x]]);
        break;
      // The source row may carry padding that differs from the bitmap's stride, so only the pixel
      // bytes are copied.
      case 24: std::memcpy(d, s, static_cast<size_t>(w) * 3); break;
      case 32:
        for (int x = 0; x < w; ++x) {
          d[4 * x] = s[4 * x];
          d[4 * x + 1] = s[4 * x + 1];
          d[4 * x + 2] = s[4 * x + 2];
          d[4 * x + 3] = 0;
        }
        break;
    }
  }
}

// Run-length encoded rows, bottom row first: pairs (count, index) repeat one
// index (RLE4: two alternating nibbles); (0, 0) ends a row, (0, 1) the
// picture, (0, 2, dx, dy) moves right and up, (0, n, ...) holds n literal
// pixels padded to a 16-bit boundary. Pixels the data never sets keep
// palette colour 0; pixels placed outside the picture are dropped.
void DecodeRle(const Reader& r, const Header& h, const Palette& pal, size_t offset, GdiBitmap& out) {
  const bool rle8 = h.compression == BI_RLE8;
  const int64_t w = out.width, ht = out.height;
  // Painted first because moves, early row ends and an early end of picture leave pixels that the
  // loop below does not touch.
  for (int y = 0; y < ht; ++y) {
    for (int x = 0; x < w; ++x) PutPixel(out, x, y, pal.colors[0]);
  }
  size_t p = offset;
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  // Captures y by reference, so it draws in the row the loop has reached. The loop condition keeps
  // y below ht whenever it is called.
  auto put = [&](int64_t px, uint8_t index) {
    if (px < w) PutPixel(out, static_cast<int>(px), static_cast<int>(ht - 1 - y), pal.colors[index]);
  };
  // Also ends when the last row is closed or a move goes past the top, so the end-of-picture code
  // is not required once all rows are done.
  while (y < ht) {
    if (!r.Has(p, 2)) Fail("run-length data ends without an end-of-picture code");
    const uint8_t a = *r.At(p), b = *r.At(p + 1);
    p += 2;
    if (a > 0) {
      // Clips the run at the right edge. With w = 10, x = 8 and a run of 5, two pixels are drawn
      // and x becomes 13; later runs in that row then draw nothing.
      const int64_t visible = std::min<int64_t>(a, std::max<int64_t>(w - x, 0));
      for (int64_t k = 0; k < visible; ++k) {
        // The nibbles alternate from the start of the run, not from the column: b = 0x12 gives 1,
        // 2, 1, 2 even when x is odd.
        put(x + k, rle8 ? b : static_cast<uint8_t>((k & 1) ? (b & 15) : (b >> 4)));
      }
      x += a;
    } else if (b == 0) {
      x = 0;
      ++y;
    } else if (b == 1) {
      break;
    } else if (b == 2) {
      if (!r.Has(p, 2)) Fail("run-length data truncated in a move");
      x += *r.At(p);
      y += *r.At(p + 1);
      p += 2;
    } else {
      const size_t bytes = rle8 ? b : (b + 1u) / 2;
      // Rounds up to an even count. At RLE4 a literal run of 5 pixels needs 3 bytes and occupies
      // 4.
      const size_t padded = (bytes + 1) & ~size_t{1};
      if (!r.Has(p, padded)) Fail("run-length data truncated in a literal run");
      const uint8_t* s = r.At(p);
      const int64_t visible = std::min<int64_t>(b, std::max<int64_t>(w - x, 0));
      for (int64_t k = 0; k < visible; ++k) {
        put(x + k, rle8 ? s[k] : static_cast<uint8_t>((k & 1) ? (s[k >> 1] & 15) : (s[k >> 1] >> 4)));
      }
      x += b;
      // Skips the full padded length even when the run was clipped, or the next pair would be read
      // from the middle of the literals.
      p += padded;
    }
  }
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

DecodedBmp DecodeBmp(const uint8_t* data, size_t size, int64_t maxPixels) {
  // A null pointer is treated as an empty buffer, so the length check below refuses it before data
  // is dereferenced.
  if (!data) size = 0;
  const Reader r(data, size);
  // Eighteen bytes reach through the header size field, which covers the signature and the offset
  // read next.
  if (size < kFileHeaderSize + 4) Fail("file too short (" + std::to_string(size) + " bytes)");
  if (data[0] != 'B' || data[1] != 'M') Fail("not a BMP file (no 'BM' signature)");
  const uint32_t offset = r.U32(10, "file header");
  const Header h = ReadHeader(r);
  CheckFormat(h);
  if (h.width <= 0) Fail("width " + std::to_string(h.width) + " is not positive");
  if (h.height == 0) Fail("height is zero");
  // Width and height are each at most 2^31 in magnitude, so the 64-bit product cannot overflow.
  // The check comes before the buffer is allocated.
  if (h.width * h.height > maxPixels) {
    Fail("picture too large: " + std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels");
  }
  if (offset < h.paletteOffset) Fail("pixel data offset " + std::to_string(offset) + " lies inside the headers");
  if (offset > size) {
    Fail("pixel data offset " + std::to_string(offset) + " lies beyond the end of the file (" + std::to_string(size) +
         " bytes)");
  }
  Palette pal;
  // At 24 and 32 bits any colour table is passed over, because the pixels are read from offset.
  if (h.bpp <= 8) pal = ReadPalette(r, h, offset);

  DecodedBmp result;
  result.bitsPerPixel = h.bpp;
  auto bmp = std::make_unique<GdiBitmap>();
  bmp->width = static_cast<int>(h.width);
  bmp->height = static_cast<int>(h.height);
  // DecodeRle and the non-24-bit branches of DecodePlain write four bytes a pixel and depend on
  // this choice.
  bmp->bytesPerPixel = h.bpp == 24 ? 3 : 4;
  bmp->stride = StrideFor(bmp->width, bmp->bytesPerPixel);
  bmp->bits.assign(static_cast<size_t>(bmp->stride) * static_cast<size_t>(bmp->height), 0);
  if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
    DecodeRle(r, h, pal, offset, *bmp);
  } else {
    DecodePlain(r, h, pal, offset, *bmp);
  }
  result.bitmap = std::move(bmp);
  return result;
}

std::vector<uint8_t> EncodeBmp(const GdiBitmap& bmp, int bitsPerPixel) {
  const int bpp = bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    throw EInvalidGraphic("Cannot write a BMP file with " + std::to_string(bpp) + " bits a pixel");
  }
  const int w = bmp.width, h = bmp.height;
  if (w <= 0 || h <= 0) throw EInvalidGraphic("Cannot write an empty bitmap as BMP");
  if (int64_t{w} * h > kMaxBmpPixels) throw EInvalidGraphic("Bitmap too large to write as BMP");
  const int sb = bmp.bytesPerPixel;
  // The product w * sb fits an int: the pixel limit above keeps w at or below 2^28, and sb is at
  // most 4.
  if ((sb != 3 && sb != 4) || bmp.stride < w * sb ||
      bmp.bits.size() < static_cast<size_t>(bmp.stride) * static_cast<size_t>(h)) {
    throw EInvalidGraphic("Cannot write a bitmap whose pixel buffer is inconsistent");
  }

  // The palette: the colours used, in the order they first occur.
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint8_t> indexOf;
  if (bpp <= 8) {
    const size_t max = size_t{1} << bpp;
    uint32_t previous = 0xFFFFFFFF;  // no pixel value has a non-zero top byte
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t v = bmp.GetPixelValue(x, y);
        if (v == previous) continue;  // runs of one colour are the common case
        previous = v;
        if (indexOf.count(v)) continue;
        // Tested only for a colour not yet in the table, so a picture with exactly max colours
        // passes. It also keeps the index within a byte.
        if (palette.size() == max) {
          throw EInvalidGraphic("Bitmap has more than " + std::to_string(max) + " colours, too many for a " +
                                std::to_string(bpp) + "-bit BMP file");
        }
        indexOf.emplace(v, static_cast<uint8_t>(palette.size()));
        palette.push_back(v);
      }
    }
  }

  const uint64_t rowBytes = (static_cast<uint64_t>(w) * static_cast<uint64_t>(bpp) + 31) / 32 * 4;
  const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(h);
  // Pixels follow the palette directly. With three colours at 4 bits the offset is 14 + 40 + 12 =
  // 66.
  const uint64_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * palette.size();
  const uint64_t fileSize = offset + imageBytes;
  if (fileSize > 0xFFFFFFFFu) throw EInvalidGraphic("Bitmap too large to write as BMP");

  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(fileSize));
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(fileSize));
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(offset));
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));  // positive: bottom-up rows
  Put16(out, 1);                         // planes
  Put16(out, static_cast<uint32_t>(bpp));
  Put32(out, BI_RGB);
  Put32(out, static_cast<uint32_t>(imageBytes));
  Put32(out, 3780);  // 96 pixels per inch, in pixels per metre
  Put32(out, 3780);
  // Gives the true number of entries, which may be below the full palette; ReadPalette takes it as
  // the count. It is 0 at 24 and 32 bits.
  Put32(out, static_cast<uint32_t>(palette.size()));
  Put32(out, 0);
  for (uint32_t c : palette) Put32(out, c);  // B, G, R, 0

  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  for (int y = h - 1; y >= 0; --y) {
    // Clears the previous row: the 1- and 4-bit cases OR their bits in, and the padding and the
    // fourth byte of 32-bit pixels are left unwritten.
    std::fill(row.begin(), row.end(), 0);
    const uint8_t* s = bmp.Row(y);
    uint8_t last = 0;
    uint32_t lastColor = 0xFFFFFFFF;  // no pixel value has a non-zero top byte
    for (int x = 0; x < w; ++x) {
      const uint8_t* px = s + static_cast<size_t>(x) * sb;
      if (bpp == 24) {
        std::memcpy(&row[3 * static_cast<size_t>(x)], px, 3);
        continue;
      }
      if (bpp == 32) {
        std::memcpy(&row[4 * static_cast<size_t>(x)], px, 3);
        continue;
      }
      const uint32_t v = static_cast<uint32_t>(px[0] | (px[1] << 8) | (px[2] << 16));
      if (v != lastColor) {
        // The first pass entered each colour, so the lookup finds it as long as v is built the
        // same way as the value from GetPixelValue. A missing key would throw std::out_of_range.
        last = indexOf.at(v);
        lastColor = v;
      }
      switch (bpp) {
        case 1: row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (last << (7 - (x & 7)))); break;
        // Even columns take the high nibble and odd ones the low: indices 3 and 5 become the byte
        // 0x35.
        case 4: row[x >> 1] = static_cast<uint8_t>(row[x >> 1] | (last << ((x & 1) ? 0 : 4))); break;
        default: row[x] = last; break;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}
