// The panel's test of whether a new reading moves the S-meter's needle: a
// meter given only the readings that move the tip shows, after every
// reading, the very picture of a meter given them all, in each style, sweep
// and anti-aliasing mode; and the test declines to judge a meter that is not
// laid out or a reading that is not a number.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "MeterNeedle.h"
#include "support/FormFixture.h"

namespace {

using frontpanel::NeedleMoves;

bool SamePicture(const TBitmap* a, const TBitmap* b) {
  if (a->Width() != b->Width() || a->Height() != b->Height() || a->PixelFormat() != b->PixelFormat()) return false;
  const size_t rowBytes = static_cast<size_t>(a->Width()) * (a->PixelFormat() == pf24bit ? 3 : 4);
  for (int y = 0; y < a->Height(); ++y)
    if (std::memcmp(a->ScanLine(y), b->ScanLine(y), rowBytes) != 0) return false;
  return true;
}

TEST(MeterNeedle, SkippedReadingsLeaveThePictureAsEveryReadingWould) {
  const struct {
    TSMeter::TStyle style;
    int angle;
    TSMeter::TAntialiased aa;
  } cases[] = {
      {smeter::CenterStyle, 90, smeter::aaQuadral}, {smeter::CenterStyle, 90, smeter::aaNone},
      {smeter::CenterStyle, 240, smeter::aaBiline}, {smeter::LeftStyle, 90, smeter::aaTriline},
      {smeter::RightStyle, 120, smeter::aaQuadral},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + ", angle " + std::to_string(c.angle) + ", aa " +
                 std::to_string(c.aa));
    zd_test::FormFixture f(480, 200);
    auto* every = f.Make<TSMeter>(0, 0, 225, 180);
    auto* moving = f.Make<TSMeter>(240, 0, 225, 180);
    for (TSMeter* m : {every, moving}) {
      m->SetFAntiAliased(c.aa);
      m->SetFStyle(c.style);
      m->SetFScaleAngle(c.angle);
    }
    f.Paint();
    int given = 0, kept = 0;
    // Steps from a hundredth to a few units across the scale and back.
    float position = 1;
    for (int i = 0; i < 400; ++i) {
      const float step = 0.01f * static_cast<float>(1 + (i * 37) % 60);
      position += i < 200 ? step : -step;
      every->SetFPosition(position);
      if (NeedleMoves(*moving, moving->Position(), position)) {
        moving->SetFPosition(position);
        ++given;
      } else {
        ++kept;
      }
      ASSERT_TRUE(SamePicture(every->Picture(), moving->Picture())) << "after reading " << i << " (" << position << ")";
    }
    EXPECT_GT(kept, 0) << "some readings leave the tip where it is";
    EXPECT_GT(given, 0);
  }
}

TEST(MeterNeedle, AMeterNotLaidOutAndReadingsThatAreNoNumbersAlwaysCountAsAMove) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  TSMeter loose(nullptr);  // never placed: its picture is not laid out for its size
  loose.SetBounds(0, 0, 201, 153);
  EXPECT_TRUE(NeedleMoves(loose, 10, 10));
  zd_test::FormFixture f;
  auto* meter = f.Make<TSMeter>(0, 0, 225, 180);
  f.Paint();
  EXPECT_FALSE(NeedleMoves(*meter, 10, 10));
  EXPECT_TRUE(NeedleMoves(*meter, 10, 40));
  for (const float odd : {kNaN, kInf, -kInf}) {
    EXPECT_TRUE(NeedleMoves(*meter, 10, odd));
    EXPECT_TRUE(NeedleMoves(*meter, odd, 10));
  }
}

}  // namespace
