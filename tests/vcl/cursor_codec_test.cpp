// Icon and cursor files: round trips at every depth we write, files built
// byte by byte to pin down row order, palette, mask and hot spot, the 32-bit
// alpha rule, and refusal, with the reason, of malformed files.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "byte_fields.h"
#include "vcl/Graphics.h"
#include "vcl/IconFile.h"

namespace {

// A one-image file built field by field. Rows are given top row first as
// their bytes without padding; the builder pads them and writes them
// bottom-up, colour rows and then mask rows.
struct IcoFile {
  // 1 marks an icon and 2 a cursor. The two fields after the colour count in the directory entry
  // hold the hot spot in a cursor, but planes and bit count in an icon.
  uint16_t type = 2;
  uint16_t hotX = 0, hotY = 0;
  int32_t width = 0;
  int32_t headerHeight = 0;  // 0: twice the number of rows
  uint16_t bpp = 1;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<Bytes> colorRows;
  std::vector<Bytes> maskRows;

  Bytes Build() const {
    Bytes img;
    // The image starts with a 40-byte bitmap header: its own size, width, height, planes, bits a
    // pixel, compression, three fields left at 0, the number of palette colours, and one more 0.
    Put32(img, 40);
    Put32(img, static_cast<uint32_t>(width));
    // The header's height counts the colour rows and the mask rows together, so an image of 2 rows
    // is written as 4.
    Put32(img, static_cast<uint32_t>(headerHeight ? headerHeight : 2 * static_cast<int32_t>(colorRows.size())));
    Put16(img, 1);
    Put16(img, bpp);
    Put32(img, compression);
    Put32(img, 0);
    Put32(img, 0);
    Put32(img, 0);
    Put32(img, colorsUsed);
    Put32(img, 0);
    for (uint32_t c : palette) Put32(img, c);
    // Works on a copy of each row, so Build leaves the fields as they were. Rows are filled up to
    // a multiple of four bytes: a 3-pixel row at 1 bit is one byte and takes four in the file.
    auto rows = [&img](const std::vector<Bytes>& rs) {
      for (auto it = rs.rbegin(); it != rs.rend(); ++it) {
        Bytes r = *it;
        while (r.size() % 4) r.push_back(0);
        img.insert(img.end(), r.begin(), r.end());
      }
    };
    rows(colorRows);
    rows(maskRows);
    Bytes out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, 1);
    // Width and height have one byte each here, so 256 would wrap to 0, which is how the format
    // writes 256.
    out.push_back(static_cast<uint8_t>(width));
    out.push_back(static_cast<uint8_t>(colorRows.size()));
    out.push_back(0);
    out.push_back(0);
    Put16(out, hotX);
    Put16(out, hotY);
    // The length covers header, palette, colour rows and mask rows. For MonoCursor that is 40 + 8
    // + 8 + 8 = 64.
    Put32(out, static_cast<uint32_t>(img.size()));
    // The image follows the 6-byte file header and the single 16-byte directory entry, 6 + 16 =
    // 22.
    Put32(out, 22);
    out.insert(out.end(), img.begin(), img.end());
    return out;
  }
};

// A 3 x 2 monochrome cursor: top row black, white, inverting; bottom row
// transparent, black, white.
IcoFile MonoCursor() {
  IcoFile f;
  f.type = 2;
  f.width = 3;
  f.hotX = 2;
  f.hotY = 1;
  f.bpp = 1;
  f.palette = {0x000000, 0xFFFFFF};
  // The leftmost pixel is the highest bit. The top row 011 picks palette entries 0, 1, 1, and its
  // mask 001 marks the third pixel; the bottom row 001 has mask 100, which marks the first.
  f.colorRows = {{0b01100000}, {0b00100000}};
  f.maskRows = {{0b00100000}, {0b10000000}};
  return f;
}

IconFile Decode(const Bytes& b) { return DecodeIconFile(b.data(), b.size()); }

