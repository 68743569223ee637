// TVoButt: the start state, the caption font and its centring, the picture
// shown against the module's pictures, transparency, the sizes forced by the
// paint, long captions, empty keys, radio grouping, the mouse, the class
// information and reference images of the four sizes in both states.
//
// Reference images live in tests/data/vobutt (ZD_UPDATE_REFERENCES=1 writes
// them from the current drawing; look at each one written).

#include "buttons/VoButt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buttons/ModeButt.h"
#include "package/Zudadaru.h"
#include "support/ControlTest.h"
#include "support/KeyGroup.h"
#include "vcl/Controls.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace {

using vobutt::size;
using zd_test::FormFixture;
using zd_test::SamePixels;

constexpr TColor kMarker = 0x00563412;  // what lies on the surface before a key paints

// A key of a class derived from TVoButt: radio release reaches it too.
class TDerivedKey : public TVoButt {
public:
  using TVoButt::TVoButt;
};

// Covers the whole surface with the marker colour, as if something else had been there.
void Mark(FormFixture& f, TColor c = kMarker) { f.Stain(c); }

std::unique_ptr<TBitmap> ResourcePicture(const std::string& name) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->LoadFromResourceName(zudadaru::Instance(), name);
  return bmp;
}

// The average character width of the screen's default font, which the
// caption is centred with.
int ScreenAveCharWidth() {
  HDC dc = GetDC(nullptr);
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  ReleaseDC(nullptr, dc);
  return tm.tmAveCharWidth;
}

// The bounding box of the pixels of colour c in r (empty when there are none).
TRect BoxOf(TBitmap* picture, const TRect& r, TColor c) {
  TRect box(r.Right, r.Bottom, r.Left, r.Top);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (picture->GetPixelColor(x, y) == c) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box.Left < box.Right ? box : TRect(0, 0, 0, 0);
}

// The key's picture at (x0, y0), and the teal of the form where the picture
// has its transparent colour.
void ExpectParentColourWhereTransparent(FormFixture& f, const char* name, int x0, int y0) {
  const auto pic = ResourcePicture(name);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 39; ++x) {
      const TColor p = pic->GetPixelColor(x, y);
      ASSERT_EQ(f.Pixel(x0 + x, y0 + y), p == clBlack ? clTeal : p) << x << "," << y;
    }
}

// ------------------------------------------------------------------ start state

TEST(VoButt, NewKeyStartsDownWithVexAndTakesItsSizeFromTheFirstPaint) {
  TVoButt key(nullptr);
  EXPECT_TRUE(key.Down());
  EXPECT_FALSE(key.RadioButton());
  EXPECT_EQ(key.Caption(), "Vex");
  EXPECT_EQ(key.Size(), vobutt::Small);
  EXPECT_EQ(key.FontColorON(), clWhite);
  EXPECT_EQ(key.FontColorOFF(), clGray);
  EXPECT_TRUE(key.Enabled());
  EXPECT_TRUE(key.ControlStyle().Contains(csOpaque));
  // The constructor neither sizes the key nor loads a picture.
  EXPECT_EQ(key.Width(), 0);
  EXPECT_EQ(key.Height(), 0);
  EXPECT_EQ(key.BitmapOn(), nullptr);
  EXPECT_EQ(key.BitmapOff(), nullptr);
  EXPECT_NE(key.CaptionFont(), nullptr);
  EXPECT_EQ(key.AveCharWidth(), ScreenAveCharWidth());

  FormFixture f;
  TVoButt* placed = f.Make<TVoButt>(10, 10, 100, 50);
  f.Paint();
  EXPECT_EQ(placed->Width(), 39);
  EXPECT_EQ(placed->Height(), 22);
  ASSERT_NE(placed->BitmapOn(), nullptr);
  EXPECT_EQ(placed->BitmapOn()->Width(), 39);
  EXPECT_EQ(placed->BitmapOn()->PixelFormat(), pf24bit);
}

// ------------------------------------------------------------------ the caption font

