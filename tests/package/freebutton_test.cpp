// TFreeButton: construction and properties, system colours resolved when
// assigned, the mouse state machine with the lamp, the worked example pixel
// for pixel in all three states, the painting's edge cases, the open points
// (tiny buttons, huge glyphs, an empty caption with a glyph), the class
// information and reference images of every scheme in every state.
//
// Reference images live in tests/data/freebutton. A mismatch writes the
// actual picture and a diff under ZD_TEST_OUT/freebutton. Run with
// ZD_UPDATE_REFERENCES=1 to write them from the current drawing (then look).

#include "buttons/FreeButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace {

using zd_test::ColorText;
using zd_test::CountColor;

// The button covers columns 10 to 92 and rows 10 to 40 of the 200 x 100 form. The host's mouse
// calls take form coordinates, so tests add these offsets to a point on the button.
constexpr int kLeft = 10, kTop = 10;  // where the fixtures put the button
constexpr TColor kFace = 0x00F0F0F0;  // the platform's button-face colour

// Restores the system colours a test changed.
struct SysColorGuard {
  // A destructor does this so that the colours come back even when a failed ASSERT leaves the test
  // early.
  ~SysColorGuard() { ResetSysColors(); }
};

// A button on a form, painted.
struct ButtonFixture : ::testing::Test {
  // The form must be declared before `b`, whose initialiser uses it; members are initialised in
  // the order of their declaration.
  zd_test::FormFixture f{200, 100};
  TFreeButton* b = f.Make<TFreeButton>(kLeft, kTop, 83, 31);

  void Paint() { f.Paint(); }
  // A pixel in the button's coordinates.
  TColor At(int x, int y) { return f.Pixel(kLeft + x, kTop + y); }
  // The rectangle follows the button's present size, so the picture still fits after SetBounds.
  std::unique_ptr<TBitmap> Picture() { return f.Grab(TRect(kLeft, kTop, kLeft + b->Width(), kTop + b->Height())); }
  // Moves the pointer over the button (bsOver) or away from it.
  void Enter() { f.host.MouseMove(kLeft + 40, kTop + 15); }
  // The point (190, 90) is outside the button but still on the form.
  void Leave() { f.host.MouseMove(190, 90); }
};

// ---------------------------------------------------------------- construction

