#pragma once
// TSMeter: the receiver's signal-strength meter. A needle over an arc scale
// marked in S-units ("1" … "9", "+20", "+40"), with coloured zones for low,
// middle and high readings, a caption, ticks, optional dots, a hub, a margin
// and a frame. The host feeds it readings through Position; OnOverMax and
// OnOverMin fire while a reading lies beyond the thresholds.
//
// Drawing. Everything is drawn off screen and copied onto the control with
// one block transfer:
//   FFaceBitmap   the face (DrawScale), redrawn only when something on it changes;
//   FWorkBitmap   a copy of the face with the needle on it (DrawArrow);
//   FOutputBitmap the work bitmap box-filtered down, only while anti-aliasing
//                 is on (null otherwise).
// With anti-aliasing the face and work bitmaps are M times the control's
// size (M = 2, 3, 4 for aaBiline, aaTriline, aaQuadral), 24 bits a pixel,
// and every length taken from a property is multiplied by M. A new reading
// only copies the face and draws the needle (RedrawArrow); a change of
// anything else on the face redraws it first (RedrawScale).
//
// Frame timing. Every redraw is timed with the performance counter (or the
// millisecond tick counter when there is none), and the rate it could be
// repeated at is published as Frames; OnFrames fires when that number
// changes.
//
// Decisions where the meter's classic behaviour leaves a choice:
//  - A redraw measured at zero counter steps (a fast redraw on the
//    millisecond counter) counts as one step, so Frames reports the
//    counter's resolution (1000 on the millisecond counter): the redraw was
//    at least that fast. An interval below zero can only come from a counter
//    that runs backwards; it is treated the same way. Frames never divides
//    by zero.
//  - A redraw while the control has no drawing surface (not parented up to a
//    form that has one) brings all three bitmaps up to date and times itself
//    as usual, but skips the copy to the screen; the next Paint shows the
//    current state.
//  - Zone colours given as system colours (0xFF0000nn) are resolved through
//    the system colour table before the flat-capped pen is made, as the
//    canvas resolves every other colour, so clBtnFace draws as the button
//    face and not as the raw low bits of the value.
//  - A Position that is not a finite number (NaN, ±infinity) draws the hub
//    but no needle line. NaN lies beyond neither threshold, +infinity above
//    IndMaximum and −infinity below IndMinimum. NaN never equals the stored
//    value, so assigning it always redraws.
//  - Style and AntiAliased values outside their enumerations, and option bits
//    beyond the twelve face options, are ignored.
//  - Lengths times M are limited to ±2^28 pixels (smeter::kLengthLimit), so
//    absurd margins, radii and tick lengths draw far-away, clipped shapes.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meters/SMeterGeometry.h"
#include "rtl/Events.h"
#include "rtl/Kernel.h"
#include "rtl/Sets.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace smeter {

enum TAntialiased : int32_t { aaNone, aaBiline, aaTriline, aaQuadral };
constexpr auto EnumMemberNames(TAntialiased) { return std::array{"aaNone", "aaBiline", "aaTriline", "aaQuadral"}; }

enum TFaceOption : int32_t {
  ShowMargin,        // the margin rectangle
  ShowCircles,       // a dot at every sub-tick step
  ShowMainTicks,     // the eight main ticks
  ShowSubTicks,      // the 55 sub-ticks
  ShowIndicatorMin,  // the low zone, start of the arc to IndMinimum
  ShowIndicatorMid,  // the middle zone, IndMinimum to IndMaximum
  ShowIndicatorMax,  // the high zone, IndMaximum to the end of the arc
  ShowValues,        // the S-unit labels
  ShowCenter,        // the needle's hub
  ShowFrame,         // the frame round the control
  Show3D,            // with ShowFrame: a sunken frame
  ShowCaption,       // the caption
};
constexpr auto EnumMemberNames(TFaceOption) {
  return std::array{"ShowMargin",       "ShowCircles",      "ShowMainTicks",    "ShowSubTicks",
                    "ShowIndicatorMin", "ShowIndicatorMid", "ShowIndicatorMax", "ShowValues",
                    "ShowCenter",       "ShowFrame",        "Show3D",           "ShowCaption"};
}
using TFaceOptions = TSet<TFaceOption>;

