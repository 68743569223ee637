// TAutoLed: the two prepared pictures pixel for pixel, the corners against
// the parent, the blinking phases on the headless host's virtual clock and
// the OnTimer sender, colour changes while blinking, stretching, design
// time, the mouse events, the published properties and reference images.

#include "buttons/AutoLed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Resources.h"
#include "vcl/Streaming.h"

namespace {

using zd_test::FormFixture;

// The module's LED picture: K black ring, L lime body, W white highlight,
// S silver corners.
const char* const kPicture[16] = {
    "SSSSSKKKKKKSSSSS", "SSSKKLLLLLLKKSSS", "SSKLLLLLLLLLLKSS", "SKLLLLWWLLLLLLKS",
    "SKLLLWLLLLLLLLKS", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK",
    "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK", "KLLLWWLLLLLLLLLK", "SKLLLWLLLLLLLLKS",
    "SKLLLLWWLLLLLLKS", "SSKLLLLLLLLLLKSS", "SSSKKLLLLLLKKSSS", "SSSSSKKKKKKSSSSS",
};

// What the picture shows at (x, y) once the body is `body` and the corners `back`.
TColor Expected(int x, int y, TColor body, TColor back) {
  // The row comes first: kPicture[y] is a line of the picture and x the column in it. At (5, 4)
  // the string "SKLLLWLLLLLLLLKS" gives W, so white whatever the two colours are; at (0, 0) it
  // gives S, which falls to the default and yields `back`.
  switch (kPicture[y][x]) {
    case 'K': return clBlack;
    case 'W': return clWhite;
    case 'L': return body;
    default: return back;
  }
}

::testing::AssertionResult PictureIs(TBitmap* picture, TColor body, TColor back) {
  // The null and size checks come before the pixel loop, so a missing or wrongly sized picture
  // fails with a message and GetPixelColor is not asked for points outside it.
  if (picture == nullptr) return ::testing::AssertionFailure() << "no picture";
  if (picture->Width() != 16 || picture->Height() != 16)
    return ::testing::AssertionFailure() << "size " << picture->Width() << " x " << picture->Height();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const TColor want = Expected(x, y, body, back);
      // The scan goes row by row and stops at the first difference, so the message names the
      // topmost wrong pixel.
      if (picture->GetPixelColor(x, y) != want)
        return ::testing::AssertionFailure()
               << "at (" << x << ", " << y << ") " << zd_test::ColorText(picture->GetPixelColor(x, y)) << " instead of "
               << zd_test::ColorText(want);
    }
  return ::testing::AssertionSuccess();
}

// An LED on a form; Shows(body, back) checks the form's surface where it stands.
struct LedFixture : ::testing::Test {
  // The LED covers columns 20 to 35 and rows 30 to 45. The 120 x 100 form leaves room for the
  // doubled LED, which reaches column 51 and row 61.
  static constexpr int kLeft = 20, kTop = 30;
  static constexpr TColor kFormColor = 0x00405060;
  FormFixture f{120, 100, kFormColor};
  // Created anew in SetUp for each test. FreedWhileBlinking deletes it itself, after which the
  // pointer dangles.
  TAutoLed* led = nullptr;

  void SetUp() override {
    led = f.Make<TAutoLed>(kLeft, kTop, 16, 16);
    // The first paint happens here, so a test starts with the dark LED already on the surface. The
    // tests that use Mark depend on this: a paint still pending would wipe the marker.
    f.Paint();
  }

  ::testing::AssertionResult Shows(TColor body, TColor back, int scale = 1) {
    // Each picture pixel stands for a block of scale x scale surface pixels, and the integer
    // division leads back to it: at scale 2 the offsets 10 and 11 both read column 5.
    for (int y = 0; y < 16 * scale; ++y)
      for (int x = 0; x < 16 * scale; ++x) {
        const TColor want = Expected(x / scale, y / scale, body, back);
        const TColor got = f.Pixel(kLeft + x, kTop + y);
        if (got != want)
          return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << zd_test::ColorText(got)
                                               << " instead of " << zd_test::ColorText(want);
      }
    return ::testing::AssertionSuccess();
  }
  // The colours come from the LED and are compared unconverted, so this suits plain RGB colours,
  // not system colours. Returning bool also drops the text about the differing pixel; use Shows
  // where that matters.
  bool ShowsTrue() { return Shows(led->GetTrueColor(), led->BackColor()); }
  bool ShowsFalse() { return Shows(led->FalseColor(), led->BackColor()); }