TEST_F(ButtonFixture, InitialState) {
  // A button without owner or parent shows what the constructor sets, apart from anything a form
  // does to it. The check of BackColor against both GetSysColor and kFace also confirms the
  // constant on which the pixel tests rest.
  TFreeButton fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 83);
  EXPECT_EQ(fresh.Height(), 31);
  EXPECT_FALSE(fresh.Down());
  EXPECT_EQ(fresh.DrawColor(), 0x00444444);
  EXPECT_EQ(fresh.LightColor(), 0x0088FF88);
  EXPECT_EQ(fresh.BackColor(), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(fresh.BackColor(), kFace);
  EXPECT_EQ(fresh.CustomColor(), ccNone);
  EXPECT_EQ(fresh.Caption(), "");
  EXPECT_EQ(fresh.Font()->Name(), "Verdana");
  EXPECT_EQ(fresh.Font()->Size(), 10);
  EXPECT_EQ(fresh.Font()->Color(), clWhite);
  EXPECT_TRUE(fresh.Font()->Style().Empty());
  EXPECT_EQ(fresh.TextPosition(), tpMiddleCenter);
  EXPECT_TRUE(fresh.DrawDropShadow());
  ASSERT_NE(fresh.Glyph(), nullptr);
  EXPECT_TRUE(fresh.Glyph()->Empty());
  EXPECT_EQ(fresh.GlyphPosition(), gpTopCenter);
  EXPECT_TRUE(fresh.TransparentGlyph());
  EXPECT_TRUE(fresh.DrawLight());
  EXPECT_EQ(fresh.LightSize(), 8);
  EXPECT_TRUE(fresh.AutoLightColor());
  EXPECT_EQ(fresh.Align(), alNone);
  EXPECT_EQ(fresh.State(), bsUp);
  EXPECT_FALSE(fresh.LightOn());
  EXPECT_FALSE(fresh.ControlStyle().Contains(csOpaque));
  EXPECT_FALSE(fresh.ControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(fresh.ControlStyle().Contains(csCaptureMouse));
  EXPECT_TRUE(fresh.ControlStyle().Contains(csClickEvents));
  EXPECT_EQ(fresh.BaseColor(), 0x00444444);
  // The lamp's colour is derived from the base: 0x44 + 20 = 0x58 in each channel.
  EXPECT_EQ(fresh.LampColor(), 0x00585858);
}

TEST_F(ButtonFixture, ColourPropertiesResolveSystemColoursWhenAssigned) {
  // SetSysColors below changes colours that other tests rely on, so they must be reset on every
  // way out.
  SysColorGuard guard;
  b->setDrawColor(clBtnShadow);
  EXPECT_EQ(b->DrawColor(), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
  b->setLightColor(cl3DLight);
  EXPECT_EQ(b->LightColor(), static_cast<TColor>(GetSysColor(COLOR_3DLIGHT)));
  b->setBackColor(clWindowFrame);
  EXPECT_EQ(b->BackColor(), static_cast<TColor>(GetSysColor(COLOR_WINDOWFRAME)));
  // Index 25 is beyond the resolved range and is stored as it stands.
  b->setDrawColor(static_cast<TColor>(0xFF000019u));
  EXPECT_EQ(b->DrawColor(), static_cast<TColor>(0xFF000019u));

  // A later change of the system colours leaves the stored values, and the
  // picture, as they were.
  b->setDrawColor(clBtnShadow);
  // Both colours are assigned as system colours, and the picture is taken before the system
  // colours change. A button that stored the index instead of the resolved value would paint
  // RGB(10, 200, 30) after the change, which the count of that colour would show.
  b->setBackColor(clBtnFace);
  Paint();
  const auto before = Picture();
  const int indices[] = {COLOR_BTNFACE, COLOR_BTNSHADOW};
  const COLORREF colors[] = {RGB(10, 200, 30), RGB(200, 10, 30)};
  ASSERT_TRUE(SetSysColors(2, indices, colors));
  EXPECT_EQ(b->DrawColor(), 0x00A0A0A0);
  EXPECT_EQ(b->BackColor(), kFace);
  b->Repaint();
  const auto after = Picture();
  EXPECT_EQ(CountColor(after.get(), TRect(0, 0, 83, 31), static_cast<TColor>(RGB(10, 200, 30))), 0);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 83; ++x) ASSERT_EQ(after->GetPixelColor(x, y), before->GetPixelColor(x, y)) << x << "," << y;
  // Assigned now, the new value is taken.
  b->setBackColor(clBtnFace);
  EXPECT_EQ(b->BackColor(), static_cast<TColor>(RGB(10, 200, 30)));
}

// The scheme takes precedence over DrawColor without overwriting it, so going back to ccNone
// brings the old colour back. The point (40, 15) is plain body fill: no caption or glyph is set,
// and the lamp lies further right.
TEST_F(ButtonFixture, SchemeReplacesDrawColourUntilNone) {
  b->setDrawColor(0x00102030);
  b->setCustomColor(ccEmerald);
  EXPECT_EQ(b->BaseColor(), 0x00609830);
  EXPECT_EQ(b->GetCustomColor(), 0x00609830);
  EXPECT_EQ(b->DrawColor(), 0x00102030) << "DrawColor is kept, only ignored";
  Paint();
  EXPECT_EQ(At(40, 15), 0x00609830) << "body fill in the scheme's colour";
  b->setCustomColor(ccNone);
  EXPECT_EQ(b->BaseColor(), 0x00102030);
  EXPECT_EQ(b->GetCustomColor(), 0x00102030) << "no scheme: the base colour";
  Paint();
  EXPECT_EQ(At(40, 15), 0x00102030);
  // No enumerator has this ordinal. It must be handled as no scheme and not be used as an index
  // into the schemes.
  b->setCustomColor(static_cast<TCustomColor>(40));
  EXPECT_EQ(b->BaseColor(), 0x00102030) << "an ordinal beyond the schemes is no scheme";
}

// While AutoLightColor is on, the lamp's colour is the base colour made 20 lighter, and LightColor
// is stored but has no effect. Turning it off brings LightColor in; turning it on again follows
// the scheme's base colour.
TEST_F(ButtonFixture, AutomaticLampColourIgnoresLightColour) {
  b->setLightColor(clRed);
  EXPECT_EQ(b->LampColor(), 0x00585858);
  b->setAutoLightColor(false);
  EXPECT_EQ(b->LampColor(), clRed);
  b->setAutoLightColor(true);
  b->setCustomColor(ccRuby);
  EXPECT_EQ(b->LampColor(), TFreeButton::GetNewColor(0x00603098, 20, true));
}

TEST_F(ButtonFixture, FontAndGlyphAreCopies) {
  {
    auto font = std::make_unique<TFont>();
    font->SetName("Tahoma");
    font->SetSize(14);
    font->SetColor(clYellow);
    b->setFont(font.get());
    EXPECT_NE(b->Font(), font.get());
    // Changing the source after the assignment would show through if the button had kept the
    // pointer or shared the data.
    font->SetColor(clRed);
    font->SetName("Courier");
  }  // freed
  EXPECT_EQ(b->Font()->Name(), "Tahoma");
  EXPECT_EQ(b->Font()->Size(), 14);
  EXPECT_EQ(b->Font()->Color(), clYellow);
  b->setFont(nullptr);
  EXPECT_EQ(b->Font()->Name(), "Tahoma") << "null changes nothing";

  TFont* owned = b->Font();
  {
    TBitmap glyph(5, 4);
    glyph.Canvas()->SetPixel(1, 1, clBlue);
    b->setGlyph(&glyph);
    // The resized source must leave the button's glyph at 5 x 4.
    glyph.SetSize(1, 1);
  }
  EXPECT_EQ(b->Glyph()->Width(), 5);
  EXPECT_EQ(b->Glyph()->Height(), 4);
  EXPECT_EQ(b->Glyph()->GetPixelColor(1, 1), clBlue);
  // Null means different things to the two setters: setFont ignores it, while setGlyph empties the
  // glyph.
  b->setGlyph(nullptr);
  EXPECT_TRUE(b->Glyph()->Empty());
  EXPECT_EQ(b->Font(), owned) << "the button keeps its own objects";
}

// Most setters only mark the button for painting, so the old pixel stands until Paint(). setDown
// draws at once, which is why no Paint() comes between it and the pixel checks.
TEST_F(ButtonFixture, SettersInvalidateAndDownRepaintsAtOnce) {
  Paint();
  ASSERT_FALSE(f.form->PaintPending());
  b->setDrawColor(0x00203040);
  EXPECT_TRUE(f.form->PaintPending());
  EXPECT_EQ(At(40, 15), 0x00444444) << "not yet painted";
  Paint();
  EXPECT_EQ(At(40, 15), 0x00203040);
  // A nested font change (as a form or a host's "set Font.Color" does it).
  b->Font()->SetColor(clRed);
  EXPECT_TRUE(f.form->PaintPending());
  Paint();

  b->setDown(true);
  EXPECT_EQ(b->State(), bsDown);
  EXPECT_EQ(At(0, 0), kFace);
  // The pressed face starts at (3, 3) and the resting one at (2, 2). Both checks read the left
  // outline, 13 rows down the face: 55 lighter than the base when pressed, 40 lighter at rest.
  EXPECT_EQ(At(3, 3 + 13), TFreeButton::GetNewColor(0x00203040, 55, true)) << "pressed look without a paint cycle";
  b->setDown(false);
  EXPECT_EQ(b->State(), bsUp);
  EXPECT_EQ(At(2, 2 + 13), TFreeButton::GetNewColor(0x00203040, 40, true));
}

// ---------------------------------------------------------------- state machine

TEST_F(ButtonFixture, PressReleaseRunsOnClickBeforeTheLampAndTheStateChange) {
  // The handler records what it sees while it runs, because the values after MouseUp would not
  // tell in which order the click, the lamp and the state changed.
  struct Seen {
    TButtonState state;
    bool light;
  };
  std::vector<Seen> clicks;
  b->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, b);
    clicks.push_back({b->State(), b->LightOn()});
  };
  Paint();
  Enter();
  EXPECT_EQ(b->State(), bsOver);
  f.host.MouseDown(kLeft + 40, kTop + 15);
  EXPECT_EQ(b->State(), bsDown);
  EXPECT_FALSE(b->LightOn());
  // The release runs OnClick first, then toggles the lamp, then leaves bsDown. A handler that
  // reads LightOn() therefore gets the value from before its own click.
  f.host.MouseUp(kLeft + 40, kTop + 15);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].state, bsDown) << "OnClick runs before the state returns";
  EXPECT_FALSE(clicks[0].light) << "OnClick runs before the lamp toggles";
  EXPECT_EQ(b->State(), bsUp) << "released with the pointer still over it";
  EXPECT_TRUE(b->LightOn());

  // Over again only after leaving and entering.
  f.host.MouseMove(kLeft + 41, kTop + 15);
  EXPECT_EQ(b->State(), bsUp);
  Leave();
  EXPECT_EQ(b->State(), bsUp);
  Enter();
  EXPECT_EQ(b->State(), bsOver);

  // A second click puts the lamp out.
  f.host.Click(kLeft + 40, kTop + 15);
  EXPECT_EQ(clicks.size(), 2u);
  // The lamp was lit by the first click, and the handler runs before the second toggle, so it
  // still sees it on.
  EXPECT_TRUE(clicks[1].light);
  EXPECT_FALSE(b->LightOn());
}

