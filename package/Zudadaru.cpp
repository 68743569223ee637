// The package's own unit. The module enters itself in the platform's module
// list while it is mapped and leaves it while it is unmapped; that entry is
// how the controls find the module that holds their pictures.

#include "package/Zudadaru.h"

#include <atomic>
#include <cstring>

#include "package/Classes.h"
#include "package/Resources.h"

namespace zudadaru {
namespace {

UnitInfo gUnits[kUnitCount] = {
    {"VoButt", 0},     {"AdvanceBar", 0},  {"Zudadaru", 0},    {"ModeButt", 0}, {"ThdTimer", 0},
    {"WFall", 0},      {"VexScale", 0},    {"AnalogMeter", 0}, {"AutoLed", 0},  {"DrLabel", 0},
    {"FreeButton", 0}, {"NakedSlider", 0}, {"PhaseMeter", 0},  {"SlideBar", 0}, {"SMeter", 0},
};

// Start-up counts down and shut-down counts up; a unit's work would run on
// the first start (counter 0 before) and the last shut-down (back at 0).
// None of the units has such work: the package keeps no global objects.
void StartUnit(UnitInfo& u) { --u.counter; }
void ShutUnit(UnitInfo& u) { ++u.counter; }

HINSTANCE gInstance = nullptr;

}  // namespace

HINSTANCE Instance() { return gInstance; }

const UnitInfo& Unit(int index) { return gUnits[index]; }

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

// Weak references: a unit not linked into the module yet has a null Register.
#define ZD_WEAK_REGISTER(unit) void unit##_Register() __attribute__((weak));
ZD_WEAK_REGISTER(VoButt)
ZD_WEAK_REGISTER(AdvanceBar)
ZD_WEAK_REGISTER(ModeButt)
ZD_WEAK_REGISTER(ThdTimer)
ZD_WEAK_REGISTER(WFall)
ZD_WEAK_REGISTER(VexScale)
ZD_WEAK_REGISTER(AnalogMeter)
ZD_WEAK_REGISTER(AutoLed)
ZD_WEAK_REGISTER(DrLabel)
ZD_WEAK_REGISTER(FreeButton)
ZD_WEAK_REGISTER(NakedSlider)
ZD_WEAK_REGISTER(PhaseMeter)
ZD_WEAK_REGISTER(SlideBar)
ZD_WEAK_REGISTER(SMeter)
#undef ZD_WEAK_REGISTER

extern "C" const PackageUnit* PackageUnits(int* count) {
  static const PackageUnit kUnits[zudadaru::kUnitCount] = {
      {"VoButt", &VoButt_Register},
      {"AdvanceBar", &AdvanceBar_Register},
      {"Zudadaru", nullptr},
      {"ModeButt", &ModeButt_Register},
      {"ThdTimer", &ThdTimer_Register},
      {"WFall", &WFall_Register},
      {"VexScale", &VexScale_Register},
      {"AnalogMeter", &AnalogMeter_Register},
      {"AutoLed", &AutoLed_Register},
      {"DrLabel", &DrLabel_Register},
      {"FreeButton", &FreeButton_Register},
      {"NakedSlider", &NakedSlider_Register},
      {"PhaseMeter", &PhaseMeter_Register},
      {"SlideBar", &SlideBar_Register},
      {"SMeter", &SMeter_Register},
  };
  if (count) *count = zudadaru::kUnitCount;
  return kUnits;
}
