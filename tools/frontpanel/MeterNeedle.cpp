/*
 * Places the tip for both readings on one arc, computed at the enlarged face size, and compares
 * the two points. Cases it cannot compute answer true, which costs a redraw at worst.
 */
#include "MeterNeedle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "meters/SMeterGeometry.h"

namespace frontpanel {

bool NeedleMoves(const TSMeter& meter, float from, float to) {
  const TBitmap* picture = meter.Picture();
  if (!std::isfinite(from) || !std::isfinite(to) || !picture || picture->Width() != meter.Width() ||
      picture->Height() != meter.Height())
    return true;
  // The face the needle is drawn on: the control's size times the multiple.
  const int m = meter.GetAAMultipler();
  // Multiplies in 64 bits, since size times m may exceed an int; a larger product is capped at the
  // int maximum.
  const auto times = [m](int size) {
    return static_cast<int>(std::min<int64_t>(int64_t{size} * m, std::numeric_limits<int>::max()));
  };
  const smeter::ArcGeometry g = smeter::ComputeArc(meter.Style(), meter.Angle(), times(meter.Width()),
                                                   times(meter.Height()), smeter::ScaledLength(meter.Margin(), m));
  const auto tip = [&](float position) {
    return smeter::PointAt(g, smeter::ReadingAngle(g, position, meter.Scale()), g.R);
  };
  return !(tip(from) == tip(to));
}

}  // namespace frontpanel
