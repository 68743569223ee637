#pragma once
// The sections' way to their controls on the panel's form: the control the
// form owns under a name, of the class the section needs. A control that is
// missing or of another class is an EComponentError naming it, the class
// wanted and the class found.

#include <string>

#include "rtl/TypInfo.h"
#include "vcl/Controls.h"

namespace frontpanel {

// The class name a component reports (its registered class, else "component").
inline std::string ClassNameOf(const TComponent* component) {
  const ClassInfo* cls = ClassInfoOf(component);
  return cls != nullptr ? cls->Name() : std::string("component");
}

template <class T>
T* NamedControl(const TComponent* form, const std::string& name, const char* className) {
  TComponent* found = form->FindComponent(name);
  if (found == nullptr)
    throw EComponentError("the panel's layout has no control named " + name + " (a " + className + ")");
  T* control = dynamic_cast<T*>(found);
  if (control == nullptr)
    throw EComponentError("the panel's control " + name + " is a " + ClassNameOf(found) + ", not a " + className);
  return control;
}

}  // namespace frontpanel