  // Covers the LED's place on the surface with a marker, so that a test
  // sees whether anything drew there.
  void Mark() {
    TCanvas* c = f.Surface()->Canvas();
    c->Brush()->SetColor(kMarker);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(TRect(kLeft, kTop, kLeft + 16, kTop + 16));
  }
  // FillRect leaves out the right and bottom edges, so the marker covers exactly 16 x 16 = 256
  // pixels, and one pixel drawn in another colour brings the count below that.
  bool Marked() { return zd_test::CountColor(f.Surface(), TRect(kLeft, kTop, kLeft + 16, kTop + 16), kMarker) == 256; }
  // Must differ from the colours an LED in these tests can draw, otherwise a redraw could pass for
  // an untouched marker.
  static constexpr TColor kMarker = 0x00123456;
};

// ---------------------------------------------------------------- the picture

TEST(AutoLedPicture, TheResourceHoldsTheDocumentedPixels) {
  TBitmap picture;
  // Zero width and height without LR_DEFAULTSIZE load the bitmap at its own size, so the 16 x 16
  // check in PictureIs tests the resource and not a scaled copy.
  picture.SetHandle(static_cast<HBITMAP>(LoadImageA(zudadaru::Instance(), "lled", IMAGE_BITMAP, 0, 0, 0)));
  EXPECT_TRUE(PictureIs(&picture, clLime, clSilver));
}

TEST(AutoLedPicture, ANewLedHasSilverBodyAndCornersAndShowsThem) {
  // No owner and no parent: the pictures must exist straight after construction, before there is a
  // form to draw on.
  TAutoLed led(nullptr);
  EXPECT_EQ(led.Width(), 16);
  EXPECT_EQ(led.Height(), 16);
  EXPECT_EQ(led.BackColor(), clSilver);
  EXPECT_EQ(led.GetTrueColor(), clLime);
  EXPECT_EQ(led.FalseColor(), clSilver);
  EXPECT_FALSE(led.Blink());
  EXPECT_FALSE(led.Value());
  EXPECT_EQ(led.Interval(), 1000);
  // Phase 1 goes with the false picture and phase 0 with the true one; the tests below rely on
  // this pairing.
  EXPECT_EQ(led.Phase(), 1);
  EXPECT_EQ(led.LedTimer(), nullptr);
  EXPECT_TRUE(PictureIs(led.TrueBitmap(), clLime, clSilver));
  EXPECT_TRUE(PictureIs(led.FalseBitmap(), clSilver, clSilver));
}

// Both pictures for colour choices that meet the key colours of the fills:
// a body in the corner key colour, corners in the body key colour, the key
// colours swapped, a black body that merges with the ring, system colours.
struct ColourCase {
  // Becomes part of the test's name, so googletest needs it unique and made of letters, digits and
  // underscores.
  const char* name;
  TColor back, trueColor, falseColor;
};
class AutoLedColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(AutoLedColours, BodyAndCornersAreRecolouredRingAndHighlightKept) {
  const ColourCase& c = GetParam();
  TAutoLed led(nullptr);
  // The setters run one after another, so mixed states occur on the way. In KeysSwapped the
  // corners and the true body are both lime until SetTrueColor runs; recolouring that picture by
  // colour value alone could no longer tell them apart.
  led.SetBColor(c.back);
  led.SetTrueColor(c.trueColor);
  led.SetFalseColor(c.falseColor);
  // System colours such as clBtnFace are indices, while a bitmap's pixels hold RGB values. Without
  // the conversion the SystemColours case could not match; plain colours pass through unchanged.
  const auto direct = [](TColor x) { return static_cast<TColor>(ColorToRGB(x)); };
  EXPECT_TRUE(PictureIs(led.TrueBitmap(), direct(c.trueColor), direct(c.back)));
  EXPECT_TRUE(PictureIs(led.FalseBitmap(), direct(c.falseColor), direct(c.back)));
}

