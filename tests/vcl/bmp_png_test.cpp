// PNG output: what is written reads back pixel for pixel, from both depths,
// and failures are reported rather than ignored.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gdi/GdiObjects.h"
#include "image/Png.h"
#include "vcl/Graphics.h"

namespace {

// Creates only the png directory itself. Directories inside the name are not created, and the test
// of an unwritable path relies on that.
std::string OutPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(ZD_TEST_OUT) / "png";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Red depends on the column, green on the row and blue on both, so exchanged channels or misplaced
// rows show up. Pixel (1, 0) is 0x250001 and pixel (0, 1) is 0x005B01.
GdiBitmap Picture(int w, int h, int bytesPerPixel) {
  GdiBitmap b;
  b.Resize(w, h, bytesPerPixel);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      b.SetPixelValue(x, y,
                      static_cast<uint32_t>((x * 37) & 0xFF) << 16 | static_cast<uint32_t>((y * 91) & 0xFF) << 8 |
                          static_cast<uint32_t>((x ^ y) & 0xFF));
    }
  }
  return b;
}

// Compares pixel values, not memory, because a picture read back has four bytes a pixel even when
// the source had three.
void ExpectSame(const GdiBitmap& got, const GdiBitmap& want, const std::string& what) {
  ASSERT_EQ(got.width, want.width) << what;
  ASSERT_EQ(got.height, want.height) << what;
  EXPECT_EQ(got.bytesPerPixel, 4) << what;
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      ASSERT_EQ(got.GetPixelValue(x, y), want.GetPixelValue(x, y)) << what << " at " << x << "," << y;
      ASSERT_EQ(got.Row(y)[4 * x + 3], 0) << what << ": fourth byte";
    }
  }
}

TEST(PngRoundTrip, WrittenFilesReadBackEqual) {
  for (int depth : {3, 4}) {
    for (int w : {1, 5, 64}) {
      const GdiBitmap b = Picture(w, 7, depth);
      // Depth and width are part of the name, so no case overwrites or reads the file of another.
      const std::string path = OutPath("round_" + std::to_string(depth) + "_" + std::to_string(w) + ".png");
      WritePng(b, path);
      ExpectSame(*ReadPng(path), b, path);
    }
  }
}

TEST(PngRoundTrip, EncodedBytesAreAPngOfThePicture) {
  const GdiBitmap b = Picture(9, 4, 4);
  const std::vector<uint8_t> bytes = EncodePng(b);
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is checked first because the comparison below reads as many bytes as the signature
  // has.
  ASSERT_GT(bytes.size(), sizeof signature);
  EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
  // The IHDR chunk: 9 x 4, 8 bits a channel, colour type 2 (RGB).
  EXPECT_EQ(bytes[19], 9);
  // PNG stores numbers high byte first, so the width at 16 to 19 and the height at 20 to 23 have
  // their low bytes last.
  EXPECT_EQ(bytes[23], 4);
  EXPECT_EQ(bytes[24], 8);
  EXPECT_EQ(bytes[25], 2);
  const std::string path = OutPath("encoded.png");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is read.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ExpectSame(*ReadPng(path), b, "encoded");
}

TEST(PngRoundTrip, BitmapSaveToPng) {
  TBitmap bmp(3, 2, pf24bit);
  bmp.Canvas()->SetPixel(0, 0, clRed);
  bmp.Canvas()->SetPixel(2, 1, clBlue);
  const std::string path = OutPath("tbitmap.png");
  bmp.SaveToPNG(path);
  const auto back = ReadPng(path);
  EXPECT_EQ(back->GetPixelValue(0, 0), 0xFF0000u);
  EXPECT_EQ(back->GetPixelValue(2, 1), 0x0000FFu);
  // A pixel nobody painted: a new TBitmap starts out white.
  EXPECT_EQ(back->GetPixelValue(1, 0), 0xFFFFFFu);
}

TEST(PngErrors, ReportedWithTheReason) {
  GdiBitmap empty;
  EXPECT_THROW(WritePng(empty, OutPath("empty.png")), EInvalidGraphic);
  EXPECT_THROW(EncodePng(empty), EInvalidGraphic);
  const GdiBitmap b = Picture(2, 2, 4);
  // Nothing has created these directories, so the file cannot be opened and the failure must reach
  // the caller.
  EXPECT_THROW(WritePng(b, OutPath("no/such/dir/x.png")), EInvalidGraphic);
  try {
    ReadPng(OutPath("missing.png"));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos) << e.what();
  }
  const std::string notPng = OutPath("not_a.png");
  std::ofstream(notPng) << "BM this is not a PNG file";
  EXPECT_THROW(ReadPng(notPng), EInvalidGraphic);
  // A PNG cut in half.
  const std::vector<uint8_t> bytes = EncodePng(Picture(40, 40, 4));
  const std::string cut = OutPath("cut.png");
  // Half the bytes keep the signature and header intact, so the failure has to be noticed while
  // the picture data is read.
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
  EXPECT_THROW(ReadPng(cut), EInvalidGraphic);
}

}  // namespace
