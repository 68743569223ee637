/*
 * Runs the units' class registrations from the package's unit table, and undoes them by module
 * handle, so Instance() must be set before either.
 */
#include "package/Classes.h"

#include "package/Unit.h"
#include "package/Zudadaru.h"
#include "vcl/HostMethods.h"
#include "vcl/Palette.h"

namespace zudadaru {

void RegisterPackageClasses() {
  int count = 0;
  const PackageUnit* units = PackageUnits(&count);
  for (int i = 0; i < count; ++i) {
    // Null for the package's own unit and for a unit not linked in.
    if (units[i].RegisterClasses) units[i].RegisterClasses();
  }
}

void UnregisterPackageClasses() {
  // Unloading calls this before UnregisterModule, while the handle is still valid.
  RemoveModuleFromPalette(Instance());
  UnregisterModuleHostMethods(Instance());
  UnregisterModuleClasses(Instance());
}

void RegisterOnPalette(std::initializer_list<const ClassInfo*> classes) { RegisterComponents(kPalettePage, classes); }

}  // namespace zudadaru
