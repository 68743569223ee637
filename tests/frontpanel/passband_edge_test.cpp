// The passband's edges on the spectrum: a press near an edge that is not the
// tuning drags it and sets the mode's width (kept per mode, as a key's is);
// elsewhere a press still tunes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Panel.h"
#include "ShownPanel.h"
#include "vcl/Host.h"

namespace {

using Mode = PanelReceiver::Mode;

TEST(PassbandEdge, TheWidthThatPutsAnEdgeThere) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Mode mode;
    double edge, width;
  } cases[] = {
      {Mode::USB, 7'003'000, 3000},   {Mode::LSB, 6'997'600, 2400}, {Mode::AM, 7'004'500, 9000},
      {Mode::AM, 6'995'500, 9000},    {Mode::USB, 6'999'000, 100},  // below the tuning: the narrowest
      {Mode::FM, 7'100'000, 48000},                                 // the widest but wide FM's
      {Mode::WFM, 7'100'000, 200000}, {Mode::CW, 7'001'000, 500},   // CW's drawn band ends at 500
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PanelReceiver::WidthForEdge(c.mode, 7'000'000, c.edge), c.width)
        << PanelReceiver::ModeName(c.mode) << " edge " << c.edge;
  EXPECT_TRUE(std::isnan(PanelReceiver::WidthForEdge(Mode::AM, 7'000'000, nan)));
  EXPECT_TRUE(std::isnan(PanelReceiver::WidthForEdge(Mode::AM, nan, 7'000'000)));
  // The inverse of Passband for every mode's edge away from the tuning.
  for (const Mode m : {Mode::AM, Mode::ECSS, Mode::FM, Mode::USB, Mode::LSB, Mode::DRM}) {
    const PanelReceiver::Band band = PanelReceiver::Passband(m, 7'000'000, 6000);
    const double edge = m == Mode::LSB ? band.low : band.high;
    EXPECT_DOUBLE_EQ(PanelReceiver::WidthForEdge(m, 7'000'000, edge), 6000) << PanelReceiver::ModeName(m);
  }
}

struct EdgeFixture : ShownPanel {
  // Form coordinates of x on the spectrum, half way down.
  TPoint On(double x) const {
    return panel->Spectrum()->ClientToScreen({static_cast<int>(std::lround(x)), panel->Spectrum()->Height() / 2});
  }
  void Drag(double fromX, double toX) {
    const TPoint from = On(fromX), to = On(toX);
    host.MouseMove(from.X, from.Y);
    host.MouseDown(from.X, from.Y);
    host.MouseMove(to.X, to.Y, TShiftState{ssLeft});
    host.MouseUp(to.X, to.Y);
  }
};

TEST_F(EdgeFixture, DraggingAnEdgeSetsTheModesWidthAndKeepsTheTuning) {
  panel->SelectMode(Mode::AM);
  panel->SelectBandwidth(6000);
  const double tuning = panel->Receiver().Tuning();
  const double hzPerPixel = (panel->Receiver().StopHz() - panel->Receiver().StartHz()) / TFrontPanel::kWaterfallWidth;

  // The upper edge out by 20 pixels: the width grows by twice that.
  const double high = panel->XOf(PanelReceiver::Passband(Mode::AM, tuning, 6000).high);
  Drag(high, high + 20);
  const double wider = panel->Receiver().Bandwidth();
  EXPECT_NEAR(wider, 6000 + 2 * 20 * hzPerPixel, 2 * hzPerPixel);
  EXPECT_EQ(std::fmod(wider, TSpectrumSection::kEdgeStep), 0) << "on the edge's grid";
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), tuning) << "an edge's drag does not tune";
  EXPECT_EQ(panel->Keys()->Bandwidth(), 12000) << "the nearest key shows it";

  // The mode keeps its width: away to USB and back.
  panel->SelectMode(Mode::USB);
  panel->SelectMode(Mode::AM);
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), wider);

  // USB's lower edge is the tuning: a press there tunes, as anywhere else.
  panel->SelectMode(Mode::USB);
  const double usbWidth = panel->Receiver().Bandwidth();
  const double mark = panel->XOf(tuning);
  Drag(mark, mark + 40);
  EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), usbWidth);
  EXPECT_NE(panel->Receiver().Tuning(), tuning);
}

TEST_F(EdgeFixture, TheCursorShowsAnEdgeWithinReach) {
  panel->SelectMode(Mode::AM);
  panel->SelectBandwidth(9000);
  const double high = panel->XOf(panel->Receiver().Passband().high);
  const TPoint near = On(high + TSpectrumSection::kEdgeGrab - 1), far = On(high + TSpectrumSection::kEdgeGrab + 3);
  host.MouseMove(near.X, near.Y);
  EXPECT_EQ(panel->Spectrum()->Cursor(), crSizeWE);
  host.MouseMove(far.X, far.Y);
  EXPECT_EQ(panel->Spectrum()->Cursor(), crDefault);
}

}  // namespace
