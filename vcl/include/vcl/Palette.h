#pragma once
// The component palette of the design environment: pages of classes in the
// order they were registered, and the module that holds a class.

#include <initializer_list>
#include <string>
#include <vector>

#include "rtl/Modules.h"
#include "rtl/TypInfo.h"

struct PalettePage {
  std::string name;
  std::vector<const ClassInfo*> classes;
};

// Adds the classes to the page (made on first use), in the order given. A
// class already on the page keeps its place.
void RegisterComponents(const std::string& page, std::initializer_list<const ClassInfo*> classes);
// The pages in the order they were first used.
std::vector<PalettePage> PalettePages();
// Drops the classes of a module that is being unloaded (and pages left empty).
void RemoveModuleFromPalette(void* module);
// Forgets every page (a designer that uninstalls its packages; tests).
void ClearPalette();

// The module that holds the class: the module it was registered with, or the
// visual library's own module for the platform's classes. Null when the
// class is null.
HINSTANCE FindClassHInstance(const ClassInfo* cls);
// The visual library's entry in the module list.
HINSTANCE VclInstance();
