// The whole front panel as it is drawn: after a run of lines, a tuning click,
// a mode key and a slider setting, the form's every pixel matches the
// picture it has always drawn (a change in how the panel is put together
// must not move a pixel).

#include <gtest/gtest.h>

#include <memory>

#include "Panel.h"
#include "support/ControlTest.h"
#include "vcl/Host.h"

namespace {

TEST(PanelPicture, DrawsThePanelAsAlways) {
  THeadlessHost host;
  auto panel = std::make_unique<TFrontPanel>(nullptr, 60);
  host.Show(panel.get());
  host.PaintPending();
  for (int i = 0; i < 80; ++i) {
    panel->NextLine();
    host.Advance(16);
  }
  const TPoint at = panel->Waterfall()->ClientToScreen({420, 60});
  host.Click(at.X, at.Y);
  TModeButt* usb = panel->Keys()->ModeKey(modebutt::bUSB);
  const TPoint key = usb->ClientToScreen({usb->Width() / 2, usb->Height() / 2});
  host.Click(key.X, key.Y);
  panel->Sliders()->SetVolume(70);
  for (int i = 0; i < 40; ++i) {
    panel->NextLine();
    host.Advance(16);
  }
  host.PaintPending();
  TBitmap* surface = panel->Surface();
  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf24bit);
  picture->SetSize(surface->Width(), surface->Height());
  const TRect all(0, 0, surface->Width(), surface->Height());
  picture->Canvas()->CopyRect(all, surface->Canvas(), all);
  zd_test::ExpectMatchesReference(picture.get(), "frontpanel", "panel");
}

}  // namespace
