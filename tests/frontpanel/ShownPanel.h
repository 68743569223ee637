#pragma once
// The front panel as most panel tests start from it: the simulated band at
// 60 lines a second, shown on a headless host and painted once.

#include <gtest/gtest.h>

#include <memory>

#include "Panel.h"
#include "vcl/Host.h"

struct ShownPanel : ::testing::Test {
  THeadlessHost host;
  std::unique_ptr<TFrontPanel> panel;

  void SetUp() override {
    panel = std::make_unique<TFrontPanel>(nullptr, 60);
    host.Show(panel.get());
    host.PaintPending();
  }
  void TearDown() override { panel.reset(); }

  // The centre of a control in form coordinates, and a click there.
  static TPoint Centre(TControl* c) { return c->ClientToScreen({c->Width() / 2, c->Height() / 2}); }
  void ClickOn(TControl* c) {
    const TPoint p = Centre(c);
    host.Click(p.X, p.Y);
  }
};
