// The package module is opened with dlopen, unloaded and opened again in one
// process. Each time it is mapped, its units start from fresh counters, it is
// in the module list, its classes, host methods and palette entries are
// registered; once Finalize has run and dlclose returned, the module is
// really unmapped and all of them are gone.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "package/PackageInfo.h"
#include "rtl/Modules.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/HostMethods.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace {

// The classes of the module, from the package's unit list.
#define ZD_UNIT(unit, ...) __VA_ARGS__,
#define ZD_OWN_UNIT(unit)
const char* const kModuleClasses[] = {
#include "package/Units.def"
};
#undef ZD_UNIT
#undef ZD_OWN_UNIT

// How many units the list names, the package's own unit included.
#define ZD_UNIT(unit, ...) +1
#define ZD_OWN_UNIT(unit) +1
constexpr int kListedUnits = 0
#include "package/Units.def"
    ;
#undef ZD_UNIT
#undef ZD_OWN_UNIT

// zudadaru::Unit(int): the unit table with its counters (a C++ entry point,
// looked up under its mangled name).
struct UnitInfo {
  const char* name;
  int counter;
};
using UnitFn = const UnitInfo& (*)(int);
using PackageUnitsFn = const PackageUnit* (*)(int*);

int ModulesNamed(const std::string& name) {
  int n = 0;
  for (HINSTANCE m : LoadedModules())
    if (ModuleName(m) == name) ++n;
  return n;
}

std::vector<std::string> PaletteClasses() {
  std::vector<std::string> out;
  for (const PalettePage& page : PalettePages())
    for (const ClassInfo* c : page.classes) out.push_back(page.name + "/" + c->Name());
  return out;
}

// What the process knows of the package while the module is not mapped.
void ExpectNoModule() {
  EXPECT_EQ(ModulesNamed("ZUDADaru"), 0);
  for (const char* name : kModuleClasses) EXPECT_EQ(FindClass(name), nullptr) << name;
  EXPECT_TRUE(HostMethodNames("TThreadedTimer").empty());
  EXPECT_TRUE(HostMethodNames("TWFall").empty());
  EXPECT_TRUE(PaletteClasses().empty());
  EXPECT_EQ(dlopen(ZD_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is unmapped";
}

// One load: Initialize, the designer's Register procedures, a form that
// uses the module's classes; then Finalize and dlclose.
void LoadUseAndUnload(int round) {
  SCOPED_TRACE("round " + std::to_string(round));
  void* handle = dlopen(ZD_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto initialize = reinterpret_cast<void (*)()>(dlsym(handle, "Initialize"));
  auto finalize = reinterpret_cast<void (*)()>(dlsym(handle, "Finalize"));
  auto packageUnits = reinterpret_cast<PackageUnitsFn>(dlsym(handle, "PackageUnits"));
  auto unit = reinterpret_cast<UnitFn>(dlsym(handle, "_ZN8zudadaru4UnitEi"));
  ASSERT_TRUE(initialize && finalize && packageUnits && unit);
  int count = 0;
  const PackageUnit* units = packageUnits(&count);
  ASSERT_EQ(count, kListedUnits);

  // Mapped: fresh counters, one entry in the module list, the classes in it.
  for (int i = 0; i < count; ++i) EXPECT_EQ(unit(i).counter, 0) << unit(i).name;
  EXPECT_EQ(ModulesNamed("ZUDADaru"), 1);
  HINSTANCE module = nullptr;
  for (const char* name : kModuleClasses) {
    const ClassInfo* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << name;
    module = FindClassHInstance(cls);
    EXPECT_EQ(ModuleName(module), "ZUDADaru") << name;
  }
  EXPECT_EQ(HostMethodNames("TThreadedTimer"), (std::vector<std::string>{"KILL", "STOP"}));
  EXPECT_NE(FindHostMethod(FindClass("TThreadedTimer"), "Stop"), nullptr);

  initialize();
  for (int i = 0; i < count; ++i) EXPECT_EQ(unit(i).counter, -1) << unit(i).name;
  for (int i = 0; i < count; ++i)
    if (units[i].Register) units[i].Register();
  std::vector<std::string> palette;
  for (const char* name : kModuleClasses) palette.push_back(std::string("RAVEK/") + name);
  EXPECT_EQ(PaletteClasses(), palette);

  // The classes work: a form of them is read, written and freed.
  {
    std::unique_ptr<TComponent> form(ReadForm(R"(object F: TForm
  object Meter: TSMeter
    Left = 4
    Width = 120
    Height = 90
  end
  object Fall: TWFall
    Width = 64
    Height = 32
  end
  object Timer: TThreadedTimer
    Interval = 250
  end
end
)",
                                              "unload.dfm"));
    ASSERT_EQ(form->ComponentCount(), 3);
    EXPECT_NE(WriteForm(form.get()).find("Interval = 250"), std::string::npos);
  }

  finalize();
  for (int i = 0; i < count; ++i) EXPECT_EQ(unit(i).counter, 0) << unit(i).name;
  EXPECT_EQ(dlclose(handle), 0) << dlerror();
  EXPECT_FALSE(IsModule(module)) << "the module left the module list";
  ExpectNoModule();
}

TEST(ModuleUnload, LoadUnloadAndLoadAgainInOneProcess) {
  RegisterPlatformClasses();
  ExpectNoModule();
  LoadUseAndUnload(1);
  LoadUseAndUnload(2);
  LoadUseAndUnload(3);
  EXPECT_NE(FindClass("TForm"), nullptr) << "the platform's classes stay";
}

// A host that finalizes the module while one of its forms is alive would
// crash when it frees that form after dlclose: the module says so and stays
// mapped, so that freeing the form later is safe.
TEST(ModuleUnload, FinalizeWithAFormAliveKeepsTheModuleMapped) {
  RegisterPlatformClasses();
  void* handle = dlopen(ZD_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto initialize = reinterpret_cast<void (*)()>(dlsym(handle, "Initialize"));
  auto finalize = reinterpret_cast<void (*)()>(dlsym(handle, "Finalize"));
  ASSERT_TRUE(initialize && finalize);
  initialize();
  std::unique_ptr<TComponent> form(
      ReadForm("object F: TForm\n  object Meter: TSMeter\n    Width = 120\n"
               "    Height = 90\n  end\nend\n",
               "alive.dfm"));
  testing::internal::CaptureStderr();
  finalize();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Finalize with 1 component of its classes alive (Meter: TSMeter)"), std::string::npos) << said;
  EXPECT_EQ(dlclose(handle), 0) << dlerror();
  EXPECT_NE(dlopen(ZD_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stays mapped";
  form.reset();  // runs the meter's code: still there
  EXPECT_EQ(FindClass("TSMeter") != nullptr, true) << "its classes stay registered while it stays";
}

}  // namespace
