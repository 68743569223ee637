// TAnalogMeter: the property table's clamps and rejections, the range rules,
// every zone event in its order, the two redraw depths, the layout on
// WM_SIZE, the knob colour by zone, the mask and composite with a background
// picture, the decisions on open points (non-positive logarithmic ratio,
// shrinking caption, painting without a surface, NaN and infinities),
// streaming, and reference images of the main states.
//
// Reference images live in tests/data/analogmeter. Run with
// ZD_UPDATE_REFERENCES=1 to write them from the current drawing (then look
// at every one).

#include "meters/AnalogMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Streaming.h"

namespace {

using zd_test::FormFixture;

constexpr TColor kMarker = 0x00563412;  // a colour the meter never draws by itself
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kBig = std::numeric_limits<float>::max();

TColor Resolved(TColor c) { return static_cast<TColor>(ColorToRGB(c)); }

// The meter on a form for the length of a scope: only a control whose window
// is created (one that has stood on a form's surface) hears of its size. Its
// window stays when it leaves the form, so it goes on hearing of its size
// changes, with nothing to paint on.
struct OnForm {
  FormFixture fixture;
  TControl* control;
  explicit OnForm(TControl* c) : control(c) { control->SetParent(fixture.form); }
  ~OnForm() { control->SetParent(nullptr); }
  OnForm(const OnForm&) = delete;
  OnForm& operator=(const OnForm&) = delete;
};

// A meter of 121 x 117 on a form at (10, 10); events are recorded by name.
struct Meter : ::testing::Test {
  FormFixture f{300, 260};
  TAnalogMeter* m = nullptr;
  std::vector<std::string> log;

  void SetUp() override { m = Place(121, 117); }

