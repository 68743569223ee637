// The analog meter's dial arithmetic; see AnalogMeterGeometry.h.

#include "meters/AnalogMeterGeometry.h"

#include <cmath>
#include <limits>

#include "rtl/SysUtils.h"

namespace analogmeter {

namespace {

using Ext = long double;

constexpr Ext kPi = 3.141592653589793238462643383279502884L;

Ext Radians(Ext degrees) { return degrees * kPi / 180.0L; }

// Sine and cosine of an angle in degrees. The angle is first brought to
// r = t − 90·k with |r| ≤ 45 (exact for every float t), so that the library
// works on an argument of at most π/4 and needs no reduction of its own;
// the quadrant k then swaps and negates the results.
void SinCosDegrees(Ext t, Ext& s, Ext& c) {
  // Casting a NaN or infinite quadrant to int below would be undefined, so such an angle leaves
  // early as NaN and travels on through RadiusFrom to the caller.
  if (!std::isfinite(t)) {
    s = c = std::numeric_limits<Ext>::quiet_NaN();
    return;
  }
  // In the default rounding mode ties go to the even quadrant, so 45 gives k = 0 with r = 45, and
  // 135 gives k = 2 with r = −45.
  const Ext k = std::nearbyint(t / 90.0L);
  const Ext r = t - 90.0L * k;
  const Ext x = Radians(r);
  const Ext sr = std::sin(x), cr = std::cos(x);
  // Reducing k modulo 4 before the cast keeps huge angles within int, and adding 4 lifts negative
  // remainders. For t = −90, k = −1 becomes 3, giving s = −1 and c = 0.
  switch (static_cast<int>(std::fmod(k, 4.0L) + 4.0L) % 4) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
  }
}

// The distance to the ellipse from the sine and cosine of the direction.
float RadiusFrom(TPoint P, Ext sinT, Ext cosT) {
  if (P.X <= 0 || P.Y <= 0) return 0.0f;
  const Ext s = static_cast<float>(sinT);
  const Ext c = static_cast<float>(cosT);
  const Ext x = P.X, y = P.Y;
  return static_cast<float>(x * y / std::sqrt(y * y * s * s + x * x * c * c));
}

// Sets the process-wide decimal separator for one conversion and puts the
// previous one back when it goes out of scope.
class SeparatorSwap {
public:
  explicit SeparatorSwap(char separator) : saved_(DecimalSeparator) { DecimalSeparator = separator; }
  ~SeparatorSwap() { DecimalSeparator = saved_; }
  // A copy would write the saved separator back a second time, possibly in the middle of another
  // conversion.
  SeparatorSwap(const SeparatorSwap&) = delete;
  SeparatorSwap& operator=(const SeparatorSwap&) = delete;

private:
  char saved_;
};

}  // namespace

float StartAngleOf(int32_t angularRange) { return static_cast<float>((360.0L - angularRange) / 2.0L); }

float AngleOf(const Scale& s, float v) {
  if (s.max == s.min) return 0.0f;
  // Values outside the scale are not clamped and extrapolate past its ends. With the default
  // scale, v = 25 gives 25 × 270 / 100 + 45 = 112.5.
  const Ext angle = (static_cast<Ext>(v) - s.min) * s.angularRange / (static_cast<Ext>(s.max) - s.min) + s.startAngle;
  return static_cast<float>(angle);
}

bool LogScaleUsable(const Scale& s) {
  // A zero min makes the ratio infinite or NaN, and both are rejected. Two negative limits pass,
  // since only their ratio matters: −1 to −100 gives 100.
  const Ext ratio = static_cast<Ext>(s.max) / s.min;
  return ratio > 0.0L && std::isfinite(ratio);
}

