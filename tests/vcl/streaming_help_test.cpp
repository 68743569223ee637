// The inherited help topic: every control publishes HelpContext (an integer,
// declared default 0) right after Hint; it is read, set, written only where
// it differs from 0, and read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/PublishedProperties.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Streaming.h"

namespace {

using zd_test::PropertyIndex;

// Looks only at the class information and creates no instance, so classes that cannot be created,
// such as TCustomControl, are covered too. The ASSERT lines guard the pointers that the lines
// after them dereference.
TEST(HelpContext, EveryControlClassPublishesItAfterTheHint) {
  RegisterPlatformClasses();
  for (const char* name :
       {"TControl", "TGraphicControl", "TWinControl", "TCustomControl", "TForm", "TPaintBox", "TLabel"}) {
    const ClassInfo* cls = FindClass(name);
    ASSERT_NE(cls, nullptr) << name;
    const PropInfo* p = cls->FindProperty("HelpContext");
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->Kind(), PropKind::Integer) << name;
    // A class that published the property a second time would report its own name here instead of
    // the base's.
    EXPECT_EQ(p->DeclaringClass(), "TControl") << name << ": inherited";
    ASSERT_TRUE(p->HasDefault()) << name;
    // The declared default is held as int64_t although the property itself is an int; std::get
    // throws if the variant holds another type.
    EXPECT_EQ(std::get<int64_t>(*p->Default()), 0) << name;
    // Exactly one apart: publishing anything between the two breaks this, and with it the order in
    // which forms are written.
    EXPECT_EQ(PropertyIndex(*cls, "HelpContext"), PropertyIndex(*cls, "Hint") + 1)
        << name << ": name, position, size, cursor, hint, help";
  }
  const ClassInfo* timer = FindClass("TTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->FindProperty("HelpContext"), nullptr) << "a component that is not a control has no help topic";
}

TEST(HelpContext, IsReadSetWrittenWhereItDiffersFromZeroAndReadBack) {
  RegisterPlatformClasses();
  const std::string text =
      "object F: TForm\n"
      "  HelpContext = 7\n"
      "  object Plain: TLabel\n"
      "  end\n"
      "  object Helped: TLabel\n"
      "    HelpContext = 2147483647\n"
      "  end\n"
      "  object Negative: TPaintBox\n"
      "    HelpContext = -12\n"
      "  end\n"
      "end\n";
  // The root owns the three nested components, so releasing this pointer frees the whole form.
  std::unique_ptr<TComponent> root(ReadForm(text, "help.dfm", {}));
  auto* form = dynamic_cast<TForm*>(root.get());
  ASSERT_NE(form, nullptr);
  auto* plain = dynamic_cast<TControl*>(form->FindComponent("Plain"));
  auto* helped = dynamic_cast<TControl*>(form->FindComponent("Helped"));
  auto* negative = dynamic_cast<TControl*>(form->FindComponent("Negative"));
  ASSERT_TRUE(plain && helped && negative);
  EXPECT_EQ(form->HelpContext(), 7);
  EXPECT_EQ(plain->HelpContext(), 0);
  EXPECT_EQ(helped->HelpContext(), 2147483647);
  EXPECT_EQ(negative->HelpContext(), -12);

  // Through the class information, as a designer or a host sets it.
  SetPropertyText(plain, "HelpContext", "31", "test");
  EXPECT_EQ(plain->HelpContext(), 31);
  EXPECT_EQ(GetPropertyText(plain, "HelpContext"), "31");
  // Back at the default, so the text written below must leave this one out; the count of 3 depends
  // on this line.
  SetPropertyText(negative, "HelpContext", "0", "test");
  // 2147483648 is one more than the largest int, the value that Helped holds.
  EXPECT_THROW(SetPropertyText(plain, "HelpContext", "2147483648", "test"), std::exception) << "beyond an int: refused";
  EXPECT_EQ(plain->HelpContext(), 31) << "a refused value leaves the old one";

  const std::string written = WriteForm(form);
  EXPECT_NE(written.find("HelpContext = 7"), std::string::npos) << written;
  EXPECT_NE(written.find("HelpContext = 31"), std::string::npos) << written;
  EXPECT_NE(written.find("HelpContext = 2147483647"), std::string::npos) << written;
  size_t count = 0;
  // Each search starts one character past the last hit, so every occurrence is counted once: 7 on
  // the form, 31 on Plain and 2147483647 on Helped.
  for (size_t at = written.find("HelpContext"); at != std::string::npos; at = written.find("HelpContext", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 3u) << "the control at 0 has none written:\n" << written;

  std::unique_ptr<TComponent> again(ReadForm(written, "again.dfm", {}));
  EXPECT_EQ(dynamic_cast<TControl*>(again.get())->HelpContext(), 7);
  EXPECT_EQ(dynamic_cast<TControl*>(again->FindComponent("Plain"))->HelpContext(), 31);
  EXPECT_EQ(dynamic_cast<TControl*>(again->FindComponent("Helped"))->HelpContext(), 2147483647);
  EXPECT_EQ(dynamic_cast<TControl*>(again->FindComponent("Negative"))->HelpContext(), 0);
  // Writing the reread form must give the same text, so nothing drifts over repeated round trips.
  EXPECT_EQ(WriteForm(again.get()), written);
}

}  // namespace
