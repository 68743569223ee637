// BMP files: round trips at every depth we write, the header variants and
// row orders we read, run-length data, and refusal, with the reason, of
// files that are cut short, contradict themselves or use what we do not read.
// Every test file is built here byte by byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "byte_fields.h"
#include "gdi/GdiObjects.h"
#include "image/Bmp.h"
#include "vcl/Graphics.h"

namespace {

// Builds a BMP file field by field. Rows are given top row first, as the
// bytes of each row without padding; the builder pads and orders them.
struct BmpFile {
  // Build branches on this: 12 writes 16-bit sizes and no further fields, 40 puts the masks after
  // the header, and anything longer holds the masks inside it and is filled up with zeros.
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;  // negative: top-down
  uint16_t bpp = 24;
  uint32_t compression = 0;
  // Written as given and not derived from palette, so a file can contradict itself. 0 stands for
  // the full palette of the depth, 256 entries at 8 bits.
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> masks;    // written after a 40-byte header, inside longer ones
  std::vector<Bytes> rows;        // top row first
  Bytes rle;                      // used instead of rows when not empty
  // Lets a file lie about where its pixels start: -4 makes the offset point into the last
  // four-byte palette entry.
  int64_t offsetAdjust = 0;       // added to the true pixel data offset

  // Appends the parts in file order and patches the file size at 2 and the data offset at 10 once
  // they are known. Nothing is checked, so the refusal tests can build files whose fields
  // disagree.
  Bytes Build() const {
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 0);  // file size, filled in below
    Put32(out, 0);
    Put32(out, 0);  // offset, filled in below
    Put32(out, headerSize);
    // The 12-byte header has no room for compression or a colour count, so those two members have
    // no effect here.
    if (headerSize == 12) {
      Put16(out, static_cast<uint32_t>(width));
      Put16(out, static_cast<uint32_t>(height));
      Put16(out, 1);
      Put16(out, bpp);
    } else {
      // The cast keeps the two's complement bits, so a height of -2 is stored as 0xFFFFFFFE and
      // reads back as top-down.
      Put32(out, static_cast<uint32_t>(width));
      Put32(out, static_cast<uint32_t>(height));
      Put16(out, 1);
      Put16(out, bpp);
      Put32(out, compression);
      Put32(out, 0);
      Put32(out, 2835);
      Put32(out, 2835);
      Put32(out, colorsUsed);
      Put32(out, 0);
      // The header starts after the 14-byte file header, so a 52-byte one ends at 66. With 54
      // bytes already written, three masks fit and a fourth is dropped; a 56-byte header takes all
      // four.
      const size_t headerEnd = 14 + headerSize;
      if (headerSize > 40) {
        for (size_t i = 0; i < masks.size() && out.size() + 4 <= headerEnd; ++i) Put32(out, masks[i]);
        out.resize(headerEnd, 0);
      } else {
        // After a 40-byte header the masks lie between header and palette. They count towards the
        // data offset, which is taken from the size of out below.
        for (uint32_t m : masks) Put32(out, m);
      }
    }
    for (uint32_t c : palette) {
      // Entries are stored blue, green, red, which is the low byte of 0x00RRGGBB first.
      out.push_back(static_cast<uint8_t>(c));
      out.push_back(static_cast<uint8_t>(c >> 8));
      out.push_back(static_cast<uint8_t>(c >> 16));
      // Palette entries after the 12-byte header are three bytes long, after the other headers
      // four.
      if (headerSize != 12) out.push_back(0);
    }
    // At this point out ends exactly where the pixels will begin, so its size is the true offset.
    // The sum is done in 64 bits so that a negative adjustment works.
    Set32(out, 10, static_cast<uint32_t>(static_cast<int64_t>(out.size()) + offsetAdjust));
    // Run-length codes go in as they are: they carry their own row ends, so neither padding nor
    // row order applies.
    if (!rle.empty()) {
      out.insert(out.end(), rle.begin(), rle.end());
    } else {
      const bool topDown = height < 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        // A positive height means the bottom row is stored first: with two rows, i = 0 takes
        // rows[1]. The caller lists the rows top first either way.
        const Bytes& row = rows[topDown ? i : rows.size() - 1 - i];
        out.insert(out.end(), row.begin(), row.end());
        // The padding follows from the row's own length, not from the file position, which need
        // not be a multiple of 4. A row of 9 bytes gets 3 more; the outer % 4 keeps a row of 8
        // from getting 4.
        out.resize(out.size() + (4 - row.size() % 4) % 4, 0);  // rows are padded to 4 bytes
      }
    }
    Set32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
  }
};

