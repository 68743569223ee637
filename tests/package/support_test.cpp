// The shared control-test support: the fixture's form, placement and pixels.

#include <gtest/gtest.h>

#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"

// Paints a yellow box on a navy form and checks its edges, its area and a grabbed copy.
TEST(ControlTestSupport, PlacesAControlOnAPaintedForm) {
  zd_test::FormFixture f(40, 30, clNavy);
  auto* box = f.Make<TPaintBox>(10, 5, 8, 6);
  box->OnPaint = [box](TObject*) {
    box->Canvas()->Brush()->SetColor(clYellow);
    box->Canvas()->FillRect(TRect(0, 0, box->Width(), box->Height()));
  };
  box->Invalidate();
  f.Paint();
  EXPECT_EQ(f.Pixel(0, 0), clNavy);
  EXPECT_EQ(f.Pixel(10, 5), clYellow);
  // Right and bottom are exclusive: 10 + 8 and 5 + 6 make (17, 10) the last yellow pixel.
  EXPECT_EQ(f.Pixel(17, 10), clYellow);
  EXPECT_EQ(f.Pixel(18, 10), clNavy);
  EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(0, 0, 40, 30), clYellow), 48);
  EXPECT_EQ(zd_test::ColorText(clRed), "#0000FF");
  auto part = f.Grab(TRect(9, 4, 12, 7));
  // The grab starts at (9, 4), so its (1, 1) is the box's corner (10, 5).
  EXPECT_EQ(part->GetPixelColor(0, 0), clNavy);
  EXPECT_EQ(part->GetPixelColor(1, 1), clYellow);
}
