// Range, steps, placement, mouse mapping, ticks and flash colour of the sliders.

#include "sliders/SliderModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sliders {

namespace {

// Indexed by style ordinal, so the rows must keep the order of TThumbStyle. A surplus row fails to
// compile, but a missing one leaves a zeroed last entry with null names.
constexpr ThumbInfo kThumbs[kThumbStyleCount] = {
    {"Bar1", "Bar1Mask", 5, 10},                   // tsBar1
    {"Bar2", "Bar2Mask", 6, 12},                   // tsBar2
    {"Bar3", "Bar3Mask", 10, 5},                   // tsBar3
    {"Bar4", "Bar4Mask", 12, 6},                   // tsBar4
    {"Circle1", "Circle1Mask", 8, 8},              // tsCircle1
    {"Square1", "Square1Mask", 8, 8},              // tsSquare1
    {"Diamond1", "Diamond1Mask", 8, 8},            // tsDiamond1
    {"Diamond2", "Diamond2Mask", 12, 12},          // tsDiamond2
    {"Diamond3", "Diamond3Mask", 9, 9},            // tsDiamond3
    {"Diamond4", "Diamond4Mask", 11, 11},          // tsDiamond4
    {"StdDown", "StdDownMask", 13, 26},            // tsStdDown (its mask has one row more, unused)
    {"StdUp", "StdUpMask", 13, 26},                // tsStdUp
    {"StdVBar", "StdVBarMask", 13, 26},            // tsStdVBar
    {"StdUpDown", "StdUpDownMask", 13, 26},        // tsStdUpDown
    {"StdLeft", "StdLeftMask", 26, 12},            // tsStdLeft
    {"StdRight", "StdRightMask", 26, 12},          // tsStdRight
    {"StdHBar", "StdHBarMask", 26, 13},            // tsStdHBar
    {"StdLeftRight", "StdLeftRightMask", 26, 12},  // stStdLeftRight
};

// Ordinals used by the orientation swap.
constexpr int kBar1 = 0, kBar2 = 1, kBar3 = 2, kBar4 = 3, kStdDown = 10, kStdVBar = 12, kStdRight = 15, kStdHBar = 16;

// Saturates instead of wrapping: 2^31 becomes 2^31 - 1.
int32_t ToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Rounds to nearest, ties to even, and clamps into the 64-bit range first.
int64_t RoundToInt64(double v) {
  // NaN would pass through std::clamp unchanged, and converting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -9.0e18, 9.0e18);
  return static_cast<int64_t>(std::nearbyint(v));
}

// Needs step > 0. Division truncates toward zero, which already rounds a negative value up: -7 by
// 5 gives -5. Only a positive value can need the extra step: 7 by 5 gives 5, then 10.
int64_t FirstMultipleAtLeast(int64_t value, int64_t step) {
  int64_t q = value / step;
  if (q * step < value) ++q;
  return q * step;
}

}  // namespace

const ThumbInfo* Thumb(int style) {
  if (style < 0 || style >= kThumbStyleCount) return nullptr;
  return &kThumbs[style];
}

// Swaps a wide thumb for its tall partner, such as 10x5 for 5x10. Styles outside the four pairs
// pass through, so applying it twice changes nothing more.
int HorizontalCounterpart(int style) {
  switch (style) {
    case kBar4: return kBar2;
    case kBar3: return kBar1;
    case kStdHBar: return kStdVBar;
    case kStdRight: return kStdDown;
    default: return style;
  }
}

int VerticalCounterpart(int style) {
  switch (style) {
    case kBar2: return kBar4;
    case kBar1: return kBar3;
    case kStdVBar: return kStdHBar;
    case kStdDown: return kStdRight;
    default: return style;
  }
}

// ---------------------------------------------------------------- range and steps

void Range::SetMin(int32_t value) {
  Min = value;
  // Min is stored first because SetStepPage checks against the new span. A span of 5 gives 0,
  // raised to 1; a span of 0 or less refuses even 1, and StepPage keeps its old value.
  SetStepPage(ToInt32(std::max<int64_t>(1, (static_cast<int64_t>(Max) - value) / 10)));
}

void Range::SetMax(int32_t value) {
  Max = value;
  SetStepPage(ToInt32(std::max<int64_t>(1, (static_cast<int64_t>(value) - Min) / 10)));
}

bool Range::SetStepLine(int32_t value) {
  if (value == StepLine || value < 1 || value > Span()) return false;
  StepLine = value;
  // Assigned directly, since value has already passed the bounds SetStepPage would check.
  if (value > StepPage) StepPage = value;
  return true;
}

bool Range::SetStepPage(int32_t value) {
  if (value == StepPage || value < 1 || value > Span()) return false;
  StepPage = value;
  if (value < StepLine) StepLine = value;
  return true;
}