// BlackBodyWhiteCorners is the extreme case: the true picture has body and ring in one black, and
// in the false one body, highlight and corners are all white, with just the ring left.
INSTANTIATE_TEST_SUITE_P(Cases, AutoLedColours,
                         ::testing::Values(ColourCase{"Defaults", clSilver, clLime, clSilver},
                                           ColourCase{"RedOnNavy", clNavy, clRed, 0x00003000},
                                           ColourCase{"BodyInTheCornerKey", clBlue, clSilver, clSilver},
                                           ColourCase{"CornersInTheBodyKey", clLime, clYellow, clGreen},
                                           ColourCase{"KeysSwapped", clLime, clSilver, clLime},
                                           ColourCase{"BlackBodyWhiteCorners", clWhite, clBlack, clWhite},
                                           ColourCase{"SystemColours", clBtnFace, clHighlight, clBtnShadow}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- on a form

TEST_F(LedFixture, CornersTakeTheBackColour) {
  EXPECT_TRUE(ShowsFalse());
  led->SetBColor(kFormColor);  // repaints at once
  EXPECT_TRUE(Shows(clSilver, kFormColor));
  // So the LED blends with its parent: the corners match the form around it.
  EXPECT_EQ(f.Pixel(kLeft, kTop), f.Pixel(kLeft - 1, kTop - 1));
  // (15, 15) is the LED's last pixel and (16, 16) the first form pixel beyond it on the diagonal.
  EXPECT_EQ(f.Pixel(kLeft + 15, kTop + 15), f.Pixel(kLeft + 16, kTop + 16));
}

TEST_F(LedFixture, ValueDrawsAtOnceWithoutThePaintCycle) {
  led->ChangeValue(true);
  EXPECT_TRUE(ShowsTrue());
  EXPECT_EQ(led->Phase(), 0);
  EXPECT_EQ(led->LedTimer(), nullptr);
  led->ChangeValue(false);
  EXPECT_TRUE(ShowsFalse());
  EXPECT_EQ(led->Phase(), 1);
  // Nothing was left pending: a paint cycle changes nothing.
  Mark();
  // Had ChangeValue also invalidated the LED, this paint would draw over the marker.
  f.Paint();
  EXPECT_TRUE(Marked());
}

TEST_F(LedFixture, AssigningTheCurrentValueChangesAndDrawsNothing) {
  // Lights the LED first, so that the second ChangeValue(true) is a repeat; the other setters
  // below repeat the default values.
  led->ChangeValue(true);
  Mark();
  led->ChangeValue(true);
  led->ChangeBlink(false);
  led->SetBColor(clSilver);
  led->SetTrueColor(clLime);
  led->SetFalseColor(clSilver);
  // The paint makes the marker check cover both ways of drawing: directly from a setter, or later
  // through an invalidation.
  f.Paint();
  EXPECT_TRUE(Marked());
  EXPECT_EQ(led->Phase(), 0);
  EXPECT_EQ(led->LedTimer(), nullptr);
}

TEST_F(LedFixture, BlinksEveryIntervalAndRaisesOnTimerWithTheTimer) {
  std::vector<TObject*> senders;
  // Records the sender of each tick, because the event passes on the timer and not the LED.
  led->OnTimer = [&](TObject* sender) { senders.push_back(sender); };
  led->ChangeValue(true);
  led->ChangeBlink(true);
  TTimer* timer = led->LedTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Owner(), led);
  EXPECT_EQ(timer->Interval(), 1000u);
  EXPECT_TRUE(ShowsTrue());
  // One millisecond short of the interval, so together with the next step this fixes the tick at
  // exactly 1000.
  f.host.Advance(999);
  EXPECT_TRUE(ShowsTrue());
  EXPECT_TRUE(senders.empty());
  // One interval after blinking began: the false picture.
  f.host.Advance(1);
  EXPECT_TRUE(ShowsFalse());
  EXPECT_EQ(led->Phase(), 1);
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], timer);
  f.host.Advance(1000);
  EXPECT_TRUE(ShowsTrue());
  f.host.Advance(1000);
  EXPECT_TRUE(ShowsFalse());
  // Three ticks so far, at 1000, 2000 and 3000, all from the same timer: blinking does not replace
  // the timer at each change of picture.
  EXPECT_EQ(senders, std::vector<TObject*>(3, timer));
  // Value false stops the blinking on the false picture, whatever the phase.
  f.host.Advance(1000);
  EXPECT_TRUE(ShowsTrue());
  // Comes while the true picture shows after the fourth tick, so the LED really has to change its
  // picture. From here on `timer` and the recorded senders must not be dereferenced; just their
  // number is checked.
  led->ChangeValue(false);
  EXPECT_EQ(led->LedTimer(), nullptr);
  EXPECT_TRUE(ShowsFalse());
  f.host.Advance(5000);
  EXPECT_TRUE(ShowsFalse());
  EXPECT_EQ(senders.size(), 4u);
  // Blink is a setting of its own: going dark removes the timer but leaves it on, so lighting the
  // LED again would resume the blinking.
  EXPECT_TRUE(led->Blink());
}

