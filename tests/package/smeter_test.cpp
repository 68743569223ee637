// TSMeter: the property table's clamps and rejections, the threshold events,
// the bitmaps per anti-aliasing mode, the box filter, the frame timing on
// injected counters, the face options at pixel level, the worked example of
// the default face, and whole-meter reference images.
//
// Reference images live in tests/data/smeter. A mismatch writes the actual
// picture and a diff (differing pixels red on a faded copy) under
// ZD_TEST_OUT/smeter. Run with ZD_UPDATE_REFERENCES=1 to write the
// references from the current drawing instead (then look at them).

#include "meters/SMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gdi/GdiObjects.h"
#include "image/Png.h"
#include "meters/BoxFilter.h"
#include "meters/SMeterGeometry.h"
#include "support/BoxReference.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Streaming.h"

using namespace smeter;

namespace {

constexpr TColor kMarker = 0x00563412;  // a colour the meter never draws by itself

// Scripted counters: every read of the tick counter or the performance
// counter takes the next value of its script (the last one again when the
// script runs out) and is counted, so a test sees how many redraws ran.
struct FakeCounters {
  bool performance = false;     // whether the frequency query succeeds
  int64_t frequency = 1000000;  // when it does
  std::deque<int64_t> script;
  int64_t last = 0;
  int reads = 0;

  // Hands out one scripted reading per call and counts it, whichever of the two counters asked.
  int64_t Next() {
    ++reads;
    if (!script.empty()) {
      last = script.front();
      script.pop_front();
    }
    // With the script empty the same value comes back each time, so a redraw that finds nothing
    // scripted sees equal start and end readings, an interval of zero. A test that wants a
    // particular rate puts both readings into the script first.
    return last;
  }
  // The lambdas keep a pointer to this object, so it must stay at its address for as long as the
  // meter may read its counters. Both counter functions draw on the same script and the same read
  // count, which lets Redraws() work in either timing mode.
  TSMeterCounters Make() {
    TSMeterCounters c;
    c.Frequency = [this](int64_t* f) {
      // A failed query leaves *f untouched and puts the meter on the millisecond counter;
      // CounterFrequency() then reads 0, as FramesWithTheMillisecondCounter asserts.
      if (!performance) return FALSE;
      *f = frequency;
      return TRUE;
    };
    c.Counter = [this](int64_t* v) {
      *v = Next();
      return TRUE;
    };
    // The cast cuts the scripted value to 32 bits, the width of the Windows tick counter. That is
    // what lets a script of 0xFFFFFFF0 followed by 4 stand for a counter that wrapped.
    c.TickCount = [this] { return static_cast<DWORD>(Next()); };
    return c;
  }
};

// A meter with scripted counters (the millisecond counter unless told
// otherwise); every reading advances the clock by 10 ms, so no redraw
// measures a zero interval unless a test scripts one.
struct MeterFixture : ::testing::Test {
  std::unique_ptr<TSMeter> meter = std::make_unique<TSMeter>(nullptr);
  FakeCounters counters;

  void SetUp() override { UseCounters(); }
  // Tests that switch to the performance counter change the fields of `counters` first and then
  // call this again, so that the meter takes up the new frequency.
  void UseCounters() { meter->SetCounters(counters.Make()); }

  // Marks the face so that a test can tell whether the face was redrawn.
  void MarkFace() { meter->FaceBitmap()->Canvas()->SetPixel(1, 1, kMarker); }
  // A needle redraw works on the work bitmap and leaves the marker in place, while a full redraw
  // paints over it. Once a redraw has wiped the marker, MarkFace has to be called again before the
  // next check means anything.
  bool FaceRedrawn() const { return meter->FaceBitmap()->GetPixelColor(1, 1) != kMarker; }
  // The division drops an odd reading, so a redraw counts once its second reading is taken. An
  // event handler that runs before the first reading still sees the count of the finished redraws.
  int Redraws() const { return counters.reads / 2; }  // a redraw reads the counter twice
};

// The meter on a form for the length of a test: only a control whose window
// is created (one that stands on a form's surface) hears of its size.
struct OnForm {
  zd_test::FormFixture fixture;
  TControl* control;
  explicit OnForm(TControl* c) : control(c) { control->SetParent(fixture.form); }
  // The body runs before the `fixture` member is destroyed, so the control has left the form by
  // the time the form goes away and is deleted once, by the test fixture that owns it.
  ~OnForm() { control->SetParent(nullptr); }  // the fixture still owns it
  OnForm(const OnForm&) = delete;
  OnForm& operator=(const OnForm&) = delete;
};

TColor PixelOf(TBitmap* b, int x, int y) { return b->GetPixelColor(x, y); }

int CountColor(TBitmap* b, TColor c) {
  int n = 0;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) n += b->GetPixelColor(x, y) == c ? 1 : 0;
  return n;
}

// Whether some pixel within `radius` of p has colour c.
bool ColorNear(TBitmap* b, TPoint p, TColor c, int radius) {
  // The neighbourhood is a square, not a disc: radius 1 looks at 3 x 3 pixels, and radius 0 at the
  // pixel itself.
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (b->GetPixelColor(p.X + dx, p.Y + dy) == c) return true;
  return false;
}

// ---------------------------------------------------------------- the property table

TEST_F(MeterFixture, InitialValues) {
  EXPECT_EQ(meter->Width(), 225);
  EXPECT_EQ(meter->Height(), 180);
  EXPECT_EQ(meter->MinColor(), clGreen);
  EXPECT_EQ(meter->MidColor(), clYellow);
  EXPECT_EQ(meter->MaxColor(), clRed);
  EXPECT_EQ(meter->FaceColor(), clBtnFace);
  EXPECT_EQ(meter->TicksColor(), clBlack);
  EXPECT_EQ(meter->ValueColor(), clBlack);
  EXPECT_EQ(meter->CaptionColor(), clBlack);
  EXPECT_EQ(meter->ArrowColor(), clBlack);
  EXPECT_EQ(meter->MarginColor(), clBlack);
  EXPECT_EQ(meter->CenterColor(), clGray);
  EXPECT_EQ(meter->CircleColor(), clBlue);
  EXPECT_EQ(meter->CenterRadius(), 8);
  EXPECT_EQ(meter->CircleRadius(), 3);
  EXPECT_EQ(meter->Angle(), 120);
  EXPECT_EQ(meter->Margin(), 10);
  EXPECT_EQ(meter->Style(), CenterStyle);
  EXPECT_EQ(meter->ArrowWidth(), 1);
  EXPECT_EQ(meter->NumberMainTicks(), 9);
  EXPECT_EQ(meter->LengthMainTicks(), 15);
  EXPECT_EQ(meter->LengthSubTicks(), 8);
  // 0x0FDD is 1111 1101 1101 in binary: of the twelve options, ten are set and bits 1 and 5 are
  // clear. Those two are the circles and the middle zone, which the next two lines name.
  EXPECT_EQ(meter->FaceOptions().Bits(), 0x0FDDu);
  EXPECT_FALSE(meter->FaceOptions().Contains(ShowCircles));
  EXPECT_FALSE(meter->FaceOptions().Contains(ShowIndicatorMid));
  EXPECT_EQ(meter->Position(), 0.0f);
  EXPECT_EQ(meter->Scale(), 80);
  EXPECT_EQ(meter->IndMaximum(), 50);
  EXPECT_EQ(meter->IndMinimum(), 50);
  EXPECT_EQ(meter->Caption(), "S-units");
  EXPECT_EQ(meter->AntiAliased(), aaNone);
  // No redraw has run yet, so there is no measured rate; the first redraw sets one.
  EXPECT_EQ(meter->Frames(), 0);
  EXPECT_EQ(meter->OutputBitmap(), nullptr);
}