TEST_F(ButtonFixture, ReleaseOutsideTogglesTheLampWithoutOnClick) {
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  Paint();
  Enter();
  f.host.MouseDown(kLeft + 40, kTop + 15);
  EXPECT_EQ(b->State(), bsDown);
  // The button has the mouse captured since the press, so it also receives the release outside its
  // bounds. That release toggles the lamp, but OnClick needs a release over the button.
  f.host.MouseMove(190, 90);  // dragged off while captured
  EXPECT_EQ(b->State(), bsUp) << "leaving while not latched";
  f.host.MouseUp(190, 90);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(b->LightOn());
  EXPECT_EQ(b->State(), bsUp);
}

// While Down is set, entering, leaving, pressing and releasing all keep bsDown. Clicks still
// count: OnClick runs and the lamp toggles. Clearing Down gives bsUp.
TEST_F(ButtonFixture, DownLatchesThePressedLook) {
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  b->setDown(true);
  Enter();
  EXPECT_EQ(b->State(), bsDown);
  Leave();
  EXPECT_EQ(b->State(), bsDown);
  Enter();
  f.host.MouseDown(kLeft + 40, kTop + 15);
  EXPECT_EQ(b->State(), bsDown);
  f.host.MouseUp(kLeft + 40, kTop + 15);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->State(), bsDown);
  EXPECT_TRUE(b->LightOn()) << "the lamp still toggles";
  EXPECT_TRUE(b->Down());
  b->setDown(false);
  EXPECT_EQ(b->State(), bsUp);
}

// A release toggles the lamp only while DrawLight is on. Three clicks with it off, on and off
// again leave the lamp out, lit and still lit.
TEST_F(ButtonFixture, WithoutTheLampClicksKeepItsState) {
  b->setDrawLight(false);
  f.host.Click(kLeft + 40, kTop + 15);
  EXPECT_FALSE(b->LightOn());
  b->setDrawLight(true);
  f.host.Click(kLeft + 40, kTop + 15);
  EXPECT_TRUE(b->LightOn());
  b->setDrawLight(false);
  f.host.Click(kLeft + 40, kTop + 15);
  EXPECT_TRUE(b->LightOn()) << "kept, though not drawn";
}

TEST_F(ButtonFixture, RightClickPopsUpTheMenuAndLeavesTheLamp) {
  auto* menu = new TPopupMenu(f.form);
  int popups = 0, clicks = 0;
  menu->OnPopup = [&](TObject*) { ++popups; };
  b->OnClick = [&](TObject*) { ++clicks; };
  b->SetPopupMenu(menu);
  Enter();
  // The button is under the pointer before the right click. It ends in bsOver because a right
  // press does not go through bsDown, whose release would have ended in bsUp.
  f.host.Click(kLeft + 40, kTop + 15, mbRight);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->LightOn()) << "only left releases toggle the lamp";
  EXPECT_EQ(b->State(), bsOver) << "only the left button presses the button";
}

TEST_F(ButtonFixture, DoubleClickTogglesTheLampOnEachRelease) {
  int clicks = 0, doubles = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  b->OnDblClick = [&](TObject*) { ++doubles; };
  // The sequence is press, release, double-click press, release. Each left release toggles the
  // lamp, so it ends as it began, while only the first release counts as a click.
  f.host.DblClick(kLeft + 40, kTop + 15);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(clicks, 1) << "the second press is the double click, whose release is no click";
  EXPECT_FALSE(b->LightOn()) << "two releases, two toggles";
  EXPECT_EQ(b->State(), bsUp);
}

// ---------------------------------------------------------------- worked example

// The expected colour of a pixel of the initial button (base 0x444444 on
// BackColor 0xF0F0F0, no caption, no glyph) in one state, from the geometry
// alone; nullopt where the platform's rasterisation of the rounded corners
// and the lamp's hypotenuse decides (checked by the reference images).
std::optional<TColor> Expected(TButtonState state, int x, int y, bool lightOn) {
  // W and H are the size of the control, w and h that of its face, which is 4 smaller each way.
  // The 4 pixels left over are room for the shadow and for moving the face between states.
  constexpr int W = 83, H = 31, w = 79, h = 27;
  // The shades come from the button's own functions, so this model checks where each shade lies.
  // The tests that use it check the colour values against plain constants.
  const freebutton::TStateShades s = freebutton::StateShades(state, 0x00444444, 0x00585858);
  const freebutton::TShadowShades sh = freebutton::ShadowShades(state, kFace);
  const int ox = s.FaceOffset.X, oy = s.FaceOffset.Y;
  // The drop shadow and its corner pixels come last.
  if (state == bsUp) {
    // The first match wins, so what is painted last is tested first. The two rounding pixels must
    // come before the lines: (81, 29) would otherwise count as the corner of the inner line and
    // get Line[0] instead of Line[1]. The pixel at (80, 28) is the last one of the face, which the
    // shadow overwrites.
    if (x == W - 1 && y == H - 1) return kFace;
    if (x == W - 2 && y == H - 2) return sh.Line[1];
    if (x == W - 3 && y == H - 3) return sh.Line[0];
    if (x == W - 1 && y >= 5 && y <= H - 1) return sh.Line[1];
    if (y == H - 1 && x >= 5 && x <= W - 1) return sh.Line[1];
    if (x == W - 2 && y >= 4 && y <= H - 2) return sh.Line[0];
    if (y == H - 2 && x >= 4 && x <= W - 2) return sh.Line[0];
  } else if (state == bsOver) {
    if (x == W - 1 && y == H - 1) return kFace;
    for (int k = 0; k < 4; ++k)
      if (x == W - 5 + k && y == H - 5 + k) return sh.Line[k];
    // Lines k = 0 … 3: columns W − 4 … W − 1, rows H − 4 … H − 1.
    const int firstY[4] = {4, 4, 5, 5}, firstX[4] = {4, 4, 5, 5};
    for (int k = 3; k >= 0; --k) {
      const int col = W - 4 + k, row = H - 4 + k;
      if (x == col && y >= firstY[k] && y <= row) return sh.Line[k];
      if (y == row && x >= firstX[k] && x <= col) return sh.Line[k];
    }
  }
  // From here on the coordinates are those of the face, whose offset is 2 at rest, 0 under the
  // pointer and 3 when pressed. What lies outside the face and was not taken by the shadow is
  // background.
  const int fx = x - ox, fy = y - oy;
  if (fx < 0 || fy < 0 || fx >= w || fy >= h) return kFace;
  const bool cornerX = fx < 5 || fx >= w - 5, cornerY = fy < 5 || fy >= h - 5;
  // The lamp: legs in the outline colour, the inside filled.
  const int lx = w - 8, ly = h - 8, size = 8;
  if (fx <= lx && fy <= ly && (lx - fx) + (ly - fy) <= size) {
    if ((lx - fx) + (ly - fy) == size) return std::nullopt;  // the hypotenuse
    if (fx == lx || fy == ly) return s.LampOutline;
    return lightOn ? s.LampOn : s.LampOff;
  }
  if (cornerX && cornerY) return std::nullopt;
  // Outlines and bevels go from the edge inwards. They are not symmetrical: the right and bottom
  // bevels touch the inner outline at w - 3 and h - 3, while the left and top ones lie at 3, with
  // a line of body fill at 2 between.
  if (fx == 0 || fy == 0 || fx == w - 1 || fy == h - 1) return s.OuterOutline;
  if (fx == 1 || fy == 1 || fx == w - 2 || fy == h - 2) return s.InnerOutline;
  if (fx == w - 3 && fy >= 4 && fy <= h - 3) return s.BevelBottomRight;
  if (fy == h - 3 && fx >= 4 && fx <= w - 3) return s.BevelBottomRight;
  if (fy == 3 && fx >= 3 && fx <= w - 4) return s.BevelTopLeft;
  if (fx == 3 && fy >= 3 && fy <= h - 4) return s.BevelTopLeft;
  return s.Fill;
}