TEST_F(LedFixture, ABlinkTickInvalidatesNothing) {
  led->ChangeValue(true);
  led->ChangeBlink(true);
  f.host.Advance(1000);
  // The tick draws straight onto the surface, as ChangeValue does, and leaves no repaint of the
  // form behind.
  EXPECT_FALSE(f.form->PaintPending());
}

TEST_F(LedFixture, BlinkWhileDarkStartsNothingUntilTheLedIsLit) {
  led->ChangeBlink(true);
  EXPECT_EQ(led->LedTimer(), nullptr);
  f.host.Advance(3000);
  EXPECT_TRUE(ShowsFalse());
  // Blinking needs both Blink and Value. The interval counts from this moment, at 3000, so the
  // first false picture comes at 4000.
  led->ChangeValue(true);
  ASSERT_NE(led->LedTimer(), nullptr);
  EXPECT_TRUE(ShowsTrue());
  f.host.Advance(1000);
  EXPECT_TRUE(ShowsFalse());
}

TEST_F(LedFixture, BlinkOffShowsTheSteadyPictureOfTheValue) {
  led->ChangeValue(true);
  led->ChangeBlink(true);
  f.host.Advance(1000);
  EXPECT_TRUE(ShowsFalse());
  // Switched off in the dark phase on purpose: the LED must return to the picture of Value and not
  // freeze on the one the last tick left.
  led->ChangeBlink(false);
  EXPECT_EQ(led->LedTimer(), nullptr);
  EXPECT_TRUE(ShowsTrue());
  EXPECT_EQ(led->Phase(), 0);
  f.host.Advance(3000);
  EXPECT_TRUE(ShowsTrue());
}

TEST_F(LedFixture, AColourChangeWhileBlinkingStartsAgainWithTheTruePicture) {
  int ticks = 0;
  led->OnTimer = [&](TObject*) { ++ticks; };
  led->ChangeValue(true);
  led->ChangeBlink(true);
  f.host.Advance(1300);  // false picture since 1000
  EXPECT_TRUE(ShowsFalse());
  led->SetTrueColor(clRed);
  EXPECT_TRUE(led->Blink());
  ASSERT_NE(led->LedTimer(), nullptr);
  EXPECT_EQ(led->Phase(), 0);
  EXPECT_TRUE(Shows(clRed, clSilver));
  // The new timer counts from the change, not from the old schedule.
  f.host.Advance(999);
  EXPECT_TRUE(Shows(clRed, clSilver));
  // The clock stands at 2299. The old schedule would have ticked at 2000 and made this 2.
  EXPECT_EQ(ticks, 1);
  f.host.Advance(1);
  EXPECT_TRUE(ShowsFalse());
  EXPECT_EQ(ticks, 2);
  // A dark LED keeps blinking switched on, with no timer.
  led->ChangeValue(false);
  // The LED is dark, so the changed picture is the one on show and must appear without a paint
  // cycle.
  led->SetFalseColor(clNavy);
  EXPECT_TRUE(led->Blink());
  EXPECT_EQ(led->LedTimer(), nullptr);
  EXPECT_TRUE(Shows(clNavy, clSilver));
}

