// Class information of the platform's own classes: the font, the component
// and control bases, forms, paint boxes, labels, panels, timers and pop-up
// menus with their items.
//
// Declared defaults are the values the constructors set, so that a
// component written and read again comes back as it was written. Properties
// that follow the parent while a Parent... switch is on (Color, Font,
// ShowHint) are written only while it is off, and then always (with no
// default): on reading, the control first takes its parent's value, so a
// value left out would come back as the parent's rather than its own.

#include <mutex>

#include "vcl/ExtCtrls.h"
#include "vcl/HostMethods.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/Streaming.h"

namespace {

const IdentTable kCursorIdents = {
    {"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
    {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
    {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
    {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
    {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
    {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
    {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
    {"crSizeAll", crSizeAll},     {"crSize", crSize},
};

const IdentTable kCharsetIdents = {
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", 2},
    {"OEM_CHARSET", 255},
};

// A font written for a control is written whole (see the top of the file).
void PublishFont(ClassInfoBuilder<TFont>& c) {
  c.Prop("Charset", &TFont::Charset, &TFont::SetCharset).Idents(kCharsetIdents);
  c.Color("Color", &TFont::Color, &TFont::SetColor);
  c.Prop("Height", &TFont::Height, &TFont::SetHeight);
  c.Prop("Name", &TFont::Name, &TFont::SetName);
  c.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, {"fpDefault", "fpVariable", "fpFixed"});
  // Size is Height in points: it can be read and assigned, but Height is
  // what is written.
  c.Prop("Size", &TFont::Size, &TFont::SetSize).Stored([](TFont&) { return false; });
  c.Set("Style", &TFont::Style, &TFont::SetStyle, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
}

void PublishComponent(ClassInfoBuilder<TComponent>& c) { c.Prop("Tag", &TComponent::Tag, &TComponent::SetTag, 0); }

// What every control publishes: its place, size, cursor, hint, help topic
// and how it is dragged.
void PublishControl(ClassInfoBuilder<TControl>& c) {
  c.Prop("Left", &TControl::Left, &TControl::SetLeft);
  c.Prop("Top", &TControl::Top, &TControl::SetTop);
  c.Prop("Width", &TControl::Width, &TControl::SetWidth);
  c.Prop("Height", &TControl::Height, &TControl::SetHeight);
  c.Prop("Cursor", &TControl::Cursor, static_cast<void (TControl::*)(TCursor)>(&TControl::SetCursor), crDefault)
      .Idents(kCursorIdents);
  c.Prop("Hint", &TControl::Hint, &TControl::SetHint, std::string());
  c.Prop("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0);
  c.Prop("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag).Idents(kCursorIdents);
  c.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual);
}

ClassInfo BuildStandardControlProperties() {
  ClassInfoBuilder<TControl> c("TControl (standard properties)");
  c.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
  c.Prop("Caption", &TControl::Caption, &TControl::SetCaption);
  c.Color("Color", &TControl::Color, &TControl::SetColor).Stored([](TControl& t) { return !t.ParentColor(); });
  c.Prop("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
  c.Prop("Font", &TControl::Font, nullptr).Stored([](TControl& t) { return !t.ParentFont(); });
  c.Prop("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  c.Prop("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
  c.Prop("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
  c.Prop("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored([](TControl& t) {
    return !t.ParentShowHint();
  });
  c.Prop("Visible", &TControl::Visible, &TControl::SetVisible, true);
  c.Reference("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  c.Event("OnClick", &TControl::OnClick);
  c.Event("OnDblClick", &TControl::OnDblClick);
  c.Event("OnDragDrop", &TControl::OnDragDrop);
  c.Event("OnDragOver", &TControl::OnDragOver);
  c.Event("OnEndDrag", &TControl::OnEndDrag);
  c.Event("OnStartDrag", &TControl::OnStartDrag);
  c.Event("OnMouseDown", &TControl::OnMouseDown);
  c.Event("OnMouseMove", &TControl::OnMouseMove);
  c.Event("OnMouseUp", &TControl::OnMouseUp);
  c.Event("OnMouseEnter", &TControl::OnMouseEnter);
  c.Event("OnMouseLeave", &TControl::OnMouseLeave);
  c.Event("OnKeyDown", &TControl::OnKeyDown);
  c.Event("OnKeyUp", &TControl::OnKeyUp);
  c.Event("OnKeyPress", &TControl::OnKeyPress);
  c.Event("OnEnter", &TControl::OnEnter);
  c.Event("OnExit", &TControl::OnExit);
  c.Event("OnResize", &TControl::OnResize);
  return c.Build();
}

ClassInfo BuildStandardWinControlProperties() {
  ClassInfoBuilder<TWinControl> c("TWinControl (standard properties)");
  c.Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
  c.Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
  return c.Build();
}

// Published by no class of their own: the bases publish only what every
// control has.
template <class T>
void PublishNothing(ClassInfoBuilder<T>&) {}

void PublishForm(ClassInfoBuilder<TForm>& c) {
  PublishStandard(c, {"Caption", "Color", "Enabled", "Font", "ParentFont", "ShowHint"});
  // A form is hidden until a host shows it.
  c.Prop("Visible", &TForm::Visible, &TForm::SetVisible, false);
  PublishStandard(c, {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnKeyDown", "OnKeyUp",
                      "OnKeyPress", "OnResize"});
  c.Event("OnCreate", &TForm::OnCreate);
  c.Event("OnDestroy", &TForm::OnDestroy);
  c.Event("OnPaint", &TForm::OnPaint);
  c.Event("OnShow", &TForm::OnShow);
  c.Event("OnHide", &TForm::OnHide);
  c.Event("OnClose", &TForm::OnClose);
}

void PublishPaintBox(ClassInfoBuilder<TPaintBox>& c) {
  PublishStandard(c, {"Align", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint", "ShowHint",
                      "Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
  c.Event("OnPaint", &TPaintBox::OnPaint);
}

void PublishLabel(ClassInfoBuilder<TLabel>& c) {
  PublishStandard(c, {"Align"});
  c.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, {"taLeftJustify", "taRightJustify", "taCenter"},
         taLeftJustify);
  c.Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
  PublishStandard(c, {"Caption", "Color", "Enabled", "Font"});
  c.Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, {"tlTop", "tlCenter", "tlBottom"}, tlTop);
  PublishStandard(c, {"ParentColor", "ParentFont", "ParentShowHint"});
  c.Prop("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true);
  PublishStandard(c, {"ShowHint"});
  c.Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
  PublishStandard(c, {"Visible"});
  c.Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
  PublishStandard(c,
                  {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseEnter", "OnMouseLeave"});
}

void PublishPanel(ClassInfoBuilder<TPanel>& c) {
  PublishStandard(c, {"Align"});
  c.Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, {"bvNone", "bvLowered", "bvRaised"}, bvNone);
  c.Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, {"bvNone", "bvLowered", "bvRaised"}, bvRaised);
  c.Prop("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1);
  PublishStandard(c, {"Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint", "ShowHint",
                      "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown",
                      "OnMouseMove", "OnMouseUp", "OnResize"});
}

void PublishTimer(ClassInfoBuilder<TTimer>& c) {
  c.Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
  c.Prop("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000u);
  c.Event("OnTimer", &TTimer::OnTimer);
}

void PublishMenuItem(ClassInfoBuilder<TMenuItem>& c) {
  c.Prop("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, std::string());
  c.Prop("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
  c.Prop("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
  c.Prop("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
  c.Event("OnClick", &TMenuItem::OnClick);
}

void PublishPopupMenu(ClassInfoBuilder<TPopupMenu>& c) {
  c.Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
  c.Event("OnPopup", &TPopupMenu::OnPopup);
}

template <class T>
ClassInfo::Factory ComponentFactory() {
  return [](TObject* owner) -> TObject* { return new T(dynamic_cast<TComponent*>(owner)); };
}

template <class T>
const ClassInfo& Register(const char* name, const ClassInfo* parent, void (*publish)(ClassInfoBuilder<T>&),
                          bool creatable) {
  ClassInfoBuilder<T> b(name, parent);
  if (creatable) b.Factory(ComponentFactory<T>());
  publish(b);
  return RegisterClass(b.Build());
}

// TFont comes first, on its own: the control properties refer to its class
// information, and classes of other modules may publish the standard
// properties before RegisterPlatformClasses has finished.
void RegisterFontClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassInfoBuilder<TFont> font("TFont", nullptr);
    PublishFont(font);
    RegisterClass(font.Build());
  });
}

// TComponent and the menus come next: the standard control properties
// refer to TPopupMenu's class information (PopupMenu).
void RegisterComponentClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    const ClassInfo& component = Register<TComponent>("TComponent", nullptr, PublishComponent, false);
    Register<TMenuItem>("TMenuItem", &component, PublishMenuItem, true);
    Register<TPopupMenu>("TPopupMenu", &component, PublishPopupMenu, true);
    // For hosts and scripts: "Popup X Y" shows the menu, "IsOpen" tells whether it is shown.
    RegisterHostMethod(
        "TPopupMenu", "Popup",
        [](TObject* self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
          if (args.size() != 2) throw EHostMethodError("Popup takes X Y");
          const auto x = static_cast<int>(HostIntArg(args, 0, "Popup", -32768, 32767));
          const auto y = static_cast<int>(HostIntArg(args, 1, "Popup", -32768, 32767));
          dynamic_cast<TPopupMenu&>(*self).Popup(x, y);
          return std::nullopt;
        });
    RegisterHostMethod(
        "TPopupMenu", "IsOpen",
        [](TObject* self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
          HostNoArgs(args, "IsOpen");
          return dynamic_cast<TPopupMenu&>(*self).IsOpen() ? "True" : "False";
        });
  });
}

std::once_flag gRegistered;

// Registered when the library is loaded, so that FindClass knows the
// platform classes before any form is read.
[[maybe_unused]] const bool gRegisteredAtLoad = (RegisterPlatformClasses(), true);

}  // namespace

const ClassInfo& StandardControlProperties() {
  RegisterFontClass();
  RegisterComponentClasses();
  static const ClassInfo* info = new ClassInfo(BuildStandardControlProperties());
  return *info;
}

const ClassInfo& StandardWinControlProperties() {
  static const ClassInfo* info = new ClassInfo(BuildStandardWinControlProperties());
  return *info;
}

void RegisterPlatformClasses() {
  std::call_once(gRegistered, [] {
    RegisterFontClass();
    RegisterComponentClasses();
    const ClassInfo& component = GetClassInfo<TComponent>();
    const ClassInfo& control = Register<TControl>("TControl", &component, PublishControl, false);
    const ClassInfo& graphic = Register<TGraphicControl>("TGraphicControl", &control, PublishNothing, false);
    const ClassInfo& win = Register<TWinControl>("TWinControl", &control, PublishNothing, false);
    const ClassInfo& custom = Register<TCustomControl>("TCustomControl", &win, PublishNothing, false);
    Register<TForm>("TForm", &custom, PublishForm, true);
    Register<TPaintBox>("TPaintBox", &graphic, PublishPaintBox, true);
    Register<TLabel>("TLabel", &graphic, PublishLabel, true);
    Register<TPanel>("TPanel", &custom, PublishPanel, true);
    Register<TTimer>("TTimer", &component, PublishTimer, true);
  });
}
