// The visual library is a module of its own: it enters the module list while
// it is mapped, like every module, and holds the platform's classes.

#include "rtl/Modules.h"
#include "vcl/Palette.h"

namespace {
HINSTANCE gVclInstance = nullptr;

__attribute__((constructor)) void VclLoaded() { gVclInstance = RegisterModule("vcl", nullptr, 0); }
__attribute__((destructor)) void VclUnloaded() {
  UnregisterModule(gVclInstance);
  gVclInstance = nullptr;
}
}  // namespace

HINSTANCE VclInstance() { return gVclInstance; }