TEST_F(LedFixture, IntervalReachesARunningTimerAtOnce) {
  led->ChangeValue(true);
  led->ChangeBlink(true);
  f.host.Advance(600);
  led->SetInterval(250);  // restarts the schedule now
  EXPECT_EQ(led->LedTimer()->Interval(), 250u);
  // The clock goes from 600 to 849; the next step reaches 850, which is 250 after the change.
  f.host.Advance(249);
  EXPECT_TRUE(ShowsTrue());
  f.host.Advance(1);
  EXPECT_TRUE(ShowsFalse());
  // Passed on unchecked: 0 stops the ticks; a negative interval is the
  // unsigned one of the same bits.
  led->SetInterval(0);
  EXPECT_EQ(led->Interval(), 0);
  f.host.Advance(10000);
  EXPECT_TRUE(ShowsFalse());
  led->SetInterval(-1);
  EXPECT_EQ(led->Interval(), -1);
  EXPECT_EQ(led->LedTimer()->Interval(), 4294967295u);
  // 4294967295 ms is about 49 days, so no tick falls into these 100 seconds and the picture stays.
  f.host.Advance(100000);
  EXPECT_TRUE(ShowsFalse());
}

TEST_F(LedFixture, TheStoredIntervalIsUsedByTheNextTimer) {
  led->SetInterval(40);
  EXPECT_EQ(led->LedTimer(), nullptr);
  led->ChangeBlink(true);
  // Here Blink comes first and Value second, so it is this call that creates the timer, and it
  // must take the stored 40 instead of the default 1000.
  led->ChangeValue(true);
  EXPECT_EQ(led->LedTimer()->Interval(), 40u);
  f.host.Advance(40);
  EXPECT_TRUE(ShowsFalse());
}

TEST_F(LedFixture, OnTimerMayStopTheBlinkingFromInsideTheTick) {
  int ticks = 0;
  led->OnTimer = [&](TObject*) {
    ++ticks;
    // When the handler returns, the rest of the tick must neither use the timer nor draw another
    // phase over the false picture.
    led->ChangeValue(false);  // frees the timer whose tick is running
  };
  led->ChangeValue(true);
  led->ChangeBlink(true);
  // Time for five ticks at the default interval; the count of one shows that the first stopped the
  // rest.
  f.host.Advance(5000);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(led->LedTimer(), nullptr);
  EXPECT_TRUE(ShowsFalse());
}

TEST_F(LedFixture, StretchedOverALargerControl) {
  led->SetBounds(kLeft, kTop, 32, 32);
  f.Paint();
  EXPECT_TRUE(Shows(clSilver, clSilver, 2));
  // Direct drawing has to stretch as well, since no paint cycle runs between this call and the
  // check.
  led->ChangeValue(true);
  EXPECT_TRUE(Shows(clLime, clSilver, 2));
  // The pictures themselves stay 16 x 16.
  EXPECT_EQ(led->TrueBitmap()->Width(), 16);
}

TEST_F(LedFixture, FreedWhileBlinking) {
  led->ChangeValue(true);
  led->ChangeBlink(true);
  // `led` must not be used below this line. The timer has to go with the LED, as three intervals
  // still pass; the test succeeds by getting to its end.
  delete led;
  f.host.Advance(3000);  // no tick reaches a freed LED
  SUCCEED();
}

TEST(AutoLedDesignTime, ALitBlinkingLedShowsTheSteadyTruePicture) {
  FormFixture f(60, 60, clBtnFace);
  // Set before the LED is made, so that the LED takes on csDesigning from the form; the assertion
  // below makes sure that it did.
  f.form->SetDesigning(true);
  auto* led = f.Make<TAutoLed>(10, 10, 16, 16);
  ASSERT_TRUE(led->ComponentState().Contains(csDesigning));
  int ticks = 0;
  led->OnTimer = [&](TObject*) { ++ticks; };
  led->ChangeBlink(true);
  led->ChangeValue(true);
  EXPECT_EQ(led->LedTimer(), nullptr);
  f.host.Advance(5000);
  EXPECT_EQ(ticks, 0);
  f.Paint();
  // Row 8, column 8 of the picture is an L, so this point shows the body colour and neither
  // highlight nor ring.
  EXPECT_EQ(f.Pixel(10 + 8, 10 + 8), clLime);
  EXPECT_EQ(led->Phase(), 0);
}

