/*
 * Gives a component's registered class name, or "component" when it has none.
 */
#include "NamedControl.h"

namespace frontpanel {

std::string ClassNameOf(const TComponent* component) {
  const ClassInfo* cls = ClassInfoOf(component);
  return cls != nullptr ? cls->Name() : std::string("component");
}

}  // namespace frontpanel
