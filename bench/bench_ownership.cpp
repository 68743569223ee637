// Ownership at scale: a form of N components read from form text, written
// back and freed (and, second, read and emptied from the front while it
// lives), at N = 1 000 and 10 000. The time per component (the
// items_per_second column) should stay flat as N grows. The form holds
// labels and paint boxes (controls, with a handler bound by name, so that
// free notification is in play) and timers (components that are not
// controls), all named.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Streaming.h"

namespace {

std::string FormOf(int count) {
  std::string text = "object Form1: TForm\n  Width = 800\n  Height = 600\n";
  int made = 0;
  for (int i = 0; made < count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
      case 0:
        text += "  object Label" + n + ": TLabel\n    Left = " + std::to_string(i % 700) +
                "\n    Top = " + std::to_string(i % 500) + "\n    Caption = 'L" + n +
                "'\n    OnClick = Clicked\n  end\n";
        ++made;
        break;
      case 1:
        text += "  object Box" + n + ": TPaintBox\n    Left = " + std::to_string(i % 700) +
                "\n    Width = 20\n    Height = 20\n    OnPaint = Painted\n  end\n";
        ++made;
        break;
      default:
        text += "  object Timer" + n + ": TTimer\n    Enabled = False\n    Interval = 50\n  end\n";
        ++made;
        break;
    }
  }
  return text + "end\n";
}

void BM_FormLoadWriteFree(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = FormOf(count);
  ReadFormOptions options;
  options.ResolveEvent = [](TComponent*, const PropInfo&, const std::string&) { return true; };
  size_t written = 0;
  for (auto _ : state) {
    std::unique_ptr<TComponent> form(ReadForm(text, "bench.dfm", options));
    if (form->ComponentCount() != count) state.SkipWithError("the form lost components");
    written += WriteForm(form.get()).size();
  }
  benchmark::DoNotOptimize(written);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FormLoadWriteFree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The same form, its components freed one by one from the front while the
// form lives (each removal is news for the owner and the parent), then the
// empty form.
void BM_FormFreeEachFromTheFront(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = FormOf(count);
  ReadFormOptions options;
  options.ResolveEvent = [](TComponent*, const PropInfo&, const std::string&) { return true; };
  for (auto _ : state) {
    std::unique_ptr<TComponent> form(ReadForm(text, "bench.dfm", options));
    while (form->ComponentCount() > 0) delete form->Components(0);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FormFreeEachFromTheFront)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
