// TSlideBar: ticks, keyboard, focus and mouse enter/leave on top of the
// shared slider control.

#include "sliders/SlideBar.h"

#include "package/Unit.h"
#include "sliders/SliderControlImpl.h"
#include "vcl/Streaming.h"

// Adds ticks, keyboard control, focus and mouse crossing events to the shared slider. The
// constructor installs the message handlers, and the tick setters store a value and ask for a
// repaint, which picks it up through Look. Keys are turned into the same MoveUp, MoveDown and
// SetPosition calls that code and hosts use, so they follow the base's rules for position changes.
// Publish and the registration functions at the end describe the control to the host.
template class sliders::TSliderControl<TCustomControl, slidebar::Traits>;

TSlideBar::TSlideBar(TComponent* owner) : TSliderControl(owner) {
  HandleMessage(CM_MOUSEENTER, &TSlideBar::CMMouseEnter);
  HandleMessage(CM_MOUSELEAVE, &TSlideBar::CMMouseLeave);
  // Must agree with the default of true that Publish declares for TabStop; otherwise an untouched
  // slide bar would count as changed.
  SetTabStop(true);
}

TSlideBar::~TSlideBar() = default;

void TSlideBar::SetTickColor(TColor value) {
  // Setting the current colour again returns early and causes no repaint.
  if (value == FTicksColor) return;
  FTicksColor = value;
  // The pen gets the colour at once, while later repaints receive it through Look().
  Canvas()->Pen()->SetColor(value);
  Refresh();
}

void TSlideBar::SetTicks(bool value) {
  if (value == FTicks) return;
  FTicks = value;
  Refresh();
}

sliders::TrenchLook TSlideBar::Look() const {
  // Starts from the base's look and replaces only the two tick fields, so style, thickness and the
  // rest keep coming from the shared code.
  sliders::TrenchLook look = TSliderControl::Look();
  look.Ticks = FTicks;
  look.TicksColor = FTicksColor;
  return look;
}

// Page Up and Page Down move by StepPage, the arrows by StepLine, and Home and End jump to Min and
// Max. Left acts like Down and Right like Up in both orientations. Other keys are left alone.
void TSlideBar::KeyDown(unsigned short& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);  // OnKeyDown sees the key first
  switch (Key) {
    case VK_PRIOR: MoveUp(StepPage()); break;
    case VK_NEXT: MoveDown(StepPage()); break;
    case VK_END: SetPosition(Max()); break;
    case VK_HOME: SetPosition(Min()); break;
    case VK_LEFT: MoveDown(StepLine()); break;
    case VK_UP: MoveUp(StepLine()); break;
    case VK_RIGHT: MoveUp(StepLine()); break;
    case VK_DOWN: MoveDown(StepLine()); break;
    default: break;
  }
}

void TSlideBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The focus is requested before the shared handler deals with the press, and that handler runs
  // whether or not the focus could be taken.
  if (CanFocus()) SetFocus();
  TSliderControl::MouseDown(Button, Shift, X, Y);
}

void TSlideBar::CMMouseEnter(TMessage& m) {
  // Passes the message on first, so the inherited processing is complete by the time the
  // application's handler runs; CMMouseLeave keeps the same order.
  Inherited(m);
  Fire(OnMouseEnter, this);
}

void TSlideBar::CMMouseLeave(TMessage& m) {
  Inherited(m);
  Fire(OnMouseLeave, this);
}

// The defaults given here are what PropInfo::IsDefault compares against, so they have to match the
// values a new control starts with. FTicks, FTicksColor, the thickness of 2 and the frequency of 2
// are set by field initialisers; change both places together.
void TSlideBar::Publish(ClassInfoBuilder<TSlideBar>& c) {
  PublishStandard(c, {"Enabled"});
  c.Color("FocusColor", &TSlideBar::FocusColor, &TSlideBar::SetFocusColor, clSilver);
  c.Color("TicksColor", &TSlideBar::TicksColor, &TSlideBar::SetTickColor, clGray);
  c.Prop("HandCursor", &TSlideBar::HandCursor, &TSlideBar::SetHandCursor, false);
  c.Prop("Labels", &TSlideBar::Labels, &TSlideBar::SetLabels);
  c.Prop("Max", &TSlideBar::Max, &TSlideBar::SetMax, int32_t{100});
  c.Prop("Min", &TSlideBar::Min, &TSlideBar::SetMin, int32_t{0});
  c.Enum("Orientation", &TSlideBar::Orientation, &TSlideBar::SetOrientation, orVertical);
  PublishStandard(c, {"ParentShowHint"});
  c.Prop("Position", &TSlideBar::Position, &TSlideBar::SetPosition, int32_t{1});
  PublishStandard(c, {"PopupMenu"});
  PublishStandard(c, {"ShowHint"});
  c.Enum("Style", &TSlideBar::Style, &TSlideBar::SetStyle, bsLowered);
  // A slide bar is a tab stop from the start: True is its declared default,
  // so a new one writes no TabStop.
  c.Prop("TabStop", &TSlideBar::TabStop, &TSlideBar::SetTabStop, true);
  PublishStandard(c, {"TabOrder"});
  c.Prop("Thickness", &TSlideBar::Thickness, &TSlideBar::SetThickness, uint8_t{2});
  c.Enum("ThumbStyle", &TSlideBar::ThumbStyle, &TSlideBar::SetThumbStyle, tsBar3);
  c.Prop("Ticks", &TSlideBar::Ticks, &TSlideBar::SetTicks, true);
  c.Prop("FlashColor", &TSlideBar::FlashColor, &TSlideBar::SetFlashColor, false);
  PublishStandard(c, {"OnMouseEnter", "OnMouseLeave"});
  c.Prop("Frequency", &TSlideBar::Frequency, &TSlideBar::SetFrequency, int32_t{2});
  c.Prop("StepLine", &TSlideBar::StepLine, &TSlideBar::SetStepLine, int32_t{1});
  c.Prop("StepPage", &TSlideBar::StepPage, &TSlideBar::SetStepPage);
  PublishStandard(c, {"Visible"});
  c.Event("OnChange", &TSlideBar::OnChange);
  PublishStandard(c, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyUp", "OnKeyPress"});
}

void SlideBar_RegisterClasses() {
  zudadaru::RegisterUnitClass<TSlideBar, TCustomControl>("TSlideBar");
  zudadaru::RegisterUnitMethod<TSlideBar>(
      "TSlideBar", "MoveUp",
      [](TSlideBar& self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        // HostIntArg is given the int32_t limits, so the accepted range is the one the cast can
        // hold. The empty optional tells the host that there is no result.
        self.MoveUp(static_cast<int32_t>(HostIntArg(args, 0, "MoveUp", INT32_MIN, INT32_MAX)));
        return std::nullopt;
      });
  zudadaru::RegisterUnitMethod<TSlideBar>(
      "TSlideBar", "MoveDown",
      [](TSlideBar& self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        self.MoveDown(static_cast<int32_t>(HostIntArg(args, 0, "MoveDown", INT32_MIN, INT32_MAX)));
        return std::nullopt;
      });
  zudadaru::RegisterUnitMethod<TSlideBar>(
      "TSlideBar", "CurrentLabel",
      [](TSlideBar& self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        // The argument check comes first, so the label is read only once the call has been
        // accepted.
        HostNoArgs(args, "CurrentLabel");
        return self.CurrentLabel();
      });
}

void SlideBar_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TSlideBar>()}); }
