// The analog meter: Value changes a second (each an inner redraw and the
// copy to the form's surface) at 121 x 117 and 400 x 380, with and without a
// background picture, with the initial face (ticks, no labels) and with the
// tick labels shown, next to the S-meter's needle redraw (aaNone) at the
// same sizes in the same run (goal: the same order as the S-meter, tens of
// thousands a second at the small size). Compare the items_per_second
// columns.

#include <benchmark/benchmark.h>

#include <string>

#include "meters/AnalogMeter.h"
#include "meters/SMeter.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{121, 117}, {400, 380}};

// A meter on a top-level form, so that every redraw ends with the copy to
// the form's surface, as on screen. The values sweep the whole scale and
// cross both zone thresholds, with the zone events assigned.
void BM_AnalogMeterValue(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  const bool background = state.range(1) != 0;
  const bool labels = state.range(2) != 0;
  TForm form(nullptr);
  form.SetBounds(0, 0, size.w + 20, size.h + 20);
  auto* meter = new TAnalogMeter(&form);
  meter->SetParent(&form);
  meter->SetBounds(10, 10, size.w + 1, size.h);
  meter->SetBounds(10, 10, size.w, size.h);
  meter->SetShowTicksScale(labels);
  TBitmap picture;
  if (background) {
    picture.SetSize(size.w, size.h);
    picture.Canvas()->Brush()->SetColor(clNavy);
    picture.Canvas()->FillRect(TRect(0, 0, size.w / 2, size.h));
    meter->SetBackground(&picture);
    meter->SetShowBackgound(true);
  }
  int events = 0;
  meter->onRiseAboveHigh = [&](TObject*) { ++events; };
  meter->onFallBelowLow = [&](TObject*) { ++events; };
  float value = 0;
  for (auto _ : state) {
    value = value >= 100 ? 0 : value + 0.5f;
    meter->SetValue(value);
  }
  benchmark::DoNotOptimize(events);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string("value changes") + (background ? ", background" : "") + (labels ? ", labels" : ""));
}
BENCHMARK(BM_AnalogMeterValue)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->ArgNames({"size", "background", "labels"});

// The yardstick: the S-meter's needle redraw without anti-aliasing.
void BM_SMeterNeedleRedrawSameSize(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  TForm form(nullptr);
  form.SetBounds(0, 0, size.w + 20, size.h + 20);
  auto* meter = new TSMeter(&form);
  meter->SetParent(&form);
  meter->SetBounds(10, 10, size.w, size.h);
  float position = 0;
  for (auto _ : state) {
    position = position >= 80 ? 0 : position + 0.5f;
    meter->SetFPosition(position);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("needle redraws, aaNone");
}
BENCHMARK(BM_SMeterNeedleRedrawSameSize)->DenseRange(0, 1)->ArgName("size");

}  // namespace
