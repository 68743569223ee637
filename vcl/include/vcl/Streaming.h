#pragma once
// Form streaming: components read from and written to form-file text
// (rtl/FormText.h) through their published properties (rtl/TypInfo.h).
//
// Reading (ReadForm):
//  - every object is created through its class's factory, the root with the
//    caller's owner and every other one with the root as owner; a control
//    nested in a TWinControl gets it as parent;
//  - each component has csLoading (and, for a designer, csDesigning) from its
//    creation on; its name is set, then its properties are assigned through
//    the published setters in the order of the file, dotted ones
//    (Font.Name) through the nested object; events are bound by name through
//    the host's resolver; a component that is not a control hears
//    SetParentComponent with the component it was read inside (a menu item
//    joins its menu; an exception refuses the form at the object);
//  - a reference to another component (PopupMenu = Menu1) is assigned once
//    every object is read, so it may name a component that comes later in
//    the file, or one nested inside another (names are form-wide: the root
//    and every component it owns); an unknown name or a component of the
//    wrong class is refused at the value's place;
//  - when all objects are read, csLoading is cleared on every component and
//    then Loaded is called on each, in the order they were created;
//  - a malformed form is refused with EFormError "FILE:LINE:COLUMN: expected
//    ...", and everything created so far is freed: an unknown class or
//    property, a value of the wrong type or beyond its type's range (an
//    integer beyond 32 bits for a 32-bit property, a member not in the
//    enumeration), a duplicate component name, an unknown handler, an
//    exception raised by a setter or by Loaded, and every syntax error.
// Writing (WriteForm): properties in declaration order, each one left out
// while it equals its declared default or its stored condition is false,
// nested objects (Font) as dotted properties, events by their recorded
// handler names, references by the name of the component referred to
// (nothing for a null one; EPropertyError for one that is not the root or
// owned by it, since the form could not be read back). The components the root owns are written in the order it
// owns them: a control inside its parent (the root or another control the
// root owns), a component that stands in another (GetParentComponent: a
// menu item in its menu) inside that one, in the order its GetChildren
// gives, any other component directly inside the root. A control with no
// such parent is not written (it is not on the form), nor is a component
// whose parent component is not written.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "rtl/FormText.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Types.h"

// Binds the handler named in a form to an event of a component (e.g. with
// event.BindEvent or by assigning a method); false when it knows no handler
// of that name.
using EventResolver = std::function<bool(TComponent* component, const PropInfo& event, const std::string& handlerName)>;

struct ReadFormOptions {
  TComponent* Owner = nullptr;  // the root's owner; null: the caller owns the root
  bool Designing = false;       // create the components as the form designer does (csDesigning)
  EventResolver ResolveEvent;   // null: no handler is known
  // Keep the names of handlers the resolver does not know (a designer, a
  // previewer) instead of refusing the form; such events stay unassigned.
  bool AcceptUnknownHandlers = false;
};

// Reads a form; the caller owns the root (unless options.Owner does).
TComponent* ReadForm(std::string_view text, const std::string& fileName, const ReadFormOptions& options = {});
// Reads the form in a file; a file that cannot be read is an EFormError at 1:1.
TComponent* ReadFormFile(const std::string& path, const ReadFormOptions& options = {});
// The form text of a root component and the components it owns.
// EPropertyError for a component whose class is not registered or a value
// that cannot be written (an enumeration holding a non-member).
std::string WriteForm(TComponent* root);

// --- single values, for hosts (formview's `set` and `get`) and the reader

// Colour names: clRed, clBtnFace, ... (every colour constant of vcl/Types.h).
bool ColorToIdent(TColor color, std::string& name);
bool IdentToColor(const std::string& name, TColor& color);  // without regard to case
// A colour as the form writer writes it: its name, or $00BBGGRR hex.
std::string ColorToString(TColor color);

// A property reached by a dotted path ("Font.Name") from an object.
struct PropertyTarget {
  ObjRef object;         // the object the leaf property belongs to
  const PropInfo* prop;  // the leaf property
};
// Null prop when a name on the path is not a published property (or a name
// before a dot is not a nested object).
PropertyTarget FindPropertyPath(ObjRef object, const ClassInfo& cls, const std::string& path);