int32_t Range::MoveTarget(int64_t count) const {
  const int64_t target = static_cast<int64_t>(Position) + count;
  // Only the bound in the direction of travel applies. With Min 0, Position -10 and count 3 the
  // result is -7, not 0.
  return ToInt32(count > 0 ? std::min<int64_t>(target, Max) : std::max<int64_t>(target, Min));
}

// Max is applied last, so a reversed range yields Max for every value; std::clamp would be
// undefined with its bounds reversed.
int32_t Range::Clamp(int64_t value) const { return ToInt32(std::min<int64_t>(std::max<int64_t>(value, Min), Max)); }

std::string Range::CurrentLabel(const TStringList& labels) const {
  const int64_t i = static_cast<int64_t>(Position) - Min;
  if (Position >= Min && i < labels.Count()) return labels.Strings(static_cast<int>(i));
  return "<Un-Defined>";
}

// ---------------------------------------------------------------- placement and mapping

float Geometry::PlacementScale(const Range& range) const {
  const int64_t span = range.Span();
  if (span == 0) return 0.0f;
  const int free = Vertical ? Height - ThumbHeight : Width - ThumbWidth;
  // With the default geometry and range this is (100 - 5) / 100 = 0.95 pixels per unit.
  return static_cast<float>(static_cast<double>(free) / static_cast<double>(span));
}

TRect Geometry::ThumbRect(const Range& range, bool dragging, int lastCoord) const {
  const double offset = static_cast<double>(static_cast<int64_t>(range.Position) - range.Min) *
                        static_cast<double>(PlacementScale(range));
  int64_t left = 0, top = 0;
  if (Vertical) {
    // Vertical positions grow upward while y grows downward. With the defaults, Position 1 has
    // offset 0.95, rounded to 1, so top is 100 - 1 - 5 = 94.
    top = dragging ? static_cast<int64_t>(lastCoord) - HalfHeight()
                   : static_cast<int64_t>(Height) - RoundToInt64(offset) - ThumbHeight;
    // The limit of 0 is applied last, so a thumb longer than the control starts at 0 rather than
    // at a negative coordinate.
    top = std::max<int64_t>(0, std::min<int64_t>(Height - ThumbHeight, top));
    left = (Width - ThumbWidth) / 2;
  } else {
    left = dragging ? static_cast<int64_t>(lastCoord) - HalfWidth() : RoundToInt64(offset);
    left = std::max<int64_t>(0, std::min<int64_t>(Width - ThumbWidth, left));
    top = (Height - ThumbHeight) / 2;
  }
  const int l = static_cast<int>(left), t = static_cast<int>(top);
  return {l, t, l + ThumbWidth, t + ThumbHeight};
}

int32_t Geometry::NewPosition(const Range& range, int x, int y) const {
  const double span = static_cast<double>(range.Span());
  double v = 0;
  if (Vertical) {
    const int64_t length = static_cast<int64_t>(Height) - HalfHeight();
    if (length == 0) return range.Min;
    // For height 100 and thumb height 5, length is 98: y = 98 gives Min, 49 the middle and 0 Max.
    // Points below 98 fall under Min and are clamped on return.
    v = static_cast<double>(length - y) / static_cast<double>(length) * span + range.Min;
  } else {
    const int64_t length = static_cast<int64_t>(Width) - HalfWidth();
    if (length == 0) return range.Min;
    v = static_cast<double>(x) / static_cast<double>(length) * span + range.Min;
  }
  return range.Clamp(RoundToInt64(v));
}

int32_t Geometry::ReleaseTarget(const Range& range, const TRect& thumb, int x, int y) const {
  const int centre = ThumbCentre(thumb);
  int64_t p = range.Position;
  if (Vertical) {
    if (y < centre)
      ++p;
    else if (y > centre)
      --p;
  } else {
    if (x < centre)
      --p;
    else if (x > centre)
      ++p;
  }
  // The clamp also covers a click on the exact centre, so a Position left outside a changed range
  // comes back here: 150 with Max 100 gives 100.
  return range.Clamp(p);
}

// ---------------------------------------------------------------- trench and ticks

Trench TrenchFor(const Geometry& g, int thickness) {
  Trench t{};
  if (g.Vertical) {
    // Leaves exactly `thickness` pixels between the two outline columns: width 15 and thickness 2
    // give Left 5 and Right 8, with 6 and 7 inside.
    t.Left = g.Width / 2 - thickness / 2 - 1;
    t.Right = t.Left + thickness + 1;
    // The ends are the thumb's centre at its two extreme places. For height 100 and thumb height 5
    // they are 2 and 97.
    t.Top = g.HalfHeight();
    t.Bottom = g.Height - g.ThumbHeight + g.HalfHeight();
  } else {
    t.Left = g.HalfWidth();
    t.Right = g.Width - g.ThumbWidth + g.HalfWidth();
    t.Top = g.Height / 2 - thickness / 2 - 1;
    t.Bottom = t.Top + thickness + 1;
  }
  return t;
}

