// The package module: its entry in the module list, the unit counters, the
// package information its loader reads, and the cursor it carries.

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

#include "package/Zudadaru.h"
#include "vcl/Controls.h"
#include "vcl/Palette.h"

namespace {

// The handle from Instance() must be both a known module and the one listed under this name, so a
// valid handle to another module would fail the second check.
TEST(PackageModule, EntersTheModuleListWhenLoaded) {
  HINSTANCE m = zudadaru::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(IsModule(m));
  EXPECT_EQ(ModuleName(m), "ZUDADaru");
}

// Two Initialize calls leave each unit's counter at -2, one step down per call, and two Finalize
// calls bring it back to 0. The calls must stay balanced, because the counters outlive this test
// and a leftover step would shift the expected values.
TEST(PackageModule, StartAndShutDownShareOneCounterPerUnit) {
  Initialize();
  Initialize();
  for (int i = 0; i < zudadaru::kUnitCount; ++i) EXPECT_EQ(zudadaru::Unit(i).counter, -2) << zudadaru::Unit(i).name;
  Finalize();
  Finalize();
  for (int i = 0; i < zudadaru::kUnitCount; ++i) EXPECT_EQ(zudadaru::Unit(i).counter, 0) << zudadaru::Unit(i).name;
}

// The unit table and the package information follow package/Units.def (the
// published order itself is checked once, in published_order_test.cpp).
TEST(PackageModule, UnitTableInPackageOrder) {
  struct Listed {
    const char* name;
    bool own;
  };
// Units.def is a list of macro calls, so these two definitions decide what it expands to: here one
// {name, own} row per unit. The variadic part swallows the class names, which this test does not
// need. Both macros are undefined afterwards so that later tests can give them another shape.
#define ZD_UNIT(unit, ...) {#unit, false},
#define ZD_OWN_UNIT(unit) {#unit, true},
  const Listed listed[] = {
#include "package/Units.def"
  };
#undef ZD_UNIT
#undef ZD_OWN_UNIT
  int count = 0;
  const PackageUnit* units = PackageUnits(&count);
  // Stops the test on a mismatch, since the loop below indexes listed with the package's count.
  ASSERT_EQ(count, static_cast<int>(std::size(listed)));
  ASSERT_EQ(zudadaru::kUnitCount, count);
  for (int i = 0; i < count; ++i) {
    EXPECT_STREQ(units[i].name, listed[i].name);
    EXPECT_STREQ(zudadaru::Unit(i).name, listed[i].name);
    EXPECT_EQ(zudadaru::UnitIndex(listed[i].name), i);
    if (listed[i].own) {
      EXPECT_EQ(units[i].Register, nullptr) << "the package's own unit registers nothing";
      EXPECT_EQ(units[i].RegisterClasses, nullptr);
    }
  }
  EXPECT_EQ(zudadaru::UnitIndex("NoSuchUnit"), -1);
  // Valid indexes run from 0 to count - 1, so count is the first one past the end.
  EXPECT_THROW(zudadaru::Unit(count), std::out_of_range);
  EXPECT_THROW(zudadaru::Unit(-1), std::out_of_range);
}

TEST(PackageModule, EntryRoutineAnswersEveryNotification) {
  for (unsigned reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(ZudadaruEntry(zudadaru::Instance(), reason, nullptr), 1);
}

TEST(PackageModule, HandCursorHasItsHotSpotAtTheFingerTip) {
  // Three spellings of one name must all find the cursor: the lookup ignores case.
  for (const char* name : {"HandPointer", "HANDPOINTER", "handpointer"}) {
    HCURSOR c = LoadCursorA(zudadaru::Instance(), name);
    ASSERT_NE(c, nullptr) << name;
    const TCursorShape* shape = GetCursorShape(c);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Width, 32);
    EXPECT_EQ(shape->Height, 32);
    EXPECT_EQ(shape->HotX, 6);
    EXPECT_EQ(shape->HotY, 16);
  }
  EXPECT_EQ(LoadCursorA(zudadaru::Instance(), "NoSuchCursor"), nullptr);
}

}  // namespace

