#pragma once
// The package module's resources: the pictures, the hand cursor, the icon
// and the package data, compiled into the module from resources/ (the files
// named in resources/manifest; drawn by tools/resgen).

#include <cstddef>

#include "rtl/Modules.h"

namespace zudadaru {

// The module's resource table, in manifest order; *count (when not null)
// receives its length. The entries and their bytes live as long as the module.
const ResourceEntry* PackageResources(size_t* count);

}  // namespace zudadaru