TEST(SMeterConstruction, DrawsNothing) {
  TSMeter meter(nullptr);
  // The face is still the new bitmap's white: nothing was drawn.
  EXPECT_EQ(meter.FaceBitmap()->GetPixelColor(112, 90), clWhite);
  EXPECT_EQ(meter.WorkBitmap()->GetPixelColor(112, 90), clWhite);
  EXPECT_EQ(meter.Frames(), 0);
}

// Each row: a setter, the value, what it reads back and whether the face
// (full redraw) or only the needle was redrawn.
struct SetterCase {
  const char* name;
  std::function<void(TSMeter&)> assign;
  // Readings are compared as integers, so a float property is truncated on the way (a position of
  // 12.5 reads 12). The caption does not fit this form and has its own test,
  // CaptionRedrawsTheFace.
  std::function<int64_t(const TSMeter&)> read;
  int64_t expected;
  // The two flags tell three outcomes apart: both true is a full redraw, only `redrawn` true is a
  // needle redraw, and both false means that the setter left the picture alone.
  bool faceRedrawn;
  bool redrawn;
};

class SMeterSetterTest : public MeterFixture, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SMeterSetterTest, StoresClampsOrRejects) {
  const SetterCase& c = GetParam();
  MarkFace();
  // The difference is taken from here, so readings made while the fixture was set up do not count.
  const int before = Redraws();
  c.assign(*meter);
  EXPECT_EQ(c.read(*meter), c.expected);
  EXPECT_EQ(FaceRedrawn(), c.faceRedrawn);
  EXPECT_EQ(Redraws() > before, c.redrawn);
}

// `call` and `getter` are pasted behind `m.`, and `getter` gets its parentheses from the macro;
// that is why the face options row can pass `FaceOptions().Bits`. The lambdas capture nothing, so
// each row stands on its own. A comma outside parentheses in an argument would split it in two.
#define SETTER(name, call, getter, expected, face, redrawn)                                                         \
  SetterCase {                                                                                                      \
    name, [](TSMeter& m) { m.call; }, [](const TSMeter& m) { return int64_t(m.getter()); }, expected, face, redrawn \
  }

// Two patterns run through the rows. A value equal to the current one changes nothing and redraws
// nothing, whereas a rejected angle, scale or threshold keeps the reading and still costs a full
// redraw. The accepted ranges follow from the edge rows: angles 11 to 360, scales from 2,
// thresholds 1 to Scale − 1 (79 at the initial scale of 80). Arrow widths are clamped to 1 to 5
// instead of rejected; width 0 ends as the current 1 and the needle is still redrawn.
INSTANTIATE_TEST_SUITE_P(
    PropertyTable, SMeterSetterTest,
    ::testing::Values(SETTER("MinColor", SetFMinColor(clLime), MinColor, clLime, true, true),
                      SETTER("MinColorSame", SetFMinColor(clGreen), MinColor, clGreen, false, false),
                      SETTER("FaceColor", SetFFaceColor(clWhite), FaceColor, clWhite, true, true),
                      SETTER("ArrowColorNeedleOnly", SetFArrowColor(clRed), ArrowColor, clRed, false, true),
                      SETTER("ArrowColorSame", SetFArrowColor(clBlack), ArrowColor, clBlack, false, false),
                      SETTER("CenterRadiusUnchecked", SetFCenterRadius(-5), CenterRadius, -5, true, true),
                      SETTER("CircleRadiusUnchecked", SetFCircleRadius(1000), CircleRadius, 1000, true, true),
                      SETTER("MarginUnchecked", SetFMargin(-20), Margin, -20, true, true),
                      SETTER("Angle10Rejected", SetFScaleAngle(10), Angle, 120, true, true),
                      SETTER("Angle11", SetFScaleAngle(11), Angle, 11, true, true),
                      SETTER("Angle360", SetFScaleAngle(360), Angle, 360, true, true),
                      SETTER("Angle361Rejected", SetFScaleAngle(361), Angle, 120, true, true),
                      SETTER("AngleSame", SetFScaleAngle(120), Angle, 120, false, false),
                      SETTER("ArrowWidth0", SetFArrowWidth(0), ArrowWidth, 1, false, true),
                      SETTER("ArrowWidth9", SetFArrowWidth(9), ArrowWidth, 5, false, true),
                      SETTER("ArrowWidth3", SetFArrowWidth(3), ArrowWidth, 3, false, true),
                      SETTER("NumberMainTicksIgnored", SetFNumMainTicks(12), NumberMainTicks, 9, false, false),
                      SETTER("LengthMainTicks", SetFLengthMainTicks(20), LengthMainTicks, 20, true, true),
                      SETTER("LengthSubTicks", SetFLengthSubTicks(-3), LengthSubTicks, -3, true, true),
                      SETTER("Style", SetFStyle(LeftStyle), Style, LeftStyle, true, true),
                      SETTER("StyleOutOfRangeIgnored", SetFStyle(static_cast<TStyle>(5)), Style, CenterStyle, false,
                             false),
                      SETTER("Scale1Rejected", SetFScaleValue(1), Scale, 80, true, true),
                      SETTER("ScaleNegativeRejected", SetFScaleValue(-7), Scale, 80, true, true),
                      SETTER("Scale2", SetFScaleValue(2), Scale, 2, true, true),
                      SETTER("ScaleSame", SetFScaleValue(80), Scale, 80, false, false),
                      SETTER("IndMaximum0Rejected", SetFMaximum(0), IndMaximum, 50, true, true),
                      SETTER("IndMaximumScaleRejected", SetFMaximum(80), IndMaximum, 50, true, true),
                      SETTER("IndMaximumScaleMinus1", SetFMaximum(79), IndMaximum, 79, true, true),
                      SETTER("IndMaximum1", SetFMaximum(1), IndMaximum, 1, true, true),
                      SETTER("IndMinimum0Rejected", SetFMinimum(0), IndMinimum, 50, true, true),
                      SETTER("IndMinimumScaleRejected", SetFMinimum(80), IndMinimum, 50, true, true),
                      SETTER("IndMinimumAboveMaximum", SetFMinimum(70), IndMinimum, 70, true, true),
                      SETTER("AntiAliased", SetFAntiAliased(aaBiline), AntiAliased, aaBiline, true, true),
                      SETTER("AntiAliasedOutOfRange", SetFAntiAliased(static_cast<TAntialiased>(9)), AntiAliased,
                             aaNone, false, false),
                      SETTER("PositionNeedleOnly", SetFPosition(12.5f), Position, 12, false, true),
                      SETTER("PositionSame", SetFPosition(0.0f), Position, 0, false, false),
                      SETTER("PositionNegativeZeroIsTheSame", SetFPosition(-0.0f), Position, 0, false, false),
                      SETTER("FaceOptionsExtraBitsDropped", SetFFaceOptions(TFaceOptions::FromBits(0xF001)),
                             FaceOptions().Bits, 0x0001, true, true)),
    [](const ::testing::TestParamInfo<SetterCase>& p) { return std::string(p.param.name); });
#undef SETTER

TEST_F(MeterFixture, CaptionRedrawsTheFace) {
  MarkFace();
  meter->SetFCaption("dB");
  EXPECT_EQ(meter->Caption(), "dB");
  EXPECT_TRUE(FaceRedrawn());
  // The marker is gone after the first redraw, so it is set again to show that an equal caption
  // draws nothing.
  MarkFace();
  meter->SetFCaption("dB");
  EXPECT_FALSE(FaceRedrawn());
}