TEST(CursorCodec, MonochromeCursorFieldByField) {
  const IconFile f = Decode(MonoCursor().Build());
  EXPECT_EQ(f.kind, IconFileKind::Cursor);
  ASSERT_EQ(f.images.size(), 1u);
  const IconImage& img = f.images[0];
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(img.hotX, 2);
  EXPECT_EQ(img.hotY, 1);
  EXPECT_EQ(img.bitsPerPixel, 1);
  // Pixels are 0xAARRGGBB, and a clear mask bit gives alpha 0xFF. The colour survives under a set
  // mask bit, so the inverting pixel at (2, 0) differs from the plain transparent one at (0, 1).
  EXPECT_EQ(img.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(img.Pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(img.Pixel(2, 0), 0x00FFFFFFu) << "mask set, colour white: an inverting pixel, transparent";
  EXPECT_EQ(img.Pixel(0, 1), 0x00000000u);
  EXPECT_EQ(img.Pixel(1, 1), 0xFF000000u);
  EXPECT_EQ(img.Pixel(2, 1), 0xFFFFFFFFu);
}

TEST(CursorCodec, FourBitIconTakesColoursFromItsPaletteAndHotSpotIsTheCentre) {
  IcoFile f;
  f.type = 1;
  f.width = 4;
  f.bpp = 4;
  f.palette.assign(16, 0);
  f.palette[1] = 0xFF0000;
  f.palette[2] = 0x00FF00;
  f.palette[15] = 0x123456;
  // Two pixels share a byte, the left one in the high half: 0x12 is entries 1 and 2, 0xF0 is 15
  // and 0. The bottom row reads 0, 0, 2, 1, and its mask 0x40 hides the second pixel.
  f.colorRows = {{0x12, 0xF0}, {0x00, 0x21}};
  f.maskRows = {{0x00}, {0x40}};
  const IconFile d = Decode(f.Build());
  EXPECT_EQ(d.kind, IconFileKind::Icon);
  const IconImage& img = d.images[0];
  // An icon stores no hot spot, so the decoder takes half the size: 4 / 2 = 2 and 2 / 2 = 1.
  EXPECT_EQ(img.hotX, 2);
  EXPECT_EQ(img.hotY, 1);
  EXPECT_EQ(img.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(img.Pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(img.Pixel(2, 0), 0xFF123456u);
  EXPECT_EQ(img.Pixel(3, 0), 0xFF000000u);
  EXPECT_EQ(img.Pixel(1, 1), 0x00000000u);
  EXPECT_EQ(img.Pixel(2, 1), 0xFF00FF00u);
  EXPECT_EQ(img.Pixel(3, 1), 0xFFFF0000u);
}

TEST(CursorCodec, ThirtyTwoBitsUseTheAlphaChannelWhenThereIsOne) {
  IcoFile f;
  f.type = 1;
  f.width = 2;
  f.bpp = 32;
  // Four bytes a pixel in the order blue, green, red, alpha, so 1, 2, 3, 0x80 decodes to
  // 0x80030201. The second pixel has alpha 0 and still keeps its colour.
  f.colorRows = {{1, 2, 3, 0x80, 4, 5, 6, 0}};
  f.maskRows = {{0x40}};  // the mask says the opposite of the alpha
  const IconImage img = Decode(f.Build()).images[0];
  EXPECT_EQ(img.Pixel(0, 0), 0x80030201u);
  EXPECT_EQ(img.Pixel(1, 0), 0x00060504u);

  // With alpha 0 throughout, the channel is taken as unused. Mask 0x40 is binary 01 for the two
  // pixels, so the first becomes opaque and the second stays transparent.
  f.colorRows = {{1, 2, 3, 0, 4, 5, 6, 0}};  // no alpha at all: the mask decides
  const IconImage noAlpha = Decode(f.Build()).images[0];
  EXPECT_EQ(noAlpha.Pixel(0, 0), 0xFF030201u);
  EXPECT_EQ(noAlpha.Pixel(1, 0), 0x00060504u);
}

TEST(CursorCodec, WritesTheDirectoryAsTheFormatHasIt) {
  IconImage img;
  img.width = 32;
  img.height = 32;
  img.bitsPerPixel = 1;
  img.hotX = 6;
  img.hotY = 16;
  // One colour is in use, yet the palette is written with the two entries of a 1-bit image, as the
  // colour count and the length below show.
  img.pixels.assign(32 * 32, 0xFFFFFFFFu);
  const Bytes b = EncodeIconFile(IconFileKind::Cursor, {img});
  ASSERT_GE(b.size(), 22u + 40u);
  EXPECT_EQ(b[2], 2);  // type: cursor
  EXPECT_EQ(b[4], 1);  // one image
  EXPECT_EQ(b[6], 32);
  EXPECT_EQ(b[7], 32);
  EXPECT_EQ(b[8], 2);  // two colours
  EXPECT_EQ(b[10] | (b[11] << 8), 6);
  EXPECT_EQ(b[12] | (b[13] << 8), 16);
  // The numbers are stored low byte first. The length comes to 40 + 8 + 128 + 128 = 304, and with
  // the 22 bytes before the image the file has 326.
  const uint32_t length = static_cast<uint32_t>(b[14] | (b[15] << 8) | (b[16] << 16) | (b[17] << 24));
  EXPECT_EQ(22u + length, b.size());
  EXPECT_EQ(b[26] | (b[27] << 8), 32);  // image header width, then twice the height
  EXPECT_EQ(b[30] | (b[31] << 8), 64);
  // 40 header bytes, a palette of 2, 32 rows of 4 colour bytes and 4 mask bytes.
  EXPECT_EQ(length, 40u + 8u + 32u * 4u + 32u * 4u);
}

struct RoundTrip {
  IconFileKind kind;
  int bpp, width, height;
};

class CursorRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CursorRoundTrip, DecodesWhatWasWritten) {
  const RoundTrip p = GetParam();
  // Seeded from the parameters, so a failing case gives the same pixels on the next run.
  std::mt19937 rng(static_cast<unsigned>(p.bpp * 1000 + p.width * 7 + p.height));
  // Depths below 24 use a palette of 2, 16 or 256 colours. Pixels are drawn from one of that size,
  // because an image with more distinct colours than its depth can index is refused by the
  // encoder.
  const int colours = p.bpp < 24 ? 1 << p.bpp : 0;
  std::vector<uint32_t> palette;
  for (int i = 0; i < colours; ++i) palette.push_back(rng() & 0x00FFFFFF);
  IconImage img;
  img.width = p.width;
  img.height = p.height;
  img.bitsPerPixel = p.bpp;
  // The last column is the largest hot spot still inside the image; for the 1 x 1 case both
  // coordinates come to 0.
  img.hotX = p.width - 1;
  img.hotY = p.height / 2;
  for (int i = 0; i < p.width * p.height; ++i) {
    const uint32_t rgb = colours ? palette[rng() % palette.size()] : rng() & 0x00FFFFFF;
    // Only 32-bit pixels can carry partial alpha. At the other depths one mask bit a pixel has to
    // hold it, so the test uses just 0 and 0xFF, and about a third of the pixels come out
    // transparent.
    const uint32_t alpha = p.bpp == 32 ? rng() & 0xFF : (rng() % 3 ? 0xFF : 0);
    img.pixels.push_back((alpha << 24) | rgb);
  }
  // The image is written twice so that the second directory entry, with an offset of its own, is
  // read as well.
  const IconFile back = Decode(EncodeIconFile(p.kind, {img, img}));
  EXPECT_EQ(back.kind, p.kind);
  ASSERT_EQ(back.images.size(), 2u);
  for (const IconImage& b : back.images) {
    EXPECT_EQ(b.width, p.width);
    EXPECT_EQ(b.height, p.height);
    EXPECT_EQ(b.bitsPerPixel, p.bpp);
    // Icon files have no place for a hot spot and come back with the centre, so the comparison is
    // made for cursors alone.
    if (p.kind == IconFileKind::Cursor) {
      EXPECT_EQ(b.hotX, img.hotX);
      EXPECT_EQ(b.hotY, img.hotY);
    }
    EXPECT_EQ(b.pixels, img.pixels);
  }
}

// The sizes aim at row padding and limits. A 33-pixel row at 1 bit needs 5 bytes and is padded to
// 8, 13 pixels at 24 bits need 39 and get 40, and 256 does not fit the directory's one-byte size
// fields.
INSTANTIATE_TEST_SUITE_P(
    Depths, CursorRoundTrip,
    ::testing::Values(RoundTrip{IconFileKind::Cursor, 1, 32, 32}, RoundTrip{IconFileKind::Cursor, 1, 1, 1},
                      RoundTrip{IconFileKind::Cursor, 1, 33, 5}, RoundTrip{IconFileKind::Icon, 4, 32, 32},
                      RoundTrip{IconFileKind::Icon, 4, 7, 3}, RoundTrip{IconFileKind::Icon, 8, 16, 16},
                      RoundTrip{IconFileKind::Cursor, 8, 5, 9}, RoundTrip{IconFileKind::Icon, 24, 13, 7},
                      RoundTrip{IconFileKind::Icon, 32, 48, 48}, RoundTrip{IconFileKind::Cursor, 32, 3, 1},
                      RoundTrip{IconFileKind::Icon, 4, 256, 256}, RoundTrip{IconFileKind::Icon, 1, 256, 1}));

// One way to damage the valid MonoCursor file. `reason` is a part of the expected message, so a
// file refused for some other fault does not pass.
struct Malformed {
  const char* what;
  std::function<void(Bytes&)> spoil;
  const char* reason;
};

class CursorRefuses : public ::testing::TestWithParam<Malformed> {};

// Offsets in MonoCursor().Build(): directory 0..21, image header from 22,
// palette from 62, colour rows from 70, mask rows from 78, end at 86.
TEST_P(CursorRefuses, WithTheReason) {
  Bytes b = MonoCursor().Build();
  // The damage below is written at fixed offsets, so a change to MonoCursor's layout has to stop
  // the test here before the wrong bytes are overwritten.
  ASSERT_EQ(b.size(), 86u);
  GetParam().spoil(b);
  // FAIL returns from the test and throws nothing that the handler would take for a refusal. An
  // exception of another type is not caught and fails the test.
  try {
    Decode(b);
    FAIL() << "accepted: " << GetParam().what;
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
}

// Several values sit just past a limit. Six directory entries need 6 + 96 = 102 bytes of the 86;
// length 65 from offset 22 ends at 87; hot spot 3 is one past a width of 3. The huge offset plus
// 64 would wrap to 48 in 32 bits and seem to fit, so the sum must not be trusted to 32-bit
// arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Files, CursorRefuses,
    ::testing::Values(Malformed{"empty", [](Bytes& b) { b.clear(); }, "too short"},
                      Malformed{"five bytes", [](Bytes& b) { b.resize(5); }, "too short"},
                      Malformed{"reserved field", [](Bytes& b) { Set16(b, 0, 1); }, "reserved"},
                      Malformed{"type 3", [](Bytes& b) { Set16(b, 2, 3); }, "neither icon"},
                      Malformed{"no images", [](Bytes& b) { Set16(b, 4, 0); }, "no images"},
                      Malformed{"directory cut short", [](Bytes& b) { Set16(b, 4, 6); }, "cut short"},
                      Malformed{"offset past the end", [](Bytes& b) { Set32(b, 18, 1000); }, "outside the file"},
                      Malformed{"length past the end", [](Bytes& b) { Set32(b, 14, 65); }, "outside the file"},
                      Malformed{"huge offset", [](Bytes& b) { Set32(b, 18, 0xFFFFFFF0u); }, "outside the file"},
                      Malformed{"PNG image",
                                [](Bytes& b) {
                                  // The first four bytes of the PNG signature take the place of
                                  // the bitmap header's size field.
                                  b[22] = 0x89;
                                  b[23] = 'P';
                                  b[24] = 'N';
                                  b[25] = 'G';
                                },
                                "PNG"},
                      Malformed{"core header", [](Bytes& b) { Set32(b, 22, 12); }, "header size"},
                      Malformed{"header longer than the image", [](Bytes& b) { Set32(b, 22, 100); }, "header size"},
                      Malformed{"width 0", [](Bytes& b) { Set32(b, 26, 0); }, "width"},
                      Malformed{"width 300", [](Bytes& b) { Set32(b, 26, 300); }, "width"},
                      Malformed{"negative width", [](Bytes& b) { Set32(b, 26, 0xFFFFFFFDu); }, "width"},
                      Malformed{"odd height", [](Bytes& b) { Set32(b, 30, 3); }, "twice"},
                      Malformed{"top-down height", [](Bytes& b) { Set32(b, 30, 0xFFFFFFFCu); }, "twice"},
                      Malformed{"height 1000", [](Bytes& b) { Set32(b, 30, 1000); }, "twice"},
                      Malformed{"two planes", [](Bytes& b) { Set16(b, 34, 2); }, "planes"},
                      Malformed{"16 bits", [](Bytes& b) { Set16(b, 36, 16); }, "bits a pixel"},
                      Malformed{"run-length compression", [](Bytes& b) { Set32(b, 38, 1); }, "compression"},
                      Malformed{"palette larger than the depth", [](Bytes& b) { Set32(b, 54, 3); }, "palette colours"},
                      Malformed{"mask cut off",
                                [](Bytes& b) {
                                  // The last 4-byte mask row is dropped from the directory length
                                  // and from the file alike, 22 + 60 = 82. The two still agree, so
                                  // it is the image's own need of 64 bytes that is missed.
                                  Set32(b, 14, 60);
                                  b.resize(82);
                                },
                                "needs"},
                      Malformed{"index beyond a short palette",
                                [](Bytes& b) {
                                  Set32(b, 54, 1);  // one palette entry, but the rows use index 1 as well
                                  Set32(b, 14, 60);
                                  // Takes out the second palette entry, bytes 66 to 69, so that
                                  // the rows follow the shortened palette directly and the index
                                  // is the one thing wrong.
                                  b.erase(b.begin() + 66, b.begin() + 70);
                                },
                                "beyond its palette"},
                      Malformed{"hot spot outside", [](Bytes& b) { Set16(b, 10, 3); }, "hot spot"},
                      Malformed{"hot spot below", [](Bytes& b) { Set16(b, 12, 2); }, "hot spot"}));

TEST(CursorCodec, RefusesFilesThatAskForTooManyPixels) {
  // 300 entries that all point at one 256 x 256 image: a small file that
  // would decode to 300 images of 65536 pixels each.
  IconImage img;
  img.width = img.height = 256;
  img.bitsPerPixel = 1;
  img.pixels.assign(256 * 256, 0xFF000000u);
  const Bytes one = EncodeIconFile(IconFileKind::Icon, {img});
  // The image without its 6-byte file header and 16-byte directory entry: 40 + 8 + 2 * 256 * 32 =
  // 16432 bytes.
  const uint32_t length = static_cast<uint32_t>(one.size() - 22);
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, 300);
  // The shared image starts right behind the 300 entries, at 6 + 4800 = 4806. The whole file is
  // then 21238 bytes but claims 19660800 pixels.
  const uint32_t offset = 6 + 16 * 300;
  for (int i = 0; i < 300; ++i) {
    // Copies the first half of the real entry, from width to bit count; length and offset are
    // written anew. Each entry is valid by itself, so the refusal has to come from the total.
    for (int k = 0; k < 8; ++k) b.push_back(one[6 + static_cast<size_t>(k)]);
    Put32(b, length);
    Put32(b, offset);
  }
  b.insert(b.end(), one.begin() + 22, one.end());
  try {
    Decode(b);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("pixels"), std::string::npos) << e.what();
  }
}

TEST(CursorCodec, SurvivesDamagedFiles) {
  // Every byte of a valid 4-bit icon set to several values, one at a time,
  // and random bursts: each decodes or is refused, never more.
  IconImage img;
  img.width = 9;
  img.height = 5;
  img.bitsPerPixel = 4;
  for (int i = 0; i < 45; ++i)
    img.pixels.push_back((i % 4 ? 0xFF000000u : 0u) | static_cast<uint32_t>(i % 7) * 0x10203u);
  const Bytes good = EncodeIconFile(IconFileKind::Icon, {img});
  // Both outcomes are accepted, but a decoded image must have exactly width times height pixels,
  // and an exception other than EInvalidGraphic escapes and fails the test.
  auto tryDecode = [](const Bytes& b) {
    try {
      const IconFile f = DecodeIconFile(b.data(), b.size());
      for (const IconImage& i : f.images) {
        EXPECT_EQ(i.pixels.size(), static_cast<size_t>(i.width) * static_cast<size_t>(i.height));
      }
    } catch (const EInvalidGraphic&) {
    }
  };
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      Bytes b = good;
      b[at] = v;
      tryDecode(b);
    }
  }
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    Bytes b = good;
    // The four positions are drawn independently and may coincide. The fixed seed makes the 2000
    // rounds the same on each run.
    for (int k = 0; k < 4; ++k) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    // The remainder runs from 0 to the full size, so the cut can leave an empty file as well as an
    // uncut one.
    b.resize(rng() % (b.size() + 1));
    tryDecode(b);
  }
  // tryDecode is content with a refusal, so this shows that the undamaged file does decode and
  // that the damage was done to a valid icon.
  EXPECT_NO_THROW(DecodeIconFile(good.data(), good.size()));
  EXPECT_THROW(DecodeIconFile(nullptr, 0), EInvalidGraphic);
}