// Leaves the pixel limit at its default; tests of the limit call DecodeBmp themselves.
DecodedBmp Decode(const Bytes& b) { return DecodeBmp(b.data(), b.size()); }

// Gives the refusal's message, or a fixed text when the file decodes, so that a caller searching
// for a reason fails and prints that text. An exception of another type passes through and fails
// the test.
std::string DecodeError(const Bytes& b) {
  try {
    Decode(b);
  } catch (const EInvalidGraphic& e) {
    return e.what();
  }
  return "(no error)";
}

// Here bpp counts bytes per pixel (3 or 4), not bits as in BmpFile and EncodeBmp.
GdiBitmap MakeBitmap(int w, int h, int bpp) {
  GdiBitmap b;
  b.Resize(w, h, bpp);
  return b;
}

uint32_t Px(const GdiBitmap& b, int x, int y) { return b.GetPixelValue(x, y); }

// ------------------------------------------------------------ round trips

struct RoundTrip {
  int depth;
  // This is an upper bound: the widest picture has 33 * 5 = 165 pixels, so neither 256 nor 1000
  // colours are reached.
  int colors;  // distinct colours painted
};

TEST(BmpRoundTrip, EveryDepthAndOddWidths) {
  // The counts 5 at 4 bits and 3 at 8 bits leave the palette partly filled; the other paletted
  // cases allow as many colours as the depth can index.
  const RoundTrip cases[] = {{1, 2}, {4, 16}, {4, 5}, {8, 256}, {8, 3}, {24, 1000}, {32, 1000}};
  for (const RoundTrip& c : cases) {
    for (int srcBytes : {3, 4}) {
      // At 1 bit, widths 7, 8 and 9 end just before, on and just after a byte boundary; 33 needs 5
      // bytes, which are padded to 8.
      for (int w : {1, 3, 7, 8, 9, 33}) {
        const int h = 5;
        GdiBitmap b = MakeBitmap(w, h, srcBytes);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const uint32_t k = static_cast<uint32_t>((x * 7 + y * 13) % c.colors);
            // The multiplier is odd, so different k give different colours modulo 2^24 and a
            // mixed-up index cannot go unnoticed.
            b.SetPixelValue(x, y, (k * 0x9E3779u) & 0xFFFFFF);
          }
        }
        const Bytes file = EncodeBmp(b, c.depth);
        const DecodedBmp d = Decode(file);
        ASSERT_TRUE(d.bitmap);
        EXPECT_EQ(d.bitsPerPixel, c.depth);
        // Paletted files are expanded to 4 bytes per pixel like 32-bit ones; just the 24-bit file
        // keeps 3.
        EXPECT_EQ(d.bitmap->bytesPerPixel, c.depth == 24 ? 3 : 4);
        ASSERT_EQ(d.bitmap->width, w);
        ASSERT_EQ(d.bitmap->height, h);
        EXPECT_EQ(d.bitmap->stride, StrideFor(w, d.bitmap->bytesPerPixel));
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            // Pixel values are compared, not row bytes, because source and result can differ in
            // bytes per pixel. The assertion stops at the first wrong pixel.
            ASSERT_EQ(Px(*d.bitmap, x, y), Px(b, x, y)) << c.depth << " bits, width " << w << ", at " << x << "," << y;
          }
        }
      }
    }
  }
}

// Pins the written bytes themselves, since a round trip would not notice an error that encoder and
// decoder share. Four different colours make a swapped row, column or channel visible.
TEST(BmpRoundTrip, WrittenHeaderOfATwoByTwo24BitPicture) {
  GdiBitmap b = MakeBitmap(2, 2, 4);
  b.SetPixelValue(0, 0, 0x0000FF);  // blue, top left
  b.SetPixelValue(1, 0, 0x00FF00);
  b.SetPixelValue(0, 1, 0xFF0000);  // red, bottom left
  b.SetPixelValue(1, 1, 0xFFFFFF);
  const Bytes f = EncodeBmp(b, 24);
  const Bytes want = {
      'B',  'M', 70,   0,    0,    0,    0, 0, 0,    0,    54, 0, 0,    0,  // file header: 54 + 2 rows of 8
      40,   0,   0,    0,    2,    0,    0, 0, 2,    0,    0,  0, 1,    0,
      24,   0,  // size, width, height (bottom-up), planes, bpp
      0,    0,   0,    0,    16,   0,    0, 0, 0xC4, 0x0E, 0,  0, 0xC4, 0x0E,
      0,    0,                                  // BI_RGB, image size, 96 dpi
      0,    0,   0,    0,    0,    0,    0, 0,  // no palette
      0,    0,   0xFF, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom row first: red, white, padding
      0xFF, 0,   0,    0,    0xFF, 0,    0, 0,  // top row: blue, green, padding
  };
  EXPECT_EQ(f, want);
}

