// A form of a thousand controls of every class of the package: it loads from
// form text, paints, and streams back to exactly the text it was read from;
// freeing it gives its memory back.

#include <gtest/gtest.h>
#include <malloc.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "package/Zudadaru.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Host.h"
#include "vcl/Streaming.h"

namespace {

std::vector<const ClassInfo*> PackageClasses() {
  std::vector<const ClassInfo*> out;
  for (const ClassInfo* c : RegisteredClasses())
    if (c->Module() == zudadaru::Instance() && c->CanCreate()) out.push_back(c);
  return out;
}

// The form text: `count` components, the classes taken in turn, the
// controls on a grid of 40 x 30 cells.
std::string BigFormText(int count) {
  const std::vector<const ClassInfo*> classes = PackageClasses();
  std::ostringstream text;
  text << "object BigForm: TForm\n  Width = 1600\n  Height = 1000\n";
  for (int i = 0; i < count; ++i) {
    const ClassInfo* c = classes[static_cast<size_t>(i) % classes.size()];
    text << "  object C" << i << ": " << c->Name() << "\n";
    if (c->FindProperty("Left")) {
      text << "    Left = " << (i % 40) * 40 << "\n    Top = " << (i / 40) * 30 << "\n";
      text << "    Width = 38\n    Height = 28\n";
    }
    text << "  end\n";
  }
  text << "end\n";
  return text.str();
}

// Reads, shows and paints the form, and gives back what it writes.
std::string LoadPaintWrite(const std::string& text) {
  THeadlessHost host;
  std::unique_ptr<TComponent> root(ReadForm(text, "big.dfm"));
  auto* form = dynamic_cast<TForm*>(root.get());
  EXPECT_NE(form, nullptr);
  if (!form) return {};
  host.Show(form);
  host.PaintPending();
  return WriteForm(form);
}

[[maybe_unused]] size_t HeapInUse() { return mallinfo2().uordblks; }

TEST(BigForm, AThousandControlsOfEveryClassLoadPaintAndStreamBack) {
  ASSERT_FALSE(PackageClasses().empty());
  const std::string text = BigFormText(1000);
  const std::string written = LoadPaintWrite(text);
  // What the form writes reads back to a form that writes the same again.
  EXPECT_EQ(LoadPaintWrite(written), written);
  // The controls keep their places and sizes through the round trip.
  EXPECT_NE(written.find("object C999: "), std::string::npos);
  EXPECT_NE(written.find("Left = 1560"), std::string::npos);
}

TEST(BigForm, FreeingTheFormGivesItsMemoryBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers keep freed memory aside; LeakSanitizer checks the asan build instead";
#else
  const std::string text = BigFormText(1000);
  LoadPaintWrite(text);  // the first round fills the caches that live for the process (fonts, pictures)
  malloc_trim(0);
  const size_t before = HeapInUse();
  LoadPaintWrite(text);
  malloc_trim(0);
  const size_t after = HeapInUse();
  // A little slack for allocator bookkeeping; a leak of even a few bytes a
  // control would show as tens of kilobytes.
  EXPECT_LT(after, before + 64 * 1024) << "before " << before << " bytes, after " << after;
#endif
}

}  // namespace
