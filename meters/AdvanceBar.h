#pragma once
// TAdvanceBar: a plain level bar. A sunken frame (top and left edges black,
// right and bottom edges white) on BackColor, with a solid bar in BarColor
// inside whose length shows Position against Max, growing from the left
// edge (Orientation 0) or from the bottom edge (Orientation 1). The host
// sets Position directly or steps it with Inc and Dec; every change
// repaints the whole bar at once through an off-screen bitmap, copied to
// the screen in one block (the bar is opaque: nothing is erased beneath).
//
// Decisions where the bar's classic behaviour leaves a choice:
//  - While Max is 0 (every bar made at run time starts so) the bar's length
//    is not defined; the bar then shows the frame on the background and no
//    bar, whatever Position holds.
//  - The length is computed in 64 bits, so (W − 4) × Position and
//    (H − 4) × (Max − Position) never overflow, whatever the host assigns;
//    a result beyond the 32-bit range is limited to it (the bar is clipped
//    at the control's edge anyway). Inc and Dec saturate at the 32-bit
//    limits instead of wrapping round.
//  - A setter that repaints before the bar has a drawing surface (not
//    parented up to a form that has one) only stores: the platform's
//    Repaint does nothing then, and the first paint shows the bar.
//  - The bar has no floating-point property.

#include <cstdint>

#include "rtl/Events.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace advancebar {

enum TBarOrientation : int32_t { boHorizontal = 0, boVertical = 1 };

// The rectangle Paint hands to Rectangle for a bar of width × height:
//   horizontal: (2, 2, len + 2, H − 2), len = (W − 4) × Position / Max
//   vertical:   (2, H − 2, W − 2, top),  top = (Max − Position) × (H − 4) / Max + 2
// (divisions truncated toward zero). Empty (0, 0, 0, 0) while Max is 0 or
// the orientation is neither 0 nor 1.
TRect BarRect(int width, int height, int32_t max, int32_t position, int32_t orientation);

// Position clamped as SetPosition does: to Max above, then to 0 below.
int32_t ClampPosition(int32_t value, int32_t max);
// What Inc and Dec give: position + amount limited to Max above (Inc), and
// position − amount limited to 0 below (Dec), both limited to the 32-bit range.
int32_t Incremented(int32_t position, int32_t amount, int32_t max);
int32_t Decremented(int32_t position, int32_t amount);

}  // namespace advancebar

class TAdvanceBar : public TGraphicControl {
public:
  explicit TAdvanceBar(TComponent* owner);
  ~TAdvanceBar() override;

  // --- published properties, in declaration order. No setter compares with
  // the old value; each stores and repaints at once.
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor value);
  TColor BarColor() const { return FBarColor; }
  void SetBarColor(TColor value);
  // Position is not adjusted when Max changes.
  int32_t Max() const { return FMax; }
  void SetMax(int32_t value);
  // 0 (horizontal) or 1 (vertical); any other value is ignored (no repaint).
  int32_t Orientation() const { return FOrientation; }
  void SetOrientation(int32_t value);
  // Clamped to Max above, then to 0 below.
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t value);
  // OnMouseDown, OnMouseUp and OnMouseMove are the control's own events.

  static void Publish(ClassInfoBuilder<TAdvanceBar>& c);

  // Position + amount, limited to Max above only; repaints.
  void Inc(int32_t amount);
  // Position − amount, limited to 0 below only; repaints.
  void Dec(int32_t amount);

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

private:
  TColor FBackColor = clBlack;
  TColor FBarColor = clBlack;
  int32_t FMax = 0;
  int32_t FOrientation = 0;
  int32_t FPosition = 0;
};