void ExpectWorkedExample(ButtonFixture& t, TButtonState state, bool lightOn) {
  int checked = 0;
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 83; ++x) {
      const std::optional<TColor> want = Expected(state, x, y, lightOn);
      if (!want) continue;
      ++checked;
      ASSERT_EQ(ColorText(t.At(x, y)), ColorText(*want))
          << freebutton::kButtonStateNames[state] << " at " << x << "," << y << (lightOn ? " lamp on" : "");
    }
  // This guards against a model that skips too much. At most the four 5 x 5 corners and the 9
  // pixels of the hypotenuse are left open, 109 of 2573, so at least 2464 are checked and the
  // bound of 2453 holds.
  EXPECT_GT(checked, 83 * 31 - 120) << "nearly every pixel is checked";
}

TEST_F(ButtonFixture, WorkedExamplePixelForPixelAtRest) {
  Paint();
  ASSERT_EQ(b->State(), bsUp);
  ExpectWorkedExample(*this, bsUp, false);
  // The named shades of the example, at their places.
  EXPECT_EQ(At(2 + 40, 2), 0x006C6C6C);
  // Steps from the base 0x44 at rest: the outer outline is 40 lighter (0x6C), the inner one 40
  // darker (0x1C), the top bevel 30 lighter (0x62) and the bottom bevel 30 darker (0x26).
  EXPECT_EQ(At(2 + 40, 2 + 13), 0x00444444);
  EXPECT_EQ(At(2 + 40, 2 + 1), 0x001C1C1C);
  EXPECT_EQ(At(2 + 40, 2 + 3), 0x00626262);
  EXPECT_EQ(At(2 + 40, 2 + 24), 0x00262626);
  EXPECT_EQ(At(2 + 71, 2 + 19), 0x00080808) << "the lamp's right angle";
  EXPECT_EQ(At(2 + 70, 2 + 18), 0x00303030) << "lamp off";
  // The shadow is derived from BackColor: 0xF0 less 100 is 0x8C for the inner column, less 50 is
  // 0xBE for the outer one.
  EXPECT_EQ(At(81, 10), 0x008C8C8C);
  EXPECT_EQ(At(82, 10), 0x00BEBEBE);
}

TEST_F(ButtonFixture, WorkedExamplePixelForPixelUnderThePointer) {
  Paint();
  Enter();
  ASSERT_EQ(b->State(), bsOver);
  ExpectWorkedExample(*this, bsOver, false);
  // Under the pointer the face starts at (0, 0), so no offset is added here. From the base 0x44
  // the steps are +55, +15 for the fill, +5, +45 for the top bevel and -5 for the bottom bevel.
  EXPECT_EQ(At(40, 0), 0x007B7B7B);
  EXPECT_EQ(At(40, 13), 0x00535353);
  EXPECT_EQ(At(40, 1), 0x00494949);
  EXPECT_EQ(At(40, 3), 0x00717171);
  EXPECT_EQ(At(40, 24), 0x003F3F3F);
  // The shadow covers the four rightmost columns and the four bottom rows.
  for (int x = 79; x < 83; ++x) EXPECT_NE(At(x, 15), kFace) << x;
  for (int y = 27; y < 31; ++y) EXPECT_NE(At(40, y), kFace) << y;
}

TEST_F(ButtonFixture, WorkedExamplePixelForPixelPressed) {
  Paint();
  Enter();
  f.host.MouseDown(kLeft + 40, kTop + 15);
  ASSERT_EQ(b->State(), bsDown);
  ExpectWorkedExample(*this, bsDown, false);
  // The face sits 3 in from the left and top and 1 from the right and
  // bottom, all in BackColor, and there is no shadow.
  for (int x = 0; x < 83; ++x) {
    // The face covers columns 3 to 81 and rows 3 to 29, which leaves three free lines before it
    // and one after it in each direction.
    for (int y : {0, 1, 2, 30}) EXPECT_EQ(At(x, y), kFace) << x << "," << y;
  }
  for (int y = 0; y < 31; ++y) {
    for (int x : {0, 1, 2, 82}) EXPECT_EQ(At(x, y), kFace) << x << "," << y;
  }
  EXPECT_EQ(At(3 + 40, 3), 0x007B7B7B);
  // The two bevel shades are those of bsOver exchanged: 0x3F moves from the bottom to the top and
  // 0x71 from the top to the bottom.
  EXPECT_EQ(At(3 + 40, 3 + 3), 0x003F3F3F) << "top bevel darker when pressed";
  EXPECT_EQ(At(3 + 40, 3 + 24), 0x00717171) << "bottom bevel lighter when pressed";
  f.host.MouseUp(kLeft + 40, kTop + 15);
  // No Paint() comes before this check, so the release itself must have brought the picture up to
  // date, lamp included.
  ExpectWorkedExample(*this, bsUp, true);
  EXPECT_EQ(At(2 + 70, 2 + 18), 0x00585858) << "lamp on";
}

