// The phase meter: Value changes a second (each one a whole-face redraw and
// the copy to the form's surface) at 121 x 121 (its initial size) and at
// 240 x 240, next to the S-meter's smeter::aaNone needle redraw at the same sizes in
// the same run. The phase meter has no partial redraw, so it is expected
// below the S-meter (which only copies its cached face and draws the
// needle); the goal is the same order. Compare the items_per_second columns.

#include <benchmark/benchmark.h>

#include "meters/PhaseMeter.h"
#include "meters/SMeter.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace {

void BM_PhaseMeterValueRedraw(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  TForm form(nullptr);
  form.SetBounds(0, 0, size + 20, size + 20);
  auto* meter = new TPhaseMeter(&form);
  meter->SetParent(&form);
  meter->SetBounds(10, 10, size, size);
  // One paint message lays the dial out and sizes the face.
  TMessage paint{WM_PAINT, 0, 0, 0};
  meter->Dispatch(paint);
  int value = 0;
  for (auto _ : state) {
    value = value >= 359 ? 0 : value + 1;
    meter->SetValue(value);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("redraws");
}
BENCHMARK(BM_PhaseMeterValueRedraw)->Arg(121)->Arg(240)->ArgName("size");

void BM_SMeterNeedleRedrawSquare(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  TForm form(nullptr);
  form.SetBounds(0, 0, size + 20, size + 20);
  auto* meter = new TSMeter(&form);
  meter->SetParent(&form);
  meter->SetBounds(10, 10, size, size);
  meter->SetFAntiAliased(smeter::aaNone);
  float position = 0;
  for (auto _ : state) {
    position = position >= 80 ? 0 : position + 0.5f;
    meter->SetFPosition(position);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("redraws");
}
BENCHMARK(BM_SMeterNeedleRedrawSquare)->Arg(121)->Arg(240)->ArgName("size");

}  // namespace