TEST(AutoLedSurface, WithoutASurfaceTheStateIsKeptForTheFirstPaint) {
  FormFixture f(60, 60, clBtnFace);
  // The form is the owner but not yet the parent, so the LED has no surface while its state and
  // timer already work.
  auto* led = new TAutoLed(f.form);
  led->ChangeValue(true);  // nothing to draw on yet
  led->SetTrueColor(clRed);
  led->ChangeBlink(true);
  EXPECT_EQ(led->Phase(), 0);
  ASSERT_NE(led->LedTimer(), nullptr);
  f.Place(led, 10, 10, 16, 16);
  // The clock has not moved since blinking began, so the first paint must show the true picture,
  // in the red chosen before there was a surface.
  f.Paint();
  EXPECT_EQ(f.Pixel(10 + 8, 10 + 8), clRed);
  // A tick while the LED has no parent changes the phase, draws nothing.
  led->SetParent(nullptr);
  f.host.Advance(1000);
  EXPECT_EQ(led->Phase(), 1);
  led->SetParent(f.form);
  f.Paint();
  EXPECT_EQ(f.Pixel(10 + 8, 10 + 8), clSilver);
}

TEST(AutoLedSurface, ZeroSizeDrawsNothingAndFailsNothing) {
  FormFixture f(60, 60, 0x00102030);
  auto* led = f.Make<TAutoLed>(10, 10, 0, 0);
  led->ChangeValue(true);
  led->ChangeBlink(true);
  // Two ticks pass before the paint, so direct drawing and the paint cycle both meet the empty
  // size.
  f.host.Advance(2000);
  f.Paint();
  // 60 x 60 = 3600, so not a single pixel may differ from the form's colour.
  EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(0, 0, 60, 60), 0x00102030), 3600);
}

// ---------------------------------------------------------------- mouse

