#pragma once
// The package's own unit: the module's identity, its unit table with the
// start-up and shut-down counters, and the exported entry points.

#include "package/PackageInfo.h"
#include "rtl/Modules.h"

extern "C" {
// Run by the host after it maps the module: starts every unit in table order.
void Initialize();
// Run by the host before it unmaps the module: shuts the units down in reverse order.
void Finalize();
// The module entry routine: answers every notification with success.
int ZudadaruEntry(HINSTANCE instance, unsigned reason, void* reserved);

// The package information its loader reads: the units in order (null
// procedures for the package's own unit and for a unit not built yet).
const PackageUnit* PackageUnits(int* count);
}

// Each unit's two procedures (see package/Units.def): Register makes the
// unit's one RegisterComponents call on the palette page; RegisterClasses
// enters the unit's class information and host methods in the module.
#define ZD_UNIT(unit, ...) \
  void unit##_Register();  \
  void unit##_RegisterClasses();
#define ZD_OWN_UNIT(unit)
#include "package/Units.def"
#undef ZD_UNIT
#undef ZD_OWN_UNIT

namespace zudadaru {

constexpr const char* kPackageName = "ZUDADaru";
constexpr const char* kPalettePage = "RAVEK";
#define ZD_UNIT(unit, ...) +1
#define ZD_OWN_UNIT(unit) +1
constexpr int kUnitCount = 0
#include "package/Units.def"
    ;
#undef ZD_UNIT
#undef ZD_OWN_UNIT

enum EntryReason : unsigned { kProcessDetach = 0, kProcessAttach = 1, kThreadAttach = 2, kThreadDetach = 3 };

// The package module's instance handle (its entry in the module list).
HINSTANCE Instance();

struct UnitInfo {
  const char* name;
  int counter;  // 0 at load; start-up decrements, shut-down increments
};
// The units in the package's order; std::out_of_range for an index outside
// 0 .. kUnitCount - 1.
const UnitInfo& Unit(int index);
int UnitIndex(const char* name);  // -1 when unknown

}  // namespace zudadaru
