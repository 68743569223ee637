#pragma once
// TAnalogMeter: a general needle meter. A needle shows Value between Min and
// Max on a scale arc of AngularRange degrees, laid on an ellipse fitted into
// the control. A band along the arc carries three zones: low (Min to
// LowZoneValue), OK (LowZoneValue to HighZoneValue) and high (HighZoneValue
// to Max). The dial has evenly spaced ticks with optional labels (linear or
// logarithmic, optionally abbreviated with k and M), a caption, a readout of
// the value and a sunken frame; a picture can show behind it. The meter
// raises a zone event whenever the value crosses one of the two thresholds.
//
// Drawing. The dial is drawn off screen in two layers:
//   outer face  the background fill and the zone band (DrawOuterFace),
//               redrawn on a resize and on a full redraw (ForceRedraw);
//   inner face  everything inside the band, the caption, the readout and
//               the frame (DrawInnerFace), redrawn on every new Value.
// Paint copies the face bitmap onto the control in one block transfer.
// While ShowBackground is True every step is repeated in black and white on
// a mask bitmap, and Paint combines the BackGround picture with the face
// through it: (picture and not mask) or (face and mask). Setters that redraw
// call Paint themselves, so the screen changes at once.
//
// The scale arithmetic, layout and texts are in AnalogMeterGeometry.h
// (namespace analogmeter).
//
// Decisions where the meter's classic behaviour leaves a choice:
//  - Logarithmic scale with a non-positive ratio. The setters keep Min
//    positive on a logarithmic scale, but SetMax with a value below Min
//    lowers Min first, and switching LogScale on keeps a Max that is not
//    positive; so Max / Min can be negative. Such a scale is drawn linearly
//    (needle, zones, tick labels), see analogmeter::LogScaleUsable; the
//    setters themselves work as always.
//  - Caption shrinking. A new caption makes an inner redraw, which clears
//    only the inner ellipse, so an old caption wider than that ellipse would
//    leave its ends on the face. A change of Caption therefore makes a full
//    redraw when the old caption's text box reached beyond the ellipse that
//    the inner redraw fills and the new caption is narrower (an equal or
//    wider one, drawn on its opaque box at the same place, covers it); in
//    every other case it makes the plain inner redraw.
//  - Painting without a surface. A setter that redraws while the control has
//    nothing to paint on (not parented up to a form that has a surface), or
//    while it is being read from a form, brings the face and mask bitmaps up
//    to date and skips the copy to the screen; the platform's next paint
//    shows the current state. A meter's window is created, with its first
//    WM_SIZE, before the meter can be painted (for a meter read from a
//    form, in Loaded), so the dial is drawn by then. Should a Paint still
//    find the face bitmap not of the control's size, it lays the meter out
//    and draws the dial first.
//  - NaN and infinities. A NaN assigned to Min, Max, Value, LowZoneValue or
//    HighZoneValue is ignored: nothing changes, no event fires, nothing is
//    redrawn. +infinity and −infinity given to Min or Max are stored as the
//    largest finite float of that sign (±3.4028235E+38), so the range stays
//    finite and its arithmetic defined; given to Value or a zone value they
//    are clamped to Max or Min like every other value beyond the range.
//  - The mask's font. Font is the face font itself, and a change made to it
//    in place (GetFont()->SetHeight(...), or a font read from a stored
//    form) reaches the face only. The mask must hold the same letters as the
//    face, or the picture would show through the wrong pixels of every text;
//    so while ShowBackground is True each redraw first gives the mask the
//    face font again (name, height, style, pitch, character set), keeping
//    the mask's own colour. FLineHeight still changes only through SetFont.
//    Likewise the previous readout is overprinted in the letters it was
//    drawn in, so that a font changed in place leaves no rest of it.
//  - Stored form. BackGround is written as the bytes of a BMP file (none
//    for an empty picture), the way a picture property is kept in a form.
//    A meter read from a form has its window created in Loaded, with one
//    WM_SIZE at the stored size, after the picture has been read. That is
//    not a size change: the picture read is the one the meter had at that
//    size (given after its last resize, or resized by it), so this WM_SIZE
//    lays out and draws the dial but leaves BackGround as it was read, and
//    a meter written and read shows and writes the same picture again. A
//    stored size below the smallest one is raised as always, and that
//    change resizes the picture like any other.
//  - Sizes. FitSemiAxis stops at the height it is given, so no size hangs
//    the layout; a dial too small for its margins has non-positive
//    semi-axes, and the points on it then lie at the centre.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meters/AnalogMeterGeometry.h"
#include "rtl/Events.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

using analogmeter::cpBottom;
using analogmeter::cpTop;
using analogmeter::TCaptionPos;

class TAnalogMeter : public TCustomControl {
public:
  explicit TAnalogMeter(TComponent* owner);
  ~TAnalogMeter() override;

