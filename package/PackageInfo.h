#pragma once
// The package information a loader reads from the module (dlsym
// "PackageUnits"): the units in order, each with its procedures. Shared by
// the module and the hosts that load it, so both see one layout.

extern "C" {
struct PackageUnit {
  const char* name;
  void (*Register)();         // the unit's palette registration; null for the package's own unit
  void (*RegisterClasses)();  // run by the module itself while it is mapped
};
using PackageUnitsFn = const PackageUnit* (*)(int* count);
}