float LogAngleOf(const Scale& s, float v) {
  if (s.max == s.min) return 0.0f;
  const Ext ratio = static_cast<Ext>(v) / s.min;
  // Writing the test as !(ratio > 0) also catches NaN, so Log10 only ever sees positive, finite
  // ratios.
  if (!LogScaleUsable(s) || !(ratio > 0.0L) || !std::isfinite(ratio)) return AngleOf(s, v);
  // On a scale from 1 to 1000 over 270 degrees starting at 45, v = 10 gives 1 × 270 / 3 + 45 =
  // 135.
  const Ext angle = Log10(ratio) * s.angularRange / Log10(static_cast<Ext>(s.max) / s.min) + s.startAngle;
  return static_cast<float>(angle);
}

float ValueAngle(const Scale& s, bool logScale, float v) { return logScale ? LogAngleOf(s, v) : AngleOf(s, v); }

float EllipseRadius(TPoint P, float t) {
  Ext s, c;
  SinCosDegrees(t, s, c);
  return RadiusFrom(P, s, c);
}

TPoint EllipseOffset(TPoint P, float t) {
  Ext s, c;
  SinCosDegrees(t, s, c);
  const Ext r = RadiusFrom(P, s, c);
  // For semi-axes (100, 50) and t = 90 the radius is 5000 / 50 = 100, so the offset is (−100, 0).
  return TPoint(static_cast<int32_t>(Round(-s * r)), static_cast<int32_t>(Round(c * r)));
}

int32_t EllipseX(TPoint P, float t) { return EllipseOffset(P, t).X; }
int32_t EllipseY(TPoint P, float t) { return EllipseOffset(P, t).Y; }

int32_t FitSemiAxis(int32_t a, int32_t b, float t) {
  // From 90 degrees on, the scale's ends are no lower than the centre, so the whole height is
  // available to the upper half.
  if (t >= 90.0f) return a;
  Ext sinT, cosT;
  SinCosDegrees(t, sinT, cosT);
  const Ext s = static_cast<float>(sinT * sinT);
  const Ext c = static_cast<float>(static_cast<Ext>(b) * cosT / 2.0L);
  const Ext c2 = static_cast<float>(c * c);
  int32_t e = a / 2;
  auto height = [&](int32_t semi) {
    const Ext ee = semi;
    // The semi-axis above the centre plus the drop from the centre to the scale's end, which is
    // the ellipse radius at t times cos t, with b / 2 already folded into c.
    return static_cast<float>(ee + ee * c / std::sqrt(ee * ee * s + c2));
  };
  float h = height(e);
  // The height grows with e and reaches a by e = a for any dial at least as
  // wide as its margins; the bound keeps a narrower one from searching on.
  while (static_cast<Ext>(a) > h && e < a) {
    ++e;
    h = height(e);
  }
  // One step back from where the search stopped. With a = b = 100 and t = 45 the height is about
  // 99.7 at 61 and 100.9 at 62, so the result is 61. A height of 0 or less yields a negative
  // semi-axis, for which RadiusFrom returns 0.
  return e - 1;
}

Layout ComputeLayout(int32_t width, int32_t height, int32_t lineHeight, float startAngle) {
  Layout l;
  l.margin = (width + height) / 40;
  const int32_t y = FitSemiAxis(height - 2 * l.margin - lineHeight - 2, width - 2 * l.margin, startAngle);
  l.outer.Y = y;
  l.centerY = l.margin + y;
  l.centerX = width / 2;
  // Matches half the width handed to FitSemiAxis, apart from integer rounding, so the fitted
  // height belongs to this ellipse.
  l.outer.X = l.centerX - l.margin;
  const int32_t band = (width + height) / 25;
  l.inner = TPoint(l.outer.X - band, l.outer.Y - band);
  return l;
}

int32_t KnobRadius(uint8_t knobSize, int32_t width, int32_t height) {
  // The product is formed in 64 bits before dividing. Knob size 20 in a 400 × 300 control gives 20
  // × 700 / 400 = 35.
  return static_cast<int32_t>(static_cast<int64_t>(knobSize) * (int64_t{width} + height) / 400);
}

float TickValue(const Scale& s, int i, int n) {
  if (n < 2) return s.min;
  const Ext f = static_cast<Ext>(i) / (n - 1);
  return static_cast<float>(s.min + (static_cast<Ext>(s.max) - s.min) * f);
}