  // --- published properties, in declaration order
  TBitmap* BackGround() const { return FBackGround.get(); }
  void SetBackground(const TBitmap* value);  // Assign, then full redraw (no equality test)
  bool ShowBackground() const { return FShowBackground; }
  void SetShowBackgound(bool value);
  int32_t BackGroundTop() const { return FBackGroundTop; }
  void SetBackGroundTop(int32_t value);  // full redraw only while ShowBackground
  int32_t BackGroundLeft() const { return FBackGroundLeft; }
  void SetBackGroundLeft(int32_t value);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);  // trimmed first
  TCaptionPos CaptionPosition() const { return FCaptionPosition; }
  void SetCaptionPosition(TCaptionPos value);
  int8_t CaptionVertAdj() const { return FCaptionVertAdj; }
  void SetCaptionVAdj(int8_t value);  // outside −30 … 30: ignored
  int8_t ValueVertAdj() const { return FValueVertAdj; }
  void SetValueVAdj(int8_t value);
  float Min() const { return FMin; }
  void SetMin(float value);
  float Max() const { return FMax; }
  void SetMax(float value);
  float Value() const { return FValue; }
  void SetValue(float value);
  uint8_t TickPrecision() const { return FTickPrecision; }
  void SetTickPrecision(uint8_t value);
  uint8_t TickDigits() const { return FTickDigits; }
  void SetTickDigits(uint8_t value);
  bool LogScale() const { return FLogScale; }
  void SetLogScale(bool value);
  bool TickValAbbr() const { return FTickValAbbr; }
  void SetAbbrTick(bool value);
  uint8_t ValuePrecision() const { return FValuePrecision; }
  void SetValuePrecision(uint8_t value);
  uint8_t ValueDigits() const { return FValueDigits; }
  void SetValueDigits(uint8_t value);
  int32_t AngularRange() const { return FAngularRange; }
  void SetAngularRange(int32_t value);  // clamped to 10 … 360
  uint8_t TickCount() const { return FTickCount; }
  void SetTickCount(uint8_t value);  // above 100: 100
  uint8_t LowZone() const { return GetLowZone(); }
  uint8_t GetLowZone() const;
  void SetLowZone(uint8_t value);
  uint8_t HighZone() const { return GetHighZone(); }
  uint8_t GetHighZone() const;
  void SetHighZone(uint8_t value);
  TColor HighZoneColor() const { return FHighZoneColor; }
  void SetHighZoneColor(TColor value);
  TColor LowZoneColor() const { return FLowZoneColor; }
  void SetLowZoneColor(TColor value);
  TColor OKZoneColor() const { return FOKZoneColor; }
  void SetOKZoneColor(TColor value);
  bool TransparentZones() const { return FTransparentZones; }
  void SetTransparentZones(bool value);
  float LowZoneValue() const { return FLowZoneValue; }
  void SetLowZoneValue(float value);  // full redraw also for an equal value
  float HighZoneValue() const { return FHighZoneValue; }
  void SetHighZoneValue(float value);
  uint8_t KnobSize() const { return FKnobSize; }
  void SetKnobSize(uint8_t value);
  uint8_t NeedleWidth() const { return FNeedleWidth; }
  void SetNeedleWidth(uint8_t value);
  TColor TickColor() const { return FTickColor; }
  void SetTickColor(TColor value);
  bool ShowTicks() const { return FShowTicks; }
  void SetShowTicks(bool value);
  bool ShowTicksScale() const { return FShowTicksScale; }
  void SetShowTicksScale(bool value);
  bool ShowZones() const { return FShowZones; }
  void SetShowZones(bool value);
  bool ShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool value);
  bool ShowValue() const { return FShowValue; }
  void SetShowValue(bool value);
  TNotifyEvent onResize;
  TNotifyEvent onChange;
  bool EnableZoneEvents() const { return FEnableZoneEvents; }
  void SetEnableZoneEvents(bool value);  // stored only
  TNotifyEvent onRiseAboveHigh;
  TNotifyEvent onFallBelowHigh;
  TNotifyEvent onRiseAboveLow;
  TNotifyEvent onFallBelowLow;
  // The dial's face colour (not the platform's control colour, which
  // ParentColor acts on).
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // The face canvas's font itself; changing its properties changes the face
  // font and nothing else. SetFont copies a font into the face and mask
  // fonts and measures the line height again.
  TFont* GetFont() const;
  void SetFont(const TFont* value);

  static void Publish(ClassInfoBuilder<TAnalogMeter>& c);

  // --- scale arithmetic on the meter's own range
  float AngleOf(float v) const;
  float LogAngleOf(float v) const;
  std::string NormalTickString(float v) const;
  std::string AbbreviateTickString(float v) const;
  void OptimizeSizes();

  // --- drawing
  void ForceRedraw();  // outer face, inner face, Paint
  void DrawOuterFace();
  void DrawInnerFace();
  void Paint() override;

  // The window is created here, at the stored size (see the stored form
  // above).
  void Loaded() override;

  // --- for hosts and tests
  TBitmap* FaceBitmap() const { return FFaceBitmap.get(); }
  TBitmap* MaskBitmap() const { return FMaskBitmap.get(); }
  TBitmap* CompositeBitmap() const { return FCompositeBitmap.get(); }
  analogmeter::Layout Geometry() const { return FLayout; }
  float StartAngle() const { return FStartAngle; }
  int32_t LineHeight() const { return FLineHeight; }
  float OldValue() const { return FOldValue; }
  // Whether the meter stands on a form that has a surface (a redraw reaches
  // the screen, unless the meter is being read from a form).
  bool HasDrawingSurface() const;
  // The colour the knob has for the current value.
  TColor KnobColor() const;
  // BackGround as the bytes of a BMP file (the stored form of the picture).
  std::vector<uint8_t> BackGroundData() const;
  void SetBackGroundData(const std::vector<uint8_t>& data);