TEST(VoButtFont, KeyArgumentsGiveAnElevenPixelBoldTahoma) {
  HDC dc = GetDC(nullptr);
  HFONT font = vobutt::myCreateFont(dc, "Tahoma", 80, 80, 1, 1);
  ASSERT_NE(font, nullptr);
  LOGFONTA lf;
  ASSERT_TRUE(GetObjectFont(font, &lf));
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 0);

  // The width is the average character width of the same font at its own
  // aspect (pt = (106, 106), so the ratio is 1).
  LOGFONTA plain = lf;
  plain.lfWidth = 0;
  HFONT own = CreateFontIndirectA(&plain);
  HGDIOBJ old = SelectObject(dc, own);
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteObject(own);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_EQ(lf.lfWidth, tm.tmAveCharWidth);

  // The physical resolution of this screen (1920 px over 508 mm, 1080 over
  // 286) comes to the same font.
  HFONT physical = vobutt::myCreateFont(dc, "Tahoma", 80, 80, 1, 0);
  LOGFONTA lp;
  ASSERT_TRUE(GetObjectFont(physical, &lp));
  EXPECT_EQ(lp.lfHeight, -11);
  EXPECT_EQ(lp.lfWidth, lf.lfWidth);
  DeleteObject(physical);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
}

TEST(VoButtFont, AttributeBitsHeightsAndOddArguments) {
  struct Case {
    const char* face;
    int height, width, attributes;
    LONG lfHeight;
    bool widthSet;
    LONG weight;
    BYTE italic, underline, strike;
    const char* storedFace;
  };
  const std::string longName(40, 'x');
  const Case cases[] = {
      {"Tahoma", 80, 0, 0, -11, false, 0, 0, 0, 0, "Tahoma"},  // no width: the face's own aspect
      {"Tahoma", 80, 0, 2, -11, false, 0, 1, 0, 0, "Tahoma"},
      {"Tahoma", 80, 0, 4, -11, false, 0, 0, 1, 0, "Tahoma"},
      {"Tahoma", 80, 0, 8, -11, false, 0, 0, 0, 1, "Tahoma"},
      {"Tahoma", 80, 0, 15, -11, false, 700, 1, 1, 1, "Tahoma"},
      // 120 tenths: Trunc(120 x 96 / 72) = 160 logical units, 16 pixels.
      {"Tahoma", 120, 0, 1, -16, false, 700, 0, 0, 0, "Tahoma"},
      // A negative height is measured by its magnitude.
      {"Tahoma", -80, 0, 0, -11, false, 0, 0, 0, 0, "Tahoma"},
      // A height of 0 gives the default size; a width then has nothing to
      // be scaled against and is left out rather than divided by zero.
      {"Tahoma", 0, 80, 0, 0, false, 0, 0, 0, 0, "Tahoma"},
      // A name longer than the 31 characters the field holds is cut.
      {longName.c_str(), 80, 0, 0, -11, false, 0, 0, 0, 0, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {nullptr, 80, 0, 0, -11, false, 0, 0, 0, 0, ""},
      // Huge values saturate instead of overflowing.
      {"Tahoma", 2000000000, 2000000000, 0, -(INT32_MAX / 10), true, 0, 0, 0, 0, "Tahoma"},
  };
  HDC dc = GetDC(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.width) + " " + std::to_string(c.attributes));
    HFONT font = vobutt::myCreateFont(dc, c.face, c.height, c.width, c.attributes, 1);
    ASSERT_NE(font, nullptr);
    LOGFONTA lf;
    ASSERT_TRUE(GetObjectFont(font, &lf));
    EXPECT_NEAR(lf.lfHeight, c.lfHeight, 1);
    EXPECT_EQ(lf.lfWidth != 0, c.widthSet);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic, c.italic);
    EXPECT_EQ(lf.lfUnderline, c.underline);
    EXPECT_EQ(lf.lfStrikeOut, c.strike);
    EXPECT_STREQ(lf.lfFaceName, c.storedFace);
    DeleteObject(font);
  }
  ReleaseDC(nullptr, dc);
}

TEST(VoButtFont, LeavesTheDeviceContextAsItWas) {
  TBitmap bmp(20, 20, pf24bit);
  HDC dc = bmp.Canvas()->Handle();
  SetViewportOrgEx(dc, 5, 7, nullptr);
  SetWindowOrgEx(dc, 2, 3, nullptr);
  const int mode = GetGraphicsMode(dc);
  HFONT font = vobutt::myCreateFont(dc, "Tahoma", 80, 80, 1, 1);
  POINT vp, win;
  GetViewportOrgEx(dc, &vp);
  GetWindowOrgEx(dc, &win);
  EXPECT_EQ(vp.X, 5);
  EXPECT_EQ(vp.Y, 7);
  EXPECT_EQ(win.X, 2);
  EXPECT_EQ(win.Y, 3);
  EXPECT_EQ(GetGraphicsMode(dc), mode);
  // The logical units were measured with the origins at 0 (a translation
  // does not change a distance either way): still 11 pixels.
  LOGFONTA lf;
  ASSERT_TRUE(GetObjectFont(font, &lf));
  EXPECT_EQ(lf.lfHeight, -11);
  DeleteObject(font);
}

