// The package module: its entry in the module list, the unit counters, the
// package information its loader reads, and the cursor it carries.

#include <gtest/gtest.h>

#include "package/Zudadaru.h"
#include "vcl/Controls.h"

namespace {

TEST(PackageModule, EntersTheModuleListWhenLoaded) {
  HINSTANCE m = zudadaru::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(IsModule(m));
  EXPECT_EQ(ModuleName(m), "ZUDADaru");
}

TEST(PackageModule, StartAndShutDownShareOneCounterPerUnit) {
  Initialize();
  Initialize();
  for (int i = 0; i < zudadaru::kUnitCount; ++i) EXPECT_EQ(zudadaru::Unit(i).counter, -2) << zudadaru::Unit(i).name;
  Finalize();
  Finalize();
  for (int i = 0; i < zudadaru::kUnitCount; ++i) EXPECT_EQ(zudadaru::Unit(i).counter, 0) << zudadaru::Unit(i).name;
}

TEST(PackageModule, UnitTableInPackageOrder) {
  const char* expected[] = {"VoButt",      "AdvanceBar", "Zudadaru",   "ModeButt",    "ThdTimer",
                            "WFall",       "VexScale",   "AnalogMeter", "AutoLed",     "DrLabel",
                            "FreeButton",  "NakedSlider", "PhaseMeter", "SlideBar",    "SMeter"};
  int count = 0;
  const PackageUnit* units = PackageUnits(&count);
  ASSERT_EQ(count, zudadaru::kUnitCount);
  for (int i = 0; i < count; ++i) {
    EXPECT_STREQ(units[i].name, expected[i]);
    EXPECT_STREQ(zudadaru::Unit(i).name, expected[i]);
  }
  EXPECT_EQ(units[2].Register, nullptr) << "the package's own unit registers nothing";
}

TEST(PackageModule, EntryRoutineAnswersEveryNotification) {
  for (unsigned reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(ZudadaruEntry(zudadaru::Instance(), reason, nullptr), 1);
}

TEST(PackageModule, HandCursorHasItsHotSpotAtTheFingerTip) {
  for (const char* name : {"HandPointer", "HANDPOINTER", "handpointer"}) {
    HCURSOR c = LoadCursorA(zudadaru::Instance(), name);
    ASSERT_NE(c, nullptr) << name;
    const TCursorShape* shape = CursorShape(c);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Width, 32);
    EXPECT_EQ(shape->Height, 32);
    EXPECT_EQ(shape->HotX, 6);
    EXPECT_EQ(shape->HotY, 16);
  }
  EXPECT_EQ(LoadCursorA(zudadaru::Instance(), "NoSuchCursor"), nullptr);
}

}  // namespace