struct BadImage {
  const char* what;
  IconFileKind kind;
  std::function<void(IconImage&)> spoil;
};

class CursorEncoderRefuses : public ::testing::TestWithParam<BadImage> {};

// Starts from a 4 x 4 opaque black image at 4 bits and lets the case change it, so what the case
// names is the reason for the refusal.
TEST_P(CursorEncoderRefuses, Image) {
  IconImage img;
  img.width = img.height = 4;
  img.bitsPerPixel = 4;
  img.pixels.assign(16, 0xFF000000u);
  GetParam().spoil(img);
  EXPECT_THROW(EncodeIconFile(GetParam().kind, {img}), EInvalidGraphic) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Images, CursorEncoderRefuses,
    ::testing::Values(BadImage{"width 0", IconFileKind::Icon,
                               [](IconImage& i) {
                                 i.width = 0;
                                 // Pixels are cleared to match 0 x 4, so the width is at fault and
                                 // not the pixel count; the next case likewise supplies 257 * 4.
                                 i.pixels.clear();
                               }},
                      BadImage{"width 257", IconFileKind::Icon,
                               [](IconImage& i) {
                                 i.width = 257;
                                 i.pixels.assign(257 * 4, 0);
                               }},
                      BadImage{"pixels short", IconFileKind::Icon, [](IconImage& i) { i.pixels.pop_back(); }},
                      BadImage{"16 bits", IconFileKind::Icon, [](IconImage& i) { i.bitsPerPixel = 16; }},
                      BadImage{"17 colours at 4 bits", IconFileKind::Icon,
                               [](IconImage& i) {
                                 i.width = 17;
                                 i.pixels.clear();
                                 // 17 x 4 pixels cycling through 17 blues, one more than the 16
                                 // entries a 4-bit palette holds.
                                 for (uint32_t k = 0; k < 17 * 4; ++k) i.pixels.push_back(0xFF000000u | (k % 17));
                               }},
                      BadImage{"3 colours at 1 bit, one of them transparent", IconFileKind::Cursor,
                               [](IconImage& i) {
                                 i.bitsPerPixel = 1;
                                 i.pixels[0] = 0xFFFFFFFFu;
                                 // Black, white and this grey make three colours. The grey counts
                                 // although its alpha is 0, because the colour under a transparent
                                 // pixel is stored too and needs a palette entry.
                                 i.pixels[1] = 0x00808080u;
                               }},
                      BadImage{"hot spot outside", IconFileKind::Cursor, [](IconImage& i) { i.hotX = 4; }},
                      BadImage{"negative hot spot", IconFileKind::Cursor, [](IconImage& i) { i.hotY = -1; }}));

TEST(CursorCodec, EncoderRefusesAFileWithoutImages) {
  EXPECT_THROW(EncodeIconFile(IconFileKind::Icon, {}), EInvalidGraphic);
}

}  // namespace
