// Device contexts, GDI objects, pens, brushes, fonts and bitmaps: the state
// and bookkeeping that every drawing call relies on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gdi/GdiObjects.h"
#include "vcl/Graphics.h"

namespace {

// A memory DC with its own 32-bit bitmap selected, so that a test can draw and read pixels back.
// The DC goes first on destruction: while it lives it still holds the bitmap, and deletion of a
// selected object may be deferred or refused.
struct MemoryDc {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp;
  explicit MemoryDc(int w = 16, int h = 16) : bmp(CreateBitmap32(w, h)) { SelectObject(dc, bmp); }
  ~MemoryDc() {
    DeleteDC(dc);
    DeleteObject(bmp);
  }
};

TEST(DeviceCaps, ScreenIs96PixelsPerInchAndConsistent) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // HORZSIZE is in millimetres, so 25.4 times pixels over millimetres gives pixels per inch; 1920
  // pixels over 508 mm is 96. The sizes are whole millimetres, hence the tolerance. The float
  // factor comes first to keep the division from truncating.
  const float dpiX = 25.4f * GetDeviceCaps(dc, HORZRES) / GetDeviceCaps(dc, HORZSIZE);
  const float dpiY = 25.4f * GetDeviceCaps(dc, VERTRES) / GetDeviceCaps(dc, VERTSIZE);
  EXPECT_NEAR(dpiX, 96.0f, 0.2f);
  EXPECT_NEAR(dpiY, 96.0f, 0.2f);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0) << "a released DC is no longer valid";
}

// The font-making routine of the picture keys, step by step as they run it,
// must come out at pt = (106, 106) and lfHeight = -11 on our screen.
TEST(DeviceCaps, KeyCaptionFontWorkedExample) {
  HDC dc = GetDC(nullptr);
  const int h = 80, w = 80;
  ASSERT_GT(SaveDC(dc), 0);
  // The advanced mode has to come before ModifyWorldTransform, which fails in the compatible mode.
  EXPECT_NE(SetGraphicsMode(dc, GM_ADVANCED), 0);
  EXPECT_EQ(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY), 1);
  EXPECT_EQ(SetViewportOrgEx(dc, 0, 0, nullptr), 1);
  EXPECT_EQ(SetWindowOrgEx(dc, 0, 0, nullptr), 1);
  const float dpiX = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSX));
  const float dpiY = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY));
  // 80 * 96 / 72 is 106.67, and Trunc cuts it to 106. With both origins at 0 and an identity
  // transform, DPtoLP then leaves the point as it is.
  POINT pt{static_cast<int>(Trunc(w * dpiX / 72)), static_cast<int>(Trunc(h * dpiY / 72))};
  ASSERT_EQ(DPtoLP(dc, &pt, 1), 1);
  EXPECT_EQ(pt, (POINT{106, 106}));
  LOGFONTA lf;
  // 106 * 0.1 + 0.5 is 11.1, truncated to 11. The minus sign asks for a character height rather
  // than a cell height.
  lf.lfHeight = -static_cast<LONG>(Trunc(std::abs(pt.Y) * 0.1 + 0.5));
  lf.lfWeight = 700;
  std::strcpy(lf.lfFaceName, "Tahoma");
  EXPECT_EQ(lf.lfHeight, -11);
  HFONT font = CreateFontIndirectA(&lf);
  ASSERT_NE(font, nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  EXPECT_NE(old, nullptr);
  // The old font goes back first, so that the new one is no longer selected when it is deleted.
  SelectObject(dc, old);
  EXPECT_EQ(DeleteObject(font), 1);
  // A level of -1 pops the most recent SaveDC, here the one at the start of the test.
  EXPECT_EQ(RestoreDC(dc, -1), 1);
  EXPECT_EQ(GetGraphicsMode(dc), GM_COMPATIBLE) << "RestoreDC brings the saved mode back";
  ReleaseDC(nullptr, dc);
}

