// The budget of all bitmaps' pixel memory: what is held is counted, a size
// past the budget is refused with EOutOfResources and leaves the bitmap (or
// the form) as it was, and everything given back is counted off again. The
// budget is lowered here so that the limit shows without filling the machine.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gdi/GdiInternal.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"

namespace {

constexpr int64_t kMiB = int64_t{1} << 20;

// Lowers the budget to what is in use now plus `spare` bytes, for a test.
class BudgetScope {
public:
  explicit BudgetScope(int64_t spare) : FOld(SetBitmapMemoryLimit(BitmapMemoryInUse() + spare)) {}
  ~BudgetScope() { SetBitmapMemoryLimit(FOld); }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;

private:
  int64_t FOld;
};

std::string Refusal(const std::function<void()>& f) {
  try {
    f();
  } catch (const EOutOfResources& e) {
    return e.what();
  }
  return "no EOutOfResources";
}

TEST(BitmapBudget, TheDefaultIsDocumentedAndHeldMemoryIsCounted) {
  EXPECT_EQ(MaxBitmapMemory, int64_t{2} << 30);
  EXPECT_EQ(MaxBitmapPixels, int64_t{1} << 28);
  const int64_t start = BitmapMemoryInUse();
  {
    TBitmap b(100, 50, pf32bit);
    EXPECT_EQ(BitmapMemoryInUse() - start, 100 * 50 * 4);
    b.SetPixelFormat(pf24bit);  // rows of 300 bytes, padded to 4
    EXPECT_EQ(BitmapMemoryInUse() - start, 300 * 50);
    TBitmap copy;
    copy.Assign(&b);
    EXPECT_EQ(BitmapMemoryInUse() - start, 2 * 300 * 50);
    b.SetSize(0, 0);
    EXPECT_EQ(BitmapMemoryInUse() - start, 300 * 50);
  }
  EXPECT_EQ(BitmapMemoryInUse(), start) << "freed bitmaps are counted off";
}

TEST(BitmapBudget, ASizePastTheBudgetIsRefusedAndTheBitmapKeepsItsPicture) {
  TBitmap b(10, 10, pf32bit);
  b.Canvas()->SetPixel(3, 4, clRed);
  const int64_t before = BitmapMemoryInUse();
  {
    BudgetScope scope(8 * kMiB);
    const std::string message = Refusal([&] { b.SetSize(2000, 2000); });  // 16 MB more
    EXPECT_NE(message.find("Out of bitmap memory"), std::string::npos) << message;
    EXPECT_EQ(b.Width(), 10);
    EXPECT_EQ(b.Height(), 10);
    EXPECT_EQ(b.Canvas()->Pixel(3, 4), clRed);
    EXPECT_EQ(BitmapMemoryInUse(), before) << "a refused size holds nothing";
    b.SetSize(1000, 1000);  // 4 MB: within the budget
    EXPECT_EQ(b.Width(), 1000);
  }
  b.SetSize(10, 10);
  EXPECT_EQ(BitmapMemoryInUse(), before);
}

TEST(BitmapBudget, EveryWayOfMakingPixelsIsHeldToTheBudget) {
  TBitmap big(1000, 1000, pf32bit);  // 4 MB
  const int64_t before = BitmapMemoryInUse();
  BudgetScope scope(2 * kMiB);
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a new bitmap", [] { TBitmap b(1000, 1000, pf32bit); }},
      {"a copy",
       [&] {
         TBitmap b;
         b.Assign(&big);
       }},
      {"a deeper format",
       [] {
         TBitmap b(800, 800, pf24bit);  // 1.9 MB as 24 bits, 2.5 MB as 32
         b.SetPixelFormat(pf32bit);
       }},
      {"a width",
       [] {
         TBitmap b;
         b.SetHeight(1000);
         b.SetWidth(1000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(Refusal(c.make).find("Out of bitmap memory"), std::string::npos);
    EXPECT_EQ(BitmapMemoryInUse(), before);
  }
  // The GDI call answers null, as it does for a size past one bitmap's limit.
  EXPECT_EQ(CreateBitmap32(1000, 1000), nullptr);
  EXPECT_EQ(CreateBitmap32(1 << 15, 1 << 14), nullptr);
  HBITMAP small = CreateBitmap32(100, 100);
  ASSERT_NE(small, nullptr);
  DeleteObject(small);
  EXPECT_EQ(BitmapMemoryInUse(), before);
}

TEST(BitmapBudget, AFormSurfacePastTheBudgetKeepsTheFormsSize) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  const int64_t before = BitmapMemoryInUse();
  BudgetScope scope(kMiB);
  EXPECT_NE(Refusal([&] { form.SetBounds(0, 0, 2000, 2000); }).find("Out of bitmap memory"), std::string::npos);
  EXPECT_EQ(form.Width(), 200);
  EXPECT_EQ(form.Height(), 100);
  EXPECT_EQ(form.Surface()->Width(), 200);
  EXPECT_EQ(BitmapMemoryInUse(), before);
  // One surface past one bitmap's limit is refused whatever the budget.
  EXPECT_NE(Refusal([&] { form.SetBounds(0, 0, 1 << 15, 1 << 14); }).find("Bitmap too large"), std::string::npos);
}

}  // namespace

namespace {

// The live counts a soak run watches: what a program makes and deletes goes
// up and back down; stock objects and the default bitmaps of DCs are not
// counted.
TEST(GdiCounts, ObjectsAndDcsMadeAndDeletedAreCountedUpAndDown) {
  const size_t objects = GdiObjectCount(), dcs = GdiDcCount();
  HBRUSH brush = CreateSolidBrush(0x123456);
  HBITMAP bitmap = CreateBitmap32(4, 4);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GdiObjectCount(), objects + 2);
  EXPECT_EQ(GdiDcCount(), dcs + 1);
  (void)GetStockObject(WHITE_BRUSH);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GdiObjectCount(), objects + 2);
  DeleteObject(brush);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(GdiObjectCount(), objects);
  EXPECT_EQ(GdiDcCount(), dcs);
}

}  // namespace
