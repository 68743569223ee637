// Windowed siblings that overlap: a windowed control lies above the pixels of
// the windowed siblings beneath it; when it moves away, hides or leaves, the
// part of them it uncovers is painted again.

#include <gtest/gtest.h>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Host.h"

namespace {

// A windowed control that fills itself with its colour.
class TFilled : public TCustomControl {
public:
  TFilled(TComponent* owner, TColor color) : TCustomControl(owner) {
    SetColor(color);
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    SetControlStyle(style);
  }

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(TRect(0, 0, Width(), Height()));
  }
};

struct Case {
  const char* name;
  void (*uncover)(TFilled* top, TForm* form);
};

class WindowedOverlap : public ::testing::TestWithParam<Case> {};

TEST_P(WindowedOverlap, TheSiblingBeneathIsPaintedWhereItIsUncovered) {
  THeadlessHost host;
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 60);
  form.SetColor(clWhite);
  host.Show(&form);
  auto* below = new TFilled(&form, clBlue);
  below->SetParent(&form);
  below->SetBounds(10, 10, 40, 40);
  host.PaintPending();
  // A later sibling painted at once over the first one.
  auto* top = new TFilled(&form, clRed);
  top->SetParent(&form);
  top->SetBounds(20, 20, 10, 10);
  top->Repaint();
  EXPECT_EQ(form.Surface()->GetPixelColor(25, 25), clRed);
  GetParam().uncover(top, &form);
  host.PaintPending();
  EXPECT_EQ(form.Surface()->GetPixelColor(25, 25), clBlue) << GetParam().name;
  EXPECT_EQ(form.Surface()->GetPixelColor(5, 5), clWhite);
}

INSTANTIATE_TEST_SUITE_P(Uncover, WindowedOverlap,
                         ::testing::Values(Case{"moved away",
                                                [](TFilled* top, TForm*) { top->SetBounds(60, 20, 10, 10); }},
                                           Case{"hidden", [](TFilled* top, TForm*) { top->SetVisible(false); }},
                                           Case{"freed", [](TFilled* top, TForm*) { delete top; }},
                                           Case{"shrunk", [](TFilled* top, TForm*) { top->SetBounds(20, 20, 2, 2); }}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           std::string n = p.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