TEST_F(ButtonFixture, LampOnUnderThePointer) {
  f.host.Click(kLeft + 40, kTop + 15);
  ASSERT_TRUE(b->LightOn());
  Leave();
  Enter();
  ExpectWorkedExample(*this, bsOver, true);
  // The lit lamp is lightened with the rest of the face: 0x58 + 20 = 0x6C, where at rest it shows
  // 0x58. The face is at the origin, so (70, 18) needs no offset.
  EXPECT_EQ(At(70, 18), 0x006C6C6C);
}

TEST_F(ButtonFixture, HostSetsTheLampAndTheNextReleaseTogglesIt) {
  Paint();
  b->setLightOn(true);
  EXPECT_TRUE(b->LightOn());
  EXPECT_EQ(At(2 + 70, 2 + 18), 0x00585858) << "repainted at once";
  // The release toggles whatever state the lamp has, including one set from code, so this click
  // puts it out.
  f.host.Click(kLeft + 40, kTop + 15);
  EXPECT_FALSE(b->LightOn());
  b->setLightOn(false);
  EXPECT_EQ(At(2 + 70, 2 + 18), 0x00303030);
}

TEST_F(ButtonFixture, ShadowOnADifferentBackground) {
  b->setBackColor(0x00203040);
  Paint();
  EXPECT_EQ(At(0, 0), 0x00203040);
  // No channel of 0x203040 reaches 100, so darkening by 100 must stop at zero in each of them and
  // not wrap round.
  EXPECT_EQ(At(81, 10), 0x00000000);
  EXPECT_EQ(At(82, 10), TFreeButton::GetNewColor(0x00203040, 50, false));
  EXPECT_EQ(At(82, 30), 0x00203040) << "the very corner keeps the background";
}

// ---------------------------------------------------------------- caption and glyph

TEST_F(ButtonFixture, CaptionShadowOnlyWhenAsked) {
  b->setCaption("Record");
  Enter();  // bsOver: the caption shadow 0x2B2B2B is a shade of its own
  // In bsOver the face starts at the origin, so this rectangle leaves out the shadow's columns and
  // rows, whose pixels are not to be counted.
  const TRect face(0, 0, 79, 27);
  EXPECT_GT(CountColor(Picture().get(), face, 0x002B2B2B), 0);
  EXPECT_GT(CountColor(Picture().get(), face, clWhite), 0);
  b->setDrawDropShadow(false);
  b->Repaint();
  EXPECT_EQ(CountColor(Picture().get(), face, 0x002B2B2B), 0);
  EXPECT_GT(CountColor(Picture().get(), face, clWhite), 0);
}

TEST_F(ButtonFixture, CaptionPlacedByItsMeasuredSize) {
  b->setCaption("Go");
  Paint();
  // GetTextPosition measures in the button's font on the control's canvas.
  TBitmap probe(1, 1);
  // Measuring needs the same font but no room to draw, so a bitmap of one pixel will do.
  probe.Canvas()->SetFont(*b->Font());
  const SIZE size = probe.Canvas()->TextExtent("Go");
  EXPECT_EQ(b->GetTextPosition(79, 27), freebutton::CaptionPlace(tpMiddleCenter, 79, 27, size.cx, size.cy));
  b->setTextPosition(tpTopLeft);
  EXPECT_EQ(b->GetTextPosition(79, 27), TPoint(4, 4));
  b->setTextPosition(tpBottomRight);
  // The lower right places keep 8 pixels from the face's edge and the upper left ones 4. A caption
  // of 20 x 12 would stand at (51, 7).
  EXPECT_EQ(b->GetTextPosition(79, 27), TPoint(79 - size.cx - 8, 27 - size.cy - 8));
  Paint();
  // The caption's white pixels lie right of and below its place (face at (2, 2)).
  const TPoint at = b->GetTextPosition(79, 27);
  const auto picture = Picture();
  // The strip ends just before the caption's first column. Any white in it would mean that the
  // text was drawn left of the place that GetTextPosition reports.
  EXPECT_EQ(CountColor(picture.get(), TRect(0, 0, 2 + at.X, 31), clWhite), 0);
  EXPECT_GT(CountColor(picture.get(), TRect(2 + at.X, 2 + at.Y, 2 + at.X + size.cx, 2 + at.Y + size.cy), clWhite), 0);
}

TEST_F(ButtonFixture, CaptionWiderThanTheFaceIsClippedAtTheFace) {
  Paint();
  const auto plain = Picture();
  b->setCaption("A caption far too wide for this little button");
  b->Repaint();
  const auto wide = Picture();
  // Centring a caption wider than the face gives a negative start, so the text runs over both
  // sides and clipping is needed on each.
  EXPECT_LT(b->GetTextPosition(79, 27).X, 0);
  // Outside the face (2, 2) … (80, 28): the margin and the shadow unchanged.
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 83; ++x) {
      // Pixels of the face may differ, as the caption covers them. All others must match the
      // picture without a caption.
      if (x >= 2 && x < 81 && y >= 2 && y < 29) continue;
      ASSERT_EQ(wide->GetPixelColor(x, y), plain->GetPixelColor(x, y)) << x << "," << y;
    }
  EXPECT_GT(CountColor(wide.get(), TRect(2, 2, 81, 29), clWhite), 100);
}

// A glyph of w x h in `fill` whose top-left pixel is `corner`.
std::unique_ptr<TBitmap> MakeGlyph(int w, int h, TColor fill, TColor corner) {
  auto g = std::make_unique<TBitmap>(w, h);
  g->Canvas()->Brush()->SetColor(fill);
  g->Canvas()->FillRect(TRect(0, 0, w, h));
  // The corner is set after the fill, which would cover it. Its colour is the one the button
  // leaves out while TransparentGlyph is on.
  g->Canvas()->SetPixel(0, 0, corner);
  return g;
}

