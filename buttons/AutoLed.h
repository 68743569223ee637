#pragma once
// A small round indicator lamp that can blink.
//
// TAutoLed shows one of two states, Value true or false, by colouring the
// body of the package's 16 x 16 LED picture ("LLED": a black ring round a
// lime body with a white highlight, silver corners outside the ring) with
// TrueColor or FalseColor; the four corners take BackColor so that they
// blend with the parent. Both pictures are prepared once per colour change
// by flood fills of the resource picture, and stretched (nearest neighbour)
// over the control whenever it is painted.
//
// Drawing. A change of Value, of Blink or a blink tick stretches a prepared
// picture straight onto the control's canvas, outside the paint cycle, and
// invalidates nothing; a colour change rebuilds both pictures and repaints
// at once. A control that has no surface yet (not parented up to a form)
// keeps its state and shows it at its first paint instead of drawing.
//
// Blinking. While Blink and Value are both true (and never while the LED is
// edited in a form designer, csDesigning), a TTimer owned by the LED ticks
// every Interval milliseconds; each tick shows the other picture and raises
// OnTimer with the timer, not the LED, as Sender. The true picture shows for
// the first interval, the false one for the next, and so on. The timer
// exists only while the LED blinks.
//
// Interval is a signed 32-bit number handed to the platform timer as it
// stands: 0 stops the ticks; a negative value becomes the unsigned interval
// of the same bit pattern (-1 is 4 294 967 295 ms, some 49.7 days), so it
// never ticks in practice.
//
// OnMouseEnter and OnMouseLeave are raised once each time the pointer
// crosses the control's bounds, by the LED's own CM_MOUSEENTER and
// CM_MOUSELEAVE handlers.

#include <cstdint>
#include <memory>

#include "rtl/Events.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"

namespace autoled {

// The colour of the resource picture's body and of its corners, which the
// flood fills look for.
inline constexpr TColor kBodyKey = clLime;
inline constexpr TColor kCornerKey = clSilver;
// The seed of the body fill, inside the ring.
inline constexpr TPoint kBodySeed{8, 8};
// The corner seeds, in the order each picture fills them.
inline constexpr TPoint kTrueCornerSeeds[4] = {{1, 1}, {15, 15}, {1, 15}, {15, 1}};
inline constexpr TPoint kFalseCornerSeeds[4] = {{1, 1}, {15, 15}, {15, 1}, {1, 15}};
// The name of the picture in the package module.
inline constexpr const char* kPictureName = "LLED";

}  // namespace autoled

class TAutoLed : public TGraphicControl {
public:
  // 16 x 16, not lit, not blinking, Interval 1000, showing the false picture.
  explicit TAutoLed(TComponent* owner);
  ~TAutoLed() override;

  TColor BackColor() const { return FBackColor; }
  void SetBColor(TColor value);
  // The TrueColor property; the getter has a Get prefix because X11 defines
  // TrueColor as a macro.
  TColor GetTrueColor() const { return FTrueColor; }
  void SetTrueColor(TColor value);
  TColor FalseColor() const { return FFalseColor; }
  void SetFalseColor(TColor value);
  bool Blink() const { return FBlink; }
  void ChangeBlink(bool value);
  bool Value() const { return FValue; }
  void ChangeValue(bool value);
  int32_t Interval() const { return FInterval; }
  // Stores the interval and passes it to a running timer at once (which
  // restarts its schedule); no repaint.
  void SetInterval(int32_t value);

  // Raised at every blink tick, after the new picture is shown; Sender is
  // the internal timer.
  TNotifyEvent OnTimer;

  // For tests and hosts: the two prepared pictures, the phase (0 while the
  // true picture shows, 1 while the false one does) and the blink timer
  // (null while the LED does not blink).
  TBitmap* TrueBitmap() const { return FTrueBitmap.get(); }
  TBitmap* FalseBitmap() const { return FFalseBitmap.get(); }
  int Phase() const { return FPhase; }
  TTimer* LedTimer() const { return FLedTimer; }

  static void Publish(ClassInfoBuilder<TAutoLed>& c);

protected:
  // Stretches the picture of the current phase over the control.
  void Paint() override;

private:
  void CreateLedBitmap();
  void FreeLedBitmap();
  void OnLedTimer(TObject* Sender);
  void SetToTrueColor();
  void SetToFalseColor();
  void SetLedTimer();
  void ResetLedTimer();
  // Draws `picture` stretched over the control at once, when the control
  // has a surface to draw on.
  void DrawNow(TBitmap* picture);
  // Rebuilds the pictures after a colour change, as the colour setters do.
  void ColorChanged(TColor& field, TColor value);
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);

  TColor FBackColor = clSilver;
  TColor FTrueColor = clLime;
  TColor FFalseColor = clSilver;
  bool FBlink = false;
  bool FValue = false;
  int32_t FInterval = 1000;
  std::unique_ptr<TBitmap> FTrueBitmap;
  std::unique_ptr<TBitmap> FFalseBitmap;
  uint8_t FPhase = 1;
  TTimer* FLedTimer = nullptr;  // owned by the LED (as its component) while it blinks
  TColor FCornerKey = autoled::kCornerKey;
};