  TAnalogMeter* Place(int w, int h) {
    auto* meter = new TAnalogMeter(f.form);
    meter->SetParent(f.form);                // its window is created: the first WM_SIZE
    meter->SetBounds(10, 10, w + 1, h + 1);  // and then size changes, each with its WM_SIZE
    meter->SetBounds(10, 10, w, h);
    return meter;
  }
  void Record(TAnalogMeter* meter) {
    meter->onChange = [this](TObject*) { log.push_back("change"); };
    meter->onRiseAboveHigh = [this](TObject*) { log.push_back("riseHigh"); };
    meter->onFallBelowHigh = [this](TObject*) { log.push_back("fallHigh"); };
    meter->onRiseAboveLow = [this](TObject*) { log.push_back("riseLow"); };
    meter->onFallBelowLow = [this](TObject*) { log.push_back("fallLow"); };
  }
  void Mark() { m->FaceBitmap()->Canvas()->SetPixel(3, 3, kMarker); }
  // Whether the outer face was redrawn since Mark (the inner redraw does
  // not touch (3, 3), which lies outside the dial).
  bool OuterRedrawn() const { return m->FaceBitmap()->GetPixelColor(3, 3) != kMarker; }
  // A pixel of the face at the knob's centre.
  TColor Knob() const { return m->FaceBitmap()->GetPixelColor(m->Geometry().centerX, m->Geometry().centerY); }
};

using Log = std::vector<std::string>;

// ---------------------------------------------------------------- construction and layout

TEST(AnalogMeterLife, InitialValuesAndNoDrawingInTheConstructor) {
  TAnalogMeter m(nullptr);
  EXPECT_EQ(m.Width(), 121);
  EXPECT_EQ(m.Height(), 117);
  EXPECT_FALSE(m.ShowBackground());
  EXPECT_EQ(m.BackGroundTop(), 0);
  EXPECT_EQ(m.BackGroundLeft(), 0);
  EXPECT_TRUE(m.BackGround()->Empty());
  EXPECT_EQ(m.Caption(), "mV");
  EXPECT_EQ(m.CaptionPosition(), cpTop);
  EXPECT_EQ(m.CaptionVertAdj(), 0);
  EXPECT_EQ(m.ValueVertAdj(), 0);
  EXPECT_EQ(m.Min(), 0.0f);
  EXPECT_EQ(m.Max(), 100.0f);
  EXPECT_EQ(m.Value(), 0.0f);
  EXPECT_EQ(m.TickPrecision(), 7);
  EXPECT_EQ(m.TickDigits(), 1);
  EXPECT_FALSE(m.LogScale());
  EXPECT_FALSE(m.TickValAbbr());
  EXPECT_EQ(m.ValuePrecision(), 7);
  EXPECT_EQ(m.ValueDigits(), 1);
  EXPECT_EQ(m.AngularRange(), 270);
  EXPECT_EQ(m.TickCount(), 11);
  EXPECT_EQ(m.LowZone(), 10);
  EXPECT_EQ(m.HighZone(), 90);
  EXPECT_EQ(m.HighZoneColor(), clRed);
  EXPECT_EQ(m.LowZoneColor(), clYellow);
  EXPECT_EQ(m.OKZoneColor(), cl3DLight);
  EXPECT_FALSE(m.TransparentZones());
  EXPECT_EQ(m.LowZoneValue(), 10.0f);
  EXPECT_EQ(m.HighZoneValue(), 90.0f);
  EXPECT_EQ(m.KnobSize(), 10);
  EXPECT_EQ(m.NeedleWidth(), 2);
  EXPECT_EQ(m.TickColor(), clBlack);
  EXPECT_TRUE(m.ShowTicks());
  EXPECT_FALSE(m.ShowTicksScale());
  EXPECT_TRUE(m.ShowZones());
  EXPECT_TRUE(m.ShowFrame());
  EXPECT_TRUE(m.ShowValue());
  EXPECT_TRUE(m.EnableZoneEvents());
  EXPECT_EQ(m.Color(), clBtnFace);
  EXPECT_EQ(m.StartAngle(), 45.0f);
  EXPECT_EQ(m.LineHeight(), 8);
  EXPECT_EQ(m.OldValue(), 0.0f);
  // No layout and nothing drawn yet.
  EXPECT_EQ(m.Geometry().margin, 0);
  EXPECT_EQ(m.Geometry().centerX, 0);
  EXPECT_EQ(m.Geometry().outer, TPoint(0, 0));
  EXPECT_TRUE(m.FaceBitmap()->Empty());
  EXPECT_TRUE(m.MaskBitmap()->Empty());
}

TEST_F(Meter, WorkedLayoutAt121x117) {
  const analogmeter::Layout l = m->Geometry();
  EXPECT_EQ(l.margin, 5);
  EXPECT_EQ(l.centerX, 60);
  EXPECT_EQ(l.centerY, 62);
  EXPECT_EQ(l.outer, TPoint(55, 57));
  EXPECT_EQ(l.inner, TPoint(46, 48));
  for (TBitmap* b : {m->FaceBitmap(), m->BackGround(), m->MaskBitmap(), m->CompositeBitmap()}) {
    EXPECT_EQ(b->Width(), 121);
    EXPECT_EQ(b->Height(), 117);
  }
}

TEST_F(Meter, ResizeKeepsTheSmallestSizeAndRaisesOnResize) {
  int resizes = 0;
  m->onResize = [&](TObject* sender) {
    EXPECT_EQ(sender, m);
    ++resizes;
  };
  m->SetBounds(10, 10, 30, 20);
  EXPECT_EQ(m->Width(), 52);
  EXPECT_EQ(m->Height(), 37);
  EXPECT_GE(resizes, 1);
  EXPECT_EQ(m->FaceBitmap()->Width(), 52);
  EXPECT_EQ(m->FaceBitmap()->Height(), 37);
  EXPECT_EQ(m->Geometry().margin, (52 + 37) / 40);
  resizes = 0;
  m->SetBounds(10, 10, 200, 150);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(m->Geometry().centerX, 100);
}

TEST(AnalogMeterLife, ASizeTooLargeForTheBitmapsPassesThePlatformErrorOn) {
  TAnalogMeter m(nullptr);
  OnForm on(&m);
  EXPECT_ANY_THROW(m.SetBounds(0, 0, 1 << 20, 1 << 20));
  // The layout was computed without overflow, and a usable size works again.
  EXPECT_EQ(m.Geometry().margin, ((1 << 20) + (1 << 20)) / 40);
  m.SetBounds(0, 0, 200, 150);
  EXPECT_EQ(m.FaceBitmap()->Width(), 200);
  m.SetValue(95);
  EXPECT_EQ(m.FaceBitmap()->GetPixelColor(m.Geometry().centerX, m.Geometry().centerY), Resolved(clRed));
}

TEST_F(Meter, AngularRangeClampsAndLaysOutAgain) {
  struct Case {
    int32_t given, stored;
    float start;
  };
  for (const Case c : {Case{5, 10, 175}, Case{400, 360, 0}, Case{180, 180, 90}, Case{-7, 10, 175}}) {
    m->SetAngularRange(c.given);
    EXPECT_EQ(m->AngularRange(), c.stored) << c.given;
    EXPECT_EQ(m->StartAngle(), c.start) << c.given;
    EXPECT_EQ(m->Geometry().outer.Y, analogmeter::FitSemiAxis(117 - 10 - 8 - 2, 121 - 10, c.start)) << c.given;
  }
  // 360 degrees: Min and Max both lie straight down.
  m->SetAngularRange(360);
  EXPECT_EQ(m->AngleOf(0), 0.0f);
  EXPECT_EQ(m->AngleOf(100), 360.0f);
}

// ---------------------------------------------------------------- clamps and rejections

TEST_F(Meter, ClampsAndIgnoredValues) {
  m->SetTickCount(200);
  EXPECT_EQ(m->TickCount(), 100);
  m->SetCaptionVAdj(12);
  m->SetCaptionVAdj(40);
  EXPECT_EQ(m->CaptionVertAdj(), 12);
  m->SetCaptionVAdj(-31);
  EXPECT_EQ(m->CaptionVertAdj(), 12);
  m->SetCaptionVAdj(-30);
  EXPECT_EQ(m->CaptionVertAdj(), -30);
  m->SetValueVAdj(31);
  EXPECT_EQ(m->ValueVertAdj(), 0);
  m->SetValueVAdj(30);
  EXPECT_EQ(m->ValueVertAdj(), 30);
  m->SetCaption("  \t dB \n");
  EXPECT_EQ(m->Caption(), "dB");
  m->SetCaptionPosition(static_cast<TCaptionPos>(7));
  EXPECT_EQ(m->CaptionPosition(), cpTop);
}

TEST_F(Meter, ValueIsClampedAndAnEqualValueDoesNothing) {
  Record(m);
  m->SetValue(150);
  EXPECT_EQ(m->Value(), 100.0f);
  EXPECT_EQ(log, (Log{"change", "riseHigh"}));
  log.clear();
  m->SetValue(150);
  EXPECT_TRUE(log.empty());
  m->SetValue(-20);
  EXPECT_EQ(m->Value(), 0.0f);
  EXPECT_EQ(m->OldValue(), 100.0f);
}

TEST_F(Meter, ZoneValuesKeepTheirOrder) {
  m->SetLowZoneValue(95);
  EXPECT_EQ(m->LowZoneValue(), 95.0f);
  EXPECT_EQ(m->HighZoneValue(), 95.0f);
  m->SetHighZoneValue(3);
  EXPECT_EQ(m->HighZoneValue(), 3.0f);
  EXPECT_EQ(m->LowZoneValue(), 3.0f);
  m->SetLowZoneValue(-10);
  EXPECT_EQ(m->LowZoneValue(), 0.0f);
  m->SetLowZone(150);
  EXPECT_EQ(m->LowZoneValue(), 100.0f);
  EXPECT_EQ(m->HighZoneValue(), 100.0f);
  EXPECT_EQ(m->LowZone(), 100);
  m->SetLowZone(25);
  m->SetHighZone(75);
  EXPECT_EQ(m->LowZoneValue(), 25.0f);
  EXPECT_EQ(m->HighZoneValue(), 75.0f);
}

// ---------------------------------------------------------------- zone events

TEST_F(Meter, ValueCrossingsRaiseOneZoneEventInOrder) {
  struct Case {
    float from, to;
    bool riseHighAssigned, fallLowAssigned;
    Log expected;
  };
  const Case cases[] = {
      {50, 95, true, true, {"change", "riseHigh"}},
      {95, 50, true, true, {"change", "fallHigh"}},
      {50, 5, true, true, {"change", "fallLow"}},
      {5, 50, true, true, {"change", "riseLow"}},
      {9, 10, true, true, {"change", "riseLow"}},  // reaching the threshold counts as rising
      {10, 9, true, true, {"change", "fallLow"}},
      {89, 90, true, true, {"change", "riseHigh"}},
      {90, 89, true, true, {"change", "fallHigh"}},
      {20, 80, true, true, {"change"}},  // inside the OK zone
      {95, 99, true, true, {"change"}},
      {5, 95, true, true, {"change", "riseHigh"}},  // across both: the outer threshold
      {5, 95, false, true, {"change", "riseLow"}},  // the inner one without its handler
      {95, 5, true, true, {"change", "fallLow"}},
      {95, 5, true, false, {"change", "fallHigh"}},
      {5, 100, false, false, {"change", "riseLow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " riseHigh " << c.riseHighAssigned << " fallLow "
                                    << c.fallLowAssigned);
    m->SetEnableZoneEvents(false);
    m->SetValue(c.from);
    m->SetEnableZoneEvents(true);
    Record(m);
    if (!c.riseHighAssigned) m->onRiseAboveHigh = nullptr;
    if (!c.fallLowAssigned) m->onFallBelowLow = nullptr;
    log.clear();
    m->SetValue(c.to);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(Meter, WithoutZoneEventsOnlyOnChangeFires) {
  Record(m);
  m->SetEnableZoneEvents(false);
  for (float v : {50.0f, 95.0f, 5.0f, 50.0f}) m->SetValue(v);
  EXPECT_EQ(log, (Log{"change", "change", "change", "change"}));
  log.clear();
  m->SetHighZoneValue(40);  // moves across the value 50, silently
  EXPECT_TRUE(log.empty());
}

TEST_F(Meter, OnChangeComesBeforeTheRedrawAndTheZoneEventAfterIt) {
  TColor knobInChange = 0, knobInZoneEvent = 0;
  float valueInChange = -1;
  m->SetValue(50);
  m->onChange = [&](TObject* sender) {
    EXPECT_EQ(sender, m);
    valueInChange = m->Value();
    knobInChange = Knob();
  };
  m->onRiseAboveHigh = [&](TObject* sender) {
    EXPECT_EQ(sender, m);
    knobInZoneEvent = Knob();
  };
  m->SetValue(95);
  EXPECT_EQ(valueInChange, 95.0f);
  EXPECT_EQ(knobInChange, Resolved(cl3DLight));  // still the old picture
  EXPECT_EQ(knobInZoneEvent, Resolved(clRed));   // redrawn already
}

TEST_F(Meter, MovingAThresholdAcrossTheValueReportsTheCrossing) {
  struct Case {
    std::function<void(TAnalogMeter*)> move;
    Log expected;
  };
  const Case cases[] = {
      {[](TAnalogMeter* a) { a->SetHighZoneValue(40); }, {"riseHigh"}},  // 40 <= 50 < 90
      {[](TAnalogMeter* a) { a->SetLowZoneValue(60); }, {"fallLow"}},    // 10 <= 50 < 60, High rises to 60
      {[](TAnalogMeter* a) { a->SetLowZoneValue(50); }, {}},             // 10 <= 50 < 50 is false
      {[](TAnalogMeter* a) { a->SetHighZoneValue(50); }, {"riseHigh"}},  // reaching the value
      {[](TAnalogMeter* a) { a->SetHighZone(80); }, {}},
      {[](TAnalogMeter* a) { a->SetLowZone(70); }, {"fallLow"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    auto* meter = Place(121, 117);
    meter->SetValue(50);
    Record(meter);
    log.clear();
    cases[i].move(meter);
    EXPECT_EQ(log, cases[i].expected);
    delete meter;
  }
  // Moving back reports the opposite crossing.
  m->SetValue(50);
  m->SetHighZoneValue(40);
  Record(m);
  log.clear();
  m->SetHighZoneValue(90);
  EXPECT_EQ(log, (Log{"fallHigh"}));
  log.clear();
  m->SetLowZoneValue(60);
  m->SetLowZoneValue(10);
  EXPECT_EQ(log, (Log{"fallLow", "riseLow"}));
}

TEST_F(Meter, MinOfTwentyOnANewMeter) {
  Record(m);
  m->SetMin(20);
  EXPECT_EQ(m->Min(), 20.0f);
  EXPECT_EQ(m->Value(), 20.0f);
  EXPECT_EQ(m->LowZoneValue(), 28.0f);
  EXPECT_EQ(m->HighZoneValue(), 92.0f);
  EXPECT_EQ(m->LowZone(), 10);
  EXPECT_EQ(m->HighZone(), 90);
  EXPECT_EQ(log, (Log{"change", "riseLow", "fallLow"}));
}

TEST_F(Meter, RangeRules) {
  // Max below Min lowers Min directly; the zones keep their percentages.
  m->SetValue(50);
  m->SetMax(-10);
  EXPECT_EQ(m->Min(), -10.0f);
  EXPECT_EQ(m->Max(), -10.0f);
  EXPECT_EQ(m->Value(), -10.0f);
  m->SetMax(90);
  EXPECT_EQ(m->Max(), 90.0f);
  // Min above Max raises Max directly.
  m->SetMin(200);
  EXPECT_EQ(m->Max(), 200.0f);
  EXPECT_EQ(m->Min(), 200.0f);
  EXPECT_EQ(m->Value(), 200.0f);
  // Zone percentages of an empty range are 0.
  EXPECT_EQ(m->LowZone(), 0);
  EXPECT_EQ(m->AngleOf(200), 0.0f);
  EXPECT_EQ(m->LogAngleOf(200), 0.0f);
}

TEST_F(Meter, LogScaleKeepsMinPositive) {
  m->SetLogScale(true);
  EXPECT_EQ(m->Min(), 1.0f);
  EXPECT_EQ(m->Value(), 1.0f);
  EXPECT_EQ(m->LowZoneValue(), 10.0f);  // the zones are left as they are
  m->SetMin(-3);
  EXPECT_EQ(m->Min(), 1.0f);
  m->SetMax(1000);
  m->SetMin(0);
  EXPECT_EQ(m->Min(), 1.0f);
  m->SetValue(10);
  EXPECT_NEAR(m->LogAngleOf(m->Value()), 135.0f, 1e-3);
}

TEST_F(Meter, LogScaleWithANonPositiveRatioIsDrawnLinearly) {
  m->SetLogScale(true);
  m->SetMax(-5);  // lowers Min to −5 first, then Max becomes 1
  EXPECT_EQ(m->Min(), -5.0f);
  EXPECT_EQ(m->Max(), 1.0f);
  m->SetShowTicksScale(true);
  m->SetValue(-2);
  EXPECT_EQ(m->LogAngleOf(-2), m->AngleOf(-2));
  f.Paint();
  // The needle's tip lies where the linear scale puts it.
  const analogmeter::Layout l = m->Geometry();
  const TPoint n(l.inner.X - 3, l.inner.Y - 3);
  const float angle = m->AngleOf(-2);
  const int x = l.centerX + analogmeter::EllipseX(n, angle) * 3 / 4;
  const int y = l.centerY + analogmeter::EllipseY(n, angle) * 3 / 4;
  EXPECT_EQ(m->FaceBitmap()->GetPixelColor(x, y), clBlack);
}

// ---------------------------------------------------------------- NaN and infinities

TEST_F(Meter, NaNAndInfinitiesForEveryFloatProperty) {
  using Setter = void (TAnalogMeter::*)(float);
  struct Property {
    const char* name;
    Setter set;
  };
  const Property properties[] = {{"Min", &TAnalogMeter::SetMin},
                                 {"Max", &TAnalogMeter::SetMax},
                                 {"Value", &TAnalogMeter::SetValue},
                                 {"LowZoneValue", &TAnalogMeter::SetLowZoneValue},
                                 {"HighZoneValue", &TAnalogMeter::SetHighZoneValue}};
  for (const Property& p : properties)
    for (float x : {kNaN, kInf, -kInf}) {
      for (bool logScale : {false, true}) {
        SCOPED_TRACE(testing::Message() << p.name << " := " << x << " log " << logScale);
        auto* meter = Place(121, 117);
        meter->SetShowTicksScale(true);
        meter->SetLogScale(logScale);
        meter->SetValue(50);
        Record(meter);
        log.clear();
        const float before[] = {meter->Min(), meter->Max(), meter->Value(), meter->LowZoneValue(),
                                meter->HighZoneValue()};
        (meter->*p.set)(x);
        const float after[] = {meter->Min(), meter->Max(), meter->Value(), meter->LowZoneValue(),
                               meter->HighZoneValue()};
        for (float v : after) EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_LE(meter->Min(), meter->LowZoneValue());
        EXPECT_LE(meter->LowZoneValue(), meter->HighZoneValue());
        EXPECT_LE(meter->HighZoneValue(), meter->Max());
        EXPECT_LE(meter->Min(), meter->Value());
        EXPECT_LE(meter->Value(), meter->Max());
        if (std::isnan(x)) {
          for (int i = 0; i < 5; ++i) EXPECT_EQ(before[i], after[i]);
          EXPECT_TRUE(log.empty());
        }
        // It still draws, and the next value moves the needle as usual.
        meter->SetValue(meter->Min());
        meter->SetValue(meter->Max());
        f.Paint();
        delete meter;
      }
    }
  // Infinite bounds are stored as the largest finite floats.
  m->SetMax(kInf);
  EXPECT_EQ(m->Max(), kBig);
  m->SetMin(-kInf);
  EXPECT_EQ(m->Min(), -kBig);
  EXPECT_EQ(m->LowZone(), 10);
  EXPECT_EQ(m->HighZone(), 90);
  m->SetValue(kInf);
  EXPECT_EQ(m->Value(), kBig);
  EXPECT_EQ(m->AngleOf(m->Value()), 315.0f);
}

TEST_F(Meter, RandomSequencesKeepTheInvariants) {
  // Seeded random assignments of every float and range property, extreme
  // values included, on both scales and with the picture on and off. After
  // each step the values are finite, the zones are ordered, and a change of
  // Value raises at most one zone event; the meter keeps drawing.
  const float specials[] = {kNaN, kInf, -kInf, kBig, -kBig, 0.0f, -0.0f, 1e-30f, -1e-30f, 1.0f, -1.0f, 1e30f};
  TBitmap picture;
  picture.SetSize(50, 40);
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // Odd seeds keep the scale linear, even ones switch it too.
    const bool linearOnly = seed % 2 == 1;
    std::unique_ptr<TAnalogMeter> owned(Place(121, 117));
    TAnalogMeter* const saved = m;
    m = owned.get();
    m->SetBackground(&picture);
    std::mt19937 random(seed);
    auto value = [&]() -> float {
      if (random() % 3 == 0) return specials[random() % std::size(specials)];
      return std::uniform_real_distribution<float>(-200.0f, 200.0f)(random);
    };
    int zoneEvents = 0;
    bool everLog = false;
    for (auto* e : {&m->onRiseAboveHigh, &m->onFallBelowHigh, &m->onRiseAboveLow, &m->onFallBelowLow})
      *e = [&](TObject*) { ++zoneEvents; };
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
      const float x = value();
      zoneEvents = 0;
      switch (random() % 9) {
        case 0: m->SetMin(x); break;
        case 1: m->SetMax(x); break;
        case 2: m->SetLowZoneValue(x); break;
        case 3: m->SetHighZoneValue(x); break;
        case 4: m->SetLogScale(!linearOnly && random() % 2 == 0); break;
        case 5: m->SetLowZone(static_cast<uint8_t>(random())); break;
        case 6: m->SetShowBackgound(random() % 2 == 0); break;
        case 7: m->SetAngularRange(static_cast<int32_t>(random() % 500) - 50); break;
        default:
          m->SetValue(x);
          ASSERT_LE(zoneEvents, 1);
          break;
      }
      for (float v : {m->Min(), m->Max(), m->Value(), m->LowZoneValue(), m->HighZoneValue()})
        ASSERT_TRUE(std::isfinite(v)) << v;
      ASSERT_LE(m->LowZoneValue(), m->HighZoneValue());
      // The range holds the value as long as the scale has stayed linear.
      // Switching the logarithmic scale on stores Min := 1 directly, also
      // above a lower Max, and from there the range rules may leave the
      // value outside; and SetMax below Min lowers Min before its
      // logarithmic rule, so Min may be negative on that scale. The angle
      // stays defined all the same.
      everLog = everLog || m->LogScale();
      if (!everLog) {
        ASSERT_LE(m->Min(), m->Max());
        ASSERT_LE(m->Min(), m->Value());
        ASSERT_LE(m->Value(), m->Max());
        ASSERT_LE(m->Min(), m->LowZoneValue());
        ASSERT_LE(m->HighZoneValue(), m->Max());
      }
      const float angle = m->LogScale() ? m->LogAngleOf(m->Value()) : m->AngleOf(m->Value());
      ASSERT_TRUE(std::isfinite(angle));
    }
    f.Paint();
    m = saved;
  }
}

// ---------------------------------------------------------------- redraw depths

TEST_F(Meter, EachSetterRedrawsToItsDepth) {
  enum Depth { None, Inner, Full };
  struct Case {
    const char* what;
    std::function<void(TAnalogMeter*)> set;
    Depth depth;
  };
  TBitmap picture;
  picture.SetSize(10, 10);
  TFont font;
  font.SetHeight(-15);
  const Case cases[] = {
      {"Value", [](TAnalogMeter* a) { a->SetValue(42); }, Inner},
      {"equal Value", [](TAnalogMeter* a) { a->SetValue(0); }, None},
      {"TickPrecision", [](TAnalogMeter* a) { a->SetTickPrecision(3); }, Inner},
      {"TickDigits", [](TAnalogMeter* a) { a->SetTickDigits(2); }, Inner},
      {"TickCount", [](TAnalogMeter* a) { a->SetTickCount(5); }, Inner},
      {"KnobSize", [](TAnalogMeter* a) { a->SetKnobSize(20); }, Inner},
      {"NeedleWidth", [](TAnalogMeter* a) { a->SetNeedleWidth(4); }, Inner},
      {"TickColor", [](TAnalogMeter* a) { a->SetTickColor(clBlue); }, Inner},
      {"Caption", [](TAnalogMeter* a) { a->SetCaption("dB"); }, Inner},
      {"equal Caption", [](TAnalogMeter* a) { a->SetCaption(" mV "); }, None},
      {"EnableZoneEvents", [](TAnalogMeter* a) { a->SetEnableZoneEvents(false); }, None},
      {"BackGroundTop without ShowBackground", [](TAnalogMeter* a) { a->SetBackGroundTop(4); }, None},
      {"BackGroundLeft without ShowBackground", [](TAnalogMeter* a) { a->SetBackGroundLeft(4); }, None},
      {"CaptionVertAdj out of range", [](TAnalogMeter* a) { a->SetCaptionVAdj(31); }, None},
      {"equal Color", [](TAnalogMeter* a) { a->SetColor(clBtnFace); }, None},
      {"BackGround", [&](TAnalogMeter* a) { a->SetBackground(&picture); }, Full},
      {"ShowBackground", [](TAnalogMeter* a) { a->SetShowBackgound(true); }, Full},
      {"CaptionPosition", [](TAnalogMeter* a) { a->SetCaptionPosition(cpBottom); }, Full},
      {"CaptionVertAdj", [](TAnalogMeter* a) { a->SetCaptionVAdj(3); }, Full},
      {"ValueVertAdj", [](TAnalogMeter* a) { a->SetValueVAdj(-3); }, Full},
      {"Min", [](TAnalogMeter* a) { a->SetMin(-10); }, Full},
      {"Max", [](TAnalogMeter* a) { a->SetMax(50); }, Full},
      {"LogScale", [](TAnalogMeter* a) { a->SetLogScale(true); }, Full},
      {"TickValAbbr", [](TAnalogMeter* a) { a->SetAbbrTick(true); }, Full},
      {"ValuePrecision", [](TAnalogMeter* a) { a->SetValuePrecision(3); }, Full},
      {"ValueDigits", [](TAnalogMeter* a) { a->SetValueDigits(0); }, Full},
      {"AngularRange", [](TAnalogMeter* a) { a->SetAngularRange(180); }, Full},
      {"LowZone", [](TAnalogMeter* a) { a->SetLowZone(10); }, Full},  // equal: no equality test
      {"HighZone", [](TAnalogMeter* a) { a->SetHighZone(80); }, Full},
      {"HighZoneColor", [](TAnalogMeter* a) { a->SetHighZoneColor(clGreen); }, Full},
      {"LowZoneColor", [](TAnalogMeter* a) { a->SetLowZoneColor(clGreen); }, Full},
      {"OKZoneColor", [](TAnalogMeter* a) { a->SetOKZoneColor(clGreen); }, Full},
      {"TransparentZones", [](TAnalogMeter* a) { a->SetTransparentZones(true); }, Full},
      {"equal LowZoneValue", [](TAnalogMeter* a) { a->SetLowZoneValue(10); }, Full},
      {"equal HighZoneValue", [](TAnalogMeter* a) { a->SetHighZoneValue(90); }, Full},
      {"ShowTicks", [](TAnalogMeter* a) { a->SetShowTicks(false); }, Full},
      {"ShowTicksScale", [](TAnalogMeter* a) { a->SetShowTicksScale(true); }, Full},
      {"ShowZones", [](TAnalogMeter* a) { a->SetShowZones(false); }, Full},
      {"ShowFrame", [](TAnalogMeter* a) { a->SetShowFrame(false); }, Full},
      {"ShowValue", [](TAnalogMeter* a) { a->SetShowValue(false); }, Full},
      {"Color", [](TAnalogMeter* a) { a->SetColor(clWhite); }, Full},
      {"Font", [&](TAnalogMeter* a) { a->SetFont(&font); }, Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* meter = Place(121, 117);
    f.Paint();
    std::swap(m, meter);
    Mark();
    m->FaceBitmap()->Canvas()->SetPixel(m->Geometry().centerX, m->Geometry().centerY, kMarker);
    c.set(m);
    const bool innerRedrawn = Knob() != kMarker;
    EXPECT_EQ(OuterRedrawn(), c.depth == Full);
    EXPECT_EQ(innerRedrawn, c.depth != None);
    if (c.depth != None) {
      // Painted at once: the screen shows the face's knob.
      EXPECT_EQ(f.Pixel(10 + m->Geometry().centerX, 10 + m->Geometry().centerY),
                m->ShowBackground() ? m->CompositeBitmap()->GetPixelColor(m->Geometry().centerX, m->Geometry().centerY)
                                    : Knob());
    }
    std::swap(m, meter);
    delete meter;
  }
}

TEST_F(Meter, BackGroundOffsetsRedrawOnlyWhileThePictureShows) {
  m->SetShowBackgound(true);
  Mark();
  m->SetBackGroundTop(5);
  EXPECT_TRUE(OuterRedrawn());
  Mark();
  m->SetBackGroundLeft(5);
  EXPECT_TRUE(OuterRedrawn());
  Mark();
  m->SetBackGroundLeft(5);
  EXPECT_FALSE(OuterRedrawn());
}

// ---------------------------------------------------------------- the knob and the needle

TEST_F(Meter, KnobColourByZone) {
  struct Case {
    float low, high, value;
    TColor knob;
  };
  const Case cases[] = {
      {10, 90, 5, clYellow}, {10, 90, 10, clYellow}, {10, 90, 50, cl3DLight},   {10, 90, 90, clRed},
      {10, 90, 100, clRed},  {0, 90, 0, cl3DLight},  {10, 100, 100, cl3DLight}, {0, 100, 50, cl3DLight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.high << " value " << c.value);
    m->SetEnableZoneEvents(false);
    m->SetHighZoneValue(100);
    m->SetLowZoneValue(c.low);
    m->SetHighZoneValue(c.high);
    m->SetValue(c.value);
    EXPECT_EQ(m->KnobColor(), c.knob);
    EXPECT_EQ(Knob(), Resolved(c.knob));
  }
  // The knob shows the zone also while the zones are transparent.
  m->SetLowZoneValue(10);
  m->SetHighZoneValue(90);
  m->SetTransparentZones(true);
  m->SetValue(95);
  EXPECT_EQ(Knob(), Resolved(clRed));
}

TEST_F(Meter, MovingTheNeedleLeavesNoTrace) {
  auto* fresh = Place(121, 117);
  fresh->SetValue(50);
  for (float v : {80.0f, 12.5f, 99.9f, 3.0f, 50.0f}) m->SetValue(v);
  // The readout of the last old value was overprinted; the fresh meter
  // overprinted "0.0". Apart from the text "0.0" against "3.0" both faces
  // must agree everywhere: compare all but the readout line.
  const int readoutTop = analogmeter::ReadoutTop(m->Geometry(), 117, 8, 0);
  int differ = 0;
  for (int y = 0; y < 117; ++y)
    for (int x = 0; x < 121; ++x)
      if (y < readoutTop || y > readoutTop + 16)
        differ += m->FaceBitmap()->GetPixelColor(x, y) != fresh->FaceBitmap()->GetPixelColor(x, y);
  EXPECT_EQ(differ, 0);
  // And the readout line holds only the new text: no pixel of an old one.
  const TColor face = Resolved(clBtnFace);
  int stray = 0;
  for (int y = readoutTop; y < readoutTop + 16 && y < 116; ++y)
    for (int x = 1; x < 120; ++x) {
      const TColor a = m->FaceBitmap()->GetPixelColor(x, y), b = fresh->FaceBitmap()->GetPixelColor(x, y);
      stray += a != b && a != face;
    }
  EXPECT_EQ(stray, 0);
}

// ---------------------------------------------------------------- ticks and zones at pixel level

TEST_F(Meter, TickCountBelowTwoDrawsNoTicks) {
  auto ticks = [&](TAnalogMeter* a) {
    // Pixels of the tick colour outside the needle's and knob's area.
    int n = 0;
    const analogmeter::Layout l = a->Geometry();
    for (int y = 0; y < 117; ++y)
      for (int x = 0; x < 121; ++x) {
        const int dx = x - l.centerX, dy = y - l.centerY;
        (void)dx;
        if (dy > -12) continue;  // the needle (at Value 0, down to the left), the knob and the readout
        n += a->FaceBitmap()->GetPixelColor(x, y) == Resolved(clBlue);
      }
    return n;
  };
  m->SetTickColor(clBlue);
  m->SetShowTicksScale(true);
  EXPECT_GT(ticks(m), 0);
  for (uint8_t n : {uint8_t{0}, uint8_t{1}}) {
    m->SetTickCount(n);
    EXPECT_EQ(ticks(m), 0) << int(n);
  }
}

TEST_F(Meter, LabelsHangOnTheCentresSideOfTheirAnchors) {
  auto* a = Place(240, 230);
  a->SetShowTicks(false);  // the labels alone in the tick colour
  a->SetTickColor(clBlue);
  a->SetShowTicksScale(true);
  a->SetTickCount(3);
  a->SetValue(25);  // the needle points away from the three labels
  const analogmeter::Layout l = a->Geometry();
  const int t = analogmeter::TickOffset(240, 230);
  const TPoint T(l.inner.X - t, l.inner.Y - t);
  TCanvas* face = a->FaceBitmap()->Canvas();
  auto blue = [&](int x1, int y1, int x2, int y2) {
    return zd_test::CountColor(a->FaceBitmap(), TRect(x1, y1, x2, y2), Resolved(clBlue));
  };
  struct Label {
    float value;
    int dx, dy;  // where the box lies from its anchor: −1 left / above, 0 centred, +1 right / below
  };
  for (const Label c : {Label{0, +1, -1}, Label{50, 0, +1}, Label{100, -1, -1}}) {
    SCOPED_TRACE(c.value);
    const std::string text = a->NormalTickString(c.value);
    const int w = face->TextWidth(text), h = face->TextHeight(text);
    const float u = a->AngleOf(c.value);
    const TPoint p(l.centerX + analogmeter::EllipseX(T, u), l.centerY + analogmeter::EllipseY(T, u));
    const int x1 = c.dx > 0 ? p.X : (c.dx < 0 ? p.X - w : p.X - w / 2);
    const int y1 = c.dy > 0 ? p.Y : p.Y - h;
    EXPECT_GT(blue(x1, y1, x1 + w, y1 + h), 0);
    // Nothing of it beyond the box.
    EXPECT_EQ(blue(x1 - 8, y1 - 8, x1 + w + 8, y1 + h + 8), blue(x1, y1, x1 + w, y1 + h));
  }
  delete a;
}

TEST_F(Meter, TicksAndLabelsFollowEveryChangeOfWhatTheyDependOn) {
  // A meter that has drawn its labels, then changed, must draw the same face
  // as a meter that was set up in the final state from the start.
  struct Case {
    const char* what;
    std::function<void(TAnalogMeter*)> change;
  };
  const char saved = DecimalSeparator;
  const Case cases[] = {
      {"TickDigits", [](TAnalogMeter* a) { a->SetTickDigits(2); }},
      {"TickPrecision", [](TAnalogMeter* a) { a->SetTickPrecision(2); }},
      {"TickCount", [](TAnalogMeter* a) { a->SetTickCount(6); }},
      {"Min", [](TAnalogMeter* a) { a->SetMin(-50); }},
      {"Max", [](TAnalogMeter* a) { a->SetMax(3000); }},
      {"AngularRange", [](TAnalogMeter* a) { a->SetAngularRange(200); }},
      {"LogScale", [](TAnalogMeter* a) { a->SetLogScale(true); }},
      {"TickValAbbr",
       [](TAnalogMeter* a) {
         a->SetMax(5000);
         a->SetAbbrTick(true);
       }},
      {"size", [](TAnalogMeter* a) { a->SetBounds(10, 10, 150, 140); }},
      {"font in place", [](TAnalogMeter* a) { a->GetFont()->SetHeight(-14); }},
      {"separator", [](TAnalogMeter*) { DecimalSeparator = ','; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecimalSeparator = saved;
    std::unique_ptr<TAnalogMeter> changed(Place(121, 117));
    changed->SetShowTicksScale(true);
    changed->SetValue(30);
    c.change(changed.get());
    changed->SetValue(60);

    DecimalSeparator = saved;
    std::unique_ptr<TAnalogMeter> fresh(Place(121, 117));
    c.change(fresh.get());
    fresh->SetShowTicksScale(true);
    fresh->SetValue(30);
    fresh->SetValue(60);
    const int w = fresh->Width(), h = fresh->Height();
    ASSERT_EQ(changed->Width(), w);
    int differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        differ += changed->FaceBitmap()->GetPixelColor(x, y) != fresh->FaceBitmap()->GetPixelColor(x, y);
    EXPECT_EQ(differ, 0);
  }
  DecimalSeparator = saved;
}

TEST_F(Meter, ZoneWedgesFollowTheThresholds) {
  // Pixels of a colour on the face, leaving out the knob (which shows the
  // value's zone) and the frame.
  auto count = [&](TColor c) {
    const int cx = m->Geometry().centerX, cy = m->Geometry().centerY;
    return zd_test::CountColor(m->FaceBitmap(), TRect(1, 1, 120, 116), Resolved(c)) -
           zd_test::CountColor(m->FaceBitmap(), TRect(cx - 8, cy - 8, cx + 8, cy + 8), Resolved(c));
  };
  EXPECT_GT(count(clYellow), 0);
  EXPECT_GT(count(clRed), 0);
  EXPECT_GT(count(cl3DLight), 0);
  m->SetLowZoneValue(0);
  EXPECT_EQ(count(clYellow), 0);
  m->SetHighZoneValue(100);
  EXPECT_EQ(count(clRed), 0);
  m->SetLowZoneValue(100);  // no OK wedge either: the low wedge is the whole band
  EXPECT_GT(count(clYellow), 0);
  m->SetShowZones(false);
  EXPECT_EQ(count(clYellow), 0);
  // Without zones neither the band nor its inner arc: only the knob's
  // shadow ring is left in the line colour.
  EXPECT_EQ(count(clBtnShadow), 0);
}

TEST_F(Meter, OutlinesTurnLightOnAShadowFace) {
  auto count = [&](TColor c) { return zd_test::CountColor(m->FaceBitmap(), TRect(1, 1, 120, 116), Resolved(c)); };
  m->SetOKZoneColor(clWhite);  // cl3DLight is now only an outline colour
  m->SetValue(50);
  EXPECT_GT(count(clBtnShadow), 0);
  EXPECT_EQ(count(cl3DLight), 0);
  m->SetColor(clBtnShadow);
  EXPECT_GT(count(cl3DLight), 0);
  // Any other face colour keeps the shadow outlines.
  m->SetColor(clWhite);
  EXPECT_EQ(count(cl3DLight), 0);
  EXPECT_GT(count(clBtnShadow), 0);
}

// ---------------------------------------------------------------- background picture

TEST_F(Meter, BackgroundShowsThroughTheMask) {
  TBitmap picture;
  picture.SetSize(60, 60);
  picture.Canvas()->Brush()->SetColor(clNavy);
  picture.Canvas()->FillRect(TRect(0, 0, 60, 60));
  m->SetBackground(&picture);
  m->SetShowBackgound(true);
  m->SetValue(50);
  f.Paint();
  const analogmeter::Layout l = m->Geometry();
  auto screen = [&](int x, int y) { return f.Pixel(10 + x, 10 + y); };
  EXPECT_EQ(screen(3, 3), clNavy);                           // outside the dial
  EXPECT_EQ(screen(l.centerX - 20, l.centerY - 8), clNavy);  // inside the inner ellipse
  EXPECT_EQ(screen(110, 5), Resolved(clBtnFace));            // beyond the picture: Color
  EXPECT_EQ(screen(0, 30), Resolved(clBtnShadow));           // the frame is drawn over it
  // A pixel of the opaque yellow wedge (lower left of the band).
  const float a = m->AngleOf(5);
  const TPoint band((l.outer.X + l.inner.X) / 2, (l.outer.Y + l.inner.Y) / 2);
  const int bx = l.centerX + analogmeter::EllipseX(band, a), by = l.centerY + analogmeter::EllipseY(band, a);
  EXPECT_EQ(screen(bx, by), Resolved(clYellow));
  // Transparent zones let the picture through the band (where it lies; the
  // picture is 60 x 60, so further down the band shows Color).
  m->SetTransparentZones(true);
  EXPECT_EQ(screen(bx, by), by < 60 ? clNavy : Resolved(clBtnFace));
  const float b = m->AngleOf(35);
  const int tx = l.centerX + analogmeter::EllipseX(band, b), ty = l.centerY + analogmeter::EllipseY(band, b);
  ASSERT_LT(tx, 60);
  ASSERT_LT(ty, 60);
  EXPECT_EQ(screen(tx, ty), clNavy);
  // The knob is drawn over the picture.
  EXPECT_EQ(screen(l.centerX, l.centerY), Resolved(cl3DLight));
  // Offsets move the picture's corner.
  m->SetBackGroundLeft(30);
  m->SetBackGroundTop(20);
  EXPECT_EQ(screen(3, 3), Resolved(clBtnFace));
  EXPECT_EQ(screen(l.centerX - 20, l.centerY - 8), clNavy);
  EXPECT_EQ(screen(31, 21), clNavy);
  EXPECT_EQ(screen(29, 21), Resolved(clBtnFace));
  // Switching the picture off draws the plain face again.
  m->SetShowBackgound(false);
  EXPECT_EQ(screen(l.centerX - 20, l.centerY - 8), Resolved(clBtnFace));
}

// ---------------------------------------------------------------- surfaces and first paint

TEST(AnalogMeterSurface, SettersWithoutASurfaceDrawOffScreenOnly) {
  TAnalogMeter m(nullptr);
  // Before any layout: empty bitmaps, nothing to paint on, no failure.
  m.SetValue(50);
  m.SetColor(clWhite);
  m.SetShowBackgound(true);
  m.SetCaption("a much longer caption than the dial");
  m.SetCaption("x");
  EXPECT_EQ(m.Value(), 50.0f);
  EXPECT_FALSE(m.HasDrawingSurface());
  // Without a window a size change tells the meter nothing: still no layout.
  m.SetBounds(0, 0, 150, 140);
  EXPECT_TRUE(m.FaceBitmap()->Empty());
  // Its window, created when it first stands on a form, lays it out at its
  // size. Taken off the form again it has nothing to paint on, and setters
  // draw into its bitmaps only: the form's surface keeps its own colour.
  {
    FormFixture g(200, 200);
    m.SetParent(g.form);
    EXPECT_EQ(m.FaceBitmap()->Width(), 150);
    g.Paint();
    m.SetParent(nullptr);
    g.Paint();
    EXPECT_FALSE(m.HasDrawingSurface());
    m.SetShowBackgound(false);
    m.SetValue(95);
    EXPECT_EQ(m.FaceBitmap()->GetPixelColor(m.Geometry().centerX, m.Geometry().centerY), Resolved(clRed));
    EXPECT_EQ(g.Pixel(m.Geometry().centerX, m.Geometry().centerY), Resolved(clBtnFace));
  }
  // Parented on a form later, its first paint shows the current state.
  FormFixture f(200, 200);
  m.SetParent(f.form);
  f.Paint();
  EXPECT_EQ(f.Pixel(m.Geometry().centerX, m.Geometry().centerY), Resolved(clRed));
  m.SetParent(nullptr);
}

TEST(AnalogMeterSurface, AMeterAtItsInitialSizeDrawsItsDialAtTheFirstPaint) {
  FormFixture f(200, 200);
  // Same size as constructed: SetBounds delivers no WM_SIZE.
  auto* m = f.Place(new TAnalogMeter(f.form), 20, 20, 121, 117);
  f.form->Invalidate();
  f.Paint();
  EXPECT_EQ(m->Geometry().centerX, 60);
  EXPECT_EQ(f.Pixel(20 + 60, 20 + 62), Resolved(clYellow));  // the knob: Value 0 is in the low zone
  EXPECT_EQ(f.Pixel(20, 40), Resolved(clBtnShadow));         // the frame
}

TEST(AnalogMeterSurface, LoadedFromAFormAtItsInitialValues) {
  std::unique_ptr<TComponent> root(
      ReadForm("object F: TForm\n"
               "  Width = 200\n"
               "  Height = 200\n"
               "  object M: TAnalogMeter\n"
               "    Left = 20\n"
               "    Top = 20\n"
               "    Width = 121\n"
               "    Height = 117\n"
               "  end\n"
               "end\n",
               "m.dfm"));
  auto* form = dynamic_cast<TForm*>(root.get());
  ASSERT_NE(form, nullptr);
  auto* m = dynamic_cast<TAnalogMeter*>(form->FindComponent("M"));
  ASSERT_NE(m, nullptr);
  THeadlessHost host;
  host.Show(form);
  host.PaintPending();
  EXPECT_EQ(form->Surface()->GetPixelColor(20 + 60, 20 + 62), Resolved(clYellow));
  EXPECT_EQ(form->Surface()->GetPixelColor(20, 40), Resolved(clBtnShadow));
  root.reset();  // the form goes before the host that shows it
}

// ---------------------------------------------------------------- caption shrinking

TEST_F(Meter, AShorterCaptionLeavesNoRestOfALongOne) {
  m->SetCaption("a caption wider than the dial");
  m->SetCaption("mV");
  auto* fresh = Place(121, 117);
  int differ = 0;
  for (int y = 0; y < 117; ++y)
    for (int x = 0; x < 121; ++x)
      differ += m->FaceBitmap()->GetPixelColor(x, y) != fresh->FaceBitmap()->GetPixelColor(x, y);
  EXPECT_EQ(differ, 0);
  // A caption inside the inner ellipse is replaced by the inner redraw alone.
  m->SetCaption("dB");
  Mark();
  m->SetCaption("V");
  EXPECT_FALSE(OuterRedrawn());
  // A wider new caption covers the old one: inner redraw too.
  m->SetCaption("a caption wider than the dial");
  Mark();
  m->SetCaption("a caption even wider than the dial");
  EXPECT_FALSE(OuterRedrawn());
}

// ---------------------------------------------------------------- font

TEST_F(Meter, FontIsTheFaceFont) {
  EXPECT_EQ(m->GetFont(), m->FaceBitmap()->Canvas()->Font());
  Mark();
  m->SetFont(m->GetFont());  // the same object: nothing
  EXPECT_FALSE(OuterRedrawn());
  TFont big;
  big.SetHeight(-20);
  m->SetFont(&big);
  EXPECT_EQ(m->LineHeight(), m->FaceBitmap()->Canvas()->TextHeight("S"));
  EXPECT_GT(m->LineHeight(), 8);
  EXPECT_EQ(m->MaskBitmap()->Canvas()->Font()->Height(), -20);
  EXPECT_EQ(m->Geometry().outer, TPoint(55, 57));  // no new layout until a resize
  // Without readout, labels and caption, a new font redraws nothing.
  m->SetShowValue(false);
  m->SetCaption("");
  Mark();
  TFont small;
  small.SetHeight(-9);
  m->SetFont(&small);
  EXPECT_FALSE(OuterRedrawn());
}

TEST(AnalogMeterMask, TheMaskFollowsAFaceFontChangedInPlace) {
  // Laid out on a form and taken off it again: without a surface nothing is
  // painted, so the face keeps its colours (Paint blackens the face where
  // the mask is black).
  TAnalogMeter m(nullptr);
  { OnForm on(&m); }
  ASSERT_EQ(m.FaceBitmap()->Width(), 121);
  ASSERT_EQ(m.FaceBitmap()->Height(), 117);
  EXPECT_FALSE(m.HasDrawingSurface());
  TBitmap picture;
  picture.SetSize(121, 117);
  m.SetBackground(&picture);
  m.SetShowBackgound(true);
  m.GetFont()->SetHeight(-19);
  m.GetFont()->SetStyle(TFontStyles{fsBold});
  EXPECT_EQ(m.LineHeight(), 8);  // in place: nothing else happens
  m.SetValue(40);
  EXPECT_EQ(m.MaskBitmap()->Canvas()->Font()->Height(), -19);
  EXPECT_TRUE(m.MaskBitmap()->Canvas()->Font()->Style().Contains(fsBold));
  EXPECT_EQ(m.MaskBitmap()->Canvas()->Font()->Color(), clWhite);
  EXPECT_EQ(m.LineHeight(), 8);
  // Every pixel of the readout's letters on the face is white on the mask:
  // the letters agree.
  const int top = analogmeter::ReadoutTop(m.Geometry(), 117, 8, 0);
  const TColor ink = Resolved(m.GetFont()->Color());
  int letters = 0, unmasked = 0;
  for (int y = top; y < 116; ++y)
    for (int x = 1; x < 120; ++x)
      if (m.FaceBitmap()->GetPixelColor(x, y) == ink) {
        ++letters;
        unmasked += m.MaskBitmap()->GetPixelColor(x, y) != clWhite;
      }
  EXPECT_GT(letters, 0);
  EXPECT_EQ(unmasked, 0);
}

// ---------------------------------------------------------------- streaming

TEST(AnalogMeterStreaming, PublishedPropertiesInDeclarationOrder) {
  const ClassInfo& info = GetClassInfo<TAnalogMeter>();
  std::vector<std::string> own;
  for (const PropInfo& p : info.Properties()) own.push_back(p.Name());
  const std::vector<std::string> expected = {"BackGround",
                                             "ShowBackground",
                                             "BackGroundTop",
                                             "BackGroundLeft",
                                             "Caption",
                                             "CaptionPosition",
                                             "CaptionVertAdj",
                                             "ValueVertAdj",
                                             "Min",
                                             "Max",
                                             "Value",
                                             "TickPrecision",
                                             "TickDigits",
                                             "LogScale",
                                             "TickValAbbr",
                                             "ValuePrecision",
                                             "ValueDigits",
                                             "AngularRange",
                                             "TickCount",
                                             "LowZone",
                                             "HighZone",
                                             "HighZoneColor",
                                             "LowZoneColor",
                                             "OKZoneColor",
                                             "TransparentZones",
                                             "LowZoneValue",
                                             "HighZoneValue",
                                             "KnobSize",
                                             "NeedleWidth",
                                             "TickColor",
                                             "ShowTicks",
                                             "ShowTicksScale",
                                             "ShowZones",
                                             "ShowFrame",
                                             "ShowValue",
                                             "onResize",
                                             "onChange",
                                             "EnableZoneEvents",
                                             "onRiseAboveHigh",
                                             "onFallBelowHigh",
                                             "onRiseAboveLow",
                                             "onFallBelowLow",
                                             "Align",
                                             "Color",
                                             "Font"};
  ASSERT_GE(own.size(), expected.size());
  // The class's own list, after what TCustomControl publishes.
  const size_t start = std::find(own.begin(), own.end(), "BackGround") - own.begin();
  ASSERT_LT(start, own.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(own[start + i], expected[i]) << i;
  for (const char* always :
       {"BackGround", "ShowBackground", "BackGroundTop", "BackGroundLeft", "Caption", "Min", "Max", "Value",
        "TransparentZones", "LowZoneValue", "HighZoneValue", "KnobSize", "NeedleWidth", "Color", "Font"})
    EXPECT_FALSE(info.FindProperty(always)->HasDefault()) << always;
  for (const char* withDefault : {"CaptionPosition", "TickCount", "LowZone", "HighZone", "OKZoneColor",
                                  "EnableZoneEvents", "ShowTicks", "AngularRange"})
    EXPECT_TRUE(info.FindProperty(withDefault)->HasDefault()) << withDefault;
}

TEST(AnalogMeterStreaming, AMeterWrittenAndReadComesBackAsItWas) {
  FormFixture f(300, 300);
  auto* m = f.Make<TAnalogMeter>(5, 5, 200, 190);
  m->SetName("Meter");
  TBitmap picture;
  picture.SetSize(8, 6);
  picture.Canvas()->Brush()->SetColor(clGreen);
  picture.Canvas()->FillRect(TRect(0, 0, 4, 6));
  m->SetBackground(&picture);
  m->SetMin(-20);
  m->SetMax(20);
  m->SetValue(7.5f);
  m->SetCaption("dBm");
  m->SetCaptionPosition(cpBottom);
  m->SetAngularRange(200);
  m->SetTickCount(9);
  m->SetLowZoneColor(clLime);
  m->SetHighZoneValue(15);
  m->SetColor(clWhite);
  const std::string text = WriteForm(f.form);
  EXPECT_NE(text.find("AngularRange = 200"), std::string::npos) << text;
  EXPECT_EQ(text.find("ShowTicks ="), std::string::npos) << text;  // at its default

  std::unique_ptr<TComponent> root(ReadForm(text, "w.dfm"));
  auto* back = dynamic_cast<TAnalogMeter*>(root->FindComponent("Meter"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Min(), -20.0f);
  EXPECT_EQ(back->Max(), 20.0f);
  EXPECT_EQ(back->Value(), 7.5f);
  EXPECT_EQ(back->Caption(), "dBm");
  EXPECT_EQ(back->CaptionPosition(), cpBottom);
  EXPECT_EQ(back->AngularRange(), 200);
  EXPECT_EQ(back->TickCount(), 9);
  EXPECT_EQ(back->LowZoneColor(), clLime);
  EXPECT_EQ(back->LowZoneValue(), m->LowZoneValue());
  EXPECT_EQ(back->HighZoneValue(), 15.0f);
  EXPECT_EQ(back->Color(), clWhite);
  ASSERT_EQ(back->BackGround()->Width(), m->BackGround()->Width());
  EXPECT_EQ(back->BackGround()->GetPixelColor(1, 1), clGreen);
  EXPECT_EQ(WriteForm(root.get()), text);
}

// A meter showing a picture smaller than itself, written and read into a
// form that is then shown: at the first paint the loaded meter shows the
// same pixels as the original, the picture at its corner and Color around
// it (the window created at the stored size does not resize the picture).
TEST(AnalogMeterStreaming, ALoadedMeterShowsThePictureItWasWrittenWith) {
  FormFixture f(240, 230, clWhite);
  auto* m = f.Make<TAnalogMeter>(10, 10, 200, 190);
  m->SetName("Meter");
  TBitmap picture;
  picture.SetSize(60, 40);
  picture.Canvas()->Brush()->SetColor(clGreen);
  picture.Canvas()->FillRect(TRect(0, 0, 60, 40));
  m->SetBackground(&picture);
  m->SetShowBackgound(true);
  m->SetValue(30);
  f.Paint();
  const std::unique_ptr<TBitmap> expected = f.Grab(TRect(10, 10, 210, 200));
  ASSERT_EQ(expected->GetPixelColor(3, 3), clGreen);
  ASSERT_EQ(expected->GetPixelColor(195, 185), Resolved(clBtnFace));
  const std::string text = WriteForm(f.form);

  std::unique_ptr<TForm> form(dynamic_cast<TForm*>(ReadForm(text, "w.dfm")));
  ASSERT_NE(form, nullptr);
  auto* back = dynamic_cast<TAnalogMeter*>(form->FindComponent("Meter"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->BackGround()->Width(), 60);
  EXPECT_EQ(back->BackGround()->Height(), 40);
  EXPECT_EQ(back->FaceBitmap()->Width(), 200);  // laid out by the window's WM_SIZE
  THeadlessHost host;
  host.Show(form.get());
  host.PaintPending();
  TBitmap shown;
  shown.SetPixelFormat(pf24bit);
  shown.SetSize(200, 190);
  shown.Canvas()->CopyRect(TRect(0, 0, 200, 190), form->Surface()->Canvas(), TRect(10, 10, 210, 200));
  host.Show(nullptr);
  int differing = 0;
  for (int y = 0; y < 190; ++y)
    for (int x = 0; x < 200; ++x) differing += shown.GetPixelColor(x, y) != expected->GetPixelColor(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(WriteForm(form.get()) == text) << "writing the loaded meter again gives the same text";
}

// The picture read is kept at the stored size only: a stored size below the
// smallest one is raised when the window is created, and that size change
// resizes the picture like any other.
TEST(AnalogMeterStreaming, ALoadedMeterKeepsItsPictureAtTheStoredSizeOnly) {
  struct Case {
    const char *width, *height;  // as stored
    int w, h;                    // the loaded meter's size
    int pictureW, pictureH;
  };
  FormFixture f(300, 300);
  auto* m = f.Make<TAnalogMeter>(5, 5, 200, 190);
  m->SetName("Meter");
  TBitmap picture;
  picture.SetSize(8, 6);
  m->SetBackground(&picture);
  const std::string text = WriteForm(f.form);
  for (const Case c :
       {Case{"200", "190", 200, 190, 8, 6}, Case{"30", "20", 52, 37, 52, 37}, Case{"200", "20", 200, 37, 200, 37}}) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    std::string stored = text;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"Width = 200", std::string("Width = ") + c.width},
          {"Height = 190", std::string("Height = ") + c.height}}) {
      const size_t at = stored.find(from);
      ASSERT_NE(at, std::string::npos) << stored;
      stored.replace(at, from.size(), to);
    }
    std::unique_ptr<TComponent> root(ReadForm(stored, "w.dfm"));
    auto* back = dynamic_cast<TAnalogMeter*>(root->FindComponent("Meter"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), c.w);
    EXPECT_EQ(back->Height(), c.h);
    EXPECT_EQ(back->FaceBitmap()->Width(), c.w);
    EXPECT_EQ(back->FaceBitmap()->Height(), c.h);
    EXPECT_EQ(back->BackGround()->Width(), c.pictureW);
    EXPECT_EQ(back->BackGround()->Height(), c.pictureH);
  }
}

// A form that stores no picture (an empty one) reads back to an empty
// picture, which stays empty when the window is created: with
// ShowBackground the dial is drawn on Color, and the form written again
// still stores an empty picture.
TEST(AnalogMeterStreaming, AFormWithoutAPictureKeepsItEmpty) {
  const std::string text =
      "object F: TForm\n  Width = 200\n  Height = 180\n  Color = clWhite\n"
      "  object Meter: TAnalogMeter\n    Left = 10\n    Top = 10\n    Width = 150\n    Height = 140\n"
      "    ShowBackground = True\n  end\nend\n";
  std::unique_ptr<TForm> form(dynamic_cast<TForm*>(ReadForm(text, "w.dfm")));
  ASSERT_NE(form, nullptr);
  auto* back = dynamic_cast<TAnalogMeter*>(form->FindComponent("Meter"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->BackGround()->Empty());
  EXPECT_EQ(back->FaceBitmap()->Width(), 150);
  THeadlessHost host;
  host.Show(form.get());
  host.PaintPending();
  const TBitmap* surface = form->Surface();
  EXPECT_EQ(surface->GetPixelColor(10 + 3, 10 + 3), Resolved(clBtnFace));                 // outside the dial
  EXPECT_EQ(surface->GetPixelColor(10 + 146, 10 + 136), Resolved(clBtnFace));             // the other corner
  EXPECT_EQ(surface->GetPixelColor(10 + 150 + 5, 10 + 5), static_cast<TColor>(clWhite));  // the form beside it
  host.Show(nullptr);
  const std::string written = WriteForm(form.get());
  EXPECT_NE(written.find("BackGround = { }"), std::string::npos) << written.substr(0, 600);
}

// ---------------------------------------------------------------- reference images

TEST(AnalogMeterPictures, MainStates) {
  struct State {
    const char* name;
    int w, h;
    std::function<void(TAnalogMeter*)> set;
  };
  TBitmap picture;
  picture.SetSize(400, 380);
  for (int y = 0; y < 380; y += 20)
    for (int x = 0; x < 400; x += 20) {
      picture.Canvas()->Brush()->SetColor(((x + y) / 20) % 2 ? TColor(0x00C08040) : TColor(0x0040A0E0));
      picture.Canvas()->FillRect(TRect(x, y, x + 20, y + 20));
    }
  const State states[] = {
      {"initial", 121, 117, [](TAnalogMeter*) {}},
      {"value_33", 121, 117, [](TAnalogMeter* a) { a->SetValue(33.333336f); }},
      {"high_zone", 121, 117, [](TAnalogMeter* a) { a->SetValue(95); }},
      {"labels_400x380", 400, 380,
       [](TAnalogMeter* a) {
         a->SetShowTicksScale(true);
         a->SetValue(62.5f);
       }},
      {"abbreviated_log", 240, 220,
       [](TAnalogMeter* a) {
         a->SetLogScale(true);
         a->SetMax(2000000);
         a->SetTickCount(7);
         a->SetAbbrTick(true);
         a->SetShowTicksScale(true);
         a->SetValue(1500);
       }},
      {"caption_bottom_360", 200, 200,
       [](TAnalogMeter* a) {
         a->SetAngularRange(360);
         a->SetCaptionPosition(cpBottom);
         a->SetCaption("Volts");
         a->SetShowTicksScale(true);
         a->SetTickCount(9);
         a->SetValue(75);
       }},
      {"transparent_zones_shadow_face", 160, 150,
       [](TAnalogMeter* a) {
         a->SetColor(clBtnShadow);
         a->SetTransparentZones(true);
         a->SetValue(5);
       }},
      {"no_zones_no_frame", 160, 150,
       [](TAnalogMeter* a) {
         a->SetShowZones(false);
         a->SetShowFrame(false);
         a->SetNeedleWidth(1);
         a->SetValue(50);
       }},
      {"background", 400, 380,
       [&](TAnalogMeter* a) {
         a->SetBackground(&picture);
         a->SetShowBackgound(true);
         a->SetShowTicksScale(true);
         a->SetValue(80);
       }},
      {"background_transparent_zones", 200, 190,
       [&](TAnalogMeter* a) {
         a->SetBackground(&picture);
         a->SetShowBackgound(true);
         a->SetTransparentZones(true);
         a->SetBackGroundLeft(-15);
         a->SetValue(20);
       }},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    FormFixture f(s.w + 20, s.h + 20);
    auto* m = f.Make<TAnalogMeter>(10, 10, s.w + 1, s.h);
    m->SetBounds(10, 10, s.w, s.h);
    s.set(m);
    f.Paint();
    zd_test::ExpectMatchesReference(f.Grab(TRect(10, 10, 10 + s.w, 10 + s.h)).get(), "analogmeter", s.name);
  }
}

}  // namespace