// ------------------------------------------------------------------ caption placement

TEST(VoButtGeometry, FacesAndCaptionPlaces) {
  struct Face {
    size s;
    int width;
    const char* on;
    const char* off;
    int y;
  };
  const Face faces[] = {
      {vobutt::Small, 39, "BUTTON39ON", "BUTTON39OFF", 6},
      {vobutt::Medium, 59, "BUTTON59ON", "BUTTON59OFF", 6},
      {vobutt::Big, 118, "BUTTON118ON", "BUTTON118OFF", 6},
      {vobutt::Grey, 135, "GREYKEYOFF", "GREYKEYOFF", 1},
  };
  for (const Face& f : faces) {
    const vobutt::KeyFace* k = vobutt::FaceOf(f.s);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->width, f.width);
    EXPECT_STREQ(k->pictureOn, f.on);
    EXPECT_STREQ(k->pictureOff, f.off);
    EXPECT_EQ(vobutt::CaptionY(f.s), f.y);
  }
  EXPECT_EQ(vobutt::FaceOf(static_cast<size>(4)), nullptr);
  EXPECT_EQ(vobutt::FaceOf(static_cast<size>(-1)), nullptr);

  struct Place {
    int width, n, ave;
    size s;
    int x;
  };
  const Place places[] = {
      {39, 3, 7, vobutt::Small, 9},                   // (39 − 21) / 2
      {39, 3, 8, vobutt::Small, 7},                   // 15 / 2 rounded down
      {59, 4, 7, vobutt::Medium, 19},                 // 15 + 4
      {118, 9, 7, vobutt::Big, 34},                   // 27 + 7
      {135, 8, 7, vobutt::Grey, 46},                  // 39 + 7
      {39, 0, 7, vobutt::Small, 19},                  // an empty caption
      {39, 10, 8, vobutt::Small, -21},                // −41 / 2 rounded down, not toward zero
      {39, 255, 8, vobutt::Small, -1001},             // −2001 / 2
      {39, 3, 7, static_cast<size>(9), 9},            // an unknown size adds nothing
      {39, 255, 2000000000, vobutt::Small, INT_MIN},  // kept within the int range
  };
  for (const Place& p : places)
    EXPECT_EQ(vobutt::CaptionX(p.width, p.n, p.ave, p.s), p.x) << p.width << " " << p.n << " " << p.ave;
}

// ------------------------------------------------------------------ the picture

// For each size and state: the screen shows the module's picture, except
// where the off-screen picture has the colour of its bottom-left pixel; there
// it keeps what it showed before. For the blue keys that is the black of the
// corners; for the grey bar the white of the five rows under its picture.
TEST(VoButtPicture, ShowsTheModulePictureExceptItsTransparentColour) {
  struct Case {
    size s;
    bool down;
    const char* picture;
  };
  const Case cases[] = {
      {vobutt::Small, true, "BUTTON39ON"},  {vobutt::Small, false, "BUTTON39OFF"},
      {vobutt::Medium, true, "BUTTON59ON"}, {vobutt::Medium, false, "BUTTON59OFF"},
      {vobutt::Big, true, "BUTTON118ON"},   {vobutt::Big, false, "BUTTON118OFF"},
      {vobutt::Grey, true, "GREYKEYOFF"},   {vobutt::Grey, false, "GREYKEYOFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture + std::string(c.down ? " down" : " up"));
    FormFixture f(200, 60);
    TVoButt* key = f.Make<TVoButt>(20, 10, 10, 10);
    key->SetCaption("");
    key->SetSize(c.s);
    f.Paint();
    Mark(f);
    key->SetDown(c.down);  // repaints at once, over the marker

    const auto pic = ResourcePicture(c.picture);
    const int width = vobutt::FaceOf(c.s)->width;
    ASSERT_EQ(key->Width(), width);
    ASSERT_EQ(key->Height(), 22);
    ASSERT_EQ(pic->Width(), width);
    // The off-screen picture starts white; the resource covers what it covers.
    auto offscreen = [&](int x, int y) {
      return x < pic->Width() && y < pic->Height() ? pic->GetPixelColor(x, y) : clWhite;
    };
    const TColor transparent = offscreen(0, 21);
    EXPECT_EQ(transparent, c.s == vobutt::Grey ? clWhite : clBlack);
    int shown = 0, left = 0;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < width; ++x) {
        const TColor want = offscreen(x, y) == transparent ? kMarker : offscreen(x, y);
        ASSERT_EQ(f.Pixel(20 + x, 10 + y), want) << x << "," << y;
        (want == kMarker ? left : shown)++;
      }
    EXPECT_GT(shown, width * 15);
    EXPECT_GT(left, 0);
    // Nothing outside the key is touched.
    EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(0, 0, 200, 10), kMarker), 200 * 10);
    EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(20 + width, 10, 200, 32), kMarker), (180 - width) * 22);
  }
}

