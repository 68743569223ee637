// Every control class of the package publishes the inherited help topic,
// HelpContext, right after Hint, with the declared default 0; the classes
// that are not controls do not.

#include <gtest/gtest.h>

#include <string>

#include "rtl/TypInfo.h"
#include "support/PublishedProperties.h"
#include "vcl/Streaming.h"

namespace {

using zd_test::IsControlClass;
using zd_test::PropertyIndex;

TEST(PackageHelpContext, EveryControlClassPublishesItAfterTheHint) {
  RegisterPlatformClasses();
  int controls = 0;
  for (const ClassInfo* cls : RegisteredClasses()) {
    if (!cls->CanCreate()) continue;
    const PropInfo* p = cls->FindProperty("HelpContext");
    if (!IsControlClass(cls)) {
      EXPECT_EQ(p, nullptr) << cls->Name();
      continue;
    }
    ++controls;
    ASSERT_NE(p, nullptr) << cls->Name();
    EXPECT_EQ(p->Kind(), PropKind::Integer) << cls->Name();
    ASSERT_TRUE(p->HasDefault()) << cls->Name();
    EXPECT_EQ(std::get<int64_t>(*p->Default()), 0) << cls->Name();
    EXPECT_EQ(PropertyIndex(*cls, "HelpContext"), PropertyIndex(*cls, "Hint") + 1) << cls->Name();
  }
  EXPECT_GE(controls, 5) << "the package's controls and the platform's";
  for (const char* name : {"TSMeter", "TWFall", "VexHScale", "VexVScale"}) {
    EXPECT_NE(FindClass(name), nullptr) << name;
  }
}

}  // namespace