TEST(BmpRoundTrip, PaletteHoldsTheColoursInFirstUseOrder) {
  GdiBitmap b = MakeBitmap(3, 2, 4);
  b.SetPixelValue(0, 0, 0x112233);
  b.SetPixelValue(1, 0, 0x445566);
  b.SetPixelValue(2, 0, 0x112233);
  b.SetPixelValue(0, 1, 0x778899);
  b.SetPixelValue(1, 1, 0x778899);
  b.SetPixelValue(2, 1, 0x445566);
  const Bytes f = EncodeBmp(b, 4);
  // 46 is the colour count: 14 bytes of file header plus 32 into the info header. The encoder
  // stores the 3 colours in use, not the 16 that 4 bits allow.
  EXPECT_EQ(Get32(f, 46), 3u) << "colours used";
  EXPECT_EQ(Get32(f, 10), 54u + 12u) << "pixel data after three palette entries";
  EXPECT_EQ(Get32(f, 54), 0x112233u);
  EXPECT_EQ(Get32(f, 58), 0x445566u);
  EXPECT_EQ(Get32(f, 62), 0x778899u);
  // The left pixel takes the high nibble, so indexes 2, 2, 1 become 0x22, 0x10 with the last
  // nibble zero. Two bytes are padded to four, which puts the top row at 70.
  EXPECT_EQ(f[66], 0x22) << "bottom row: indexes 2, 2, 1";
  EXPECT_EQ(f[67], 0x10);
  EXPECT_EQ(f[70], 0x01) << "top row: indexes 0, 1, 0";
  EXPECT_EQ(f[71], 0x00);
}

