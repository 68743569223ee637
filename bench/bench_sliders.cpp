// The sliders: position changes a second during a drag, which move only the
// thumb (restore, save and composite of T_W x T_H pixels), against a full
// repaint of the control (trench, ticks and thumb), at 15 x 100 and 30 x 600.
// The thumb move must cost the same at both sizes; the full repaint grows
// with the length. The naked slider's change puts back its whole-area
// snapshot first, so its cost grows with the size as well: it is measured
// beside them for comparison. Compare the items_per_second columns.

#include <benchmark/benchmark.h>

#include "sliders/NakedSlider.h"
#include "sliders/SlideBar.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Host.h"

namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{15, 100}, {30, 600}};

// A slider on a shown top-level form, painted once.
template <class T>
struct Bench {
  THeadlessHost host;
  TForm* form = new TForm(nullptr);
  T* slider = nullptr;
  explicit Bench(Size s) {
    form->SetBounds(0, 0, s.width + 20, s.height + 20);
    host.Show(form);
    slider = new T(form);
    slider->SetParent(form);
    slider->SetBounds(10, 10, s.width, s.height);
    host.PaintPending();
  }
  ~Bench() { delete form; }
};

// Mouse moves of a drag along the whole length, each one a position change.
void BM_SlideBarDragStep(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  Bench<TSlideBar> b(s);
  const TRect t = b.slider->ThumbRect();
  const int x = 10 + s.width / 2;
  b.form->HostMouse(WM_LBUTTONDOWN, x, 10 + t.Top + 1, {ssLeft});
  int y = 10 + t.Top + 1, dy = -1;
  for (auto _ : state) {
    y += dy;
    if (y <= 10 || y >= 10 + s.height - 1) dy = -dy;
    b.form->HostMouse(WM_MOUSEMOVE, x, y, {ssLeft});
  }
  b.form->HostMouse(WM_LBUTTONUP, x, y, {});
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height) + " position changes");
}
BENCHMARK(BM_SlideBarDragStep)->Arg(0)->Arg(1)->ArgName("size");

// The run-time position setter alone: restore, save, composite.
template <class T>
void PositionChanges(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  Bench<T> b(s);
  int p = 0, dp = 1;
  for (auto _ : state) {
    p += dp;
    if (p <= 0 || p >= 100) dp = -dp;
    b.slider->SetPosition(p);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height) + " position changes");
}
void BM_SlideBarPositionChange(benchmark::State& state) { PositionChanges<TSlideBar>(state); }
void BM_NakedSliderPositionChange(benchmark::State& state) { PositionChanges<TNakedSlider>(state); }
BENCHMARK(BM_SlideBarPositionChange)->Arg(0)->Arg(1)->ArgName("size");
BENCHMARK(BM_NakedSliderPositionChange)->Arg(0)->Arg(1)->ArgName("size");

// A full repaint (Refresh: erase, trench, ticks, thumb) per change.
void BM_SlideBarFullRepaint(benchmark::State& state) {
  const Size s = kSizes[state.range(0)];
  Bench<TSlideBar> b(s);
  for (auto _ : state) b.slider->Refresh();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height) + " repaints");
}
BENCHMARK(BM_SlideBarFullRepaint)->Arg(0)->Arg(1)->ArgName("size");

}  // namespace