TEST(DeviceContext, SaveAndRestoreLevels) {
  MemoryDc m;
  SetTextColor(m.dc, RGB(1, 2, 3));
  SetViewportOrgEx(m.dc, 5, 6, nullptr);
  EXPECT_EQ(SaveDC(m.dc), 1);
  SetTextColor(m.dc, RGB(9, 9, 9));
  SetViewportOrgEx(m.dc, 50, 60, nullptr);
  EXPECT_EQ(SaveDC(m.dc), 2);
  SetBkMode(m.dc, TRANSPARENT);
  EXPECT_EQ(SaveDC(m.dc), 3);
  // Three levels are saved, so 4 is out of range. The refusal must leave the stack alone, since
  // the next call still finds level 1.
  EXPECT_EQ(RestoreDC(m.dc, 4), 0) << "no such level";
  EXPECT_EQ(RestoreDC(m.dc, 1), 1) << "absolute level 1 drops 2 and 3";
  // The state is that of the first SaveDC: the colour and origin set before it return, and the
  // background mode, changed only after level 2, is back at its default.
  EXPECT_EQ(GetTextColor(m.dc), RGB(1, 2, 3));
  POINT org;
  GetViewportOrgEx(m.dc, &org);
  EXPECT_EQ(org, (POINT{5, 6}));
  EXPECT_EQ(GetBkMode(m.dc), OPAQUE);
  EXPECT_EQ(RestoreDC(m.dc, -1), 0) << "nothing left to restore";
}

TEST(DeviceContext, MappingBetweenDeviceAndLogical) {
  MemoryDc m;
  SetViewportOrgEx(m.dc, 10, 20, nullptr);
  SetWindowOrgEx(m.dc, 3, 4, nullptr);
  POINT p[2] = {{0, 0}, {7, 8}};
  // Logical is device minus viewport origin plus window origin: 0 - 10 + 3 = -7 and 0 - 20 + 4 =
  // -16 for the first point, 7 - 10 + 3 = 0 and 8 - 20 + 4 = -8 for the second. LPtoDP below must
  // undo this exactly.
  ASSERT_EQ(DPtoLP(m.dc, p, 2), 1);
  EXPECT_EQ(p[0], (POINT{-7, -16}));
  EXPECT_EQ(p[1], (POINT{0, -8}));
  ASSERT_EQ(LPtoDP(m.dc, p, 2), 1);
  EXPECT_EQ(p[1], (POINT{7, 8}));
  EXPECT_EQ(ModifyWorldTransform(m.dc, nullptr, MWT_IDENTITY), 0) << "needs the advanced graphics mode";
}

TEST(GdiObjects, SelectionAndDeletion) {
  MemoryDc m;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(m.dc, pen);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN)) << "a fresh DC holds the black stock pen";
  EXPECT_EQ(DeleteObject(pen), 1) << "deleting a selected pen is deferred";
  // Selecting the old pen releases the DC's hold on the new one, and this completes the deletion
  // asked for above. The returned handle is good for comparison only.
  EXPECT_EQ(SelectObject(m.dc, old), pen) << "the deferred pen is still what the DC held";
  EXPECT_EQ(DeleteObject(pen), 0) << "freed once deselected: the handle is stale";
  EXPECT_EQ(DeleteObject(GetStockObject(WHITE_BRUSH)), 0) << "stock objects are never deleted";
  EXPECT_EQ(SelectObject(m.dc, nullptr), nullptr);
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
}

TEST(GdiObjects, BitmapSelectedIntoOneDcAtATime) {
  MemoryDc a;
  HDC b = CreateCompatibleDC(nullptr);
  // The bitmap is still held by the DC of a, so a second DC must refuse it.
  EXPECT_EQ(SelectObject(b, a.bmp), nullptr);
  DeleteDC(b);
}

TEST(GdiObjects, ExtCreatePenRefusesBadArguments) {
  LOGBRUSH solid{BS_SOLID, RGB(1, 2, 3), 0};
  struct Case {
    DWORD style;
    DWORD width;
    const LOGBRUSH* brush;
    bool ok;
  };
  const Case cases[] = {
      {PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 5, &solid, true},
      {PS_COSMETIC | PS_SOLID, 1, &solid, true},
      {PS_COSMETIC | PS_SOLID, 4, &solid, false},  // cosmetic pens are one pixel wide
      {PS_GEOMETRIC | PS_SOLID, 5, nullptr, false},
      {0x70000, 5, &solid, false},
  };
  for (const Case& c : cases) {
    HPEN p = ExtCreatePen(c.style, c.width, c.brush, 0, nullptr);
    EXPECT_EQ(p != nullptr, c.ok) << std::hex << c.style << " width " << std::dec << c.width;
    if (p) {
      LOGPEN lp;
      ASSERT_EQ(GetObjectPen(p, &lp), 1);
      // The pen takes its colour from the brush passed in.
      EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
      DeleteObject(p);
    }
  }
}

