// TAdvanceBar: the bar's model, Inc and Dec, and its off-screen painting.

#include "meters/AdvanceBar.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "package/Unit.h"
#include "vcl/Streaming.h"

namespace advancebar {

namespace {

// Saturates instead of wrapping: the callers compute in 64 bits and narrow here last, so
// 2147483647 + 1 gives 2147483647, not a negative number.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// With Max 100 and Position 20, a horizontal bar of 80 × 15 gives len = 76 × 20 / 100 = 15 and (2,
// 2, 17, 13); a vertical one of 15 × 80 gives top = 80 × 76 / 100 + 2 = 62 and (2, 78, 13, 62).
TRect BarRect(int width, int height, int32_t max, int32_t position, int32_t orientation) {
  if (max == 0) return TRect(0, 0, 0, 0);
  const int64_t W = width, H = height;
  if (orientation == boHorizontal) {
    // Multiplying before dividing matters: 20 / 100 on its own would truncate to 0 and lose the
    // bar.
    const int64_t len = (W - 4) * position / max;
    return TRect(2, 2, Clamp32(len + 2), Clamp32(H - 2));
  }
  if (orientation == boVertical) {
    // Measures the gap above the bar, so a full bar has top 2 and Position 0 has top H − 2, which
    // is the bar's own lower edge.
    const int64_t top = (int64_t{max} - position) * (H - 4) / max + 2;
    // The Top field holds the lower edge and Bottom the upper one; a caller must not assume Top is
    // less than Bottom here.
    return TRect(2, Clamp32(H - 2), Clamp32(W - 2), Clamp32(top));
  }
  return TRect(0, 0, 0, 0);
}

// Zero is tested last and so wins over a negative Max: ClampPosition(5, -3) goes to -3 and then to
// 0.
int32_t ClampPosition(int32_t value, int32_t max) {
  if (value > max) value = max;
  if (value < 0) value = 0;
  return value;
}

// A negative amount can take the result below 0: position 5 and amount -10 give -5. A position
// already above max comes down to max, even with amount 0.
int32_t Incremented(int32_t position, int32_t amount, int32_t max) {
  int64_t v = int64_t{position} + amount;
  if (v > max) v = max;
  return Clamp32(v);
}

// A negative amount raises the position with no regard to Max: position 90 and amount -20 give
// 110.
int32_t Decremented(int32_t position, int32_t amount) {
  int64_t v = int64_t{position} - amount;
  if (v < 0) v = 0;
  return Clamp32(v);
}

}  // namespace advancebar

using namespace advancebar;

TAdvanceBar::TAdvanceBar(TComponent* owner) : TGraphicControl(owner) {
  if (ComponentState().Contains(csDesigning)) {
    // The design-time values go straight into the fields, so no setter repaints during
    // construction and Position needs no clamping against Max.
    SetBounds(Left(), Top(), 15, 80);
    FMax = 100;
    FPosition = 20;
    FBarColor = clLime;
  }
  // Paint fills the whole Width × Height area, which is what entitles the control to call itself
  // opaque.
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
}

TAdvanceBar::~TAdvanceBar() = default;

void TAdvanceBar::SetBackColor(TColor value) {
  FBackColor = value;
  Repaint();
}

void TAdvanceBar::SetBarColor(TColor value) {
  FBarColor = value;
  Repaint();
}

// A Position above the new Max makes the bar longer than its frame: Max 50 and Position 80 at
// width 104 give len 160.
void TAdvanceBar::SetMax(int32_t value) {
  FMax = value;
  Repaint();
}

void TAdvanceBar::SetOrientation(int32_t value) {
  if (value != boHorizontal && value != boVertical) return;
  FOrientation = value;
  Repaint();
}

// While Max is 0 any value is stored as 0, so Max has to be assigned first.
void TAdvanceBar::SetPosition(int32_t value) {
  FPosition = ClampPosition(value, FMax);
  Repaint();
}

void TAdvanceBar::Inc(int32_t amount) {
  FPosition = Incremented(FPosition, amount, FMax);
  Repaint();
}

void TAdvanceBar::Dec(int32_t amount) {
  FPosition = Decremented(FPosition, amount);
  Repaint();
}

void TAdvanceBar::Paint() {
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  TBitmap picture;
  picture.SetSize(W, H);
  TCanvas* canvas = picture.Canvas();
  canvas->Brush()->SetColor(FBackColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(TRect(0, 0, W, H));

  // The sunken frame, from the pen's initial position (0, 0).
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  // The frame is one continuous path: each LineTo starts where the last one ended, so the colour
  // changes must stay between the right segments.
  canvas->MoveTo(0, 0);
  canvas->Pen()->SetColor(clBlack);
  canvas->LineTo(W - 1, 0);
  canvas->Pen()->SetColor(clWhite);
  canvas->LineTo(W - 1, H - 1);
  canvas->LineTo(0, H - 1);
  canvas->Pen()->SetColor(clBlack);
  canvas->LineTo(0, 0);

  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FBarColor);
  // The pen takes the bar's colour too, so Rectangle's outline does not show as a border.
  canvas->Pen()->SetColor(FBarColor);
  const TRect bar = BarRect(W, H, FMax, FPosition, FOrientation);
  // With Max 0 BarRect gives an empty rectangle at the origin, where the frame's corner lies;
  // skipping the call leaves the corner alone.
  if (FMax != 0) canvas->Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);