// The counters a meter times its redraws with: the system's by default;
// tests put their own in to make the timing deterministic.
struct TSMeterCounters {
  std::function<BOOL(int64_t*)> Frequency;  // QueryPerformanceFrequency
  std::function<BOOL(int64_t*)> Counter;    // QueryPerformanceCounter
  std::function<DWORD()> TickCount;         // GetTickCount
  static TSMeterCounters System();
};

}  // namespace smeter

class TSMeter : public TCustomControl {
public:
  using TStyle = smeter::TStyle;
  using TAntialiased = smeter::TAntialiased;
  using TFaceOption = smeter::TFaceOption;
  using TFaceOptions = smeter::TFaceOptions;
  using TSMeterCounters = smeter::TSMeterCounters;

  explicit TSMeter(TComponent* owner);
  ~TSMeter() override;

  // --- published properties, in declaration order (Font is inherited)
  TColor MinColor() const { return FMinColor; }
  void SetFMinColor(TColor value);
  TColor MidColor() const { return FMidColor; }
  void SetFMidColor(TColor value);
  TColor MaxColor() const { return FMaxColor; }
  void SetFMaxColor(TColor value);
  TColor FaceColor() const { return FFaceColor; }
  void SetFFaceColor(TColor value);
  TColor TicksColor() const { return FTicksColor; }
  void SetFTicksColor(TColor value);
  TColor ValueColor() const { return FValueColor; }
  void SetFValueColor(TColor value);
  TColor CaptionColor() const { return FCaptionColor; }
  void SetFCaptionColor(TColor value);
  TColor ArrowColor() const { return FArrowColor; }
  void SetFArrowColor(TColor value);  // needle redraw only
  TColor MarginColor() const { return FMarginColor; }
  void SetFMarginColor(TColor value);
  TColor CenterColor() const { return FCenterColor; }
  void SetFCenterColor(TColor value);
  TColor CircleColor() const { return FCircleColor; }
  void SetFCircleColor(TColor value);
  int32_t CenterRadius() const { return FCenterRadius; }
  void SetFCenterRadius(int32_t value);
  int32_t CircleRadius() const { return FCircleRadius; }
  void SetFCircleRadius(int32_t value);
  // Degrees of arc. Stored only when 10 < value ≤ 360; any different value,
  // stored or not, redraws the face. LeftStyle and RightStyle lower a value
  // above 90 to 90 when they draw, and the property keeps the 90.
  int32_t Angle() const { return FAngle; }
  void SetFScaleAngle(int32_t value);
  int32_t Margin() const { return FMargin; }
  void SetFMargin(int32_t value);
  TStyle Style() const { return FStyle; }
  void SetFStyle(TStyle value);
  // Clamped to 1 … 5; any value different from the stored one redraws the
  // needle (also when it clamps to the stored width).
  int32_t ArrowWidth() const { return FArrowWidth; }
  void SetFArrowWidth(int32_t value);
  // Always 9: the setter ignores the value it is given.
  int32_t NumberMainTicks() const { return FNumberMainTicks; }
  void SetFNumMainTicks(int32_t value);
  int32_t LengthMainTicks() const { return FLengthMainTicks; }
  void SetFLengthMainTicks(int32_t value);
  int32_t LengthSubTicks() const { return FLengthSubTicks; }
  void SetFLengthSubTicks(int32_t value);
  TFaceOptions FaceOptions() const { return FFaceOptions; }
  void SetFFaceOptions(TFaceOptions value);
  // The reading. Not limited to 0 … Scale. A change fires OnOverMax while
  // IndMaximum < Position and then OnOverMin while IndMinimum > Position
  // (level-triggered: on every change beyond a threshold), then redraws
  // the needle.
  float Position() const { return FPosition; }
  void SetFPosition(float value);
  // The reading at the end of the arc. Values of 1 or less are not stored
  // (the face is still redrawn). A smaller Scale pulls IndMaximum down to
  // Scale − 1 and IndMinimum down to Scale − IndMaximum.
  int32_t Scale() const { return FScale; }
  void SetFScaleValue(int32_t value);
  // Stored only when 0 < value < Scale; any different value redraws the face.
  int32_t IndMaximum() const { return FIndMaximum; }
  void SetFMaximum(int32_t value);
  int32_t IndMinimum() const { return FIndMinimum; }
  void SetFMinimum(int32_t value);
  // The meter's own caption, drawn on the face (not the control's text).
  const std::string& Caption() const { return FCaptionText; }
  void SetFCaption(const std::string& value);
  // Rebuilds the bitmaps for the new multiplier, then redraws the face.
  // When the multiplied bitmaps would be too large (EOutOfResources), the
  // meter goes back to the mode it had and the error passes on.
  TAntialiased AntiAliased() const { return FAntiAliased; }
  void SetFAntiAliased(TAntialiased value);
  TNotifyEvent OnOverMax;
  TNotifyEvent OnOverMin;
  TNotifyEvent OnFrames;
  // Redraws per second, as last measured (read-only).
  int32_t Frames() const { return FFrames; }

