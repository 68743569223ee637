// TNakedSlider: the whole-area snapshot on top of the shared slider control.

#include "sliders/NakedSlider.h"

#include "package/Unit.h"
#include "sliders/SliderControlImpl.h"
#include "vcl/Streaming.h"

// Draws a slider directly on its parent's surface and makes it available to the host. The first
// Paint keeps a picture of the whole area, and RemoveThumbBar, called through the shared base when
// the position changes, uses it to wipe out the old thumb. Publish describes the properties and
// their defaults, while the free functions at the end register the class, three methods callable
// by name with string arguments, and the palette entry.
template class sliders::TSliderControl<TGraphicControl, nakedslider::Traits>;

TNakedSlider::TNakedSlider(TComponent* owner) : TSliderControl(owner) {}

TNakedSlider::~TNakedSlider() = default;

void TNakedSlider::SaveFullBackground() {
  FFullRect = TRect(0, 0, Width(), Height());
  FFullBackground->SetWidth(Width());
  FFullBackground->SetHeight(Height());
  FFullBackground->Canvas()->SetCopyMode(cmSrcCopy);
  // The same rectangle is source and destination, so each pixel keeps its coordinates and the
  // snapshot can later be drawn back at (0, 0).
  FFullBackground->Canvas()->CopyRect(FFullRect, Canvas(), FFullRect);
}

void TNakedSlider::RemoveThumbBar() {
  // Before the first paint there is no snapshot and only the trench is drawn. The trench is drawn
  // again in either case because the snapshot shows it as it looked at the first paint, not with
  // its present style or tint.
  if (!FFullBackground->Empty()) Canvas()->Draw(0, 0, FFullBackground.get());
  DrawTrench();
}

void TNakedSlider::Paint() {
  DrawTrench();
  if (!FFullBackgroundSaved) {
    SaveFullBackground();
    // Set only after the copy succeeds; if saving throws, the next paint tries again.
    FFullBackgroundSaved = true;
  }
  // The order matters: WhereIsBar sets the rectangle the next two steps work on, and the pixels
  // must be saved before the thumb covers them, or the thumb itself would be saved as background.
  WhereIsBar();
  SaveBackground();
  DrawThumbBar();
}

void TNakedSlider::Publish(ClassInfoBuilder<TNakedSlider>& c) {
  PublishStandard(c, {"Enabled"});
  c.Color("FocusColor", &TNakedSlider::FocusColor, &TNakedSlider::SetFocusColor, clSilver);
  c.Prop("HandCursor", &TNakedSlider::HandCursor, &TNakedSlider::SetHandCursor, false);
  c.Prop("Labels", &TNakedSlider::Labels, &TNakedSlider::SetLabels);
  c.Prop("Max", &TNakedSlider::Max, &TNakedSlider::SetMax, int32_t{100});
  c.Prop("Min", &TNakedSlider::Min, &TNakedSlider::SetMin, int32_t{0});
  c.Enum("Orientation", &TNakedSlider::Orientation, &TNakedSlider::SetOrientation, orVertical);
  PublishStandard(c, {"ParentShowHint"});
  c.Prop("Position", &TNakedSlider::Position, &TNakedSlider::SetPosition, int32_t{1});
  PublishStandard(c, {"PopupMenu"});
  PublishStandard(c, {"ShowHint"});
  c.Enum("Style", &TNakedSlider::Style, &TNakedSlider::SetStyle, bsLowered);
  c.Prop("Thickness", &TNakedSlider::Thickness, &TNakedSlider::SetThickness, uint8_t{2});
  c.Enum("ThumbStyle", &TNakedSlider::ThumbStyle, &TNakedSlider::SetThumbStyle, tsBar3);
  c.Prop("FlashColor", &TNakedSlider::FlashColor, &TNakedSlider::SetFlashColor, false);
  c.Prop("Frequency", &TNakedSlider::Frequency, &TNakedSlider::SetFrequency, int32_t{2});
  c.Prop("StepLine", &TNakedSlider::StepLine, &TNakedSlider::SetStepLine, int32_t{1});
  c.Prop("StepPage", &TNakedSlider::StepPage, &TNakedSlider::SetStepPage);
  PublishStandard(c, {"Visible"});
  c.Event("OnChange", &TNakedSlider::OnChange);
}

void NakedSlider_RegisterClasses() {
  zudadaru::RegisterUnitClass<TNakedSlider, TGraphicControl>("TNakedSlider");
  zudadaru::RegisterUnitMethod<TNakedSlider>(
      "TNakedSlider", "MoveUp",
      [](TNakedSlider& self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        // The limits given to HostIntArg are exactly those of int32_t, the type the value is cast
        // to.
        self.MoveUp(static_cast<int32_t>(HostIntArg(args, 0, "MoveUp", INT32_MIN, INT32_MAX)));
        return std::nullopt;
      });
  zudadaru::RegisterUnitMethod<TNakedSlider>(
      "TNakedSlider", "MoveDown",
      [](TNakedSlider& self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        self.MoveDown(static_cast<int32_t>(HostIntArg(args, 0, "MoveDown", INT32_MIN, INT32_MAX)));
        return std::nullopt;
      });
  zudadaru::RegisterUnitMethod<TNakedSlider>(
      "TNakedSlider", "CurrentLabel",
      [](TNakedSlider& self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        // Called before the label is read, with the method's name for use in its report. Unlike
        // the two moves, this method returns a text to the host.
        HostNoArgs(args, "CurrentLabel");
        return self.CurrentLabel();
      });
}

void NakedSlider_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TNakedSlider>()}); }