// A key on a new form: where the key is transparent, the form's colour shows.
TEST(VoButtPicture, TransparentPixelsShowTheParentColourOnANewForm) {
  FormFixture f(200, 60, clTeal);
  TVoButt* key = f.Make<TVoButt>(20, 10, 39, 22);
  key->SetCaption("");
  f.Paint();
  ExpectParentColourWhereTransparent(f, "BUTTON39ON", 20, 10);
  (void)key;
}

// The parent's own invalidation erases beneath the key before it paints, so
// what the surface held there before is gone (the platform's erase rule for
// opaque windowless children).
TEST(VoButtPicture, ParentInvalidationErasesBeneathTheKey) {
  FormFixture f(200, 60, clTeal);
  TVoButt* key = f.Make<TVoButt>(20, 10, 39, 22);
  key->SetCaption("");
  f.Paint();
  Mark(f);
  f.form->Invalidate();
  f.Paint();
  ExpectParentColourWhereTransparent(f, "BUTTON39ON", 20, 10);
  (void)key;
}

// ------------------------------------------------------------------ the caption

TEST(VoButtCaption, ColourFollowsDownAndStartsAtTheCentredPlace) {
  FormFixture f(200, 60);
  TVoButt* key = f.Make<TVoButt>(20, 10, 39, 22);
  key->SetFontColorON(clYellow);
  key->SetFontColorOFF(clRed);
  key->SetCaption("Vex");
  f.Paint();
  const TRect keyRect(20, 10, 59, 32);
  const int x0 = 20 + vobutt::CaptionX(39, 3, key->AveCharWidth(), vobutt::Small);

  const TRect lit = BoxOf(f.Surface(), keyRect, clYellow);
  ASSERT_FALSE(lit.IsEmpty());
  EXPECT_GE(lit.Left, x0);
  EXPECT_LE(lit.Left, x0 + 2);  // the first glyph's own side bearing
  EXPECT_GE(lit.Top, 16);       // the cell starts at y = 6
  EXPECT_LE(lit.Bottom, 10 + 6 + 14);
  EXPECT_EQ(zd_test::CountColor(f.Surface(), keyRect, clRed), 0);

  key->SetDown(false);
  const TRect unlit = BoxOf(f.Surface(), keyRect, clRed);
  EXPECT_EQ(unlit.Left, lit.Left);
  EXPECT_EQ(unlit.Top, lit.Top);
  EXPECT_EQ(zd_test::CountColor(f.Surface(), keyRect, clYellow), 0);
}

// Colours the setters take: black is the blue faces' transparent colour; a
// system colour goes to the device untranslated (its low 24 bits).
TEST(VoButtCaption, ColoursAreDrawnAsTheyStand) {
  struct Case {
    TColor colour;
    TColor drawn;  // clNone: nothing of the caption shows
  };
  const Case cases[] = {
      {clBlack, clNone},
      {clBtnFace, static_cast<TColor>(0x0F)},
      {clLime, clLime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zd_test::ColorText(c.colour));
    FormFixture f(100, 40);
    TVoButt* key = f.Make<TVoButt>(0, 0, 39, 22);
    key->SetDown(false);
    key->SetCaption("");
    f.Paint();
    Mark(f);
    key->Repaint();
    const auto blank = f.Grab(TRect(0, 0, 39, 22));
    key->SetFontColorOFF(c.colour);
    key->SetCaption("Vex");
    const auto written = f.Grab(TRect(0, 0, 39, 22));
    if (c.drawn == clNone) {
      EXPECT_TRUE(SamePixels(blank.get(), written.get())) << "the caption matches the transparent colour";
    } else {
      EXPECT_FALSE(SamePixels(blank.get(), written.get()));
      EXPECT_GT(zd_test::CountColor(written.get(), TRect(0, 0, 39, 22), c.drawn), 5);
    }
  }
}