TEST_F(MeterFixture, ScalePullsTheThresholdsDown) {
  const struct {
    int scale, maximum, minimum;
  } table[] = {
      {60, 50, 10},  // Scale − IndMaximum = 10 < 50
      {40, 39, 1},   // IndMaximum to 39, then IndMinimum to 40 − 39
      {1000, 39, 1},
  };
  // The rows run on one meter and build on each other. Scale 60 leaves the maximum at 50 and cuts
  // the minimum to 60 − 50 = 10; scale 40 cuts the maximum to 39 and then the minimum to 1. The
  // last row shows that a larger scale does not raise them again.
  for (const auto& row : table) {
    meter->SetFScaleValue(row.scale);
    EXPECT_EQ(meter->Scale(), row.scale);
    EXPECT_EQ(meter->IndMaximum(), row.maximum) << row.scale;
    EXPECT_EQ(meter->IndMinimum(), row.minimum) << row.scale;
  }
}

TEST_F(MeterFixture, ScaleLimitIsScaleMinusMaximumNotScaleMinusOne) {
  meter->SetFMaximum(20);
  // A minimum above the maximum is accepted, and this test needs one: a limit of Scale − 1 = 74
  // would leave 70 as it is, while the limit of 55 cuts it.
  meter->SetFMinimum(70);
  meter->SetFScaleValue(75);  // 75 − 20 = 55 < 70
  EXPECT_EQ(meter->IndMaximum(), 20);
  EXPECT_EQ(meter->IndMinimum(), 55);
}

TEST_F(MeterFixture, StyleLowersTheAngle) {
  // The side styles hold at most 90 degrees, so the initial 120 is cut when the style is assigned.
  meter->SetFStyle(LeftStyle);
  EXPECT_EQ(meter->Angle(), 90);
  meter->SetFStyle(CenterStyle);
  EXPECT_EQ(meter->Angle(), 90) << "the lowered angle stays";
  // Raises the angle above 90 again, so that the right style has something to lower.
  meter->SetFScaleAngle(200);
  meter->SetFStyle(RightStyle);
  EXPECT_EQ(meter->Angle(), 90);
}

// ---------------------------------------------------------------- threshold events

struct EventLog {
  std::string text;
  // The handlers point back at this log, so the log must outlive any position change on the meter.
  // The trailing space keeps two events in one change apart, as in "max min ".
  void Attach(TSMeter& m) {
    m.OnOverMax = [this](TObject*) { text += "max "; };
    m.OnOverMin = [this](TObject*) { text += "min "; };
  }
};

TEST_F(MeterFixture, OverMaxIsLevelTriggered) {
  // With the minimum at 1, the positions 40 and above cannot raise the other event.
  meter->SetFMinimum(1);  // out of the way
  EventLog log;
  log.Attach(*meter);
  const struct {
    float position;
    const char* events;
  } steps[] = {
      {50.0f, ""}, {50.5f, "max "}, {60.0f, "max "}, {60.0f, ""}, {40.0f, ""}, {1e9f, "max "},
  };
  for (const auto& s : steps) {
    log.text.clear();
    meter->SetFPosition(s.position);
    EXPECT_EQ(log.text, s.events) << s.position;
  }
}

TEST_F(MeterFixture, OverMinIsLevelTriggered) {
  EventLog log;
  log.Attach(*meter);
  const struct {
    float position;
    const char* events;
  } steps[] = {
      {49.9f, "min "}, {50.0f, ""}, {-3.0f, "min "}, {-4.0f, "min "}, {55.0f, "max "},
  };
  for (const auto& s : steps) {
    log.text.clear();
    meter->SetFPosition(s.position);
    EXPECT_EQ(log.text, s.events) << s.position;
  }
}

TEST_F(MeterFixture, BothEventsFireMaxFirstBeforeTheNeedleMoves) {
  // With the thresholds crossed over, every position between 50 and 60 is above the maximum and
  // below the minimum at once; 55 therefore raises both events.
  meter->SetFMinimum(60);
  meter->SetFMaximum(50);
  std::string order;
  // Starts at −1, a count Redraws() cannot return, so the checks fail if the maximum event does
  // not come first.
  int redrawsAtEvents = -1;
  meter->OnOverMax = [&](TObject* sender) {
    EXPECT_EQ(sender, meter.get());
    order += "max ";
    redrawsAtEvents = Redraws();
  };
  meter->OnOverMin = [&](TObject* sender) {
    EXPECT_EQ(sender, meter.get());
    order += "min ";
    EXPECT_EQ(Redraws(), redrawsAtEvents);
  };
  const int before = Redraws();
  meter->SetFPosition(55.0f);
  EXPECT_EQ(order, "max min ");
  EXPECT_EQ(redrawsAtEvents, before) << "the events come before the needle redraw";
  EXPECT_EQ(Redraws(), before + 1);
}

TEST_F(MeterFixture, SamePositionRaisesNothingAndKeepsFrames) {
  // 20 ms between the readings give 1000 / 20 = 50 frames a second, a value that an extra redraw
  // would replace.
  counters.script = {0, 20};
  meter->SetFPosition(60.0f);
  ASSERT_EQ(meter->Frames(), 50);
  EventLog log;
  log.Attach(*meter);
  const int reads = counters.reads;
  meter->SetFPosition(60.0f);
  EXPECT_EQ(log.text, "");
  EXPECT_EQ(counters.reads, reads);
  EXPECT_EQ(meter->Frames(), 50);
}

TEST_F(MeterFixture, NonFiniteReadings) {
  EventLog log;
  log.Attach(*meter);
  // A comparison with NaN is false, so neither threshold test holds, while NaN also differs from
  // the stored 0 and the reading is taken as new.
  meter->SetFPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(log.text, "") << "NaN lies beyond neither threshold";
  log.text.clear();
  meter->SetFPosition(std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.text, "max ");
  log.text.clear();
  meter->SetFPosition(-std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.text, "min ");
  // NaN never equals the stored value: each assignment redraws.
  meter->SetFPosition(std::numeric_limits<float>::quiet_NaN());
  const int before = Redraws();
  meter->SetFPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Redraws(), before + 1);
}

TEST_F(MeterFixture, NaNDrawsTheHubButNoNeedle) {
  meter->SetFArrowColor(clRed);
  // Only the hub is left on the face. The high zone is red by default and would otherwise be
  // counted together with the red needle colour.
  meter->SetFFaceOptions({ShowCenter});
  meter->SetFPosition(std::numeric_limits<float>::quiet_NaN());
  TBitmap* work = meter->WorkBitmap();
  // The hub box is (104, 141, 120, 157); only its outline has the needle colour.
  const TRect hub(104, 141, 120, 157);
  auto redOutsideHub = [&] {
    int n = 0;
    for (int y = 0; y < work->Height(); ++y)
      for (int x = 0; x < work->Width(); ++x) n += work->GetPixelColor(x, y) == clRed && !hub.Contains({x, y});
    return n;
  };
  EXPECT_GT(CountColor(work, clRed), 0);
  EXPECT_EQ(redOutsideHub(), 0);
  EXPECT_EQ(PixelOf(work, 112, 149), clGray);
  meter->SetFPosition(40.0f);
  // Position 40 is half of the scale, so the needle points straight up. It is about 118 pixels
  // long, of which the hub hides 8, which leaves roughly 110 red pixels outside the box.
  EXPECT_GT(redOutsideHub(), 100);
}

// ---------------------------------------------------------------- bitmaps

