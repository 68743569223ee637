// Forms of the package's controls against the budget of all bitmaps' pixel
// memory: a form whose controls ask for more than the budget is refused at
// reading with a clear message and gives back every byte; within the budget
// it loads. The budget is lowered so that the limit shows at small cost.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gdi/GdiInternal.h"
#include "package/Zudadaru.h"
#include "rtl/TypInfo.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"
#include "vcl/Streaming.h"

namespace {

// A form of `count` controls of every class of the package in turn, each
// `side` x `side` pixels.
std::string FormOfBigControls(int count, int side) {
  std::vector<const ClassInfo*> classes;
  for (const ClassInfo* c : RegisteredClasses())
    if (c->Module() == zudadaru::Instance() && c->CanCreate() && c->FindProperty("Width")) classes.push_back(c);
  std::ostringstream text;
  text << "object F: TForm\n  Width = 320\n  Height = 240\n";
  for (int i = 0; i < count; ++i) {
    text << "  object C" << i << ": " << classes[static_cast<size_t>(i) % classes.size()]->Name() << "\n";
    text << "    Width = " << side << "\n    Height = " << side << "\n  end\n";
  }
  text << "end\n";
  return text.str();
}

TEST(PackageBitmapBudget, AFormAskingForMoreThanTheBudgetIsRefusedAndGivesEverythingBack) {
  const int64_t start = BitmapMemoryInUse();
  const int64_t old = SetBitmapMemoryLimit(start + (int64_t{48} << 20));
  std::string message = "no error";
  try {
    delete ReadForm(FormOfBigControls(60, 1500), "big.dfm", {});
  } catch (const EFormError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("big.dfm:"), std::string::npos) << message;
  EXPECT_NE(message.find("Out of bitmap memory"), std::string::npos) << message;
  EXPECT_EQ(BitmapMemoryInUse(), start) << "a refused form holds no pixels";
  // Within the budget the same controls load and paint, and give their
  // pixels back.
  {
    THeadlessHost host;
    std::unique_ptr<TComponent> root(ReadForm(FormOfBigControls(15, 200), "small.dfm", {}));
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    host.Show(form);
    host.PaintPending();
    EXPECT_GT(BitmapMemoryInUse(), start);
  }
  EXPECT_EQ(BitmapMemoryInUse(), start);
  SetBitmapMemoryLimit(old);
}

}  // namespace