TEST_F(ButtonFixture, TransparentGlyphSkipsItsCornerColour) {
  constexpr TColor kMagenta = clFuchsia;
  auto glyph = MakeGlyph(16, 16, clBlue, kMagenta);
  glyph->Canvas()->Brush()->SetColor(kMagenta);
  glyph->Canvas()->FillRect(TRect(0, 0, 16, 4));  // a magenta band on top
  b->setGlyph(glyph.get());
  Paint();
  // The glyph is centred by cutting off the fraction: 39.5 - 8 = 31.5 gives column 31 of the face.
  // Its row is 4.
  const TRect at(2 + 31, 2 + 4, 2 + 31 + 16, 2 + 4 + 16);  // gpTopCenter on the face at (2, 2)
  const auto picture = Picture();
  EXPECT_EQ(CountColor(picture.get(), TRect(0, 0, 83, 31), kMagenta), 0);
  // Four of the 16 rows are magenta and drop out, which leaves 12 rows of blue. Drawn opaque, the
  // same place shows all 256 pixels.
  EXPECT_EQ(CountColor(picture.get(), at, clBlue), 16 * 12);
  EXPECT_TRUE(b->Glyph()->Transparent());
  EXPECT_EQ(b->Glyph()->TransparentColor(), kMagenta) << "taken from the glyph's own pixel (0, 0)";

  b->setTransparentGlyph(false);
  Paint();
  const auto opaque = Picture();
  EXPECT_EQ(CountColor(opaque.get(), at, kMagenta), 16 * 4);
  EXPECT_EQ(CountColor(opaque.get(), at, clBlue), 16 * 12);
  EXPECT_FALSE(b->Glyph()->Transparent());
}

TEST_F(ButtonFixture, EmptyCaptionWithAGlyphDrawsOnlyTheGlyph) {
  auto glyph = MakeGlyph(16, 16, clBlue, clRed);  // red corner: transparent
  b->setGlyph(glyph.get());
  Paint();
  const auto picture = Picture();
  EXPECT_EQ(CountColor(picture.get(), TRect(0, 0, 83, 31), clWhite), 0) << "no caption pixels";
  // Only the red corner pixel is left out, so 255 of the 256 pixels are blue.
  EXPECT_EQ(CountColor(picture.get(), TRect(0, 0, 83, 31), clBlue), 16 * 16 - 1);
  EXPECT_EQ(CountColor(picture.get(), TRect(2 + 31, 2 + 4, 2 + 47, 2 + 20), clBlue), 16 * 16 - 1)
      << "in its own place, gpTopCenter";
  EXPECT_EQ(picture->GetPixelColor(2 + 31, 2 + 4), 0x00444444) << "the transparent corner shows the body";
  // All nine places are compared with GlyphPlace, to show that the button passes on its glyph's
  // real size and its present position setting.
  for (int ordinal = 0; ordinal < 9; ++ordinal) {
    b->setGlyphPosition(static_cast<TGlyphPosition>(ordinal));
    EXPECT_EQ(b->GetGlyphPosition(79, 27),
              freebutton::GlyphPlace(static_cast<TGlyphPosition>(ordinal), 79, 27, 16, 16));
  }
}

TEST_F(ButtonFixture, GlyphLargerThanTheButtonIsClippedAtTheFace) {
  for (TButtonState state : {bsUp, bsOver, bsDown}) {
    SCOPED_TRACE(freebutton::kButtonStateNames[state]);
    // Each round first undoes the last one. The glyph is removed so that `plain` shows the bare
    // button, and Down and the pointer are reset so that the wanted state is reached from bsUp.
    b->setGlyph(nullptr);
    b->setDown(false);
    Leave();
    if (state == bsOver) Enter();
    if (state == bsDown) b->setDown(true);
    Paint();
    const auto plain = Picture();
    auto huge = MakeGlyph(300, 200, clBlue, clBlue);
    // The corner has the same blue as the rest, so with transparency on the whole glyph would
    // disappear.
    b->setTransparentGlyph(false);
    b->setGlyph(huge.get());
    Paint();
    const auto big = Picture();
    // Only the offset is used here, so the colours passed in do not matter.
    const TPoint o = freebutton::StateShades(state, 0, 0).FaceOffset;
    EXPECT_EQ(b->GetGlyphPosition(79, 27), TPoint(-110, 4));  // Trunc(39.5 − 150)
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 83; ++x) {
        const bool inFace = x >= o.X && x < o.X + 79 && y >= o.Y && y < o.Y + 27;
        if (!inFace) {
          ASSERT_EQ(big->GetPixelColor(x, y), plain->GetPixelColor(x, y)) << x << "," << y;
        } else if (y >= o.Y + 4 && !(x >= o.X + 63 && y >= o.Y + 11 && x <= o.X + 71 && y <= o.Y + 19) &&
                   !(x == o.X + 78 && y == o.Y + 26)) {
          // Covered, except where the lamp lies on top and at the face's last
          // pixel, which the shadow's rounding pixel overwrites.
          ASSERT_EQ(big->GetPixelColor(x, y), clBlue) << x << "," << y;
        }
      }
    b->setTransparentGlyph(true);
  }
}

// ---------------------------------------------------------------- open points and bad input

TEST(FreeButtonSmall, NarrowOrLowButtonsShowOnlyTheBackground) {
  // Navy for the form and green for the button make it visible where the button has painted and
  // whether it went beyond its bounds.
  zd_test::FormFixture f(60, 60, clNavy);
  auto* b = f.Make<TFreeButton>(kLeft, kTop, 83, 31);
  b->setBackColor(clGreen);
  b->setCaption("X");
  auto glyph = MakeGlyph(3, 3, clRed, clBlue);
  b->setGlyph(glyph.get());
  for (int W = 0; W <= 7; ++W)
    for (int H = 0; H <= 7; ++H)
      for (TButtonState state : {bsUp, bsOver, bsDown}) {
        SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H) + " " + freebutton::kButtonStateNames[state]);
        b->SetBounds(kLeft, kTop, W, H);
        b->setDown(state == bsDown);
        if (state == bsOver)
          f.host.MouseMove(kLeft, kTop);
        else
          f.host.MouseMove(55, 55);
        f.Paint();
        b->Repaint();
        // A button without width or height has no point for the pointer to be over, so bsOver is
        // expected from 1 x 1 upwards. The pointer is put on the top left pixel because that is
        // the only one a 1 x 1 button has.
        if (W >= 1 && H >= 1 && state == bsOver) {
          ASSERT_EQ(b->State(), bsOver);
        }
        // The face is 4 smaller than the button each way, so below 5 nothing is left of it and all
        // W x H pixels must be green. With a side of 0 the expected count is 0.
        const bool tiny = W < 5 || H < 5;
        if (tiny) {
          EXPECT_EQ(CountColor(f.Surface(), TRect(kLeft, kTop, kLeft + W, kTop + H), clGreen), W * H);
        } else {
          EXPECT_GT(CountColor(f.Surface(), TRect(kLeft, kTop, kLeft + W, kTop + H), clGreen), 0);
        }
        EXPECT_EQ(f.Pixel(kLeft + W, kTop + H), clNavy) << "nothing outside the bounds";
      }
}