TEST_F(MeterFixture, BitmapSizesPerMode) {
  const struct {
    TAntialiased mode;
    int M, w, h;
  } table[] = {
      {aaBiline, 2, 450, 360},
      {aaTriline, 3, 675, 540},
      {aaQuadral, 4, 900, 720},
      {aaNone, 1, 225, 180},
  };
  for (const auto& row : table) {
    meter->SetFAntiAliased(row.mode);
    EXPECT_EQ(meter->GetAAMultipler(), row.M);
    EXPECT_EQ(meter->FaceBitmap()->Width(), row.w);
    EXPECT_EQ(meter->FaceBitmap()->Height(), row.h);
    EXPECT_EQ(meter->WorkBitmap()->Width(), row.w);
    EXPECT_EQ(meter->WorkBitmap()->Height(), row.h);
    if (row.mode == aaNone) {
      // Without anti-aliasing there is nothing to filter, so the work bitmap is itself the
      // finished picture and keeps the device's pixel format.
      EXPECT_EQ(meter->OutputBitmap(), nullptr);
      EXPECT_EQ(meter->Picture(), meter->WorkBitmap());
      EXPECT_EQ(meter->FaceBitmap()->PixelFormat(), pfDevice);
      EXPECT_EQ(meter->WorkBitmap()->PixelFormat(), pfDevice);
    } else {
      ASSERT_NE(meter->OutputBitmap(), nullptr);
      EXPECT_EQ(meter->Picture(), meter->OutputBitmap());
      EXPECT_EQ(meter->OutputBitmap()->Width(), 225);
      EXPECT_EQ(meter->OutputBitmap()->Height(), 180);
      // The three bitmaps share the 24-bit format, in which the filter averages three bytes per
      // pixel.
      EXPECT_EQ(meter->FaceBitmap()->PixelFormat(), pf24bit);
      EXPECT_EQ(meter->WorkBitmap()->PixelFormat(), pf24bit);
      EXPECT_EQ(meter->OutputBitmap()->PixelFormat(), pf24bit);
    }
  }
}

TEST_F(MeterFixture, ResizingFollowsTheModeAndKeepsTheMinimum) {
  // The window must exist for the meter to hear of its new size, hence the form.
  OnForm on(meter.get());
  meter->SetFAntiAliased(aaTriline);
  // 40 x 30 is below the smallest size the meter accepts and becomes 60 x 50. The drawing bitmaps
  // are then three times that, 180 x 150, while the output keeps the control's own size.
  meter->SetBounds(0, 0, 40, 30);
  EXPECT_EQ(meter->Width(), 60);
  EXPECT_EQ(meter->Height(), 50);
  EXPECT_EQ(meter->FaceBitmap()->Width(), 180);
  EXPECT_EQ(meter->FaceBitmap()->Height(), 150);
  EXPECT_EQ(meter->WorkBitmap()->Width(), 180);
  EXPECT_EQ(meter->OutputBitmap()->Width(), 60);
  EXPECT_EQ(meter->OutputBitmap()->Height(), 50);
  // Now only the width is far from the minimum; 61 x 3 = 183 shows that the height is multiplied
  // exactly as given.
  meter->SetBounds(0, 0, 300, 61);
  EXPECT_EQ(meter->FaceBitmap()->Width(), 900);
  EXPECT_EQ(meter->FaceBitmap()->Height(), 183);
  EXPECT_EQ(meter->OutputBitmap()->Width(), 300);
}

TEST_F(MeterFixture, AHugeSizeRaisesAndTheMeterRecovers) {
  OnForm on(meter.get());
  // 20000 x 20000 pixels is beyond what a bitmap may hold.
  EXPECT_THROW(meter->SetBounds(0, 0, 20000, 20000), EOutOfResources);
  // The exception must not leave the meter stuck with missing or half-sized bitmaps: the next
  // valid size has to build them anew.
  meter->SetBounds(0, 0, 225, 180);
  EXPECT_EQ(meter->FaceBitmap()->Width(), 225);
  EXPECT_EQ(meter->WorkBitmap()->Height(), 180);
  // A needle redraw after the failure proves that the bitmaps can be drawn on and not just that
  // they have the right size.
  meter->SetFArrowColor(clRed);
  EXPECT_TRUE(ColorNear(meter->WorkBitmap(), {11, 90}, clRed, 1));
}

TEST_F(MeterFixture, ResizingRedrawsTheFace) {
  OnForm on(meter.get());
  MarkFace();
  meter->SetBounds(0, 0, 300, 200);
  EXPECT_TRUE(FaceRedrawn());
  EXPECT_EQ(meter->FaceBitmap()->Width(), 300);
  EXPECT_EQ(meter->WorkBitmap()->Height(), 200);
}

TEST_F(MeterFixture, FontChangeRedrawsTheFace) {
  MarkFace();
  // The test changes the font object and not a setter of the meter, so the redraw has to come from
  // the font's change notification.
  meter->Font()->SetHeight(-20);
  EXPECT_TRUE(FaceRedrawn());
}

TEST_F(MeterFixture, SwitchingBackToNoneDrawsAtOneTimesSize) {
  meter->SetFAntiAliased(aaQuadral);
  meter->SetFAntiAliased(aaNone);
  EXPECT_EQ(meter->OutputBitmap(), nullptr);
  EXPECT_EQ(meter->WorkBitmap()->Width(), 225);
  // The default face at 1 x: the needle at 0 ends next to (10, 90).
  meter->SetFArrowColor(clRed);
  EXPECT_TRUE(ColorNear(meter->WorkBitmap(), {11, 90}, clRed, 1));
}

TEST_F(MeterFixture, OutputIsTheFilteredWorkBitmap) {
  meter->SetFAntiAliased(aaTriline);
  meter->SetFPosition(33.0f);
  // The expected picture is computed here from the meter's own work bitmap, so this checks the
  // filter step alone and not what was drawn.
  auto expected = zd_test::Bitmap24(225, 180);
  zd_test::ReferenceFilter(*meter->WorkBitmap(), *expected, 3);
  // A 24-bit row of 225 pixels holds 675 bytes. The comparison stops there and leaves out the
  // padding that rounds a bitmap row up to a multiple of four bytes.
  for (int y = 0; y < 180; ++y)
    ASSERT_EQ(std::memcmp(expected->ScanLine(y), meter->OutputBitmap()->ScanLine(y), 225 * 3), 0) << y;
}

// ---------------------------------------------------------------- frame timing

TEST_F(MeterFixture, FramesWithTheMillisecondCounter) {
  // Guards the premise: a frequency of 0 means that the readings below are milliseconds.
  ASSERT_EQ(meter->CounterFrequency(), 0);
  int events = 0;
  meter->OnFrames = [&](TObject* sender) {
    EXPECT_EQ(sender, meter.get());
    ++events;
  };
  const struct {
    int64_t start, end;
    int frames, events;
  } table[] = {
      {1000, 1020, 50, 1},                              // 20 ms
      {2000, 2003, 333, 2},                             // 3 ms: truncated
      {3000, 3003, 333, 2},                             // unchanged: no event
      {4000, 4000, 1000, 3},                            // zero steps count as one
      {5000, 5001, 1000, 3}, {0xFFFFFFF0, 0x4, 50, 4},  // the counter wrapped: 20 ms
      {6000, 8000, 0, 5},                               // two seconds: 0 a second
  };
  // Each row needs a new position, because an equal one would return without a redraw and without
  // reading the script. Starting at 1 avoids the initial 0.
  float position = 1;
  // The rate is 1000 divided by the elapsed milliseconds, rounded down: 3 ms give 333 and 2000 ms
  // give 0. `events` is a running total that grows only when the rate differs from the one before.
  // In the wrap row, 4 − 0xFFFFFFF0 is 20 in 32-bit arithmetic, hence 50 again.
  for (const auto& row : table) {
    counters.script = {row.start, row.end};
    meter->SetFPosition(position++);
    EXPECT_EQ(meter->Frames(), row.frames) << row.start;
    EXPECT_EQ(events, row.events) << row.start;
  }
}

