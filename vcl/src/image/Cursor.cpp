// Icon and cursor files. Like the BMP reader, the reader trusts nothing in
// the file: every offset and count is checked in 64 bits against the bytes
// that are there before it is used.

#include <string>
#include <unordered_map>

#include "vcl/Graphics.h"
#include "vcl/IconFile.h"

namespace {

// Turns the bytes of an icon or cursor file into images with top-down 0xAARRGGBB pixels, and such
// images back into bytes. Reading checks the directory, adds up the pixels its entries ask for,
// then decodes entry by entry; the first fault throws EInvalidGraphic and nothing partial is
// returned. Writing checks and encodes each image first, because the directory in front needs the
// size of each body. Both directions share the little-endian helpers and the row-size rule, and no
// state outlives a call.
constexpr size_t kDirHeaderSize = 6;
constexpr size_t kDirEntrySize = 16;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 256;

[[noreturn]] void Fail(const std::string& why) { throw EInvalidGraphic("Invalid icon or cursor file: " + why); }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift: as a plain int, a top byte of 128 or more shifted by 24
// would reach the sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Rows are padded to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8 bytes. The
// colour rows and the mask rows both follow this.
uint64_t RowBytes(int width, int bpp) {
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bpp) + 31) / 32 * 4;
}

bool PaletteDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8; }

// One image at [offset, offset + length) of the file.
// The pixels an image's header asks for, 0 when the header cannot be read
// (decoding the image then says why).
int64_t ImageArea(const uint8_t* data, size_t size, uint64_t offset, uint64_t length) {
  // The order matters: once offset <= size is known, size - offset cannot wrap around. The 40-byte
  // minimum covers the two header fields read next.
  if (offset > size || length > size - offset || length < kInfoHeaderSize) return 0;
  const int32_t width = static_cast<int32_t>(U32(data + offset + 4));
  const int32_t doubleHeight = static_cast<int32_t>(U32(data + offset + 8));
  if (width < 1 || width > kMaxSide || doubleHeight < 2 || doubleHeight > 2 * kMaxSide) return 0;
  return int64_t{width} * (doubleHeight / 2);
}

