#include "PanelReceiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

PanelReceiver::Band PanelReceiver::Passband(Mode mode, double tuning, double bandwidth) {
  const double bw = bandwidth > 0 ? bandwidth : 0.0;  // NaN and negatives: 0
  switch (mode) {
    case Mode::USB: return {tuning, tuning + bw};
    case Mode::LSB: return {tuning - bw, tuning};
    case Mode::CW: {
      const double half = std::min(bw, kCwWidth) / 2;
      return {tuning - half, tuning + half};
    }
    default: return {tuning - bw / 2, tuning + bw / 2};
  }
}

double PanelReceiver::WidthForEdge(Mode mode, double tuning, double edge) {
  if (!std::isfinite(edge) || !std::isfinite(tuning)) return std::numeric_limits<double>::quiet_NaN();
  double width = 0;
  switch (mode) {
    case Mode::USB: width = edge - tuning; break;
    case Mode::LSB: width = tuning - edge; break;
    default: width = 2 * std::abs(edge - tuning); break;
  }
  const double widest = mode == Mode::WFM ? kMaxWideFmWidth : mode == Mode::CW ? kCwWidth : kMaxWidth;
  return std::clamp(width, kMinWidth, widest);
}

double PanelReceiver::ToMeterReading(double dbm) {
  // The meter's scale runs 0 .. 80 with S1 at 10, S9 at 50 (two readings an
  // S unit below it) and +20 dB steps of 10 above it. S9 is -73 dBm and an S
  // unit 6 dB.
  const double reading = dbm <= -73.0 ? 50.0 + (dbm + 73.0) * (10.0 / 12.0) : 50.0 + (dbm + 73.0) * 0.5;
  return std::clamp(reading, 0.0, 85.0);
}
