#pragma once
// What a unit of controls includes to enter the package. Each unit's .cpp
// ends with its two procedures (declared from package/Units.def):
//
//   void WFall_RegisterClasses() {                      // while the module is mapped
//     zudadaru::RegisterUnitClass<TWFall, TGraphicControl>("TWFall");
//     zudadaru::RegisterUnitAction("TWFall", "RealPal", &TWFall::RealPal);
//   }
//   void WFall_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TWFall>()}); }
//
// The class information and the host methods go into the package module, so
// FindClassHInstance answers with it, and unloading the module removes them
// again.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "rtl/TypInfo.h"
#include "vcl/HostMethods.h"
#include "vcl/Streaming.h"

namespace zudadaru {

// Registers class T (published by T::Publish, derived from Parent) in the
// package module's class information; a second call does nothing.
template <class T, class Parent>
const ClassInfo& RegisterUnitClass(const char* name) {
  if (const ClassInfo* known = FindClassInfo(typeid(T))) return *known;
  return RegisterComponentClass<T, Parent>(name, Instance());
}

// The object a host method runs on, as its class; EHostMethodError when the
// host named a method of another class.
template <class T>
T& HostSelf(TObject* self) {
  auto* t = dynamic_cast<T*>(self);
  if (t == nullptr) throw EHostMethodError("wrong class");
  return *t;
}

// A host method of class T: fn(T& self, args, host) returns its result text
// or nothing.
template <class T, class F>
void RegisterUnitMethod(const char* className, const char* method, F fn) {
  RegisterHostMethod(
      className, method,
      [fn](TObject* self, const std::vector<std::string>& args, HostContext& host) -> std::optional<std::string> {
        return fn(HostSelf<T>(self), args, host);
      },
      Instance());
}

// A host method that takes no arguments and gives no result.
template <class T>
void RegisterUnitAction(const char* className, const char* method, void (T::*action)()) {
  std::string name = method;
  RegisterUnitMethod<T>(
      className, method,
      [name, action](T& self, const std::vector<std::string>& args, HostContext&) -> std::optional<std::string> {
        HostNoArgs(args, name);
        (self.*action)();
        return std::nullopt;
      });
}

// A unit's one RegisterComponents call on the package's palette page.
void RegisterOnPalette(std::initializer_list<const ClassInfo*> classes);

}  // namespace zudadaru
