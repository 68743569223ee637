#pragma once
// The platform's list of loaded modules and their named resources.
//
// A module (the package, or any host) enters itself in the list when it is
// loaded and leaves it when unloaded. Its instance handle is also the handle
// its resources are looked up from. Resource names match without regard to
// case; each name exists once per kind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ModuleRecord;
using HINSTANCE = ModuleRecord*;
using HMODULE = ModuleRecord*;

enum class ResourceKind { Bitmap, Cursor, Icon, Data };

struct ResourceEntry {
  const char* name;
  ResourceKind kind;
  const uint8_t* data;  // the file's bytes (BMP, CUR, ICO, or raw data)
  size_t size;
};

// Enters a module in the list; the resource table must outlive the entry.
HINSTANCE RegisterModule(const std::string& name, const ResourceEntry* resources, size_t count);
// Removes it; its handle is invalid afterwards. Unknown handles are ignored.
void UnregisterModule(HINSTANCE module);
// The modules in the order they were entered.
std::vector<HINSTANCE> LoadedModules();
bool IsModule(HINSTANCE module);
std::string ModuleName(HINSTANCE module);  // "" for an unknown handle
// The named resource of the given kind, or null (also for an unknown module).
const ResourceEntry* FindResourceEntry(HINSTANCE module, const std::string& name, ResourceKind kind);
std::vector<ResourceEntry> ModuleResources(HINSTANCE module);
// The run-time library's own entry in the list.
HINSTANCE RtlInstance();
