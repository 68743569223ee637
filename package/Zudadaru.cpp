// The package's own unit. The module enters itself in the platform's module
// list while it is mapped and leaves it while it is unmapped; that entry is
// how the controls find the module that holds their pictures.

#include "package/Zudadaru.h"

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "package/Classes.h"
#include "package/Resources.h"

namespace zudadaru {
namespace {

#define ZD_UNIT(unit, ...) {#unit, 0},
#define ZD_OWN_UNIT(unit) {#unit, 0},
UnitInfo gUnits[kUnitCount] = {
#include "package/Units.def"
};
#undef ZD_UNIT
#undef ZD_OWN_UNIT

// Start-up counts down and shut-down counts up; a unit's work would run on
// the first start (counter 0 before) and the last shut-down (back at 0).
// None of the units has such work: the package keeps no global objects.
void StartUnit(UnitInfo& u) { --u.counter; }
void ShutUnit(UnitInfo& u) { ++u.counter; }

HINSTANCE gInstance = nullptr;

}  // namespace

HINSTANCE Instance() { return gInstance; }

const UnitInfo& Unit(int index) {
  if (index < 0 || index >= kUnitCount) throw std::out_of_range("the package has no unit " + std::to_string(index));
  return gUnits[index];
}

int UnitIndex(const char* name) {
  for (int i = 0; i < kUnitCount; ++i) {
    if (std::strcmp(gUnits[i].name, name) == 0) return i;
  }
  return -1;
}

// Mapping and unmapping the module.
__attribute__((constructor)) static void ModuleLoaded() {
  size_t resourceCount = 0;
  const ResourceEntry* resources = PackageResources(&resourceCount);
  gInstance = RegisterModule(kPackageName, resources, resourceCount);
  RegisterPackageClasses();
  ZudadaruEntry(gInstance, kProcessAttach, nullptr);
}

__attribute__((destructor)) static void ModuleUnloaded() {
  ZudadaruEntry(gInstance, kProcessDetach, nullptr);
  UnregisterPackageClasses();
  UnregisterModule(gInstance);
  gInstance = nullptr;
}

}  // namespace zudadaru

extern "C" void Initialize() {
  for (auto& u : zudadaru::gUnits) zudadaru::StartUnit(u);
}

extern "C" void Finalize() {
  for (int i = zudadaru::kUnitCount - 1; i >= 0; --i) zudadaru::ShutUnit(zudadaru::gUnits[i]);
}

extern "C" int ZudadaruEntry(HINSTANCE, unsigned, void*) { return 1; }

// Weak references: a unit not linked into the module yet has null procedures.
#define ZD_UNIT(unit, ...)                      \
  void unit##_Register() __attribute__((weak)); \
  void unit##_RegisterClasses() __attribute__((weak));
#define ZD_OWN_UNIT(unit)
#include "package/Units.def"
#undef ZD_UNIT
#undef ZD_OWN_UNIT

extern "C" const PackageUnit* PackageUnits(int* count) {
#define ZD_UNIT(unit, ...) {#unit, &unit##_Register, &unit##_RegisterClasses},
#define ZD_OWN_UNIT(unit) {#unit, nullptr, nullptr},
  static const PackageUnit kUnits[zudadaru::kUnitCount] = {
#include "package/Units.def"
  };
#undef ZD_UNIT
#undef ZD_OWN_UNIT
  if (count) *count = zudadaru::kUnitCount;
  return kUnits;
}
