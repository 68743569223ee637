// The panel's slide bars show the keyboard by their readouts: the bar that
// has the focus lights its readout, and only that bar takes the keys.

#include <gtest/gtest.h>

#include <memory>

#include "Panel.h"
#include "ShownPanel.h"
#include "vcl/Host.h"

namespace {

struct SliderFocus : ShownPanel {
  TColor ValueColor(const char* name) const {
    return static_cast<TLabel*>(panel->FindComponent(name))->Font()->Color();
  }
};

TEST_F(SliderFocus, TheFocusedBarLightsItsReadoutAndTakesTheKeys) {
  TSliderSection* s = panel->Sliders();
  const TColor normal = ValueColor("VolumeValue");
  ASSERT_NE(normal, TSliderSection::kFocusColor);
  EXPECT_EQ(ValueColor("SquelchValue"), normal) << "nothing lit while the readout has the keyboard";

  const int volume = s->VolumeBar()->Position(), gain = s->RfGainBar()->Position();
  s->VolumeBar()->SetFocus();
  EXPECT_EQ(ValueColor("VolumeValue"), TSliderSection::kFocusColor);
  EXPECT_EQ(ValueColor("RfGainValue"), normal);
  host.PressKey(VK_UP);
  EXPECT_NE(s->VolumeBar()->Position(), volume) << "the lit bar takes the key";
  EXPECT_EQ(s->RfGainBar()->Position(), gain) << "the others do not";

  s->RfGainBar()->SetFocus();
  EXPECT_EQ(ValueColor("VolumeValue"), normal);
  EXPECT_EQ(ValueColor("RfGainValue"), TSliderSection::kFocusColor);
  panel->Readout()->SetFocus();
  EXPECT_EQ(ValueColor("RfGainValue"), normal);
}

}  // namespace