// Assigns a value, checked against the property's type and range; errors
// are EFormError at the value's place in fileName. Events are not assigned
// here (they need a resolver): an event property is an error.
void AssignPropertyValue(ObjRef object, const PropInfo& prop, const FormValue& value, const std::string& fileName);
// A Reference property takes the name of a component of the object's owner
// (or the owner's own name), or nil for none.
// The value as the form writer writes it (an event gives its recorded
// handler name as an identifier, or an empty identifier; a reference the
// name of the component, or nil).
FormValue PropertyValue(ObjRef object, const PropInfo& prop);

// The component of a form named `name`: the root itself or one it owns
// (without regard to case); null when there is none.
TComponent* FindFormComponent(TComponent* root, const std::string& name);
// Assigns a Reference property the component of root's form named by the
// value (an identifier; nil clears); EFormError at the value's place for a
// name that is not on the form or a component of the wrong class.
void AssignReferenceValue(ObjRef object, const PropInfo& prop, const FormValue& value, TComponent* root,
                          const std::string& fileName);

// Text forms of the above for a component: SetPropertyText(c, "Font.Name",
// "'Tahoma'", "script:3") parses the value and assigns it; errors are
// EFormError (an unknown property at column 1).
void SetPropertyText(TComponent* component, const std::string& path, const std::string& valueText,
                     const std::string& where);
// "55.5", "clRed", "[fsBold]" ...; EPropertyError for an unknown property.
std::string GetPropertyText(TComponent* component, const std::string& path);

// Records the handler name of a component's event for the writer (the form
// reader does this for every event it binds); the name is forgotten when the
// component is freed. An empty name removes it.
void SetComponentHandlerName(TComponent* component, const std::string& event, const std::string& handler);

// --- class information of the platform classes

// Registers TFont, TComponent, TMenuItem, TPopupMenu, TControl,
// TGraphicControl, TWinControl, TCustomControl, TForm, TPaintBox, TLabel,
// TPanel and TTimer (done when the library
// is loaded; calling it again does nothing).
void RegisterPlatformClasses();

// The standard control properties, which TControl and TWinControl keep
// unpublished and each class publishes by name (PublishStandard):
//   TControl:    Align, Caption, Color, Enabled, Font, ParentColor, ParentFont,
//                ParentShowHint, PopupMenu, ShowHint, Visible, and the events OnClick,
//                OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp,
//                OnMouseEnter, OnMouseLeave, OnKeyDown, OnKeyUp, OnKeyPress,
//                OnEnter, OnExit, OnResize
//   TWinControl: TabStop, TabOrder
// (TControl itself publishes Left, Top, Width, Height, Cursor, Hint and
// HelpContext, and TComponent publishes Tag; the reader handles Name.)
// Color, Font and
// ShowHint are written only while ParentColor, ParentFont and ParentShowHint
// are off, and have no declared default, so that they come back as saved.
const ClassInfo& StandardControlProperties();
const ClassInfo& StandardWinControlProperties();

template <class T>
void PublishStandard(ClassInfoBuilder<T>& c, std::initializer_list<const char*> names) {
  static_assert(std::is_base_of_v<TControl, T>, "standard properties are those of controls");
  for (const char* name : names) {
    const PropInfo* p = StandardControlProperties().FindProperty(name);
    if (p == nullptr) {
      p = StandardWinControlProperties().FindProperty(name);
      if (p != nullptr && !std::is_base_of_v<TWinControl, T>)
        throw EPropertyError(std::string(name) + " is a property of windowed controls");
    }
    if (p == nullptr) throw EPropertyError(std::string("no standard property ") + name);
    c.Adopt(*p);
  }
}

// Registers a component class T (constructed as T(TComponent* owner)) from
// T::Publish, with Parent's properties first.
template <class T, class Parent>
const ClassInfo& RegisterComponentClass(const std::string& name, void* module = nullptr) {
  ClassInfoBuilder<T> b(name, &GetClassInfo<Parent>());
  if (module != nullptr) b.Module(module);
  b.Factory([](TObject* owner) -> TObject* { return new T(dynamic_cast<TComponent*>(owner)); });
  T::Publish(b);
  return RegisterClass(b.Build());
}
