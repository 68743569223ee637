// The module list. Entries are looked up under a mutex: modules are loaded
// and unloaded on the user-interface thread, but lookups may come from any.

#include "rtl/Modules.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "rtl/SysUtils.h"

struct ModuleRecord {
  std::string name;
  std::vector<ResourceEntry> resources;
};

namespace {
struct ModuleList {
  std::mutex mutex;
  std::vector<std::unique_ptr<ModuleRecord>> modules;
};
ModuleList& List() {
  static auto* list = new ModuleList();  // modules may unregister after static destruction began
  return *list;
}
bool Contains(const ModuleList& l, HINSTANCE m) {
  return std::any_of(l.modules.begin(), l.modules.end(), [m](const auto& p) { return p.get() == m; });
}
}  // namespace

HINSTANCE RegisterModule(const std::string& name, const ResourceEntry* resources, size_t count) {
  auto record = std::make_unique<ModuleRecord>();
  record->name = name;
  if (resources) record->resources.assign(resources, resources + count);
  ModuleList& l = List();
  std::lock_guard lock(l.mutex);
  l.modules.push_back(std::move(record));
  return l.modules.back().get();
}

void UnregisterModule(HINSTANCE module) {
  ModuleList& l = List();
  std::lock_guard lock(l.mutex);
  l.modules.erase(
      std::remove_if(l.modules.begin(), l.modules.end(), [module](const auto& p) { return p.get() == module; }),
      l.modules.end());
}

std::vector<HINSTANCE> LoadedModules() {
  ModuleList& l = List();
  std::lock_guard lock(l.mutex);
  std::vector<HINSTANCE> out;
  for (auto& m : l.modules) out.push_back(m.get());
  return out;
}

bool IsModule(HINSTANCE module) {
  ModuleList& l = List();
  std::lock_guard lock(l.mutex);
  return Contains(l, module);
}

std::string ModuleName(HINSTANCE module) {
  ModuleList& l = List();
  std::lock_guard lock(l.mutex);
  return Contains(l, module) ? module->name : std::string();
}

const ResourceEntry* FindResourceEntry(HINSTANCE module, const std::string& name, ResourceKind kind) {
  ModuleList& l = List();
  std::lock_guard lock(l.mutex);
  if (!Contains(l, module)) return nullptr;
  for (const ResourceEntry& r : module->resources) {
    if (r.kind == kind && SameText(r.name, name)) return &r;
  }
  return nullptr;
}

std::vector<ResourceEntry> ModuleResources(HINSTANCE module) {
  ModuleList& l = List();
  std::lock_guard lock(l.mutex);
  return Contains(l, module) ? module->resources : std::vector<ResourceEntry>{};
}

// The run-time library is a module like every other: it enters the list
// while it is mapped (first of all, as the others depend on it).
namespace {
HINSTANCE gRtlInstance = nullptr;
__attribute__((constructor)) void RtlLoaded() { gRtlInstance = RegisterModule("rtl", nullptr, 0); }
__attribute__((destructor)) void RtlUnloaded() {
  UnregisterModule(gRtlInstance);
  gRtlInstance = nullptr;
}
}  // namespace

HINSTANCE RtlInstance() { return gRtlInstance; }