namespace {

TEST(PackageModule, ClassesAnswerWithThePackageModule) {
  for (const char* name : {"TSMeter", "TWFall", "VexHScale", "VexVScale", "TThreadedTimer", "TFreeButton"}) {
    const ClassInfo* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << name << " is registered when the module is loaded";
    EXPECT_EQ(FindClassHInstance(cls), zudadaru::Instance()) << name;
  }
  EXPECT_EQ(FindClassHInstance(FindClass("TForm")), VclInstance()) << "platform classes live in the visual library";
  EXPECT_EQ(ModuleName(VclInstance()), "vcl");
  const std::vector<HINSTANCE> modules = LoadedModules();
  // Guards the two fixed indexes below; three is the two platform libraries plus the package.
  ASSERT_GE(modules.size(), 3u);
  EXPECT_EQ(modules[0], RtlInstance()) << "the platform libraries are mapped before the package";
  EXPECT_EQ(modules[1], VclInstance());
  EXPECT_EQ(FindClassHInstance(nullptr), nullptr);
}

TEST(PackageModule, RegisterProceduresFillThePaletteInUnitOrder) {
  // The palette is shared by the whole process, so it is emptied first to drop whatever other
  // tests registered, and again at the end.
  ClearPalette();
  int count = 0;
  const PackageUnit* units = PackageUnits(&count);
  for (int i = 0; i < count; ++i) {
    // The package's own units have no Register procedure, hence the null check.
    if (units[i].Register) units[i].Register();
  }
  const std::vector<PalettePage> pages = PalettePages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].name, "RAVEK");
  std::vector<std::string> names;
  for (const ClassInfo* c : pages[0].classes) names.push_back(c->Name());
// This time only the class names survive, joined into one flat list in unit order; own units
// expand to nothing. Every ZD_UNIT must name at least one class, or a stray comma would break the
// initializer.
#define ZD_UNIT(unit, ...) __VA_ARGS__,
#define ZD_OWN_UNIT(unit)
  const std::vector<std::string> listed = {
#include "package/Units.def"
  };
#undef ZD_UNIT
#undef ZD_OWN_UNIT
  EXPECT_EQ(names, listed);
  ClearPalette();
}

// Each unit's Register puts exactly the classes the unit list names for it on
// the page, in that order, and each of them belongs to the package module.
TEST(PackageModule, EachUnitRegistersTheClassesOfTheUnitList) {
  struct Entry {
    const char* unit;
    std::vector<std::string> classes;
  };
// Own units get an empty class list, which matches the empty palette they leave behind.
#define ZD_UNIT(unit, ...) {#unit, {__VA_ARGS__}},
#define ZD_OWN_UNIT(unit) {#unit, {}},
  const Entry entries[] = {
#include "package/Units.def"
  };
#undef ZD_UNIT
#undef ZD_OWN_UNIT
  int count = 0;
  const PackageUnit* units = PackageUnits(&count);
  ASSERT_EQ(count, static_cast<int>(std::size(entries)));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(entries[i].unit);
    EXPECT_STREQ(units[i].name, entries[i].unit);
    // Cleared for each unit, so names holds this unit's classes alone and not those of the units
    // before it.
    ClearPalette();
    if (units[i].Register) units[i].Register();
    std::vector<std::string> names;
    for (const PalettePage& page : PalettePages())
      for (const ClassInfo* c : page.classes) names.push_back(c->Name());
    EXPECT_EQ(names, entries[i].classes);
    for (const std::string& name : entries[i].classes) {
      const ClassInfo* cls = FindClass(name);
      ASSERT_NE(cls, nullptr) << name;
      EXPECT_EQ(FindClassHInstance(cls), zudadaru::Instance()) << name;
    }
  }
  ClearPalette();
}

}  // namespace