TEST(FillRect, ExclusiveEdgesTranslationAndClip) {
  MemoryDc m(8, 8);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Right and bottom are exclusive. Moved by the viewport origin (1, 1), the rectangle covers x 3
  // to 5 and y 2 to 3 on the device.
  RECT r{2, 1, 5, 3};
  SetViewportOrgEx(m.dc, 1, 1, nullptr);
  EXPECT_EQ(FillRect(m.dc, &r, red), 1);
  // The origin goes back to 0 so that GetPixel below reads plain device coordinates.
  SetViewportOrgEx(m.dc, 0, 0, nullptr);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 3 && x < 6 && y >= 2 && y < 4;
      EXPECT_EQ(GetPixel(m.dc, x, y), inside ? RGB(255, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
    }
  }
  // The width is 4,000,000,000, more than a 32-bit int can hold, so the fill has to clip without
  // computing it in int.
  RECT huge{-2000000000, -2000000000, 2000000000, 2000000000};
  IntersectClipRect(m.dc, 0, 0, 2, 2);
  FillRect(m.dc, &huge, red);
  EXPECT_EQ(GetPixel(m.dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(m.dc, 2, 2), CLR_INVALID) << "outside the clip";
  DeleteObject(red);
}

TEST(Colors, SystemColorsResolveThroughOneTable) {
  const TColor named[] = {clBtnFace, clWindowFrame, clBtnShadow, clGrayText, clBtnText, clBtnHighlight, cl3DLight};
  for (TColor c : named) {
    // The low byte of a system colour is its index in the table.
    EXPECT_EQ(ColorToRGB(c), GetSysColor(c & 0xFF)) << std::hex << c;
  }
  // Red sits in the lowest byte of a colour value, blue in the third.
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
  EXPECT_EQ(ColorToRGB(clBtnHighlight), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(999), 0u);
}

TEST(Colors, SetSysColorsChangesTheTableUntilReset) {
  const COLORREF before = GetSysColor(COLOR_BTNFACE);
  const int indices[] = {COLOR_BTNFACE, COLOR_BTNSHADOW};
  const COLORREF colors[] = {0xAB123456u, RGB(1, 2, 3)};  // the top byte is dropped
  ASSERT_TRUE(SetSysColors(2, indices, colors));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x00123456u);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x00123456u) << "drawing resolves through the same table";
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(1, 2, 3));

  // A bad index changes nothing, not even the good entries before it.
  const int bad[] = {COLOR_BTNFACE, COLOR_SYSCOLOR_COUNT};
  // These values differ from the current ones, so a partly applied call would show in the check
  // below.
  const COLORREF two[] = {RGB(9, 9, 9), RGB(9, 9, 9)};
  EXPECT_FALSE(SetSysColors(2, bad, two));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x00123456u);
  const int negative[] = {-1};
  EXPECT_FALSE(SetSysColors(1, negative, two));
  EXPECT_FALSE(SetSysColors(-1, indices, colors));
  EXPECT_FALSE(SetSysColors(1, nullptr, colors));
  EXPECT_TRUE(SetSysColors(0, nullptr, nullptr)) << "nothing to change";

  // The table outlives this test, so the defaults must be back before other tests read it.
  ResetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), before);
}

TEST(Font, DefaultIsTahomaEightPoints) {
  TFont f;
  EXPECT_EQ(f.Name(), "Tahoma");
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Height(), -11);
  struct Case {
    int size;
    int height;
  };
  // Height is -(size * 96 / 72) rounded to nearest: 10 points give 13.33, so -13. Going back, 13 *
  // 72 / 96 is 9.75, which rounds to 10 again.
  for (Case c : {Case{10, -13}, Case{12, -16}, Case{9, -12}, Case{24, -32}}) {
    f.SetSize(c.size);
    EXPECT_EQ(f.Height(), c.height) << c.size;
    EXPECT_EQ(f.Size(), c.size);
  }
  int changes = 0;
  // Hooked up after the loop, so only the three calls below can count: the first clRed and the
  // bold style do, the repeated clRed does not.
  f.OnChange = [&](TGraphicsObject*) { ++changes; };
  f.SetColor(clRed);
  f.SetColor(clRed);
  f.SetStyle({fsBold});
  EXPECT_EQ(changes, 2) << "an unchanged value is no change";
  LOGFONTA lf = f.LogFont();
  EXPECT_EQ(lf.lfWeight, 700);
}

