// The free button: repaints a second at its initial 83 x 31 and at 300 x 120
// (each repaint builds the face and button bitmaps, draws body, bevel,
// caption, lamp and shadow, and copies the result onto the form's surface),
// and the cost of a state change driven by the mouse as a host delivers it:
// entering and leaving, pressing and releasing. Every state change repaints
// at once, so it costs one repaint plus the message dispatch. Compare the
// items_per_second columns (repaints, or state changes).

#include <benchmark/benchmark.h>

#include "buttons/FreeButton.h"
#include "vcl/Controls.h"
#include "vcl/Messages.h"

namespace {

struct Bench {
  TForm form{nullptr};
  TFreeButton* button;
  Bench(int w, int h) {
    form.SetBounds(0, 0, w + 40, h + 40);
    button = new TFreeButton(&form);
    button->SetParent(&form);
    button->SetBounds(10, 10, w, h);
    button->setCaption("Start");
    form.PaintPendingRegions();
  }
  void Mouse(UINT msg, int x, int y, TShiftState shift = {}) { form.HostMouse(msg, x, y, shift); }
};

void BM_FreeButtonRepaint(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Bench b(w, h);
  for (auto _ : state) b.button->Repaint();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("repaints");
}
BENCHMARK(BM_FreeButtonRepaint)->Args({83, 31})->Args({300, 120})->ArgNames({"w", "h"});

// Enter (bsOver) and leave (bsUp): two state changes an iteration.
void BM_FreeButtonEnterLeave(benchmark::State& state) {
  Bench b(83, 31);
  for (auto _ : state) {
    b.Mouse(WM_MOUSEMOVE, 50, 25);
    b.Mouse(WM_MOUSEMOVE, 110, 65);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.SetLabel("state changes");
}
BENCHMARK(BM_FreeButtonEnterLeave);

// Press (bsDown) and release (bsUp, lamp toggled, OnClick) with the pointer
// over the button: two state changes an iteration.
void BM_FreeButtonPressRelease(benchmark::State& state) {
  Bench b(83, 31);
  int clicks = 0;
  b.button->OnClick = [&clicks](TObject*) { ++clicks; };
  b.Mouse(WM_MOUSEMOVE, 50, 25);
  for (auto _ : state) {
    b.Mouse(WM_LBUTTONDOWN, 50, 25, {ssLeft});
    b.Mouse(WM_LBUTTONUP, 50, 25);
  }
  benchmark::DoNotOptimize(clicks);
  state.SetItemsProcessed(state.iterations() * 2);
  state.SetLabel("state changes");
}
BENCHMARK(BM_FreeButtonPressRelease);

// The whole sequence, enter, press, release, leave: four state changes.
void BM_FreeButtonEnterPressReleaseLeave(benchmark::State& state) {
  Bench b(83, 31);
  for (auto _ : state) {
    b.Mouse(WM_MOUSEMOVE, 50, 25);
    b.Mouse(WM_LBUTTONDOWN, 50, 25, {ssLeft});
    b.Mouse(WM_LBUTTONUP, 50, 25);
    b.Mouse(WM_MOUSEMOVE, 110, 65);
  }
  state.SetItemsProcessed(state.iterations() * 4);
  state.SetLabel("state changes");
}
BENCHMARK(BM_FreeButtonEnterPressReleaseLeave);

}  // namespace
