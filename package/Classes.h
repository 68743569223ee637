#pragma once
// The class information of every class of the package, registered with the
// package module while it is mapped and removed while it is unmapped, so that
// hosts can create the controls by class name and stream their properties.

namespace zudadaru {
void RegisterPackageClasses();
void UnregisterPackageClasses();
}  // namespace zudadaru