TEST(Brush, ColourMakesAClearBrushSolid) {
  TBrush b;
  b.SetStyle(bsClear);
  // SetColor therefore cannot return early on an equal colour while the style is clear.
  b.SetColor(clWhite);  // the same colour still makes it solid
  EXPECT_EQ(b.Style(), bsSolid);
}

TEST(Pen, AdoptedHandleGivesColourAndWidth) {
  TPen p;
  LOGBRUSH lb{BS_SOLID, RGB(10, 20, 30), 0};
  // The pen takes over the handle and reads its colour and width from it; the test does not delete
  // it.
  p.SetHandle(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 6, &lb, 0, nullptr));
  EXPECT_EQ(p.Width(), 6);
  EXPECT_EQ(p.Color(), static_cast<TColor>(RGB(10, 20, 30)));
  HPEN h = p.Handle();
  LOGPEN lp;
  ASSERT_EQ(GetObjectPen(h, &lp), 1);
  EXPECT_EQ(lp.lopnStyle & PS_ENDCAP_MASK, static_cast<DWORD>(PS_ENDCAP_FLAT)) << "the adopted pen draws";
  // Changing a property gives up the adopted handle, and with it the flat cap, which TPen does not
  // carry over.
  p.SetWidth(2);
  ASSERT_EQ(GetObjectPen(p.Handle(), &lp), 1);
  EXPECT_EQ(lp.lopnWidth.X, 2);
  EXPECT_EQ(lp.lopnStyle & PS_ENDCAP_MASK, 0u) << "a changed pen is a fresh round-capped pen";
}

TEST(Canvas, WithoutSurfaceRaises) {
  TCanvas c;
  // A try block instead of EXPECT_THROW, because the message text is checked as well.
  try {
    c.FillRect({0, 0, 1, 1});
    FAIL() << "no exception";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
  }
}

TEST(Bitmap, ResizeKeepsPictureAtTopLeft) {
  TBitmap b(3, 2);
  b.Canvas()->SetPixel(0, 0, clRed);
  b.Canvas()->SetPixel(2, 1, clBlue);
  b.SetSize(4, 3);
  EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
  EXPECT_EQ(b.Canvas()->Pixel(2, 1), clBlue);
  EXPECT_EQ(b.Canvas()->Pixel(3, 2), clWhite) << "new pixels are white";
  // Shrinking cuts from the right and bottom, so the top left pixel survives.
  b.SetSize(1, 1);
  EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
  // A negative width counts as zero, which leaves the bitmap empty.
  b.SetWidth(-5);
  EXPECT_TRUE(b.Empty());
}

// Every byte of a resized bitmap: kept pixels, white new pixels, a zero
// fourth byte at 32 bits and zero row padding at 24 bits, in both depths.
TEST(Bitmap, ResizeWritesEveryByteOfTheNewRows) {
  for (TPixelFormat format : {pf24bit, pfDevice}) {
    TBitmap b(3, 2, format);
    b.Canvas()->SetPixel(0, 0, clRed);
    b.Canvas()->SetPixel(2, 1, clBlue);
    // A fourth byte written straight into a kept pixel is cleared too.
    if (b.BytesPerPixel() == 4) static_cast<uint8_t*>(b.ScanLine(0))[3] = 0xAB;
    // Seven pixels take 21 bytes at 24 bits, padded to 24, so three padding bytes are checked per
    // row; at 32 bits the 28 bytes need none.
    b.SetSize(7, 4);
    const int bpp = b.BytesPerPixel();
    for (int y = 0; y < 4; ++y) {
      const auto* row = static_cast<const uint8_t*>(b.ScanLine(y));
      for (int x = 0; x < 7; ++x) {
        const TColor want = (x == 0 && y == 0) ? clRed : (x == 2 && y == 1) ? clBlue : clWhite;
        EXPECT_EQ(b.GetPixelColor(x, y), want) << x << "," << y << " bpp " << bpp;
        if (bpp == 4) {
          EXPECT_EQ(row[x * 4 + 3], 0) << "fourth byte at " << x << "," << y;
        }
      }
      for (int i = 7 * bpp; i < b.Stride(); ++i) EXPECT_EQ(row[i], 0) << "padding byte " << i << " of row " << y;
    }
    // Narrower and taller at once: the row length changes while row 4 is new and must come out
    // white.
    b.SetSize(2, 5);
    EXPECT_EQ(b.GetPixelColor(0, 0), clRed);
    EXPECT_EQ(b.GetPixelColor(1, 4), clWhite);
  }
}