  Canvas()->SetCopyMode(cmSrcCopy);
  Canvas()->CopyRect(TRect(0, 0, W, H), canvas, TRect(0, 0, W, H));
}

// The three mouse overrides fire the event themselves and do not call the inherited handler.
void TAdvanceBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseDown, this, Button, Shift, X, Y);
}

void TAdvanceBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseUp, this, Button, Shift, X, Y);
}

void TAdvanceBar::MouseMove(TShiftState Shift, int X, int Y) { Fire(OnMouseMove, this, Shift, X, Y); }

// ---------------------------------------------------------------- class information

void TAdvanceBar::Publish(ClassInfoBuilder<TAdvanceBar>& c) {
  c.Color("BackColor", &TAdvanceBar::BackColor, &TAdvanceBar::SetBackColor, clBlack);
  c.Color("BarColor", &TAdvanceBar::BarColor, &TAdvanceBar::SetBarColor, clBlack);
  // Max is listed ahead of Position because SetPosition clamps to the Max in force at that moment.
  c.Prop("Max", &TAdvanceBar::Max, &TAdvanceBar::SetMax, int32_t{0});
  c.Prop("Orientation", &TAdvanceBar::Orientation, &TAdvanceBar::SetOrientation, int32_t{0});
  c.Prop("Position", &TAdvanceBar::Position, &TAdvanceBar::SetPosition, int32_t{0});
  PublishStandard(c, {"OnMouseDown", "OnMouseUp", "OnMouseMove"});
}

namespace {

// "Inc N" and "Dec N" for hosts that know the bar only by its class.
void RegisterStep(const char* method, void (TAdvanceBar::*step)(int32_t)) {
  // The handler captures its own copy of the name, so it does not depend on the caller's pointer
  // after registration.
  const std::string name = method;
  zudadaru::RegisterUnitMethod<TAdvanceBar>(
      "TAdvanceBar", method,
      [name, step](TAdvanceBar& self, const std::vector<std::string>& args,
                   HostContext&) -> std::optional<std::string> {
        // The count is checked first, so index 0 exists when HostIntArg is asked for it.
        if (args.size() != 1) throw EHostMethodError(name + " expects one integer");
        const auto amount = static_cast<int32_t>(
            HostIntArg(args, 0, name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        (self.*step)(amount);
        // Neither step has a result to hand back to the host.
        return std::nullopt;
      });
}

}  // namespace

void AdvanceBar_RegisterClasses() {
  zudadaru::RegisterUnitClass<TAdvanceBar, TGraphicControl>("TAdvanceBar");
  RegisterStep("Inc", &TAdvanceBar::Inc);
  RegisterStep("Dec", &TAdvanceBar::Dec);
}

void AdvanceBar_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TAdvanceBar>()}); }