TEST_F(ButtonFixture, AnyLampSizeDraws) {
  // Zero, negative values and both ends of the int32_t range must all paint without failing;
  // arithmetic on the leg's length must not overflow at the extremes.
  const int32_t sizes[] = {0, -1, -8, 1, 200, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  for (int32_t size : sizes) {
    b->setLightSize(size);
    EXPECT_EQ(b->LightSize(), size) << "stored without a range check";
    Paint();
  }
  // Any leg too long for the face gives the same picture.
  b->setLightSize(79 + 27 + 16);
  Paint();
  const auto limit = Picture();
  b->setLightSize(std::numeric_limits<int32_t>::max());
  Paint();
  const auto huge = Picture();
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 83; ++x) ASSERT_EQ(huge->GetPixelColor(x, y), limit->GetPixelColor(x, y)) << x << "," << y;
  EXPECT_EQ(At(2 + 10, 2 + 10), 0x00303030) << "the lamp covers the face's upper left";
}

// A button beyond the platform's bitmap limit (2^28 pixels) cannot make its
// bitmaps: the platform's EOutOfResources passes through the paint to the
// caller, and the button paints again once it has a size it can have.
TEST_F(ButtonFixture, TooLargeForItsBitmapsRaisesThePlatformsError) {
  // The size is 2^15 x 2^14 = 2^29 pixels, twice the limit. Setting it must succeed; the error
  // comes with the painting.
  b->SetBounds(kLeft, kTop, 1 << 15, 1 << 14);
  EXPECT_THROW(b->Repaint(), EOutOfResources);
  b->SetBounds(kLeft, kTop, 83, 31);
  Paint();
  b->Repaint();
  EXPECT_EQ(At(2 + 40, 2 + 13), 0x00444444);
}

TEST_F(ButtonFixture, LampHiddenWithoutDrawLight) {
  b->setDrawLight(false);
  Paint();
  // These two points hold the lamp's fill and its right angle when it is drawn. Without it both
  // show the body's fill, and the unlit shade 0x30 occurs nowhere.
  EXPECT_EQ(At(2 + 70, 2 + 18), 0x00444444);
  EXPECT_EQ(At(2 + 71, 2 + 19), 0x00444444);
  EXPECT_EQ(CountColor(Picture().get(), TRect(0, 0, 83, 31), 0x00303030), 0);
}

TEST_F(ButtonFixture, BadGlyphDataIsRefusedAndKeepsTheGlyph) {
  auto glyph = MakeGlyph(4, 4, clBlue, clBlue);
  b->setGlyph(glyph.get());
  // The data begins like a bitmap file but stops within its header. The setter must fail before it
  // touches the present glyph, which the width check confirms.
  const std::vector<uint8_t> junk = {'B', 'M', 1, 2, 3};
  EXPECT_THROW(b->setGlyphData(junk), EInvalidGraphic);
  EXPECT_EQ(b->Glyph()->Width(), 4);
  const std::vector<uint8_t> data = b->GlyphData();
  // Empty data is valid and clears the glyph, and an empty glyph gives empty data back. The bytes
  // saved before then restore the picture.
  b->setGlyphData({});
  EXPECT_TRUE(b->Glyph()->Empty());
  EXPECT_TRUE(b->GlyphData().empty());
  b->setGlyphData(data);
  EXPECT_EQ(b->Glyph()->Width(), 4);
  EXPECT_EQ(b->Glyph()->GetPixelColor(3, 3), clBlue);
}

// ---------------------------------------------------------------- class information

TEST(FreeButtonClassInfo, PublishesItsPropertiesInDeclarationOrder) {
  const ClassInfo& info = GetClassInfo<TFreeButton>();
  std::vector<std::string> own;
  // Inherited properties are left out except for three picked by name. PopupMenu is not among
  // those, so it is in the list only if TFreeButton declares it itself.
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TFreeButton" || p.Name() == "Align" || p.Name() == "OnClick" || p.Name() == "OnDblClick")
      own.push_back(p.Name());
  const std::vector<std::string> expected = {
      "Down",           "DrawColor",      "LightColor", "BackColor",     "CustomColor",      "Caption",   "Font",
      "TextPosition",   "DrawDropShadow", "Glyph",      "GlyphPosition", "TransparentGlyph", "DrawLight", "LightSize",
      "AutoLightColor", "Align",          "OnClick",    "OnDblClick",    "PopupMenu"};
  EXPECT_EQ(own, expected);

  TFreeButton b(nullptr);
  for (const char* name : {"Down", "DrawColor", "LightColor", "CustomColor", "TextPosition", "DrawDropShadow",
                           "GlyphPosition", "TransparentGlyph", "DrawLight", "LightSize", "AutoLightColor", "Align"}) {
    const PropInfo* p = info.FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->HasDefault()) << name;
    // A declared default that differed from the constructor's value would be lost in a form: the
    // writer leaves out a property at its default, and a new button would then start with the
    // other value.
    EXPECT_TRUE(p->IsDefault(&b)) << name << ": the initial value is the declared default";
  }
  for (const char* name : {"Caption", "Glyph"}) EXPECT_FALSE(info.FindProperty(name)->HasDefault()) << name;
  // BackColor's declared default is clBtnFace, which it never holds.
  const PropInfo* back = info.FindProperty("BackColor");
  EXPECT_EQ(std::get<int64_t>(*back->Default()), static_cast<int64_t>(clBtnFace));
  // The button stores the resolved 0xF0F0F0, which is not equal to the index clBtnFace. BackColor
  // therefore counts as changed and is written to the form, as the round trip below shows.
  EXPECT_FALSE(back->IsDefault(&b));
  // These ordinals are fixed by the checks: inserting an enumerator before one of them would shift
  // it and fail here.
  EXPECT_EQ(info.FindProperty("CustomColor")->Enum()->NameOf(18), "ccNone");
  EXPECT_EQ(info.FindProperty("TextPosition")->Enum()->NameOf(5), "tpMiddleBottom");
  EXPECT_EQ(info.FindProperty("GlyphPosition")->Enum()->NameOf(3), "gpTopCenter");
  // Assigned through the class information, a system colour is resolved too.
  info.FindProperty("DrawColor")->SetOrd(&b, static_cast<int64_t>(static_cast<uint32_t>(clBtnShadow)));
  EXPECT_EQ(b.DrawColor(), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
}