// The grey bar: the caption at y = 1, the same picture in both states, and a
// white caption (the lit default) not drawn, white being the colour of the
// blank rows that give the transparent colour: its pixels keep what the
// screen held.
TEST(VoButtCaption, GreyBar) {
  FormFixture f(200, 40);
  TVoButt* key = f.Make<TVoButt>(0, 0, 10, 10);
  key->SetSize(vobutt::Grey);
  key->SetCaption("");
  f.Paint();
  EXPECT_EQ(key->Width(), 135);
  EXPECT_EQ(key->Height(), 22);
  Mark(f);
  key->SetDown(true);
  const auto downBlank = f.Grab(TRect(0, 0, 135, 22));
  key->SetDown(false);
  const auto upBlank = f.Grab(TRect(0, 0, 135, 22));
  EXPECT_TRUE(SamePixels(downBlank.get(), upBlank.get()));

  key->SetCaption("Grey");
  const TRect box = BoxOf(f.Surface(), TRect(0, 0, 135, 22), clGray);
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_GE(box.Top, 1);
  EXPECT_LT(box.Top, 6);
  Mark(f);             // the grey caption's pixels would otherwise stay where white is not drawn
  key->SetDown(true);  // white on the grey bar
  const auto downWhite = f.Grab(TRect(0, 0, 135, 22));
  // The caption's pixels are holes: they keep what the screen held.
  int holes = 0;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 135; ++x) {
      const TColor got = downWhite->GetPixelColor(x, y);
      if (got == downBlank->GetPixelColor(x, y)) continue;
      ASSERT_EQ(got, kMarker) << x << "," << y;
      ASSERT_LT(y, 17) << "inside the picture";
      ++holes;
    }
  EXPECT_GT(holes, 5);
  key->SetFontColorON(clNavy);
  EXPECT_GT(zd_test::CountColor(f.Surface(), TRect(0, 0, 135, 22), clNavy), 5);
}

// A caption wider than the key starts left of it and is cut at both edges;
// nothing is drawn outside the key.
TEST(VoButtCaption, WideCaptionIsClippedOnBothSides) {
  FormFixture f(120, 40);
  TVoButt* key = f.Make<TVoButt>(40, 10, 39, 22);
  key->SetFontColorON(clYellow);
  key->SetCaption("MMMMMMMMMMMMMMMM");
  f.Paint();
  Mark(f);
  key->Repaint();
  EXPECT_LT(vobutt::CaptionX(39, 16, key->AveCharWidth(), vobutt::Small), 0);
  const TRect box = BoxOf(f.Surface(), TRect(0, 0, 120, 40), clYellow);
  EXPECT_EQ(box.Left, 40);
  EXPECT_EQ(box.Right, 79);
  EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(0, 0, 40, 40), kMarker), 40 * 40);
  EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(79, 0, 120, 40), kMarker), 41 * 40);
}

// Caption keeps any length; only its first 255 bytes are drawn, centred on
// their own length.
TEST(VoButtCaption, LongerThan255KeepsTheTextAndDrawsTheFirst255) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('A' + (i * 7) % 26);
  auto paint = [&](const std::string& caption) {
    FormFixture f(60, 30);
    TVoButt* key = f.Make<TVoButt>(0, 0, 39, 22);
    key->SetCaption(caption);
    f.Paint();
    EXPECT_EQ(key->Caption(), caption);
    Mark(f);
    key->Repaint();
    return f.Grab(TRect(0, 0, 39, 22));
  };
  const auto full = paint(text);
  const auto first255 = paint(text.substr(0, 255));
  const auto first254 = paint(text.substr(0, 254));
  EXPECT_TRUE(SamePixels(full.get(), first255.get()));
  EXPECT_FALSE(SamePixels(full.get(), first254.get())) << "the test must see a change of length";

  // The caption survives a form written and read again.
  TForm form(nullptr);
  form.SetName("F");
  TVoButt* key = new TVoButt(&form);
  key->SetName("Key1");
  key->SetParent(&form);
  key->SetCaption(text);
  const std::string written = WriteForm(&form);
  std::unique_ptr<TComponent> back(ReadForm(written, "long.dfm"));
  auto* again = dynamic_cast<TVoButt*>(back->FindComponent("Key1"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Caption(), text);
}