TEST(BmpRoundTrip, RefusesWhatItCannotWrite) {
  struct Case {
    // colors is how many different values are painted into the first row. The first three cases
    // take one more than the depth can index.
    int w, h, colors, depth;
    const char* message;
  };
  const Case cases[] = {
      {3, 1, 3, 1, "more than 2 colours"},
      {17, 1, 17, 4, "more than 16 colours"},
      {257, 1, 257, 8, "more than 256 colours"},
      {2, 2, 1, 16, "16 bits"},
      {2, 2, 1, 0, "0 bits"},
      {0, 0, 0, 24, "empty bitmap"},
      {4, 0, 0, 8, "empty bitmap"},
  };
  for (const Case& c : cases) {
    GdiBitmap b = MakeBitmap(c.w, c.h, 4);
    // The 4 x 0 case has a width but no row to paint, hence the check of the height.
    for (int x = 0; x < c.w && c.h > 0; ++x) {
      // The step of 3 keeps the values distinct, and max avoids a division by zero for a colour
      // count of 0.
      b.SetPixelValue(x, 0, static_cast<uint32_t>(x % std::max(c.colors, 1)) * 3);
    }
    try {
      EncodeBmp(b, c.depth);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// ------------------------------------------------------------ reading variants

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
constexpr uint32_t kPicture[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};

// One row as stored at 24 bits: blue, green, red for each pixel, without the padding that Build
// adds.
Bytes Row24(const uint32_t* px, int n) {
  Bytes r;
  for (int i = 0; i < n; ++i) {
    r.push_back(static_cast<uint8_t>(px[i]));
    r.push_back(static_cast<uint8_t>(px[i] >> 8));
    r.push_back(static_cast<uint8_t>(px[i] >> 16));
  }
  return r;
}
// The fourth byte lands in the top 8 bits and so comes last in each stored pixel. Tests set it
// non-zero to show that it does not reach the decoded picture.
Bytes Row32(const uint32_t* px, int n, uint8_t fourth) {
  Bytes r;
  for (int i = 0; i < n; ++i) {
    Put32(r, px[i] | (static_cast<uint32_t>(fourth) << 24));
  }
  return r;
}

// Checks against kPicture, top row first. A failed ASSERT leaves this helper, not the test that
// called it.
void ExpectPicture(const DecodedBmp& d, const char* what) {
  ASSERT_TRUE(d.bitmap) << what;
  ASSERT_EQ(d.bitmap->width, 3) << what;
  ASSERT_EQ(d.bitmap->height, 2) << what;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Px(*d.bitmap, x, y), kPicture[y][x]) << what << " at " << x << "," << y;
  }
  // Bitmaps of 3 bytes per pixel have no fourth byte. In the others it must be 0 whatever the file
  // held there.
  if (d.bitmap->bytesPerPixel == 4) {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(d.bitmap->Row(y)[4 * x + 3], 0) << what << ": fourth byte";
  }
}

// The sign of height changes only the order in which Build stores the rows. The file is 54 + 2 *
// 12 = 78 bytes long, which the refusal cases rely on.
BmpFile Picture24(int32_t height = 2) {
  BmpFile f;
  f.width = 3;
  f.height = height;
  f.bpp = 24;
  f.rows = {Row24(kPicture[0], 3), Row24(kPicture[1], 3)};
  return f;
}

TEST(BmpRead, BottomUpAndTopDownGiveTheSamePicture) {
  const Bytes bottomUp = Picture24(2).Build(), topDown = Picture24(-2).Build();
  // Without this difference the two decodes below would read the same file twice.
  EXPECT_NE(bottomUp, topDown) << "the rows are stored in opposite orders";
  ExpectPicture(Decode(bottomUp), "bottom-up");
  ExpectPicture(Decode(topDown), "top-down");
  EXPECT_EQ(Decode(topDown).bitmap->bytesPerPixel, 3);
  EXPECT_EQ(Decode(topDown).bitsPerPixel, 24);
}

TEST(BmpRead, ThirtyTwoBitsPlainAndWithStandardMasksInEveryHeader) {
  struct Case {
    uint32_t header;
    uint32_t compression;
    const char* what;
  };
  const Case cases[] = {{40, 0, "info header, BI_RGB"},        {40, 3, "info header, bit fields after it"},
                        {52, 3, "52-byte header with masks"},  {56, 3, "56-byte header with masks and alpha"},
                        {108, 3, "V4 header with bit fields"}, {124, 3, "V5 header with bit fields"},
                        {124, 0, "V5 header, BI_RGB"}};
  for (const Case& c : cases) {
    for (int32_t height : {2, -2}) {
      BmpFile f;
      f.headerSize = c.header;
      f.width = 3;
      f.height = height;
      f.bpp = 32;
      f.compression = c.compression;
      if (c.compression == 3) f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
      // Bit fields after a 40-byte header are three masks; a fourth would add four bytes between
      // header and pixels.
      if (c.header == 40 && c.compression == 3) f.masks.resize(3);
      f.rows = {Row32(kPicture[0], 3, 0xFF), Row32(kPicture[1], 3, 0x80)};  // alpha is dropped
      const DecodedBmp d = Decode(f.Build());
      ExpectPicture(d, c.what);
      EXPECT_EQ(d.bitsPerPixel, 32);
      EXPECT_EQ(d.bitmap->bytesPerPixel, 4);
    }
  }
}

TEST(BmpRead, CoreHeaderWithThreeBytePaletteEntries) {
  BmpFile f;
  f.headerSize = 12;
  f.width = 3;
  f.height = 2;
  f.bpp = 8;
  // This header cannot state a colour count, so all 256 entries are written. Entry 0 stays black
  // and is used by the middle pixel of the bottom row.
  f.palette.assign(256, 0x000000);
  f.palette[1] = 0xFF0000;
  f.palette[2] = 0x00FF00;
  f.palette[3] = 0x0000FF;
  f.palette[4] = 0xFFFFFF;
  f.palette[5] = 0x808080;
  f.rows = {{1, 2, 3}, {4, 0, 5}};
  const DecodedBmp d = Decode(f.Build());
  ExpectPicture(d, "core header");
  EXPECT_EQ(d.bitsPerPixel, 8);
  EXPECT_EQ(d.bitmap->bytesPerPixel, 4);
}

TEST(BmpRead, PalettedDepthsWithShortPalettes) {
  // 1 bit: 2 entries; 4 bits: 6 of 16 used; 8 bits: 6 of 256 used.
  const uint32_t colors[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
  {
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.bpp = 4;
    f.colorsUsed = 6;
    f.palette.assign(std::begin(colors), std::end(colors));
    // Two pixels share a byte, high nibble first: 0x12, 0x30 are indexes 1, 2, 3 and one unused
    // nibble.
    f.rows = {{0x12, 0x30}, {0x40, 0x50}};
    ExpectPicture(Decode(f.Build()), "4 bits, 6 colours");
  }
  {
    BmpFile f;
    f.width = 3;
    f.height = -2;
    f.bpp = 8;
    f.colorsUsed = 6;
    f.palette.assign(std::begin(colors), std::end(colors));
    f.rows = {{1, 2, 3}, {4, 0, 5}};
    ExpectPicture(Decode(f.Build()), "8 bits, 6 colours, top-down");
  }
  {
    BmpFile f;
    f.width = 10;
    f.height = 1;
    f.bpp = 1;
    // colorsUsed stays 0 here, which at 1 bit means both entries.
    f.palette = {0x123456, 0xABCDEF};
    // The highest bit is the leftmost pixel. Eight pixels come from 0xA5 and two from the top of
    // 0x40; its other six bits are not part of the picture.
    f.rows = {{0xA5, 0x40}};  // 1010 0101 01
    const DecodedBmp d = Decode(f.Build());
    const int bits[] = {1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Px(*d.bitmap, x, 0), bits[x] ? 0xABCDEFu : 0x123456u) << x;
    EXPECT_EQ(d.bitsPerPixel, 1);
  }
  {
    // Indexes past the colours in use read as black.
    BmpFile f;
    f.width = 2;
    f.height = 1;
    f.bpp = 8;
    f.colorsUsed = 1;
    f.palette = {0xFFFFFF};
    // Index 200 is far past the one stored entry, so the decoder must not take it from the bytes
    // behind the palette.
    f.rows = {{0, 200}};
    const DecodedBmp d = Decode(f.Build());
    EXPECT_EQ(Px(*d.bitmap, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Px(*d.bitmap, 1, 0), 0x000000u);
  }
}

TEST(BmpRead, RunLengthEncoded8And4Bits) {
  const uint32_t colors[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
  {
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.bpp = 8;
    f.compression = 1;
    f.colorsUsed = 6;
    f.palette.assign(std::begin(colors), std::end(colors));
    // Bottom row: literal run of 3 (padded), end of line; top row: run of
    // one 1, then 2 and 3 singly; end of picture.
    f.rle = {0, 3, 4, 0, 5, 0, 0, 0, 1, 1, 1, 2, 1, 3, 0, 1};
    ExpectPicture(Decode(f.Build()), "RLE8");
  }
  {
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.bpp = 4;
    // Compression 2 is the 4-bit run-length form, in which counts are pixels, not bytes.
    f.compression = 2;
    f.colorsUsed = 6;
    f.palette.assign(std::begin(colors), std::end(colors));
    // Bottom row: literal of 3 nibbles 4 0 5 (2 bytes, already even);
    // top row: run of 2 alternating 1 and 2, then a run of one 3.
    f.rle = {0, 3, 0x40, 0x50, 0, 0, 2, 0x12, 1, 0x30, 0, 1};
    ExpectPicture(Decode(f.Build()), "RLE4");
  }
  {
    // A move skips pixels, which keep palette colour 0; runs past the
    // width are cut off; data after the last row is never read.
    BmpFile f;
    f.width = 4;
    f.height = 2;
    f.bpp = 8;
    f.compression = 1;
    f.colorsUsed = 3;
    f.palette = {0x111111, 0x222222, 0x333333};
    f.rle = {1, 1, 0, 2, 2, 1, 9, 2, 0, 0};  // (0,0)=1, move to (3,1), run of 9 twos, end of line
    // Rows count upwards in the codes, so the move from (1,0) by 2 and 1 reaches column 3 of the
    // top row. Of the run of 9 one pixel fits. The end of line then passes the last row, which
    // finishes the picture without an end-of-picture code.
    const DecodedBmp d = Decode(f.Build());
    EXPECT_EQ(Px(*d.bitmap, 0, 1), 0x222222u) << "bottom row, first pixel";
    EXPECT_EQ(Px(*d.bitmap, 1, 1), 0x111111u) << "skipped by the move";
    EXPECT_EQ(Px(*d.bitmap, 2, 0), 0x111111u);
    EXPECT_EQ(Px(*d.bitmap, 3, 0), 0x333333u) << "top row after the move";
  }
}

// ------------------------------------------------------------ refusals

struct Refusal {
  const char* what;
  // A function, so that each file is built when its case runs.
  std::function<Bytes()> file;
  // Text that must occur somewhere in the error, not the whole message.
  const char* message;
};

// Takes the file by value, so the caller's copy stays intact. The offsets used below are 10 for
// the data offset, 14 header size, 18 width, 22 height and 30 compression.
Bytes Patched(Bytes b, size_t at, uint32_t v) {
  Set32(b, at, v);
  return b;
}
// Depth at 28 is a 16-bit field; a four-byte write there would also overwrite half of the
// compression field at 30.
Bytes Patched16(Bytes b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
  return b;
}

TEST(BmpRefuse, MalformedAndUnsupportedFilesWithTheReason) {
  const Bytes good = Picture24().Build();
  auto with = [](auto change) {
    // change is captured by copy because the returned function runs after with has returned.
    return [change] {
      BmpFile f = Picture24();
      change(f);
      return f.Build();
    };
  };
  // An 8-bit run-length file of w x h with a one-colour palette and these codes.
  auto rle8 = [](int32_t w, int32_t h, const Bytes& codes) {
    // The codes must be copied as well: the braced list they come from is gone by the time the
    // file is built.
    return [=] {
      BmpFile f;
      f.width = w;
      f.height = h;
      f.bpp = 8;
      f.compression = 1;
      f.colorsUsed = 1;
      f.palette = {0};
      f.rle = codes;
      return f.Build();
    };
  };
  const std::vector<Refusal> cases = {
      {"empty", [] { return Bytes{}; }, "too short"},
      {"only a signature",
       [] {
         return Bytes{'B', 'M'};
       },
       "too short"},
      {"no signature",
       [&] {
         Bytes b = good;
         b[0] = 'P';
         return b;
       },
       "no 'BM' signature"},
      {"header size 0", [&] { return Patched(good, 14, 0); }, "unsupported header size 0"},
      {"OS/2 2.x header", [&] { return Patched(good, 14, 64); }, "unsupported header size 64"},
      {"header past the end", [&] { return Bytes(good.begin(), good.begin() + 30); }, "truncated in the info header"},
      {"16 bits", [&] { return Patched16(good, 28, 16); }, "16-bit files are not supported"},
      {"0 bits", [&] { return Patched16(good, 28, 0); }, "unsupported bit depth 0"},
      {"2 bits", [&] { return Patched16(good, 28, 2); }, "unsupported bit depth 2"},
      {"64 bits", [&] { return Patched16(good, 28, 64); }, "unsupported bit depth 64"},
      {"JPEG", [&] { return Patched(good, 30, 4); }, "JPEG-compressed files are not supported"},
      {"PNG", [&] { return Patched(good, 30, 5); }, "PNG-compressed files are not supported"},
      {"compression 6", [&] { return Patched(good, 30, 6); }, "unsupported compression 6"},
      {"RLE8 at 24 bits", [&] { return Patched(good, 30, 1); }, "RLE8 compression needs 8 bits"},
      {"RLE4 at 24 bits", [&] { return Patched(good, 30, 2); }, "RLE4 compression needs 4 bits"},
      {"bit fields at 24 bits", with([](BmpFile& f) {
         f.compression = 3;
         f.masks = {0xFF0000, 0xFF00, 0xFF};
       }),
       "at 32 bits only"},
      {"odd masks", with([](BmpFile& f) {
         f.bpp = 32;
         f.compression = 3;
         // These masks have red and blue exchanged. They are well formed, but only the standard
         // order is read.
         f.masks = {0xFF, 0xFF00, 0xFF0000};
         f.rows = {Row32(kPicture[0], 3, 0), Row32(kPicture[1], 3, 0)};
       }),
       "unsupported colour masks red 0x000000FF"},
      {"masks cut off",
       [] {
         BmpFile f;
         f.width = 1;
         f.height = 1;
         f.bpp = 32;
         f.compression = 3;
         Bytes b = f.Build();
         // Build wrote no masks, so the file ended at 54. Growing it to 60 leaves 6 of the 12 mask
         // bytes.
         b.resize(14 + 40 + 6);
         return b;
       },
       "truncated in the colour masks"},
      {"width 0", [&] { return Patched(good, 18, 0); }, "width 0 is not positive"},
      {"negative width", [&] { return Patched(good, 18, static_cast<uint32_t>(-3)); }, "width -3 is not positive"},
      {"height 0", [&] { return Patched(good, 22, 0); }, "height is zero"},
      {"height INT_MIN", [&] { return Patched(good, 22, 0x80000000u); }, "too large"},
      {"65536 x 65536", [&] { return Patched(Patched(good, 18, 65536), 22, 65536); }, "too large: 65536 x 65536"},
      {"width x height overflowing 32 bits", [&] { return Patched(Patched(good, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF); },
       "too large"},
      {"pixel data truncated by one byte", [&] { return Bytes(good.begin(), good.end() - 1); },
       "pixel data truncated: 24 bytes needed at offset 54, the file has 77"},
      {"offset beyond the end", [&] { return Patched(good, 10, 1000); }, "offset 1000 lies beyond the end"},
      {"offset 0xFFFFFFFF", [&] { return Patched(good, 10, 0xFFFFFFFF); }, "lies beyond the end"},
      {"offset inside the headers", [&] { return Patched(good, 10, 20); }, "offset 20 lies inside the headers"},
      {"palette too big for 8 bits", with([](BmpFile& f) {
         f.bpp = 8;
         // No palette is written at all, yet the error names the count: it is judged before the
         // entries are looked for.
         f.colorsUsed = 300;
       }),
       "palette of 300 colours is too big for 8 bits"},
      {"palette too big for 1 bit", with([](BmpFile& f) {
         f.bpp = 1;
         f.colorsUsed = 3;
         f.palette = {0, 0, 0};
       }),
       "palette of 3 colours is too big for 1 bits"},
      {"palette cut off",
       [] {
         BmpFile f;
         f.width = 1;
         f.height = 1;
         f.bpp = 8;
         // 0 asks for 256 entries of 4 bytes, 1024 in all, and the file has 12.
         f.colorsUsed = 0;
         f.palette = {1, 2, 3};
         Bytes b = f.Build();
         return b;
       },
       "truncated in the palette"},
      {"palette running into the pixels",
       [] {
         BmpFile f;
         f.width = 4;
         f.height = 1;
         f.bpp = 8;
         f.colorsUsed = 2;
         f.palette = {1, 2};
         f.rows = {{0, 1, 0, 1}};
         // The palette ends at 54 + 8 = 62 while the offset now says 58, inside its second entry.
         f.offsetAdjust = -4;
         return f.Build();
       },
       "palette runs into the pixel data"},
      {"RLE without an end", rle8(2, 2, {2, 0, 0, 0}), "ends without an end-of-picture code"},
      {"RLE literal cut off", rle8(8, 1, {0, 6, 0, 0, 0}), "truncated in a literal run"},
      {"RLE move cut off", rle8(8, 4, {0, 2, 1}), "truncated in a move"},
      {"RLE top-down", rle8(2, -2, {0, 1}), "top-down file cannot be run-length encoded"},
  };
  for (const Refusal& c : cases) {
    const std::string error = DecodeError(c.file());
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
    // rfind from position 0 matches only at the start, so every message must open with this
    // prefix.
    EXPECT_EQ(error.rfind("Invalid BMP: ", 0), 0u) << c.what << ": " << error;
  }
}

TEST(BmpRefuse, HugeRunLengthPictureNeedsNoDataToBeRefused) {
  // A few bytes claiming 2^15 x 2^15 pixels: refused before any allocation.
  BmpFile f;
  // That is 2^30 pixels from two bytes of codes. Run-length data gives no minimum file size to
  // compare with, so the dimensions themselves have to be refused.
  f.width = 32768;
  f.height = 32768;
  f.bpp = 8;
  f.compression = 1;
  f.colorsUsed = 1;
  f.palette = {0};
  f.rle = {0, 1};
  const Bytes b = f.Build();
  EXPECT_NE(DecodeError(b).find("too large"), std::string::npos);
  // The caller's limit applies as well.
  EXPECT_THROW(DecodeBmp(b.data(), b.size(), 1 << 20), EInvalidGraphic);
  // 1024 x 1024 is exactly 2^20, and the limit is inclusive: it passes at 2^20 and fails at one
  // less. The codes end the picture at once, which is valid.
  f.width = 1024;
  f.height = 1024;
  const Bytes small = f.Build();
  EXPECT_NO_THROW(DecodeBmp(small.data(), small.size(), 1 << 20));
  EXPECT_THROW(DecodeBmp(small.data(), small.size(), (1 << 20) - 1), EInvalidGraphic);
}

TEST(BmpRefuse, NullDataIsAnEmptyFile) {
  try {
    // The length of 100 must not be believed when there is no data.
    DecodeBmp(nullptr, 100);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("too short"), std::string::npos) << e.what();
  }
}

// Every prefix of valid files, and random corruptions of them, either decode
// or are refused with EInvalidGraphic; under the sanitizer builds this also
// shows that no byte outside the buffer is read.
TEST(BmpRefuse, EveryTruncationAndRandomCorruptionIsHandled) {
  std::vector<Bytes> files;
  for (int depth : {1, 4, 8, 24, 32}) {
    // Black and white only, so that the same picture can be written at 1 bit too.
    GdiBitmap b = MakeBitmap(5, 3, 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) b.SetPixelValue(x, y, static_cast<uint32_t>((x + y) % 2) * 0xFFFFFF);
    files.push_back(EncodeBmp(b, depth));
  }
  {
    BmpFile f;
    f.width = 6;
    f.height = 3;
    f.bpp = 4;
    f.compression = 2;
    f.palette = std::vector<uint32_t>(16, 0x123456);
    // Covers a run, a literal that crosses the width (4 + 3 pixels in a row of 6), an end of line,
    // a move, another run and the end of picture.
    f.rle = {4, 0x12, 0, 3, 0x45, 0x60, 0, 0, 0, 2, 1, 1, 2, 0x77, 0, 1};
    files.push_back(f.Build());
  }
  int decoded = 0, refused = 0;
  for (const Bytes& file : files) {
    // The whole file has to decode first; otherwise a refused prefix would say nothing about the
    // truncation.
    ASSERT_NO_THROW(Decode(file));
    for (size_t n = 0; n < file.size(); ++n) {
      try {
        DecodeBmp(file.data(), n);
        ++decoded;
      } catch (const EInvalidGraphic&) {
        ++refused;
      }
    }
  }
  // A fixed seed makes a failing corruption come back on the next run.
  const uint32_t seed = 4242;
  std::mt19937 rng(seed);
  for (int n = 0; n < 20000; ++n) {
    Bytes b = files[static_cast<size_t>(n) % files.size()];
    // One to four bytes are overwritten. A position may be hit twice or get its old value, so some
    // files stay valid, and either outcome is accepted.
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) {
      const size_t at = rng() % b.size();
      // About a third of the writes are 0xFF, which drives sizes, counts and offsets to their
      // extremes more often than random bytes would.
      b[at] = (rng() % 3 == 0) ? static_cast<uint8_t>(0xFF) : static_cast<uint8_t>(rng());
    }
    try {
      // The limit of 2^20 pixels keeps a corrupted width or height from claiming a huge picture in
      // each of the 20000 rounds.
      DecodeBmp(b.data(), b.size(), 1 << 20);
      ++decoded;
    } catch (const EInvalidGraphic&) {
      ++refused;
    }
  }
  // Both outcomes must occur, or the loops would have exercised just one side of the decoder.
  EXPECT_GT(refused, 0);
  EXPECT_GT(decoded, 0) << "seed " << seed;
}

// ------------------------------------------------------------ through TBitmap

TEST(BmpBitmap, LoadAndSaveKeepPictureAndFormat) {
  GdiBitmap g = MakeBitmap(4, 3, 4);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) g.SetPixelValue(x, y, x == y ? 0xFF0000 : 0x0000FF);
  const Bytes file = EncodeBmp(g, 8);
  TBitmap bmp;
  bmp.LoadFromMemory(file.data(), file.size());
  EXPECT_EQ(bmp.Width(), 4);
  EXPECT_EQ(bmp.Height(), 3);
  // The bitmap takes over the file's depth, and SaveToMemory below writes at that depth again.
  EXPECT_EQ(bmp.PixelFormat(), pf8bit);
  // A TColor keeps red in its low byte, the reverse of the pixel value, so this also checks the
  // conversion.
  EXPECT_EQ(bmp.GetPixelColor(1, 1), clRed);  // pixel value 0xFF0000 is red
  EXPECT_EQ(bmp.GetPixelColor(2, 1), clBlue);
  // Equal bytes also need the same palette order. Red is met first and blue second in both
  // encodings, so the indexes agree.
  const Bytes again = bmp.SaveToMemory();
  EXPECT_EQ(again, file) << "read and written at the same depth, the file comes back byte for byte";
  TBitmap other;
  // 20 bytes end inside the info header, which reaches to 54.
  EXPECT_THROW(other.LoadFromMemory(file.data(), 20), EInvalidGraphic);
}

}  // namespace