TEST(FreeButtonClassInfo, PalettePictureAndModule) {
  TBitmap picture;
  picture.LoadFromResourceName(zudadaru::Instance(), "TFreeButton");
  EXPECT_EQ(picture.Width(), 24);
  EXPECT_EQ(picture.Height(), 24);
  // The class must belong to the same module that holds its palette picture, which is stored under
  // the class name.
  EXPECT_EQ(FindClassHInstance(&GetClassInfo<TFreeButton>()), zudadaru::Instance());
  EXPECT_EQ(GetClassInfo<TFreeButton>().Parent(), &GetClassInfo<TGraphicControl>());
}

TEST(FreeButtonClassInfo, FormRoundTrip) {
  TForm root(nullptr);
  root.SetName("Form1");
  // The form is both owner and parent: as owner it frees the button, as parent it shows it.
  auto* b = new TFreeButton(&root);
  b->SetName("Rec");
  b->SetParent(&root);
  b->setCaption("REC");
  b->setCustomColor(ccRuby);
  b->setTextPosition(tpBottomRight);
  b->setLightSize(5);
  b->Font()->SetColor(clYellow);
  auto glyph = MakeGlyph(3, 2, clBlue, clRed);
  b->setGlyph(glyph.get());
  const std::string text = WriteForm(&root);
  EXPECT_NE(text.find("BackColor = $00F0F0F0"), std::string::npos) << text;
  EXPECT_NE(text.find("CustomColor = ccRuby"), std::string::npos) << text;
  EXPECT_NE(text.find("TextPosition = tpBottomRight"), std::string::npos) << text;
  EXPECT_EQ(text.find("DrawColor"), std::string::npos) << "at its default";

  std::unique_ptr<TComponent> back(ReadForm(text, "roundtrip.dfm"));
  auto* r = dynamic_cast<TFreeButton*>(back->FindComponent("Rec"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Caption(), "REC");
  EXPECT_EQ(r->CustomColor(), ccRuby);
  EXPECT_EQ(r->TextPosition(), tpBottomRight);
  EXPECT_EQ(r->LightSize(), 5);
  EXPECT_EQ(r->Font()->Color(), clYellow);
  EXPECT_EQ(r->BackColor(), kFace);
  ASSERT_EQ(r->Glyph()->Width(), 3);
  // Opposite corners in different colours would reveal a glyph that came back mirrored or with its
  // rows in reverse order.
  EXPECT_EQ(r->Glyph()->GetPixelColor(0, 0), clRed);
  EXPECT_EQ(r->Glyph()->GetPixelColor(2, 1), clBlue);
  EXPECT_EQ(WriteForm(back.get()), text);
}

// ---------------------------------------------------------------- reference images

// Each scheme's button with a caption, in the three states side by side
// (up, over, down), the lamp off in the top row and on in the bottom row.
TEST(FreeButtonReference, EverySchemeInEveryState) {
  // The bound is inclusive, so kCustomColorNames must hold one entry more than kSchemeCount.
  for (int scheme = 0; scheme <= freebutton::kSchemeCount; ++scheme) {
    const char* name = freebutton::kCustomColorNames[scheme];
    SCOPED_TRACE(name);
    zd_test::FormFixture f(120, 60);
    auto* b = f.Make<TFreeButton>(kLeft, kTop, 83, 31);
    b->setCustomColor(static_cast<TCustomColor>(scheme));
    b->setCaption("Start");
    TBitmap sheet(3 * 83, 2 * 31);
    sheet.SetPixelFormat(pf24bit);
    for (int lamp = 0; lamp < 2; ++lamp) {
      // One click lights the lamp for the whole second row. The button is still latched down from
      // the last state of the first row, where a click toggles the lamp too.
      if (lamp == 1) f.host.Click(kLeft + 40, kTop + 15);
      ASSERT_EQ(b->LightOn(), lamp == 1);
      for (TButtonState state : {bsUp, bsOver, bsDown}) {
        // The pointer leaves first because bsOver is reached only by entering; a move within the
        // button would keep its state.
        f.host.MouseMove(115, 55);
        b->setDown(state == bsDown);
        if (state == bsOver) f.host.MouseMove(kLeft + 40, kTop + 15);
        f.Paint();
        ASSERT_EQ(b->State(), state);
        const auto shot = f.Grab(TRect(kLeft, kTop, kLeft + 83, kTop + 31));
        const int column = state == bsUp ? 0 : state == bsOver ? 1 : 2;
        sheet.Canvas()->Draw(column * 83, lamp * 31, shot.get());
      }
    }
    // The image is named after the scheme without its "cc" prefix, so ccRuby is compared with
    // "Ruby".
    zd_test::ExpectMatchesReference(&sheet, "freebutton", std::string(name).substr(2));
  }
}

// The button with a glyph and the caption in other places.
TEST(FreeButtonReference, CaptionAndGlyphPlaces) {
  zd_test::FormFixture f(340, 230);
  auto glyph = MakeGlyph(12, 12, clYellow, clFuchsia);
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->Ellipse(1, 1, 12, 12);
  struct Case {
    TTextPosition text;
    TGlyphPosition glyph;
    int w, h;
  };
  const Case cases[] = {
      {tpMiddleRight, gpMiddleLeft, 100, 40}, {tpMiddleBottom, gpTopCenter, 100, 50},
      {tpTopLeft, gpBottomRight, 100, 40},    {tpMiddleCenter, gpMiddleCenter, 60, 24},
      {tpBottomLeft, gpTopRight, 100, 50},    {tpMiddleCenter, gpMiddleCenter, 300, 120},
  };
  int x = 0, y = 0, rowHeight = 0;
  std::vector<TFreeButton*> buttons;
  for (const Case& c : cases) {
    // The buttons are laid out in rows that wrap at the form's width. Three of 100 fill the first
    // row to 300, and the 60 wide one would reach 360, so it starts the next row at y = 50, the
    // tallest height so far.
    if (x + c.w > 340) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    auto* b = f.Make<TFreeButton>(x, y, c.w, c.h);
    b->setCaption("Rec");
    b->setGlyph(glyph.get());
    b->setTextPosition(c.text);
    b->setGlyphPosition(c.glyph);
    b->setCustomColor(ccSapphire);
    x += c.w;
    rowHeight = std::max(rowHeight, c.h);
    buttons.push_back(b);
  }
  (void)buttons;
  f.Paint();
  // The rows start at 0, 50 and 100, and the last is 120 high, so 220 rows are taken of the form's
  // 230.
  const auto all = f.Grab(TRect(0, 0, 340, y + rowHeight));
  zd_test::ExpectMatchesReference(all.get(), "freebutton", "placements");
}

}  // namespace
