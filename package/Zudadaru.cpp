// The package's own unit. The module enters itself in the platform's module
// list while it is mapped and leaves it while it is unmapped; that entry is
// how the controls find the module that holds their pictures.

#include "package/Zudadaru.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/Classes.h"
#include "package/Resources.h"
#include "rtl/TypInfo.h"
#include "vcl/Forms.h"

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

namespace zudadaru {
namespace {

// Whether the component's class is, or derives from, one of this module's.
bool OfThisModule(const TComponent* c) {
  for (const ClassInfo* info = ClassInfoOf(c); info != nullptr; info = info->Parent())
    if (info->Module() == Instance()) return true;
  return false;
}

void CollectLive(const TComponent* c, std::vector<std::string>& out) {
  if (OfThisModule(c))
    out.push_back((c->Name().empty() ? std::string("(unnamed)") : c->Name()) + ": " + ClassInfoOf(c)->Name());
  for (int i = 0; i < c->ComponentCount(); ++i) CollectLive(c->Components(i), out);
}

// Components of this module's classes still alive on the screen's forms
// (and what those forms own): unmapping the module would leave their code
// gone under them, and freeing them later would jump into unmapped memory.
std::vector<std::string> LiveComponents() {
  std::vector<std::string> out;
  for (int i = 0; i < vcl::Screen.FormCount(); ++i) CollectLive(vcl::Screen.Forms(i), out);
  return out;
}

// Keeps the module mapped until the process ends: a later dlclose is then
// harmless (the dynamic loader's "no delete" mark on this module).
void StayMapped() {
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&LiveComponents), &self) != 0 && self.dli_fname != nullptr)
    dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace
}  // namespace zudadaru

// Finalize while forms with the module's components are alive is a host's
// mistake that would crash later, when those forms are freed after dlclose:
// it is diagnosed on standard error and the module stays mapped.
extern "C" void Finalize() {
  for (int i = zudadaru::kUnitCount - 1; i >= 0; --i) zudadaru::ShutUnit(zudadaru::gUnits[i]);
  const std::vector<std::string> live = zudadaru::LiveComponents();
  if (live.empty()) return;
  std::string list;
  for (size_t i = 0; i < live.size() && i < 5; ++i) list += (i ? ", " : "") + live[i];
  if (live.size() > 5) list += ", ...";
  std::fprintf(stderr,
               "ZUDADaru: Finalize with %zu component%s of its classes alive (%s): the module stays mapped until the "
               "process ends; free the forms before unloading it\n",
               live.size(), live.size() == 1 ? "" : "s", list.c_str());
  zudadaru::StayMapped();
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
