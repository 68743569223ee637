// The order the package publishes, written out once on purpose: its units
// in start-up order and the classes each puts on the palette page. Hosts,
// saved palettes and users' habits rely on it, so a unit added or moved by
// mistake must fail here; a deliberate change updates kPublished below.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "package/Zudadaru.h"
#include "vcl/Palette.h"

namespace {

struct PublishedUnit {
  const char* unit;
  std::vector<std::string> classes;  // on the palette page, in order
};

const PublishedUnit kPublished[] = {
    {"VoButt", {"TVoButt"}},
    {"AdvanceBar", {"TAdvanceBar"}},
    {"Zudadaru", {}},
    {"ModeButt", {"TModeButt"}},
    {"ThdTimer", {"TThreadedTimer"}},
    {"WFall", {"TWFall"}},
    {"VexScale", {"VexHScale", "VexVScale"}},
    {"AnalogMeter", {"TAnalogMeter"}},
    {"AutoLed", {"TAutoLed"}},
    {"DrLabel", {"TDRLabel"}},
    {"FreeButton", {"TFreeButton"}},
    {"NakedSlider", {"TNakedSlider"}},
    {"PhaseMeter", {"TPhaseMeter"}},
    {"SlideBar", {"TSlideBar"}},
    {"SMeter", {"TSMeter"}},
};

// One line a unit, "  Unit: Class Class".
std::string Line(const PublishedUnit& u) {
  std::string line = std::string("  ") + u.unit + ":";
  for (const std::string& c : u.classes) line += " " + c;
  return line;
}

std::string Listing(const std::vector<PublishedUnit>& units) {
  std::string out;
  for (const PublishedUnit& u : units) out += Line(u) + "\n";
  return out;
}

// What the module publishes: its package information and, unit by unit,
// what each Register procedure puts on the palette.
std::vector<PublishedUnit> WhatTheModulePublishes() {
  std::vector<PublishedUnit> out;
  int count = 0;
  const PackageUnit* units = PackageUnits(&count);
  for (int i = 0; i < count; ++i) {
    PublishedUnit u{units[i].name, {}};
    ClearPalette();
    if (units[i].Register) units[i].Register();
    for (const PalettePage& page : PalettePages())
      for (const ClassInfo* c : page.classes) u.classes.push_back(c->Name());
    out.push_back(std::move(u));
  }
  ClearPalette();
  return out;
}

TEST(PublishedOrder, UnitsAndPaletteClassesAreTheOnesUsersKnow) {
  const std::vector<PublishedUnit> known(std::begin(kPublished), std::end(kPublished));
  const std::vector<PublishedUnit> published = WhatTheModulePublishes();
  size_t first = 0;
  while (first < known.size() && first < published.size() && Line(known[first]) == Line(published[first])) ++first;
  if (first == known.size() && first == published.size()) return;
  const std::string was = first < known.size() ? Line(known[first]) : "  (nothing)";
  const std::string is = first < published.size() ? Line(published[first]) : "  (nothing)";
  ADD_FAILURE() << "The package publishes its units or palette classes in another order than the one users know.\n"
                << "First difference, at unit " << first + 1 << ":\n  known:" << was << "\n  now:  " << is << "\n"
                << "Published now:\n"
                << Listing(published) << "Known:\n"
                << Listing(known)
                << "If package/Units.def was changed on purpose (a new unit at its place, a deliberate move),\n"
                   "write the new order into kPublished in tests/package/published_order_test.cpp;\n"
                   "otherwise put Units.def back.";
}

}  // namespace