float TickLabelValue(const Scale& s, bool logScale, int i, int n) {
  if (!logScale || n < 2 || !LogScaleUsable(s)) return TickValue(s, i, n);
  const Ext f = static_cast<Ext>(i) / (n - 1);
  // Equal steps of angle become equal factors. From 1 to 1000 with 4 ticks, tick 1 is labelled 10
  // but placed at the linear value 334; AngleOf(334) and LogAngleOf(10) are both 135 over 270
  // degrees from 45.
  return static_cast<float>(s.min * Power(static_cast<Ext>(s.max) / s.min, f));
}

std::string NormalTickString(float v, uint8_t precision, uint8_t digits) {
  return FloatToStrF(v, ffFixed, precision, digits);
}

std::string AbbreviateTickString(float v, uint8_t precision, uint8_t digits) {
  if (v >= 1000000.0f) {
    // The swap must outlive the conversion: the returned string is built before the destructor
    // restores the separator.
    SeparatorSwap swap('M');
    return FloatToStrF(static_cast<Ext>(v) / 1000000.0L, ffFixed, precision, digits);
  }
  if (v >= 1000.0f) {
    // With one decimal, 1500 reads 1k5. Negative values fail both thresholds and are written in
    // full.
    SeparatorSwap swap('k');
    return FloatToStrF(static_cast<Ext>(v) / 1000.0L, ffFixed, precision, digits);
  }
  return NormalTickString(v, precision, digits);
}

std::string ReadoutText(float v, uint8_t precision, uint8_t digits) {
  return FloatToStrF(v, ffFixed, precision, digits);
}

TPoint LabelOrigin(float u, TPoint anchor, int32_t w, int32_t h) {
  const Ext a = u;
  auto part = [](int32_t length, Ext f) { return static_cast<int32_t>(Trunc(length * f)); };
  // Neighbouring sectors agree at their borders, so labels do not jump: at 45 both this formula
  // and the next give (anchor.X, anchor.Y − h).
  if (a <= 45.0L) return TPoint(anchor.X - part(w, (45.0L - a) / 90.0L), anchor.Y - h);
  if (a > 45.0L && a < 135.0L) return TPoint(anchor.X, anchor.Y - part(h, 1.0L - (a - 45.0L) / 90.0L));
  if (a >= 135.0L && a <= 225.0L) return TPoint(anchor.X - part(w, (a - 135.0L) / 90.0L), anchor.Y);
  if (a > 225.0L && a < 315.0L) return TPoint(anchor.X - w, anchor.Y - part(h, (a - 225.0L) / 90.0L));
  if (a >= 315.0L) return TPoint(anchor.X - part(w, 1.0L - (a - 315.0L) / 90.0L), anchor.Y - h);
  return anchor;  // not a number
}

int32_t CaptionTop(TCaptionPos pos, const Layout& l, int32_t width, int32_t height, int32_t lineHeight, int32_t vertAdj,
                   int32_t hh) {
  const int32_t m = CaptionMargin(width, height);
  if (pos == cpBottom)
    return ((m + l.centerY) + (height - lineHeight - 2 - (l.outer.Y - l.inner.Y))) / 2 + vertAdj - hh;
  // This midpoint is the text's top, whereas the bottom caption treats its midpoint as the text's
  // middle and subtracts hh.
  return ((l.centerY - l.inner.Y - 1) + (l.centerY - m)) / 2 + vertAdj;
}

uint8_t ZonePercent(float zone, float min, float max) {
  if (max == min) return 0;
  const Ext p = (static_cast<Ext>(zone) - min) * 100.0L / (static_cast<Ext>(max) - min);
  return static_cast<uint8_t>(Round(p));
}

float ZoneValueAt(float min, float max, uint8_t p) {
  const Ext q = p > 100 ? 100 : p;
  // Inverts ZonePercent only to whole percentages: on a scale of 0 to 100, a threshold of 33.4 is
  // stored as 33 and comes back as 33.
  return static_cast<float>(min + (static_cast<Ext>(max) - min) * q / 100.0L);
}

}  // namespace analogmeter