TEST_F(LedFixture, MouseEnterAndLeaveOncePerCrossing) {
  std::vector<std::string> log;
  // A wrong sender is logged with a question mark, so it fails the comparison of the log at the
  // end.
  led->OnMouseEnter = [&](TObject* s) { log.push_back(s == led ? "enter" : "enter?"); };
  led->OnMouseLeave = [&](TObject* s) { log.push_back(s == led ? "leave" : "leave?"); };
  f.form->HostMouse(WM_MOUSEMOVE, 5, 5, {});
  f.form->HostMouse(WM_MOUSEMOVE, kLeft + 3, kTop + 3, {});
  f.form->HostMouse(WM_MOUSEMOVE, kLeft + 8, kTop + 9, {});
  // The LED ends before column 36, so x = 40 is outside and raises the leave; the move before it
  // stayed inside and must log nothing.
  f.form->HostMouse(WM_MOUSEMOVE, kLeft + 20, kTop + 9, {});
  f.form->HostMouse(WM_MOUSEMOVE, kLeft + 1, kTop + 1, {});
  f.form->HostMouse(WM_MOUSEMOVE, 2, 2, {});
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

TEST_F(LedFixture, ClickIsTheBaseClick) {
  int clicks = 0;
  // Adds 1 when the sender is the LED and 0 otherwise, so a click with a wrong sender leaves the
  // count too low.
  led->OnClick = [&](TObject* s) { clicks += s == led; };
  f.form->HostMouse(WM_LBUTTONDOWN, kLeft + 4, kTop + 4, TShiftState{ssLeft});
  f.form->HostMouse(WM_LBUTTONUP, kLeft + 4, kTop + 4, {});
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- class information

TEST(AutoLedClassInfo, PublishesItsPropertiesInDeclarationOrderWithTheirDefaults) {
  const ClassInfo& info = GetClassInfo<TAutoLed>();
  EXPECT_EQ(info.Parent(), &GetClassInfo<TGraphicControl>());
  std::vector<std::string> own;
  // The filter on the declaring class keeps inherited properties out of the list, while the order
  // of the rest is part of what is compared.
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TAutoLed") own.push_back(p.Name());
  EXPECT_EQ(own, (std::vector<std::string>{"BackColor", "TrueColor", "FalseColor", "Blink", "Value", "Interval",
                                           "OnTimer", "OnMouseEnter", "OnMouseLeave", "OnClick"}));
  EXPECT_EQ(info.FindProperty("Caption"), nullptr);
  EXPECT_EQ(info.FindProperty("Color"), nullptr);
  // A new LED is at every declared default, so a saved new LED writes none of them.
  TAutoLed led(nullptr);
  for (const char* name : {"BackColor", "TrueColor", "FalseColor", "Blink", "Value", "Interval"}) {
    const PropInfo* p = info.FindProperty(name);
    // Stops the test before `p` is dereferenced; the name tells which round of the loop failed.
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->HasDefault()) << name;
    EXPECT_TRUE(p->IsDefault(&led)) << name;
  }
}

TEST(AutoLedStreaming, ABlinkingLedComesBackWithItsStoredInterval) {
  const char* text =
      "object F: TForm\n"
      "  Width = 100\n"
      "  Height = 80\n"
      "  object Led1: TAutoLed\n"
      "    Left = 4\n"
      "    Top = 4\n"
      "    TrueColor = clRed\n"
      "    Blink = True\n"
      "    Value = True\n"
      "    Interval = 250\n"
      "  end\n"
      "end\n";
  // Value precedes Interval in the text, so a timer may start with the default 1000 before 250 is
  // read. Whatever the order of creation, the running timer must end up with 250.
  std::unique_ptr<TComponent> root(ReadForm(text, "led.dfm"));
  auto* led = dynamic_cast<TAutoLed*>(root->FindComponent("Led1"));
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(led->GetTrueColor(), clRed);
  ASSERT_NE(led->LedTimer(), nullptr);
  EXPECT_EQ(led->LedTimer()->Interval(), 250u);
  const std::string written = WriteForm(root.get());
  EXPECT_NE(written.find("Interval = 250"), std::string::npos) << written;
  // The text did not set these two, so they are at their defaults and must be missing from the
  // written form.
  EXPECT_EQ(written.find("BackColor"), std::string::npos) << written;
  EXPECT_EQ(written.find("FalseColor"), std::string::npos) << written;
}

// ---------------------------------------------------------------- reference images

struct LedReference {
  const char* name;
  // Width and height alike, except for the case named off-24x12.
  int size;
  TColor back, trueColor, falseColor;
  bool value;
};

TEST(AutoLedReference, MainStates) {
  const LedReference cases[] = {
      {"off", 16, clSilver, clLime, clSilver, false},
      {"on", 16, clSilver, clLime, clSilver, true},
      {"red-on-panel", 16, clBtnFace, clRed, 0x00000040, true},
      {"dark-on-panel", 16, clBtnFace, clRed, 0x00000040, false},
      {"on-32", 32, clBtnFace, clLime, clGreen, true},
      {"off-24x12", 24, clBtnFace, clLime, clGreen, false},
  };
  for (const LedReference& c : cases) {
    // The height depends on the case's name: off-24x12 becomes 24 x 12, and renaming it would make
    // it 24 x 24.
    const int w = c.size, h = std::string(c.name) == "off-24x12" ? 12 : c.size;
    // A new form for each case, so no state carries over. The 8 extra pixels give a margin of 4 on
    // each side, which puts the blending of the corners into the image: on-32 yields 40 x 40.
    FormFixture f(w + 8, h + 8, clBtnFace);
    auto* led = f.Make<TAutoLed>(4, 4, w, h);
    led->SetBColor(c.back);
    led->SetTrueColor(c.trueColor);
    led->SetFalseColor(c.falseColor);
    led->ChangeValue(c.value);
    f.Paint();
    std::unique_ptr<TBitmap> shot = f.Grab(TRect(0, 0, w + 8, h + 8));
    // The name selects the reference image, so it has to change together with that image.
    zd_test::ExpectMatchesReference(shot.get(), "autoled", c.name);
  }
}

}  // namespace