// ------------------------------------------------------------------ sizes

TEST(VoButtSize, SizesAreUndoneAtTheNextPaint) {
  struct Case {
    size s;
    int left, top, width, height;
    int wantWidth;
  };
  const Case cases[] = {
      {vobutt::Small, 5, 6, 100, 40, 39}, {vobutt::Small, 5, 6, 1, 1, 39},   {vobutt::Medium, 5, 6, 20, 22, 59},
      {vobutt::Big, 7, 8, 118, 80, 118},  {vobutt::Grey, 0, 0, 500, 5, 135}, {vobutt::Medium, 3, 3, 2000, 2000, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    FormFixture f(600, 100);
    TVoButt* key = f.Make<TVoButt>(0, 0, 39, 22);
    key->SetSize(c.s);
    f.Paint();
    key->SetBounds(c.left, c.top, c.width, c.height);
    f.Paint();
    EXPECT_EQ(key->Left(), c.left);
    EXPECT_EQ(key->Top(), c.top);
    EXPECT_EQ(key->Width(), c.wantWidth);
    EXPECT_EQ(key->Height(), 22);
  }
  // Size applies its width through the paint its setter runs.
  FormFixture f(300, 60);
  TVoButt* key = f.Make<TVoButt>(0, 0, 39, 22);
  key->SetSize(vobutt::Big);
  EXPECT_EQ(key->Width(), 118);
  key->SetSize(vobutt::Small);
  EXPECT_EQ(key->Width(), 39);
}

// A key without an area takes its size when it is put on a parent and when
// it is asked to repaint, so that it is painted at all.
TEST(VoButtSize, AnEmptyKeyTakesItsSizeWhenAskedToPaint) {
  FormFixture f(200, 60);
  TVoButt* key = new TVoButt(f.form);
  key->SetSize(vobutt::Medium);  // no parent yet: nothing to paint, no size
  EXPECT_EQ(key->Width(), 0);
  key->SetParent(f.form);
  EXPECT_EQ(key->Width(), 59);
  EXPECT_EQ(key->Height(), 22);
  f.Paint();
  EXPECT_NE(f.Pixel(30, 11), clBtnFace) << "painted";

  key->SetBounds(50, 30, 0, 0);
  f.Paint();
  EXPECT_EQ(key->Width(), 0) << "a paint cycle never reaches a key without an area";
  Mark(f);
  key->SetDown(false);
  EXPECT_EQ(key->Width(), 59);
  EXPECT_EQ(key->Height(), 22);
  EXPECT_NE(f.Pixel(50 + 30, 30 + 11), kMarker) << "and painted at once";

  // Only an empty key is sized early: any other size waits for the paint.
  key->SetBounds(50, 30, 10, 10);
  EXPECT_EQ(key->Width(), 10);
}

// A size outside the table sets the height, keeps the width, loads nothing
// and draws only the caption.
TEST(VoButtSize, UnknownSizeLoadsNothing) {
  FormFixture f(200, 60);
  TVoButt* key = f.Make<TVoButt>(10, 10, 39, 22);
  key->SetFontColorON(clYellow);
  f.Paint();
  key->SetBounds(10, 10, 70, 30);
  Mark(f);
  key->SetSize(static_cast<size>(7));
  EXPECT_EQ(key->Width(), 70);
  EXPECT_EQ(key->Height(), 22);
  ASSERT_NE(key->BitmapOn(), nullptr);
  EXPECT_EQ(key->BitmapOn()->Width(), 70);
  const TRect keyRect(10, 10, 80, 32);
  const int yellow = zd_test::CountColor(f.Surface(), keyRect, clYellow);
  EXPECT_GT(yellow, 5);
  EXPECT_EQ(zd_test::CountColor(f.Surface(), keyRect, kMarker) + yellow, 70 * 22);
}

// ------------------------------------------------------------------ radio grouping

// Panel one holds three radio keys, a plain key, a derived radio key and a
// mode key; panel two holds another radio key. Steps run in order; after each,
// every key's Down and the clicks fired are checked.
TEST(VoButtRadio, GroupingTable) {
  using zd_test::KeyAction;
  FormFixture f(400, 200);
  TCustomControl* one = f.Make<TCustomControl>(0, 0, 400, 100);
  TCustomControl* two = f.Make<TCustomControl>(0, 100, 400, 100);
  zd_test::KeyGroup group(f);
  auto key = [&](TWinControl* parent, int x, bool radio, const char* name) {
    TVoButt* k = group.Add(name, f.Make<TVoButt>(x, 10, 39, 22, parent));
    k->SetRadio(radio);
    return k;
  };
  key(one, 0, true, "A");
  key(one, 50, true, "B");
  TVoButt* c = key(one, 100, true, "C");
  key(one, 150, false, "Plain");
  group.Add("Derived", f.Place(new TDerivedKey(f.form), 200, 10, 39, 22, one))->SetRadio(true);
  group.Add("Mode", f.Make<TModeButt>(250, 10, 51, 26, one))->SetDown(true);
  key(two, 0, true, "Other");
  f.Paint();

  // downs: A B C Plain Derived Mode Other
  group.Run({
      {"start", KeyAction::None, nullptr, "1111111", ""},
      {"click B", KeyAction::Click, "B", "0100011", "B"},
      {"click B again", KeyAction::Click, "B", "0100011", "B"},
      {"click the plain key (up)", KeyAction::Click, "Plain", "0100011", "Plain"},
      {"host sets the plain key down", KeyAction::SetDown, "Plain", "0101011", ""},
      {"click the plain key (down)", KeyAction::Click, "Plain", "0101011", "Plain"},
      {"host sets A down", KeyAction::SetDown, "A", "1101011", ""},
      {"host sets B up", KeyAction::SetUp, "B", "1001011", ""},
      {"click the derived key", KeyAction::Click, "Derived", "0000111", "Derived"},
      {"click C", KeyAction::Click, "C", "0010011", "C"},
      {"click the key on the other panel", KeyAction::Click, "Other", "0010011", "Other"},
      {"press B: nothing yet", KeyAction::Press, "B", "0010011", ""},
      {"release B over A: no click", KeyAction::Release, "A", "0010011", ""},
      {"host sets C up", KeyAction::SetUp, "C", "0000011", ""},
  });

  // A disabled key takes no click.
  c->SetEnabled(false);
  group.Run({{"click the disabled C", KeyAction::Click, "C", "0000011", ""}});
}

// Released keys are repainted at once, in their new state.
TEST(VoButtRadio, ReleasedKeysShowTheirUnlitFaceAtOnce) {
  FormFixture f(200, 60);
  TVoButt* a = f.Make<TVoButt>(0, 0, 39, 22);
  TVoButt* b = f.Make<TVoButt>(50, 0, 39, 22);
  a->SetRadio(true);
  a->SetCaption("");
  b->SetCaption("");
  f.Paint();
  const auto unlit = ResourcePicture("BUTTON39OFF");
  const auto lit = ResourcePicture("BUTTON39ON");
  f.host.Click(5, 5);
  EXPECT_EQ(f.Pixel(50 + 19, 11), unlit->GetPixelColor(19, 11));
  EXPECT_EQ(f.Pixel(19, 11), lit->GetPixelColor(19, 11));
  EXPECT_NE(unlit->GetPixelColor(19, 11), lit->GetPixelColor(19, 11));
}

// A disabled key looks the same as an enabled one.
TEST(VoButtRadio, DisabledKeyLooksTheSame) {
  FormFixture f(100, 40);
  TVoButt* key = f.Make<TVoButt>(0, 0, 39, 22);
  const auto enabled = f.RepaintAlone(key, kMarker, TRect(0, 0, 39, 22));
  key->SetEnabled(false);
  const auto disabled = f.RepaintAlone(key, kMarker, TRect(0, 0, 39, 22));
  EXPECT_TRUE(SamePixels(enabled.get(), disabled.get()));
}

// ------------------------------------------------------------------ mouse

TEST(VoButtMouse, HandlersGetTheKeyAndTheArguments) {
  FormFixture f(200, 60);
  TVoButt* key = f.Make<TVoButt>(10, 10, 39, 22);
  f.Paint();
  std::vector<std::string> seen;
  zd_test::RecordMouseEvents(key, seen, ssShift);
  f.host.MouseMove(12, 13);
  f.host.MouseDown(14, 15, mbLeft, TShiftState{ssShift});
  f.host.MouseUp(16, 17);
  f.host.MouseDown(14, 15, mbRight);
  f.host.MouseUp(100, 50, mbRight);  // captured: the release still reaches the key
  const std::vector<std::string> want = {"move 2,3", "down 0 1 4,5", "click", "up 0 6,7", "down 1 0 4,5", "up 1 90,40"};
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(key->Down()) << "a click on a key that is not a radio key changes nothing";
}

// ------------------------------------------------------------------ class information

TEST(VoButtClass, PublishedPropertiesDefaultsAndRegistration) {
  const ClassInfo* info = FindClassInfo(typeid(TVoButt));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TVoButt");
  EXPECT_EQ(FindClassHInstance(info), zudadaru::Instance());
  std::vector<std::string> own;
  for (const PropInfo& p : info->Properties())
    if (p.DeclaringClass() == "TVoButt") own.push_back(p.Name());
  EXPECT_EQ(own, (std::vector<std::string>{"RadioButton", "Down", "Caption", "Size", "FontColorON", "FontColorOFF",
                                           "Enabled", "OnClick", "OnMouseDown", "OnMouseUp", "OnMouseMove"}));
  TVoButt key(nullptr);
  for (const char* name : {"RadioButton", "Down", "Caption", "Size", "FontColorON", "FontColorOFF", "Enabled"})
    EXPECT_TRUE(info->FindProperty(name)->IsDefault(&key)) << name;

  // Through the published setters, by their documented names.
  info->FindProperty("RadioButton")->SetOrd(&key, 1);
  EXPECT_TRUE(key.RadioButton());
  info->FindProperty("Size")->SetOrd(&key, vobutt::Grey);
  EXPECT_EQ(key.Size(), vobutt::Grey);
  info->FindProperty("FontColorOFF")->SetOrd(&key, clRed);
  EXPECT_EQ(key.FontColorOFF(), clRed);
  EXPECT_FALSE(info->FindProperty("FontColorOFF")->IsDefault(&key));

  // A form keeps what differs from the defaults, by name.
  TForm form(nullptr);
  form.SetName("F");
  TVoButt* k = new TVoButt(&form);
  k->SetName("Key1");
  k->SetParent(&form);
  k->SetSize(vobutt::Big);
  k->SetDown(false);
  k->SetFontColorON(clYellow);
  const std::string text = WriteForm(&form);
  EXPECT_NE(text.find("Size = Big"), std::string::npos) << text;
  EXPECT_NE(text.find("Down = False"), std::string::npos) << text;
  EXPECT_NE(text.find("FontColorON = clYellow"), std::string::npos) << text;
  const std::string keyText = text.substr(text.find("object Key1"));
  EXPECT_EQ(keyText.find("Caption"), std::string::npos) << text;
  EXPECT_EQ(keyText.find("RadioButton"), std::string::npos) << text;
  std::unique_ptr<TComponent> back(ReadForm(text, "keys.dfm"));
  auto* again = dynamic_cast<TVoButt*>(back->FindComponent("Key1"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Size(), vobutt::Big);
  EXPECT_FALSE(again->Down());
  EXPECT_EQ(again->FontColorON(), clYellow);
  EXPECT_EQ(again->Caption(), "Vex");

  EXPECT_EQ(zd_test::ExpectUnitRegisters(VoButt_Register, {"TVoButt"}), std::vector<const ClassInfo*>{info});
}

// ------------------------------------------------------------------ reference images

// The four sizes, lit and unlit, with their default colours, on a
// button-face background painted before the keys (their transparent pixels
// keep it).
TEST(VoButtReference, FourSizesInBothStates) {
  struct Row {
    size s;
    const char* caption;
    const char* name;
  };
  const Row rows[] = {
      {vobutt::Small, "Vex", "small"},
      {vobutt::Medium, "2.4k", "medium"},
      {vobutt::Big, "Bandwidth", "big"},
      {vobutt::Grey, "Grey key", "grey"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FormFixture f(300, 30);
    TVoButt* lit = f.Make<TVoButt>(4, 4, 10, 10);
    TVoButt* unlit = f.Make<TVoButt>(150, 4, 10, 10);
    for (TVoButt* k : {lit, unlit}) {
      k->SetSize(r.s);
      k->SetCaption(r.caption);
    }
    unlit->SetDown(false);
    f.Paint();
    Mark(f, static_cast<TColor>(ColorToRGB(clBtnFace)));
    lit->Repaint();
    unlit->Repaint();
    const auto picture = f.Grab(TRect(0, 0, 300, 30));
    zd_test::ExpectMatchesReference(picture.get(), "vobutt", r.name);
  }
}

}  // namespace