TEST_F(MeterFixture, FramesWithThePerformanceCounter) {
  counters.performance = true;
  counters.frequency = 1000000;
  UseCounters();
  ASSERT_EQ(meter->CounterFrequency(), 1000000);
  const struct {
    int64_t start, end;
    int frames;
  } table[] = {
      {10, 2010, 500},
      {100, 100, 1000000},
      {7, 3, 1000000},
      {0, int64_t{1} << 40, 0},
  };
  float position = 1;
  for (const auto& row : table) {
    counters.script = {row.start, row.end};
    meter->SetFPosition(position++);
    EXPECT_EQ(meter->Frames(), row.frames) << row.start;
  }
}

TEST_F(MeterFixture, ALowRateIsTheLow32BitsOfTheQuotient) {
  counters.performance = true;
  counters.frequency = (int64_t{3} << 32) + 7;  // a counter so fast that the quotient needs 34 bits
  UseCounters();
  // One step makes the quotient equal to the frequency, 3 · 2^32 + 7. Cut to 32 bits, the multiple
  // of 2^32 falls away and 7 remains.
  counters.script = {0, 1};
  meter->SetFPosition(1.0f);
  EXPECT_EQ(meter->Frames(), 7);
}

TEST_F(MeterFixture, AFullRedrawIsOneMeasurement) {
  // Start of the face drawing, end after the paint: two reads.
  counters.script = {100, 125};
  const int reads = counters.reads;
  // The margin is part of the face, so this runs face and needle drawing together. If each were
  // timed by itself, four readings would be taken instead of two; 25 ms in total give 1000 / 25 =
  // 40.
  meter->SetFMargin(12);
  EXPECT_EQ(counters.reads - reads, 2);
  EXPECT_EQ(meter->Frames(), 40);
}

// ---------------------------------------------------------------- surface

TEST(SMeterSurface, RedrawWithoutASurfaceKeepsTheBitmapsCurrent) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 250);
  // Owner and parent are separate: the form deletes the meter as its owner, but without a parent
  // the meter has no surface to paint on.
  auto* meter = new TSMeter(&form);  // owned by the form, not yet on it
  ASSERT_FALSE(meter->HasDrawingSurface());
  meter->SetFArrowColor(clRed);  // a needle redraw with nowhere to paint
  EXPECT_TRUE(ColorNear(meter->WorkBitmap(), {11, 90}, clRed, 1));
  meter->SetFFaceColor(clWhite);
  EXPECT_EQ(meter->FaceBitmap()->GetPixelColor(112, 60), clWhite);

  // Once on the form, a paint shows the current state.
  meter->SetParent(&form);
  meter->SetBounds(20, 30, 225, 180);
  ASSERT_TRUE(meter->HasDrawingSurface());
  // The earlier setters had no surface to paint on, so the current state has to be brought there
  // now, from the bitmaps they kept up to date.
  meter->Repaint();
  TBitmap* surface = form.Surface();
  ASSERT_NE(surface, nullptr);
  // The meter stands at (20, 30), so each of its pixels is looked up at that offset on the form. A
  // grid of samples is enough to catch a shifted or stale picture.
  for (int y = 0; y < 180; y += 7)
    for (int x = 0; x < 225; x += 5)
      ASSERT_EQ(surface->GetPixelColor(20 + x, 30 + y), meter->WorkBitmap()->GetPixelColor(x, y)) << x << "," << y;
}

TEST(SMeterSurface, EveryRedrawReachesTheSurfaceAtOnce) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 250);
  auto* meter = new TSMeter(&form);
  meter->SetParent(&form);
  meter->SetBounds(10, 10, 225, 180);
  meter->SetFAntiAliased(aaBiline);
  // No Repaint or message handling follows before the surface is read, so the setter itself must
  // have painted.
  meter->SetFPosition(80.0f);
  TBitmap* surface = form.Surface();
  for (int y = 0; y < 180; y += 3)
    for (int x = 0; x < 225; x += 3)
      ASSERT_EQ(surface->GetPixelColor(10 + x, 10 + y), meter->OutputBitmap()->GetPixelColor(x, y)) << x << "," << y;
}

// ---------------------------------------------------------------- face options at pixel level

// A meter showing only the given options, with colours that tell the parts apart.
struct FaceFixture : MeterFixture {
  static constexpr TColor kFace = 0x00F0F0F0, kTicks = 0x00101010, kValues = 0x00202080, kCaption = 0x00208020,
                          kMargin = 0x00802020, kCircle = 0x00C08040, kCenter = 0x00606060, kArrow = 0x004040C0;
  // Gives each part its own colour, so that a single pixel tells which part drew it. A second call
  // in the same test replaces the options, which is how the tests compare a part shown with the
  // same part hidden.
  void Show(TFaceOptions options) {
    meter->SetFFaceColor(kFace);
    meter->SetFTicksColor(kTicks);
    meter->SetFValueColor(kValues);
    meter->SetFCaptionColor(kCaption);
    meter->SetFMarginColor(kMargin);
    meter->SetFCircleColor(kCircle);
    meter->SetFCenterColor(kCenter);
    meter->SetFArrowColor(kArrow);
    meter->SetFFaceOptions(options);
    // Brings the face up to date whichever of the setters above found their value unchanged.
    meter->RedrawScale();
  }
  TBitmap* Face() { return meter->FaceBitmap(); }
  // The numbers repeat the meter's initial style, angle, size and margin. The geometry matches the
  // face only while a test leaves these and the 1 x mode alone; the tests at 4 x use pixel numbers
  // of their own instead.
  smeter::ArcGeometry Arc() { return smeter::ComputeArc(CenterStyle, 120, 225, 180, 10); }
};

TEST_F(FaceFixture, NothingButTheFaceColour) {
  Show({});
  EXPECT_EQ(CountColor(Face(), kFace), 225 * 180);
}

TEST_F(FaceFixture, SunkenFrame) {
  Show({ShowFrame, Show3D});
  const TColor shadow = static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW));
  const TColor light = static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(PixelOf(Face(), 112, 0), shadow);
  EXPECT_EQ(PixelOf(Face(), 0, 90), shadow);
  EXPECT_EQ(PixelOf(Face(), 112, 179), light);
  EXPECT_EQ(PixelOf(Face(), 224, 90), light);
  EXPECT_EQ(PixelOf(Face(), 112, 1), kFace) << "half of the 2-pixel line lies outside";
}

TEST_F(FaceFixture, FlatFrameAndNoFrame) {
  Show({ShowFrame});
  const TColor text = static_cast<TColor>(GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(PixelOf(Face(), 112, 0), text);
  EXPECT_EQ(PixelOf(Face(), 224, 90), text);
  EXPECT_EQ(PixelOf(Face(), 112, 179), text);
  Show({Show3D});
  EXPECT_EQ(CountColor(Face(), kFace), 225 * 180) << "Show3D alone draws no frame";
}

TEST_F(FaceFixture, Margin) {
  Show({ShowMargin});
  // The margin of 10 puts the rectangle's sides at x = 10 and x = 224 − 10 = 214, and at y = 10
  // and y = 179 − 10 = 169. The last two checks show that its line is one pixel wide.
  EXPECT_EQ(PixelOf(Face(), 10, 90), kMargin);
  EXPECT_EQ(PixelOf(Face(), 214, 90), kMargin);
  EXPECT_EQ(PixelOf(Face(), 112, 10), kMargin);
  EXPECT_EQ(PixelOf(Face(), 112, 169), kMargin);
  EXPECT_EQ(PixelOf(Face(), 9, 90), kFace);
  EXPECT_EQ(PixelOf(Face(), 11, 90), kFace);
}

TEST_F(FaceFixture, CaptionAroundItsAnchor) {
  Show({ShowCaption});
  const int n = CountColor(Face(), kCaption);
  EXPECT_GT(n, 20);
  // Every caption pixel lies in the text cell below and right of (102 − width div 2, 100).
  const int width = Face()->Canvas()->TextWidth("S-units");
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 225; ++x)
      if (PixelOf(Face(), x, y) == kCaption) {
        EXPECT_GE(x, 102 - width / 2);
        EXPECT_LT(x, 102 - width / 2 + width);
        EXPECT_GE(y, 100);
        EXPECT_LT(y, 100 + 20);
      }
  Show({});
  EXPECT_EQ(CountColor(Face(), kCaption), 0);
}

