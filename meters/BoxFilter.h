#pragma once
// The box filter that brings an anti-aliased picture, drawn M times larger,
// down to its size on screen.

#include "vcl/Graphics.h"

namespace boxfilter {

// Box-filters the 24-bit picture `source` down by `multiplier` into the
// 24-bit picture `target`: each byte of target pixel (x, y) is the floor of
// the mean of that byte over the source pixels x·M … x·M + M − 1 of rows
// y·M … y·M + M − 1. Works on the rows directly (M = 2, 3, 4 have their own
// loops). Covers target's whole area when source is at least M times its
// size, and only the part that source covers otherwise; does nothing for a
// multiplier below 1 or a bitmap that is not 24-bit.
void Downsample(const TBitmap& source, TBitmap& target, int multiplier);

// The row loops Downsample runs: the processor's vector instructions where
// it has them (AVX2; the default), or the plain loops every processor runs.
// Both give the same bytes; tests and benchmarks compare them.
enum class Loops { Fastest, Plain };
void SetLoops(Loops loops);

}  // namespace boxfilter