// Decodes the header, palette, colour rows and mask rows found at the given place. The hot spot is
// left to DecodeIconFile, since it stands in the directory and not here; index only serves the
// error messages.
IconImage DecodeImage(const uint8_t* data, size_t size, uint64_t offset, uint64_t length, size_t index) {
  const std::string which = "image " + std::to_string(index) + ": ";
  if (offset > size || length > size - offset) Fail(which + "lies outside the file");
  const uint8_t* p = data + offset;
  // Tested ahead of the header checks, so that a PNG body is refused by name and not for an odd
  // header size. The length test comes first because fewer than four bytes may be there.
  if (length >= 8 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') {
    Fail(which + "PNG-compressed images are not read");
  }
  if (length < kInfoHeaderSize) Fail(which + "too short for its header");
  // A header longer than 40 bytes is accepted: only its first 40 bytes are interpreted, and its
  // stated size tells where the colour table starts.
  const uint32_t headerSize = U32(p);
  if (headerSize < kInfoHeaderSize || headerSize > length) {
    Fail(which + "header size " + std::to_string(headerSize) + " is not that of a BITMAPINFOHEADER");
  }
  const int32_t width = static_cast<int32_t>(U32(p + 4));
  const int32_t doubleHeight = static_cast<int32_t>(U32(p + 8));
  const uint16_t planes = U16(p + 12);
  const uint16_t bpp = U16(p + 14);
  const uint32_t compression = U32(p + 16);
  const uint32_t colorsUsed = U32(p + 32);
  if (width < 1 || width > kMaxSide) Fail(which + "width " + std::to_string(width) + " outside 1 .. 256");
  // The height counts colour rows plus mask rows, so a 32-pixel image says 64. Read as signed, a
  // top-down (negative) height fails here as well.
  if (doubleHeight < 2 || doubleHeight > 2 * kMaxSide || doubleHeight % 2 != 0) {
    Fail(which + "header height " + std::to_string(doubleHeight) +
         " is not twice a height of 1 .. 256 (colour rows and mask rows)");
  }
  if (planes > 1) Fail(which + std::to_string(planes) + " colour planes");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    Fail(which + std::to_string(bpp) + " bits a pixel is not read");
  }
  if (compression != 0) Fail(which + "compression " + std::to_string(compression) + " is not read");

  IconImage img;
  img.width = width;
  img.height = doubleHeight / 2;
  img.bitsPerPixel = bpp;

  // The palette (only at the palette depths; a table after a 24- or 32-bit
  // header is an optional hint and is skipped).
  uint64_t colors = 0;
  if (PaletteDepth(bpp)) {
    const uint64_t full = uint64_t{1} << bpp;
    // Zero colours used stands for the full table: 16 entries at 4 bits. A smaller count is kept
    // as given, so the table may be shorter than the indices can reach.
    colors = colorsUsed == 0 ? full : colorsUsed;
    if (colors > full)
      Fail(which + std::to_string(colorsUsed) + " palette colours at " + std::to_string(bpp) + " bits");
  } else if (colorsUsed > 256) {
    Fail(which + std::to_string(colorsUsed) + " colours in the optional colour table");
  } else {
    // The entries are never read, but they still count towards where the colour rows begin.
    colors = colorsUsed;
  }
  const uint64_t paletteAt = headerSize;
  const uint64_t xorAt = paletteAt + 4 * colors;
  const uint64_t xorRow = RowBytes(img.width, bpp);
  const uint64_t andRow = RowBytes(img.width, 1);
  const uint64_t andAt = xorAt + xorRow * static_cast<uint64_t>(img.height);
  // A 32 x 32 image at 4 bits with a full palette: colour rows at 40 + 64 = 104, mask at 104 + 32
  // * 16 = 616, end at 616 + 32 * 4 = 744. The pixel loop below reads rows without further bounds
  // checks, so it depends on this comparison.
  const uint64_t end = andAt + andRow * static_cast<uint64_t>(img.height);
  if (end > length) {
    Fail(which + "needs " + std::to_string(end) + " bytes for its palette, colour rows and mask, has " +
         std::to_string(length));
  }

  std::vector<uint32_t> palette;
  if (PaletteDepth(bpp)) {
    // The fourth byte of an entry is dropped, so it can't be mistaken for alpha later.
    for (uint64_t i = 0; i < colors; ++i) palette.push_back(U32(p + paletteAt + 4 * i) & 0x00FFFFFF);
  }

  img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
  // The mask bits are kept aside because only after the last pixel is it known whether the image
  // has alpha of its own.
  std::vector<bool> masked(img.pixels.size());
  bool anyAlpha = false;
  for (int y = 0; y < img.height; ++y) {
    const int fileRow = img.height - 1 - y;  // bottom-up
    const uint8_t* xr = p + xorAt + xorRow * static_cast<uint64_t>(fileRow);
    const uint8_t* ar = p + andAt + andRow * static_cast<uint64_t>(fileRow);
    for (int x = 0; x < img.width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x);
      uint32_t rgb = 0, alpha = 0;
      if (PaletteDepth(bpp)) {
        const int bit = x * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 gives bit 8, so byte 1
        // shifted by 4 (high half); x = 3 gives bit 12, so byte 1 shifted by 0 (low half).
        const uint32_t idx = (xr[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // Needed for short palettes: with 10 colours at 4 bits, an index of 12 fits the depth but
        // has no entry.
        if (idx >= palette.size()) {
          Fail(which + "colour index " + std::to_string(idx) + " beyond its palette of " +
               std::to_string(palette.size()));
        }
        rgb = palette[idx];
      } else {
        const uint8_t* q = xr + static_cast<size_t>(x) * (bpp / 8u);
        rgb = static_cast<uint32_t>(q[0]) | (static_cast<uint32_t>(q[1]) << 8) | (static_cast<uint32_t>(q[2]) << 16);
        if (bpp == 32) alpha = q[3];
      }
      anyAlpha = anyAlpha || alpha != 0;
      masked[at] = (ar[x / 8] >> (7 - x % 8)) & 1;
      img.pixels[at] = (alpha << 24) | rgb;
    }
  }
  // A 32-bit image with any alpha keeps its alpha channel; every other image
  // takes its transparency from the AND mask.
  if (!anyAlpha) {
    for (size_t i = 0; i < img.pixels.size(); ++i) {
      img.pixels[i] = (img.pixels[i] & 0x00FFFFFF) | (masked[i] ? 0u : 0xFF000000u);
    }
  }
  return img;
}

