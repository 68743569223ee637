#pragma once
// Questions the tests ask of the published tables: where a property stands
// in a class's table, and whether a class is a control.

#include <string>

#include "rtl/TypInfo.h"

namespace zd_test {

// The place of `name` in the class's published table, or -1.
inline int PropertyIndex(const ClassInfo& cls, const std::string& name) {
  const auto& props = cls.Properties();
  for (size_t i = 0; i < props.size(); ++i)
    if (props[i].Name() == name) return static_cast<int>(i);
  return -1;
}

// Whether the class is TControl or derives from it.
inline bool IsControlClass(const ClassInfo* cls) {
  for (const ClassInfo* c = cls; c != nullptr; c = c->Parent())
    if (c->Name() == "TControl") return true;
  return false;
}

}  // namespace zd_test
