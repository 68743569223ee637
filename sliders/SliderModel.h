#pragma once
// The arithmetic the slide bar and the naked slider share, without pixels:
// the range and its steps, the thumb's place for a position, the position
// for a mouse point, the tick coordinates, the flash colour, and the thumb
// styles (resource names, sizes and the pairs the orientation swaps).
//
// Placement and mouse mapping are deliberately not inverses: the thumb's
// place divides the free length (length less the thumb) by the span, while
// a mouse point is divided by the length less half the thumb, and
// horizontally the point's X itself is taken, not X less half the thumb.
// After a drag ends the thumb therefore settles at the position's own
// pixel, a few pixels from where the mouse let go.
//
// Decisions where the classic behaviour leaves a choice (each tested in
// tests/package/slidermodel_test.cpp):
//  - Span 0 (Max = Min): the placement scale is 0, so the thumb sits at the
//    Min end (bottom of a vertical slider, left of a horizontal one), as the
//    ticks already do for a span below 1. A reversed range (Min > Max) keeps
//    its negative scale; the result is clamped into the control as usual.
//  - NewPosition with a zero divisor (the control no longer than half the
//    thumb along its axis) answers Min: no mouse point can choose anything
//    else on such a slider.
//  - Spans and sums are computed in 64 bits, so Min = -2^31, Max = 2^31 - 1
//    works without wrapping; results are clamped before they are converted
//    back to 32 bits.
//  - The flash colour's hue index wraps round the colour circle (period
//    1536, where 0 and 1536 are both pure blue), so a negative position or
//    one far above the range still gives a colour of the same ramp. A range
//    with Max - Min + 1 = 0 (the divisor of the hue) gives index 256, the
//    colour of Min.
//  - Frequency 0 draws no ticks (a tick every zero positions means none).
//    A negative Frequency marks the same multiples as its absolute value.
//    However long the range, the tick loop visits at most about two values
//    per pixel of the trench, so a range of 2^32 positions does not hang.

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/Classes.h"
#include "vcl/Types.h"

namespace sliders {

// Ordinals of the thumb styles (both units' TThumbStyle have these values).
constexpr int kThumbStyleCount = 18;

struct ThumbInfo {
  const char* Image;  // bitmap resource of the image
  const char* Mask;   // bitmap resource of its mask
  int Width;          // image size in pixels
  int Height;
};
// The image, mask and size of thumb style `style` (0 … 17); null for others.
const ThumbInfo* Thumb(int style);
// The style a slider turned horizontal (or vertical) takes instead of
// `style`: tsBar4 → tsBar2, tsBar3 → tsBar1, tsStdHBar → tsStdVBar,
// tsStdRight → tsStdDown (and back); every other style stays.
int HorizontalCounterpart(int style);
int VerticalCounterpart(int style);

// Position, range and steps. The setters follow the slider's rules; none of
// them brings Position back into a changed range.
struct Range {
  int32_t Min = 0;
  int32_t Max = 100;
  int32_t Position = 1;
  int32_t StepLine = 1;
  int32_t StepPage = 10;

  int64_t Span() const { return static_cast<int64_t>(Max) - Min; }
  bool Accepts(int64_t value) const { return Min <= value && value <= Max; }
  // Min := value (no check against Max), then StepPage from the new span
  // (one tenth, at least 1) through SetStepPage's rules.
  void SetMin(int32_t value);
  void SetMax(int32_t value);
  // Ignored (false) when equal to the current value, below 1 or above the
  // span; a larger StepLine pulls StepPage up, a smaller StepPage pulls
  // StepLine down, so StepLine ≤ StepPage holds after every call.
  bool SetStepLine(int32_t value);
  bool SetStepPage(int32_t value);
  // Where MoveUp(count) goes: min(Position + count, Max); a negative count
  // moves down (max(Position - count, Min)). Count 0 has no target: the
  // caller does nothing.
  int32_t MoveTarget(int64_t count) const;
  // min(max(value, Min), Max), for values computed in 64 bits.
  int32_t Clamp(int64_t value) const;
  // Line Position - Min of labels, or "<Un-Defined>" outside the list.
  std::string CurrentLabel(const TStringList& labels) const;
};

// The thumb's place and the mouse mapping for a control of W x H pixels.
struct Geometry {
  bool Vertical = true;
  int Width = 15;       // W
  int Height = 100;     // H
  int ThumbWidth = 10;  // T_W
  int ThumbHeight = 5;  // T_H
  int HalfWidth() const { return ThumbWidth / 2; }
  int HalfHeight() const { return ThumbHeight / 2; }
  // The length along the axis less the thumb's, over the span, as a 32-bit
  // float; 0 for a span of 0.
  float PlacementScale(const Range& range) const;
  // The thumb rectangle: from the position, or while dragging centred on
  // lastCoord (the mouse coordinate along the axis); kept inside the control.
  TRect ThumbRect(const Range& range, bool dragging, int lastCoord) const;
  // The position for a mouse point (see the decisions above).
  int32_t NewPosition(const Range& range, int x, int y) const;
  // Centre of the thumb along the axis for a thumb rectangle.
  int ThumbCentre(const TRect& thumb) const { return Vertical ? thumb.Top + HalfHeight() : thumb.Left + HalfWidth(); }
  // The position a left release gives when it ends no drag: one unit toward
  // the click (up and right raise it), or the position itself at the centre.
  int32_t ReleaseTarget(const Range& range, const TRect& thumb, int x, int y) const;
};

// The trench: all four coordinates lie on its outline.
struct Trench {
  int Left, Top, Right, Bottom;
};
Trench TrenchFor(const Geometry& g, int thickness);

// Calls tick(i, coordinate) for every tick of the range in ascending order,
// where coordinate is y (vertical) or x (horizontal) of the tick line. A
// value whose coordinate equals the one before may be skipped (long ranges
// are walked by pixels, not by values).
void ForEachTick(const Geometry& g, const Trench& trench, const Range& range, int32_t frequency,
                 const std::function<void(int64_t value, int coordinate)>& tick);

// Hue index of the flash colour for position P held before a change.
int64_t FlashHueIndex(const Range& range, int32_t position);
// The colour for a hue index (wrapped into 0 … 1536 first).
TColor HueColor(int64_t index);
inline TColor FlashColorFor(const Range& range, int32_t position) { return HueColor(FlashHueIndex(range, position)); }
constexpr TColor kFlashOnColor = static_cast<TColor>(0x00F8FF00);
constexpr TColor kFlashOffColor = static_cast<TColor>(0x00C0C0C0);

}  // namespace sliders