// Appends the low 16 bits, low byte first; higher bits are dropped, so callers must pass values
// that fit.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Has to run before EncodeImage, which relies on a valid depth for its shifts and on a size that
// matches the pixels. The hot spot is checked for cursors only, as an icon's is not written.
void CheckImage(IconFileKind kind, const IconImage& img, size_t index) {
  const std::string which = "Cannot write image " + std::to_string(index) + " of an icon or cursor file: ";
  if (img.width < 1 || img.width > kMaxSide || img.height < 1 || img.height > kMaxSide) {
    throw EInvalidGraphic(which + "size " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                          " outside 1 .. 256");
  }
  if (img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height)) {
    throw EInvalidGraphic(which + "the pixel buffer does not match the size");
  }
  const int bpp = img.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    throw EInvalidGraphic(which + std::to_string(bpp) + " bits a pixel");
  }
  if (kind == IconFileKind::Cursor &&
      (img.hotX < 0 || img.hotX >= img.width || img.hotY < 0 || img.hotY >= img.height)) {
    throw EInvalidGraphic(which + "hot spot (" + std::to_string(img.hotX) + ", " + std::to_string(img.hotY) +
                          ") outside the image");
  }
}

// The image data (header, palette, colour rows, mask rows) of one image.
std::vector<uint8_t> EncodeImage(const IconImage& img, size_t index) {
  const int bpp = img.bitsPerPixel;
  const int w = img.width, h = img.height;
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint32_t> indexOf;
  if (PaletteDepth(bpp)) {
    const size_t max = size_t{1} << bpp;
    for (uint32_t px : img.pixels) {
      const uint32_t rgb = px & 0x00FFFFFF;
      if (indexOf.count(rgb)) continue;
      if (palette.size() == max) {
        throw EInvalidGraphic("Cannot write image " + std::to_string(index) + " of an icon or cursor file: more than " +
                              std::to_string(max) + " colours at " + std::to_string(bpp) + " bits");
      }
      indexOf.emplace(rgb, static_cast<uint32_t>(palette.size()));
      palette.push_back(rgb);
    }
    // Unused entries are filled with black, because the header's zero colour count promises a full
    // table.
    palette.resize(max, 0);
  }
  const uint64_t xorRow = RowBytes(w, bpp), andRow = RowBytes(w, 1);
  // Counts colour and mask rows, without header and palette: 32 * (16 + 4) = 640 for 32 x 32 at 4
  // bits.
  const uint64_t imageBytes = (xorRow + andRow) * static_cast<uint64_t>(h);

  std::vector<uint8_t> out;
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(2 * h));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bpp));
  Put32(out, 0);  // BI_RGB
  Put32(out, static_cast<uint32_t>(imageBytes));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);  // colours used: the full palette of the depth
  Put32(out, 0);
  for (uint32_t c : palette) Put32(out, c);

  std::vector<uint8_t> row;
  for (int y = h - 1; y >= 0; --y) {
    // Cleared for each row: palette indices are OR-ed in, and the padding bytes must be zero.
    row.assign(static_cast<size_t>(xorRow), 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t px = img.Pixel(x, y);
      if (PaletteDepth(bpp)) {
        const uint32_t idx = indexOf.at(px & 0x00FFFFFF);
        const int bit = x * bpp;
        row[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(idx << (8 - bpp - bit % 8));
      } else {
        const size_t at = static_cast<size_t>(x) * static_cast<size_t>(bpp / 8);
        row[at] = static_cast<uint8_t>(px);
        row[at + 1] = static_cast<uint8_t>(px >> 8);
        row[at + 2] = static_cast<uint8_t>(px >> 16);
        if (bpp == 32) row[at + 3] = static_cast<uint8_t>(px >> 24);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = h - 1; y >= 0; --y) {
    row.assign(static_cast<size_t>(andRow), 0);
    for (int x = 0; x < w; ++x) {
      // Only alpha 0 sets a mask bit, so below 32 bits a partly transparent pixel reads back
      // opaque. The mask matters at 32 bits too: a wholly transparent image has no alpha to
      // detect, and DecodeImage then falls back on it.
      if ((img.Pixel(x, y) >> 24) == 0) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

IconFile DecodeIconFile(const uint8_t* data, size_t size) {
  if (!data || size < kDirHeaderSize) Fail("too short for its directory header");
  if (U16(data) != 0) Fail("reserved directory field is " + std::to_string(U16(data)) + ", not 0");
  const uint16_t type = U16(data + 2);
  if (type != 1 && type != 2) Fail("type " + std::to_string(type) + " is neither icon (1) nor cursor (2)");
  const uint16_t count = U16(data + 4);
  if (count == 0) Fail("no images");
  if (kDirHeaderSize + kDirEntrySize * count > size) {
    Fail("directory of " + std::to_string(count) + " images is cut short");
  }
  IconFile file;
  // The number is cast directly, and EncodeIconFile writes it back the same way, so the
  // enumerators must keep the values 1 and 2.
  file.kind = static_cast<IconFileKind>(type);
  // Refuse a file whose images together are too large before decoding any.
  int64_t pixels = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + kDirHeaderSize + kDirEntrySize * i;
    pixels += ImageArea(data, size, U32(e + 12), U32(e + 8));
  }
  if (pixels > kMaxIconFilePixels) Fail("its images hold more than " + std::to_string(kMaxIconFilePixels) + " pixels");
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + kDirHeaderSize + kDirEntrySize * i;
    // These four bytes are a hot spot only in a cursor file; an icon has planes and bit depth
    // there. The entry's own width, height and colour count are not used, as the image header
    // decides.
    const uint16_t hotX = U16(e + 4), hotY = U16(e + 6);
    IconImage img = DecodeImage(data, size, U32(e + 12), U32(e + 8), i);
    if (file.kind == IconFileKind::Cursor) {
      if (hotX >= img.width || hotY >= img.height) {
        Fail("image " + std::to_string(i) + ": hot spot (" + std::to_string(hotX) + ", " + std::to_string(hotY) +
             ") outside the " + std::to_string(img.width) + " x " + std::to_string(img.height) + " image");
      }
      img.hotX = hotX;
      img.hotY = hotY;
    } else {
      // An icon stores no hot spot, so it gets its centre: (16, 16) for 32 x 32.
      img.hotX = img.width / 2;
      img.hotY = img.height / 2;
    }
    file.images.push_back(std::move(img));
  }
  return file;
}

std::vector<uint8_t> EncodeIconFile(IconFileKind kind, const std::vector<IconImage>& images) {
  if (images.empty()) throw EInvalidGraphic("Cannot write an icon or cursor file without images");
  if (images.size() > 0xFFFF) throw EInvalidGraphic("Cannot write an icon or cursor file of more than 65535 images");
  std::vector<std::vector<uint8_t>> bodies;
  for (size_t i = 0; i < images.size(); ++i) {
    CheckImage(kind, images[i], i);
    bodies.push_back(EncodeImage(images[i], i));
  }
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(kind));
  Put16(out, static_cast<uint32_t>(images.size()));
  // Bodies follow the directory without gaps: with two images of 744 bytes the offsets are 6 + 32
  // = 38 and 38 + 744 = 782.
  uint64_t offset = kDirHeaderSize + kDirEntrySize * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const IconImage& img = images[i];
    // A side of 256 does not fit the byte and is stored as 0.
    out.push_back(static_cast<uint8_t>(img.width == kMaxSide ? 0 : img.width));
    out.push_back(static_cast<uint8_t>(img.height == kMaxSide ? 0 : img.height));
    // The colour count is 2 at 1 bit and 16 at 4 bits; from 8 bits on it would not fit the byte,
    // and 0 is written.
    out.push_back(static_cast<uint8_t>(img.bitsPerPixel < 8 ? 1u << img.bitsPerPixel : 0u));
    out.push_back(0);
    if (kind == IconFileKind::Cursor) {
      Put16(out, static_cast<uint32_t>(img.hotX));
      Put16(out, static_cast<uint32_t>(img.hotY));
    } else {
      Put16(out, 1);
      Put16(out, static_cast<uint32_t>(img.bitsPerPixel));
    }
    // Tests the end of the body, which also keeps the size and offset written below within their
    // 32-bit fields.
    if (offset + bodies[i].size() > 0xFFFFFFFFu) throw EInvalidGraphic("Icon or cursor file too large");
    Put32(out, static_cast<uint32_t>(bodies[i].size()));
    Put32(out, static_cast<uint32_t>(offset));
    offset += bodies[i].size();
  }
  // Must keep the order of the directory loop, since the offsets were added up in that order.
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}