void ForEachTick(const Geometry& g, const Trench& trench, const Range& range, int32_t frequency,
                 const std::function<void(int64_t value, int coordinate)>& tick) {
  if (range.Max < range.Min || frequency == 0) return;
  // Widened before taking the absolute value, as -2^31 has no positive 32-bit counterpart.
  const int64_t step = std::llabs(static_cast<int64_t>(frequency));
  const float scale = range.Span() < 1 ? 0.0f : g.PlacementScale(range);
  // A control shorter than its thumb along its axis has a negative scale:
  // the ticks then walk back from the start, one pixel a value or fewer,
  // exactly as for the positive scale of the same size.
  const double magnitude = std::fabs(static_cast<double>(scale));
  auto offsetOf = [&](int64_t i) {
    // Truncates where ThumbRect rounds, so a tick can be a pixel off the thumb's offset: 0.95
    // gives 0 here and 1 there.
    return static_cast<int64_t>(std::trunc(static_cast<double>(i - range.Min) * static_cast<double>(scale)));
  };
  auto coordinateOf = [&](int64_t offset) {
    return static_cast<int>(g.Vertical ? trench.Bottom - offset - 1 : trench.Left + offset);
  };
  bool any = false;
  int64_t drawn = 0;  // the offset ticked last
  for (int64_t i = FirstMultipleAtLeast(range.Min, step); i < range.Max;) {
    const int64_t offset = offsetOf(i);
    // `any` forces the first tick through, because the initial `drawn` of 0 is itself a valid
    // offset.
    if (!any || offset != drawn) tick(i, coordinateOf(offset));
    any = true;
    drawn = offset;
    if (magnitude == 0) break;  // every value below Max lies on this same pixel
    int64_t next = i + step;
    // Values below Min + (|offset| + 1) / |scale| share this pixel; start
    // again one step short of there, so rounding can never skip a pixel.
    const double reach = std::min(std::floor(static_cast<double>(std::llabs(offset) + 1) / magnitude),
                                  static_cast<double>(range.Span()) + 1.0);
    const int64_t target = range.Min + static_cast<int64_t>(reach) - step;
    // Jumps only when ticks are denser than pixels. With Min 0, scale 0.095 and step 1, reach is
    // 10 and target 9, so the walk goes 0, 9, 10, 11, and 11 is the first value on the next pixel.
    if (target > next) next = FirstMultipleAtLeast(target, step);
    i = next;
  }
  // Max is left out of the loop and pinned to the trench's end, so truncation cannot pull it
  // short. It gets a tick only when it is a multiple of step; for a span of 0 this is the sole
  // tick possible.
  if (static_cast<int64_t>(range.Max) % step == 0) tick(range.Max, g.Vertical ? trench.Top : trench.Right - 1);
}

// ---------------------------------------------------------------- flash colour

int64_t FlashHueIndex(const Range& range, int32_t position) {
  const int64_t divisor = range.Span() + 1;
  if (divisor == 0) return 256;
  const long double quotient = static_cast<long double>(768.0f) / static_cast<long double>(divisor);
  // For the range 0 to 100 the factor is 768 / 101, about 7.6: position 0 gives 256, 50 gives 636
  // and 100 gives 1016, running from cyan almost to red.
  return static_cast<int64_t>(std::trunc(quotient * static_cast<long double>(position))) + 256;
}

TColor HueColor(int64_t t) {
  // The second modulo handles negative remainders: -1 becomes 1535.
  if (t < 0 || t > 1536) t = ((t % 1536) + 1536) % 1536;
  // Index 1536 would be band 6; held at band 5 it has x = 256, which makes red 0 and gives the
  // same pure blue as index 0.
  const int band = static_cast<int>(std::min<int64_t>(t / 256, 5));
  const int x = static_cast<int>(t - band * 256);
  int r = 0, g = 0, b = 0;
  switch (band) {
    case 0: r = 0, g = x, b = 255; break;
    case 1: r = 0, g = 255, b = 255 - x; break;
    case 2: r = x, g = 255, b = 0; break;
    // A falling channel starts at 256 when x is 0, hence the cap at 255.
    case 3: r = 255, g = std::min(256 - x, 255), b = 0; break;
    case 4: r = 255, g = 0, b = x; break;
    default: r = std::min(256 - x, 255), g = 0, b = 255; break;
  }
  // Red occupies the low byte and blue the third, the TColor layout.
  return static_cast<TColor>(r + 256 * g + 65536 * b);
}

}  // namespace sliders
