#pragma once
// The package's own unit: the module's identity, its unit table with the
// start-up and shut-down counters, and the exported entry points.

#include "rtl/Modules.h"

extern "C" {
// Run by the host after it maps the module: starts every unit in table order.
void Initialize();
// Run by the host before it unmaps the module: shuts the units down in reverse order.
void Finalize();
// The module entry routine: answers every notification with success.
int ZudadaruEntry(HINSTANCE instance, unsigned reason, void* reserved);

// The package information its loader reads: the units in order, each with
// its Register procedure (null for the package's own unit, and for a unit
// whose classes are not built yet).
struct PackageUnit {
  const char* name;
  void (*Register)();
};
const PackageUnit* PackageUnits(int* count);
}

// Each unit's Register procedure: one RegisterComponents call on the palette
// page with the unit's classes.
void VoButt_Register();
void AdvanceBar_Register();
void ModeButt_Register();
void ThdTimer_Register();
void WFall_Register();
void VexScale_Register();
void AnalogMeter_Register();
void AutoLed_Register();
void DrLabel_Register();
void FreeButton_Register();
void NakedSlider_Register();
void PhaseMeter_Register();
void SlideBar_Register();
void SMeter_Register();

namespace zudadaru {

constexpr const char* kPackageName = "ZUDADaru";
constexpr const char* kPalettePage = "RAVEK";
constexpr int kUnitCount = 15;

enum EntryReason : unsigned { kProcessDetach = 0, kProcessAttach = 1, kThreadAttach = 2, kThreadDetach = 3 };

// The package module's instance handle (its entry in the module list).
HINSTANCE Instance();

struct UnitInfo {
  const char* name;
  int counter;  // 0 at load; start-up decrements, shut-down increments
};
// The units in the package's order.
const UnitInfo& Unit(int index);
int UnitIndex(const char* name);  // -1 when unknown

}  // namespace zudadaru