  static void Publish(ClassInfoBuilder<TSMeter>& c);

  // --- drawing
  void RedrawScale();  // the face, then the needle
  void RedrawArrow();  // copy of the face, needle, down-sampling, paint, timing
  // Draw into the given bitmap at multiplier M.
  void DrawScale(TBitmap* Bitmap, int M);
  void DrawArrow(TBitmap* Bitmap, int M);
  void FastAntiAliasPicture();
  int32_t GetAAMultipler() const;

  // --- for hosts and tests
  TBitmap* FaceBitmap() const { return FFaceBitmap.get(); }
  TBitmap* WorkBitmap() const { return FWorkBitmap.get(); }
  TBitmap* OutputBitmap() const { return FOutputBitmap.get(); }
  // The picture Paint copies: the output bitmap with anti-aliasing, else the work bitmap.
  TBitmap* Picture() const;
  // Replaces the counters and reads the frequency again, as construction
  // does (a failing frequency query selects the millisecond counter).
  void SetCounters(TSMeterCounters counters);
  // The performance counter's frequency, 0 while the millisecond counter is used.
  int64_t CounterFrequency() const { return FCounterFrequency; }
  // Whether a redraw can reach the screen now.
  bool HasDrawingSurface() const;

protected:
  void Paint() override;

private:
  void WMSize(TMessage& message);
  void CMFontChanged(TMessage& message);
  void StartMeasurement();
  void EndMeasurement();
  void ResizeBitmaps();
  void RebuildBitmaps();  // the bitmaps for the current AntiAliased, as a switch makes them
  void LowerAngleForStyle();
  smeter::ArcGeometry Geometry(const TBitmap* bitmap, int M);
  bool Has(TFaceOption option) const { return FFaceOptions.Contains(option); }
  // Stores a new value and redraws the face, unless it is the current one.
  template <class V>
  void ChangeFace(V& field, const V& value);

  std::unique_ptr<TBitmap> FFaceBitmap;
  std::unique_ptr<TBitmap> FWorkBitmap;
  std::unique_ptr<TBitmap> FOutputBitmap;

  TColor FMinColor = clGreen;
  TColor FMidColor = clYellow;
  TColor FMaxColor = clRed;
  TColor FFaceColor = clBtnFace;
  TColor FTicksColor = clBlack;
  TColor FValueColor = clBlack;
  TColor FCaptionColor = clBlack;
  TColor FArrowColor = clBlack;
  TColor FMarginColor = clBlack;
  TColor FCenterColor = clGray;
  TColor FCircleColor = clBlue;
  int32_t FCenterRadius = 8;
  int32_t FCircleRadius = 3;
  int32_t FAngle = 120;
  int32_t FMargin = 10;
  TStyle FStyle = smeter::CenterStyle;
  int32_t FArrowWidth = 1;
  int32_t FNumberMainTicks = 9;
  int32_t FLengthMainTicks = 15;
  int32_t FLengthSubTicks = 8;
  TFaceOptions FFaceOptions = TFaceOptions::FromBits(0x0FDD);
  float FPosition = 0.0f;
  int32_t FScale = 80;
  int32_t FIndMaximum = 50;
  int32_t FIndMinimum = 50;
  std::string FCaptionText = "S-units";
  TAntialiased FAntiAliased = smeter::aaNone;
  int32_t FFrames = 0;

  int64_t FStartCount = -1;       // counter at the start of a redraw; −1: none running
  int64_t FCounterFrequency = 0;  // 0: the millisecond counter is used
  TSMeterCounters FCounters;
};
