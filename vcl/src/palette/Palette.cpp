// The component palette. Registration happens on the user-interface thread
// (the designer installing packages), but a mutex keeps lookups safe anyway.

#include "vcl/Palette.h"

#include <algorithm>
#include <mutex>

namespace {
// Both outlive the static destructors: a package module may leave the
// palette while the process exits, after they would have run.
std::mutex& PaletteMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<PalettePage>& Pages() {
  static auto* pages = new std::vector<PalettePage>();
  return *pages;
}
}  // namespace

void RegisterComponents(const std::string& page, std::initializer_list<const ClassInfo*> classes) {
  std::lock_guard lock(PaletteMutex());
  auto& pages = Pages();
  auto it = std::find_if(pages.begin(), pages.end(), [&](const PalettePage& p) { return p.name == page; });
  if (it == pages.end()) {
    pages.push_back({page, {}});
    it = pages.end() - 1;
  }
  for (const ClassInfo* c : classes) {
    if (c && std::find(it->classes.begin(), it->classes.end(), c) == it->classes.end()) it->classes.push_back(c);
  }
}

std::vector<PalettePage> PalettePages() {
  std::lock_guard lock(PaletteMutex());
  return Pages();
}

void RemoveModuleFromPalette(void* module) {
  std::lock_guard lock(PaletteMutex());
  auto& pages = Pages();
  for (auto& p : pages) {
    std::erase_if(p.classes, [module](const ClassInfo* c) { return c->Module() == module; });
  }
  std::erase_if(pages, [](const PalettePage& p) { return p.classes.empty(); });
}

void ClearPalette() {
  std::lock_guard lock(PaletteMutex());
  Pages().clear();
}

HINSTANCE FindClassHInstance(const ClassInfo* cls) {
  if (!cls) return nullptr;
  if (auto* m = static_cast<HINSTANCE>(cls->Module()); m && IsModule(m)) return m;
  return VclInstance();
}