TEST(Bitmap, TwentyFourBitRowsAreBgrPaddedToFourBytes) {
  TBitmap b(5, 3, pf24bit);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  // 5 * 3 = 15 bytes, rounded up to 16.
  EXPECT_EQ(b.Stride(), 16);
  b.Canvas()->SetPixel(1, 2, static_cast<TColor>(RGB(0x11, 0x22, 0x33)));
  const auto* row = static_cast<const uint8_t*>(b.ScanLine(2));
  // Pixel 1 starts at byte 3.
  EXPECT_EQ(row[3], 0x33);  // blue
  EXPECT_EQ(row[4], 0x22);  // green
  EXPECT_EQ(row[5], 0x11);  // red
  // Rows lie top-down in memory, one stride apart.
  EXPECT_EQ(static_cast<const uint8_t*>(b.ScanLine(1)) + 16, row);
  EXPECT_THROW(b.ScanLine(3), EInvalidGraphicOperation);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
  b.SetPixelFormat(pfDevice);
  // Four bytes a pixel now, 5 * 4 = 20, so no padding.
  EXPECT_EQ(b.Stride(), 20);
  EXPECT_EQ(b.Canvas()->Pixel(1, 2), static_cast<TColor>(RGB(0x11, 0x22, 0x33))) << "conversion keeps pixels";
}

TEST(Bitmap, TransparentColourAutoIsBottomLeftPixel) {
  TBitmap b(4, 4);
  b.Canvas()->SetPixel(0, 3, clLime);
  EXPECT_EQ(b.TransparentColor(), clLime);
  // Setting a colour also switches from the automatic mode to the fixed one, so the lime corner no
  // longer counts.
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clRed);
  TBitmap empty;
  // An empty bitmap has no corner pixel to read and answers white.
  EXPECT_EQ(empty.TransparentColor(), clWhite);
}

TEST(Bitmap, AssignCopiesPictureAndFormat) {
  TBitmap a(2, 2, pf24bit);
  a.Canvas()->SetPixel(1, 1, clNavy);
  a.SetTransparent(true);
  TBitmap b;
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.Canvas()->Pixel(1, 1), clNavy);
  a.Canvas()->SetPixel(1, 1, clRed);
  EXPECT_EQ(b.Canvas()->Pixel(1, 1), clNavy) << "a copy, not a share";
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, HugeSizeIsRefused) {
  TBitmap b;
  // 2^40 pixels need 2^42 bytes at four bytes each; the size must be refused without wrapping to a
  // small one, and the bitmap stays empty.
  EXPECT_THROW(b.SetSize(1 << 20, 1 << 20), EOutOfResources);
  EXPECT_TRUE(b.Empty());
}

TEST(Frame3D, EdgesAndCorners) {
  TBitmap b(6, 5);
  TRect r{0, 0, 6, 5};
  // The rectangle is passed by reference and comes back shrunk by the frame width on each side,
  // ready for an inner frame.
  Frame3D(b.Canvas(), r, clRed, clBlack, 1);
  EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
  // The top right and bottom left corners belong to the second colour; a dot is an untouched white
  // pixel.
  const char* expected[] = {
      "RRRRRB", "R....B", "R....B", "R....B", "BBBBBB",
  };
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const char e = expected[y][x];
      const TColor want = e == 'R' ? clRed : e == 'B' ? clBlack : clWhite;
      EXPECT_EQ(b.Canvas()->Pixel(x, y), want) << x << "," << y;
    }
  }
}

}  // namespace