TEST_F(FaceFixture, ZonesAndTheirBoundaries) {
  // Angles run clockwise from the left, with 90 straight up. The initial arc of 120 degrees spans
  // 30 to 150, and a value v on the scale of 80 lies at 30 + v · 120 / 80, so 50 lies at 30 + 75 =
  // 105.
  const auto g = Arc();
  Show({ShowIndicatorMin, ShowIndicatorMax});
  // The high zone begins at θ(50) = 105°, (143, 35); the low zone ends there.
  EXPECT_EQ(PixelOf(Face(), 143 + 1, 35), clRed);
  EXPECT_TRUE(ColorNear(Face(), {143, 35}, clGreen, 2));
  for (long double theta : {35.0L, 60.0L, 100.0L})
    EXPECT_EQ(PixelOf(Face(), smeter::PointAt(g, theta, g.R).X, smeter::PointAt(g, theta, g.R).Y), clGreen)
        << static_cast<double>(theta);
  for (long double theta : {110.0L, 130.0L, 145.0L})
    EXPECT_EQ(PixelOf(Face(), smeter::PointAt(g, theta, g.R).X, smeter::PointAt(g, theta, g.R).Y), clRed)
        << static_cast<double>(theta);
  // Flat ends: nothing beyond the arc's ends along the circle.
  for (long double theta : {26.0L, 154.0L}) {
    const TPoint p = smeter::PointAt(g, theta, g.R);
    EXPECT_EQ(PixelOf(Face(), p.X, p.Y), kFace) << static_cast<double>(theta);
  }
  // 4 pixels wide: inside and outside the radius by 2.
  const TPoint top = smeter::PointAt(g, 120, g.R);
  EXPECT_EQ(PixelOf(Face(), top.X, top.Y), clRed);
  // The band reaches 2 pixels to each side of the radius, so 4 pixels off is clear of it even
  // after rounding to whole pixels.
  const TPoint outer = smeter::PointAt(g, 120, g.R + 4), inner = smeter::PointAt(g, 120, g.R - 4);
  EXPECT_EQ(PixelOf(Face(), outer.X, outer.Y), kFace);
  EXPECT_EQ(PixelOf(Face(), inner.X, inner.Y), kFace);
}

TEST_F(FaceFixture, MiddleZoneOnlyBetweenOrderedThresholds) {
  const auto g = Arc();
  Show({ShowIndicatorMid});
  EXPECT_EQ(CountColor(Face(), clYellow), 0) << "IndMinimum = IndMaximum: no middle zone";
  // The middle zone runs from the minimum to the maximum and now has a length. The points at 50
  // and 115 degrees lie just outside it and show the bare face, because the other two zones are
  // switched off.
  meter->SetFMinimum(20);  // θ(20) = 60°, θ(50) = 105°
  const TPoint mid = smeter::PointAt(g, 80, g.R);
  EXPECT_EQ(PixelOf(Face(), mid.X, mid.Y), clYellow);
  const TPoint low = smeter::PointAt(g, 50, g.R), high = smeter::PointAt(g, 115, g.R);
  EXPECT_EQ(PixelOf(Face(), low.X, low.Y), kFace);
  EXPECT_EQ(PixelOf(Face(), high.X, high.Y), kFace);
  meter->SetFMinimum(60);
  EXPECT_EQ(CountColor(Face(), clYellow), 0) << "IndMinimum above IndMaximum";
}

TEST_F(FaceFixture, LaterZonesOverwriteEarlierOnes) {
  const auto g = Arc();
  Show({ShowIndicatorMin, ShowIndicatorMax});
  // The low zone now ends at 30 + 70 · 1.5 = 135 degrees and overlaps the high zone, which begins
  // at 105. At 120 degrees both are drawn and green wins; at 140 only the high zone is left.
  meter->SetFMinimum(70);  // the low zone runs past θ(IndMaximum) and is drawn last
  const TPoint p = smeter::PointAt(g, 120, g.R);
  EXPECT_EQ(PixelOf(Face(), p.X, p.Y), clGreen);
  const TPoint q = smeter::PointAt(g, 140, g.R);
  EXPECT_EQ(PixelOf(Face(), q.X, q.Y), clRed);
}

