#pragma once
// Whether a new reading moves the S-meter's needle on its picture. The meter
// draws the needle anew, anti-aliased, at every change of its position (the
// face copied at the anti-aliasing multiple, the needle, the filter down to
// the control's size); a change that leaves the needle's tip on the same
// pixel of the multiplied face draws the same picture, so the panel need
// not give it.

#include "meters/SMeter.h"

namespace frontpanel {

// True when the needle is drawn elsewhere at `to` than at `from`: its tip,
// the one part of the needle that follows the reading, on the meter's own
// arc (SMeterGeometry.h). Always true while the meter's picture is not laid
// out for its size, and for readings that are not finite numbers.
bool NeedleMoves(const TSMeter& meter, float from, float to);

}  // namespace frontpanel
