// Host methods: registered per class and module, found through the class
// chain, listed by class, and removed with the module that registered them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/TypInfo.h"
#include "vcl/HostMethods.h"

namespace {

class THostBase : public TObject {
public:
  static void Publish(ClassInfoBuilder<THostBase>&) {}
};
class THostDerived : public THostBase {
public:
  static void Publish(ClassInfoBuilder<THostDerived>&) {}
};

int gModuleA = 0, gModuleB = 0;  // two module handles (their addresses)

TEST(HostMethods, RemovedWithTheModuleThatRegisteredThem) {
  const ClassInfo& base = RegisterClass(BuildClassInfo<THostBase>("THostBase", nullptr, &gModuleA));
  const ClassInfo& derived = RegisterClass(BuildClassInfo<THostDerived>("THostDerived", &base, &gModuleA));
  auto answer = [](const std::string& text) {
    return
        [text](TObject*, const std::vector<std::string>&, HostContext&) -> std::optional<std::string> { return text; };
  };
  // No module given: the module of the class of that name (A).
  RegisterHostMethod("THostBase", "Fill", answer("base fill"));
  RegisterHostMethod("THostDerived", "Refresh", answer("derived refresh"), &gModuleA);
  // A method another module adds to the class.
  RegisterHostMethod("THostDerived", "Extra", answer("extra"), &gModuleB);
  EXPECT_EQ(HostMethodNames("thostderived"), (std::vector<std::string>{"EXTRA", "REFRESH"}));
  EXPECT_EQ(HostMethodNames("THostBase"), (std::vector<std::string>{"FILL"}));
  EXPECT_TRUE(HostMethodNames("TNoSuchClass").empty());
  EXPECT_NE(FindHostMethod(&derived, "fill"), nullptr) << "inherited from the base";

  UnregisterModuleHostMethods(&gModuleB);
  EXPECT_EQ(HostMethodNames("THostDerived"), (std::vector<std::string>{"REFRESH"}));
  UnregisterModuleHostMethods(nullptr);  // the platform's own: nothing happens
  EXPECT_NE(FindHostMethod(&derived, "Refresh"), nullptr);
  UnregisterModuleHostMethods(&gModuleA);
  EXPECT_EQ(FindHostMethod(&derived, "Refresh"), nullptr);
  EXPECT_EQ(FindHostMethod(&derived, "Fill"), nullptr);
  EXPECT_TRUE(HostMethodNames("THostBase").empty());
  UnregisterModuleClasses(&gModuleA);
  EXPECT_EQ(FindClass("THostDerived"), nullptr);
}

}  // namespace