private:
  void WMSize(TMessage& message);
  void LayOutAndDraw();  // OptimizeSizes, bitmaps to the control's size, outer and inner face
  void ResizeBitmaps();
  void InnerRedraw();   // DrawInnerFace, then Paint
  void SyncMaskFont();  // the mask's font made the face font again (its colour kept)
  void PaintIfPossible();
  analogmeter::Scale ScaleOf() const;
  float ValueAngleOf(float v) const;
  TColor LineColor() const;
  std::string TickText(float v) const;
  // The drawing steps.
  void ClearCanvas();
  void DrawZones();
  void ClearInnerFace();
  void DrawTicks();
  void DrawTicksScale();
  void DrawCaption();
  void DeleteOldValue();
  void DrawPointer();
  void DrawValue();
  void DrawFrame();
  bool Masking() const { return FShowBackground; }
  TPoint PointOn(TPoint axes, float t) const;
  // Stores a new value and makes a full (or inner) redraw, unless equal.
  template <class V>
  void Full(V& field, const V& value);
  template <class V>
  void Inner(V& field, const V& value);

  std::unique_ptr<TBitmap> FFaceBitmap;
  std::unique_ptr<TBitmap> FBackGround;
  std::unique_ptr<TBitmap> FMaskBitmap;
  std::unique_ptr<TBitmap> FInvMaskBitmap;
  std::unique_ptr<TBitmap> FCompositeBitmap;

  bool FShowBackground = false;
  int32_t FBackGroundTop = 0;
  int32_t FBackGroundLeft = 0;
  std::string FCaption = "mV";
  TCaptionPos FCaptionPosition = cpTop;
  int8_t FCaptionVertAdj = 0;
  int8_t FValueVertAdj = 0;
  float FMin = 0.0f;
  float FMax = 100.0f;
  float FValue = 0.0f;
  uint8_t FTickPrecision = 7;
  uint8_t FTickDigits = 1;
  bool FLogScale = false;
  bool FTickValAbbr = false;
  uint8_t FValuePrecision = 7;
  uint8_t FValueDigits = 1;
  int32_t FAngularRange = 270;
  uint8_t FTickCount = 11;
  TColor FHighZoneColor = clRed;
  TColor FLowZoneColor = clYellow;
  TColor FOKZoneColor = cl3DLight;
  bool FTransparentZones = false;
  float FLowZoneValue = 10.0f;
  float FHighZoneValue = 90.0f;
  uint8_t FKnobSize = 10;
  uint8_t FNeedleWidth = 2;
  TColor FTickColor = clBlack;
  bool FShowTicks = true;
  bool FShowTicksScale = false;
  bool FShowZones = true;
  bool FShowFrame = true;
  bool FShowValue = true;
  bool FEnableZoneEvents = true;
  TColor FColor = clBtnFace;

  // The ticks and their labels as the face last drew them: the points, the
  // texts and the texts' sizes on the face canvas. They depend only on the
  // layout, the range, the tick settings, the face font and the decimal
  // separator, so a new Value draws them from here without computing them
  // again.
  struct TickMark {
    float u = 0;  // the tick's angle
    TPoint inner, label;
    std::string text;
    int w = 0, h = 0;
  };
  struct TickKey {
    analogmeter::Layout layout;
    int32_t width = 0, height = 0;
    float min = 0, max = 0, startAngle = 0;
    int32_t angularRange = 0;
    uint8_t count = 0, precision = 0, digits = 0;
    bool log = false, abbr = false, texts = false;
    char separator = 0;
    bool operator==(const TickKey& o) const;
  };
  const std::vector<TickMark>& TickMarks(bool withTexts);
  std::vector<TickMark> FTickMarks;
  TickKey FTickKey;
  bool FTickMarksValid = false;
  TFont FTickFont;  // the face font the texts were measured in
  // The letters the readout on the face was last drawn in.
  TFont FReadoutFont;
  bool FReadoutFontKnown = false;

  float FStartAngle = 45.0f;
  analogmeter::Layout FLayout;  // FMargin, FCenterX, FCenterY, FOuterAxes, FInnerAxes
  int32_t FLineHeight = 8;
  float FOldValue = 0.0f;
  // While Loaded creates the window: the stored size, at which the picture
  // read from the form is kept as it was read.
  bool FKeepPicture = false;
  int32_t FKeptWidth = 0, FKeptHeight = 0;
};
