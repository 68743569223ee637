// The LED and the readout label: repaints a second of each on a top-level
// form (so every repaint ends on the form's surface, as on screen), the
// LED's direct state change (one stretched picture, no paint cycle) and its
// colour change (both pictures rebuilt by flood fills, then a repaint).
// Compare the items_per_second columns.

#include <benchmark/benchmark.h>

#include <string>

#include "buttons/AutoLed.h"
#include "buttons/DrLabel.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace {

// ---------------------------------------------------------------- the label

// Arguments: 0 the plain label (one line, one-pixel shadow), 1 a lowered
// frame and a two-pixel shadow, 2 a centred caption of four wrapped lines.
void BM_DrLabelRepaint(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 220, 100);
  auto* label = new TDRLabel(&form);
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 180, 60);
  label->SetCaption("14 250.000 kHz");
  switch (state.range(0)) {
    case 1:
      label->SetBorder(boLowered);
      label->SetDeep(2);
      break;
    case 2:
      label->SetAlignment(taCenter);
      label->SetCaption("The tuned frequency of the receiver, shown with a raised shadow and centred");
      break;
    default: break;
  }
  for (auto _ : state) {
    label->Repaint();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrLabelRepaint)->Arg(0)->Arg(1)->Arg(2);

// ---------------------------------------------------------------- the LED

// Argument: the LED's side in pixels (16: the picture's own size).
void BM_AutoLedRepaint(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TForm form(nullptr);
  form.SetBounds(0, 0, side + 20, side + 20);
  auto* led = new TAutoLed(&form);
  led->SetParent(&form);
  led->SetBounds(10, 10, side, side);
  led->ChangeValue(true);
  for (auto _ : state) {
    led->Repaint();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutoLedRepaint)->Arg(16)->Arg(64);

// On and off: what a blink tick costs, a prepared picture stretched at once.
void BM_AutoLedToggle(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 40, 40);
  auto* led = new TAutoLed(&form);
  led->SetParent(&form);
  led->SetBounds(10, 10, 16, 16);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    led->ChangeValue(on);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutoLedToggle);

// A colour change: both pictures loaded and recoloured again, then a repaint.
void BM_AutoLedColourChange(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 40, 40);
  auto* led = new TAutoLed(&form);
  led->SetParent(&form);
  led->SetBounds(10, 10, 16, 16);
  led->ChangeValue(true);
  bool red = false;
  for (auto _ : state) {
    red = !red;
    led->SetTrueColor(red ? clRed : clLime);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutoLedColourChange);

}  // namespace