TEST_F(FaceFixture, SystemColourZonesAreResolved) {
  const auto g = Arc();
  Show({ShowIndicatorMax});
  // clBtnShadow names an entry in the system's colour table and is not a colour value, so it has
  // to be looked up before it can reach a pixel.
  meter->SetFMaxColor(clBtnShadow);
  const TPoint p = smeter::PointAt(g, 130, g.R);
  EXPECT_EQ(PixelOf(Face(), p.X, p.Y), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
}

TEST_F(FaceFixture, MainTicksAndSubTicks) {
  const auto g = Arc();
  // A point only a main tick covers (sub-ticks are 8 long, main ticks 15),
  // at the step of "3", and one on the sub-tick between main steps.
  const TPoint onMain = smeter::PointAt(g, smeter::MainTickAngle(g, 12), g.R - 12);
  const TPoint onSub = smeter::PointAt(g, smeter::SubTickAngle(g, 15), g.R - 4);
  const TPoint onBoth = smeter::PointAt(g, smeter::SubTickAngle(g, 12), g.R - 4);
  Show({ShowMainTicks, ShowSubTicks});
  // A tick that must be there is looked for at the exact pixel (radius 0), one that must be
  // missing in the 3 x 3 pixels around it (radius 1). Both directions are the stricter choice.
  EXPECT_TRUE(ColorNear(Face(), onMain, kTicks, 0));
  EXPECT_TRUE(ColorNear(Face(), onSub, kTicks, 0));
  Show({ShowSubTicks});
  EXPECT_FALSE(ColorNear(Face(), onMain, kTicks, 1));
  EXPECT_TRUE(ColorNear(Face(), onBoth, kTicks, 0)) << "sub-ticks fall on main steps too";
  Show({ShowMainTicks});
  EXPECT_FALSE(ColorNear(Face(), onSub, kTicks, 1));
  EXPECT_TRUE(ColorNear(Face(), onMain, kTicks, 0));
  // The last step carries only a sub-tick.
  const TPoint end = smeter::PointAt(g, smeter::SubTickAngle(g, 54), g.R - 12);
  EXPECT_FALSE(ColorNear(Face(), end, kTicks, 1));
}

TEST_F(FaceFixture, DotsAtEveryStep) {
  const auto g = Arc();
  Show({ShowCircles});
  // Neighbouring dots overlap (4.6 pixels apart, 6 across), each drawn over
  // the one before: some of every dot's inside shows, and the last one whole.
  for (int i = 0; i <= smeter::kSteps; ++i) {
    const TPoint p = smeter::PointAt(g, smeter::MainTickAngle(g, i), g.R);
    EXPECT_TRUE(ColorNear(Face(), p, kCircle, 1)) << i;
  }
  // No later dot covers the last one, so its centre and its outline can be checked at exact
  // pixels.
  const TPoint last = smeter::PointAt(g, smeter::MainTickAngle(g, smeter::kSteps), g.R);
  EXPECT_EQ(PixelOf(Face(), last.X, last.Y), kCircle);
  EXPECT_EQ(PixelOf(Face(), last.X + 2, last.Y), kTicks) << "outlined with the tick pen";
  Show({});
  EXPECT_EQ(CountColor(Face(), kCircle), 0);
}

TEST_F(FaceFixture, LabelsStayWithoutMainTicks) {
  Show({ShowValues});
  const int labels = CountColor(Face(), kValues);
  EXPECT_GT(labels, 30);
  // The labels have their own option: with the ticks hidden, no tick colour may appear while the
  // numbers are still drawn.
  EXPECT_EQ(CountColor(Face(), kTicks), 0);
  Show({});
  EXPECT_EQ(CountColor(Face(), kValues), 0);
}

TEST_F(FaceFixture, LabelCellsCoverEarlierTicksAndLaterStepsDrawOverThem) {
  // A label's opaque cell hides what lies under it from its own and earlier
  // steps; the face colour behind the "9" label at step 30 proves the cell.
  Show({ShowValues, ShowSubTicks});
  const auto g = Arc();
  const int width = Face()->Canvas()->TextWidth("9");
  // The 15 is the initial length of the main ticks, which the label's distance from the arc
  // depends on. The origin is the corner of the text cell, where the digit itself leaves the
  // background visible.
  const TPoint at = smeter::LabelOrigin(g, 30, 15, width);
  EXPECT_EQ(PixelOf(Face(), at.X, at.Y), kFace);
}

TEST_F(FaceFixture, HubAndNeedle) {
  Show({ShowCenter});
  meter->SetFPosition(0.0f);
  TBitmap* work = meter->WorkBitmap();
  EXPECT_EQ(PixelOf(work, 112, 149), kCenter);
  EXPECT_EQ(PixelOf(work, 112 - 8, 149), kArrow) << "the hub is outlined with the needle pen";
  // The needle is drawn on the work bitmap over a copy of the face, which is what makes it
  // possible to move the needle without drawing the face again.
  EXPECT_EQ(PixelOf(Face(), 112, 149), kFace) << "the needle never touches the face";
  // The needle at 0 runs from (112, 149) towards (10, 90), without its end point.
  EXPECT_TRUE(ColorNear(work, {11, 90}, kArrow, 0) || ColorNear(work, {11, 91}, kArrow, 0));
  EXPECT_NE(PixelOf(work, 10, 90), kArrow);
  // (61, 120) is the middle between (112, 149) and (10, 90), so the line runs straight between the
  // two.
  EXPECT_TRUE(ColorNear(work, {61, 120}, kArrow, 1));
  // A position equal to the scale points to the other end of the arc, at 150 degrees, the mirror
  // image of the needle at 0.
  meter->SetFPosition(80.0f);
  EXPECT_TRUE(ColorNear(work, {214, 90}, kArrow, 1));
  EXPECT_NE(PixelOf(work, 215, 90), kArrow);
  EXPECT_FALSE(ColorNear(work, {11, 90}, kArrow, 2)) << "the old needle is gone";
  Show({});
  meter->SetFPosition(40.0f);
  EXPECT_EQ(PixelOf(meter->WorkBitmap(), 112, 148), kArrow) << "without the hub the needle starts at the centre";
}

TEST_F(FaceFixture, NeedleWidthIsMultiplied) {
  Show({});
  meter->SetFArrowWidth(2);
  meter->SetFAntiAliased(aaQuadral);
  meter->SetFPosition(40.0f);  // straight up from (450, 596) at M = 4
  TBitmap* work = meter->WorkBitmap();
  int across = 0;
  // Row 300 lies between the centre at 596 and the tip near 123, where the vertical needle has its
  // full width. Width 2 times the multiplier 4 makes 8 pixels.
  for (int x = 440; x < 460; ++x) across += PixelOf(work, x, 300) == kArrow ? 1 : 0;
  EXPECT_EQ(across, 8);
}

TEST_F(FaceFixture, ZoneBandsAreFourMWide) {
  Show({ShowIndicatorMin});
  meter->SetFAntiAliased(aaQuadral);
  // Straight up from the centre (450, 596), R = 473: the band is 16 pixels across.
  int across = 0;
  // Straight up is 90 degrees, inside the low zone, which ends at 105. The scan covers 20 pixels
  // to each side of the radius, more than the band of 4 · 4 = 16 can fill, and one pixel of
  // rounding is allowed.
  for (int y = 596 - 473 - 20; y <= 596 - 473 + 20; ++y) across += PixelOf(Face(), 450, y) == clGreen ? 1 : 0;
  EXPECT_NEAR(across, 16, 1);
}

// ---------------------------------------------------------------- degenerate input

TEST_F(MeterFixture, DegenerateGeometryDrawsAndReturns) {
  // The largest int overflows in a plain int product or sum, such as a length times the multiplier
  // or twice the margin, so the drawing code has to cope with such values. The test asks only that
  // each redraw returns; it checks no pixels.
  const int big = std::numeric_limits<int>::max();
  for (TAntialiased mode : {aaNone, aaQuadral}) {
    meter->SetFAntiAliased(mode);
    for (TStyle style : {LeftStyle, RightStyle, CenterStyle}) {
      meter->SetFStyle(style);
      // 10000 is more than the control's size, so the space between the margins is already
      // negative; the next two lines go to the ends of the range.
      meter->SetFMargin(10000);
      meter->SetFMargin(big);
      meter->SetFMargin(-big);
      meter->SetFMargin(10);
      meter->SetFCenterRadius(big);
      meter->SetFCircleRadius(-big);
      // All twelve options are switched on, so every part of the face meets the extreme values.
      meter->SetFFaceOptions(TFaceOptions::FromBits(0x0FFF));
      meter->SetFLengthMainTicks(big);
      meter->SetFLengthSubTicks(-big);
      meter->SetFScaleAngle(11);
      meter->SetFScaleValue(big);
      // Allowed because the scale was raised to `big` on the line before; the largest accepted
      // threshold is one below the scale.
      meter->SetFMaximum(big - 1);
      meter->SetFPosition(3.0e38f);
      meter->SetFPosition(-3.0e38f);
      meter->Font()->SetHeight(-1);
      // Most settings are put back for the next round, but not all. The angle stays at 11, and
      // lowering the scale to 80 pulls the maximum to 79 and the minimum to 80 − 79 = 1.
      meter->SetFCenterRadius(8);
      meter->SetFCircleRadius(3);
      meter->SetFLengthMainTicks(15);
      meter->SetFLengthSubTicks(8);
      meter->SetFScaleValue(80);
      meter->Font()->SetHeight(-11);
    }
  }
  SUCCEED();
}

// ---------------------------------------------------------------- class information

TEST(SMeterClassInfo, PublishesItsPropertiesInDeclarationOrder) {
  const ClassInfo& info = GetClassInfo<TSMeter>();
  std::vector<std::string> own;
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TSMeter") own.push_back(p.Name());
  // The order matters to a reader that assigns properties in it. Scale stands before IndMaximum
  // and IndMinimum, so a stored maximum of 90 on a scale of 100 is checked against 100; the other
  // way round it would meet the initial 80 and be rejected.
  const std::vector<std::string> expected = {"Font",           "MinColor",     "MidColor",        "MaxColor",
                                             "FaceColor",      "TicksColor",   "ValueColor",      "CaptionColor",
                                             "ArrowColor",     "MarginColor",  "CenterColor",     "CircleColor",
                                             "CenterRadius",   "CircleRadius", "Angle",           "Margin",
                                             "Style",          "ArrowWidth",   "NumberMainTicks", "LengthMainTicks",
                                             "LengthSubTicks", "FaceOptions",  "Position",        "Scale",
                                             "IndMaximum",     "IndMinimum",   "Caption",         "AntiAliased",
                                             "OnOverMax",      "OnOverMin",    "OnFrames",        "Frames"};
  EXPECT_EQ(own, expected);
  for (const PropInfo& p : info.Properties()) {
    if (p.DeclaringClass() != "TSMeter") continue;
    EXPECT_FALSE(p.HasDefault()) << p.Name() << ": every property is written";
    EXPECT_EQ(p.ReadOnly(), p.Name() == "Frames") << p.Name();
  }
  const PropInfo* options = info.FindProperty("FaceOptions");
  ASSERT_NE(options, nullptr);
  // Twelve options and ShowCaption as number 11 pin the numbering from 0 to 11, on which stored
  // bit values such as 0x0FDD depend.
  ASSERT_EQ(options->Enum()->Count(), 12);
  EXPECT_EQ(options->Enum()->NameOf(11), "ShowCaption");
  TSMeter meter(nullptr);
  EXPECT_EQ(options->GetOrd(&meter), 0x0FDD);
  // Assigning through the property information runs the setter with its clamps: a scale of 40
  // pulls the maximum from 50 to 39, so values read from a form obey the same rules as values set
  // in code.
  info.FindProperty("Scale")->SetOrd(&meter, 40);
  EXPECT_EQ(meter.IndMaximum(), 39);
}

// ---------------------------------------------------------------- reference images

void ExpectMatchesReference(TBitmap* picture, const std::string& name) {
  // The qualified name picks the shared helper; this wrapper only fixes the folder "smeter".
  zd_test::ExpectMatchesReference(picture, "smeter", name);
}

struct ReferenceCase {
  // Serves both as the test's name and as the name of the reference image, so renaming a case also
  // means renaming its picture.
  const char* name;
  TAntialiased mode;
  TStyle style;
  int angle;
  float position;
  uint64_t options;
  int arrowWidth;
};

class SMeterReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(SMeterReferenceTest, MatchesTheReferenceImage) {
  const ReferenceCase& c = GetParam();
  TSMeter meter(nullptr);
  meter.SetFAntiAliased(c.mode);
  meter.SetFStyle(c.style);
  meter.SetFScaleAngle(c.angle);
  meter.SetFFaceOptions(TFaceOptions::FromBits(c.options));
  meter.SetFArrowWidth(c.arrowWidth);
  // The initial thresholds are both 50, which leaves no middle zone. With 20 and 50 the three
  // zones differ, and a picture drawn without the middle option shows a gap between the other two.
  meter.SetFMinimum(20);
  meter.SetFPosition(c.position);
  // Picture() is the work bitmap without anti-aliasing and the filtered output otherwise, so the
  // pictures of all modes have the control's size.
  ExpectMatchesReference(meter.Picture(), c.name);
}

constexpr uint64_t kDefaultOptions = 0x0FDD;
// Adds 0x0022 to the default options, the two bits for the circles and the middle zone.
constexpr uint64_t kEverything = 0x0FFF;

// The first twelve cases take each style through the four modes with otherwise equal settings, so
// a difference in one mode alone points to the scaling or the filter. The last three switch every
// option on and use wide arcs.
INSTANTIATE_TEST_SUITE_P(
    Images, SMeterReferenceTest,
    ::testing::Values(ReferenceCase{"center_none", aaNone, CenterStyle, 120, 57.5f, kDefaultOptions, 1},
                      ReferenceCase{"center_biline", aaBiline, CenterStyle, 120, 57.5f, kDefaultOptions, 1},
                      ReferenceCase{"center_triline", aaTriline, CenterStyle, 120, 57.5f, kDefaultOptions, 1},
                      ReferenceCase{"center_quadral", aaQuadral, CenterStyle, 120, 57.5f, kDefaultOptions, 1},
                      ReferenceCase{"left_none", aaNone, LeftStyle, 90, 30.0f, kDefaultOptions, 2},
                      ReferenceCase{"left_biline", aaBiline, LeftStyle, 90, 30.0f, kDefaultOptions, 2},
                      ReferenceCase{"left_triline", aaTriline, LeftStyle, 90, 30.0f, kDefaultOptions, 2},
                      ReferenceCase{"left_quadral", aaQuadral, LeftStyle, 90, 30.0f, kDefaultOptions, 2},
                      ReferenceCase{"right_none", aaNone, RightStyle, 90, 70.0f, kDefaultOptions, 2},
                      ReferenceCase{"right_biline", aaBiline, RightStyle, 90, 70.0f, kDefaultOptions, 2},
                      ReferenceCase{"right_triline", aaTriline, RightStyle, 90, 70.0f, kDefaultOptions, 2},
                      ReferenceCase{"right_quadral", aaQuadral, RightStyle, 90, 70.0f, kDefaultOptions, 2},
                      ReferenceCase{"center270_none", aaNone, CenterStyle, 270, 10.0f, kEverything, 3},
                      ReferenceCase{"center270_quadral", aaQuadral, CenterStyle, 270, 10.0f, kEverything, 3},
                      ReferenceCase{"everything_triline", aaTriline, CenterStyle, 150, 66.0f, kEverything, 1}),
    [](const ::testing::TestParamInfo<ReferenceCase>& p) { return std::string(p.param.name); });

// A meter at its initial values (what saving an untouched meter writes),
// read from a form, shows its whole face at the first paint: the same
// pixels as a meter placed by code and then sized, which draws its face
// from the size message.
TEST(SMeterOnAForm, ALoadedMeterAtItsInitialValuesShowsItsWholeFace) {
  // The text gives the meter no size. Reading it therefore changes neither width nor height, and
  // no size change can be what draws the face.
  const std::string text =
      "object F: TForm\n  Width = 260\n  Height = 200\n  Color = clWhite\n"
      "  object SMeter1: TSMeter\n    Left = 10\n    Top = 10\n  end\nend\n";
  std::unique_ptr<TForm> form(dynamic_cast<TForm*>(ReadForm(text, "meter.dfm", {})));
  ASSERT_NE(form, nullptr);
  auto* loaded = dynamic_cast<TSMeter*>(form->FindComponent("SMeter1"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->Width(), 225);
  ASSERT_EQ(loaded->Height(), 180);
  THeadlessHost host;
  host.Show(form.get());
  host.PaintPending();
  TBitmap shown;
  shown.SetPixelFormat(pf24bit);
  shown.SetSize(225, 180);
  // The source rectangle is the meter's place on the form: 10 + 225 = 235 and 10 + 180 = 190.
  shown.Canvas()->CopyRect({0, 0, 225, 180}, form->Surface()->Canvas(), {10, 10, 235, 190});
  // Detaches the form while form and host both still exist, after the pixels have been copied.
  host.Show(nullptr);

  zd_test::FormFixture other(260, 200, clWhite);
  // Made at 100 x 100 so that the following SetBounds is a real change of size and draws the face
  // by that path.
  auto* placed = other.Make<TSMeter>(10, 10, 100, 100);
  placed->SetBounds(10, 10, 225, 180);
  other.Paint();
  const std::unique_ptr<TBitmap> expected = other.Grab({10, 10, 235, 190});
  // Without this check two blank pictures would count as equal. The form is white, so a meter that
  // drew nothing would leave more than half of the 40500 pixels white.
  EXPECT_LT(zd_test::CountColor(expected.get(), {0, 0, 225, 180}, clWhite), 225 * 180 / 2)
      << "the face is drawn, not a blank box";
  int differing = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 225; ++x) differing += shown.GetPixelColor(x, y) != expected->GetPixelColor(x, y);
  EXPECT_EQ(differing, 0);
}

}  // namespace
