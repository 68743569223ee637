// Component references in form files: reading a form of 1 000 controls that
// each name a pop-up menu (PopupMenu = Menu1) against the same form without
// the references, per control (the items_per_second column). The names are
// resolved once the whole form is read, and each reference links the
// control and the menu by free notification; the goal is that this costs
// within 10% of the form without references. Two controls: a bare
// windowless one (the mechanism's own cost stands out) and the package's
// TFreeButton (what a real form holds).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Menus.h"
#include "vcl/Streaming.h"

namespace {

// The lightest control that publishes PopupMenu.
class TBenchRefControl : public TGraphicControl {
public:
  explicit TBenchRefControl(TComponent* owner) : TGraphicControl(owner) {}
  static void Publish(ClassInfoBuilder<TBenchRefControl>& c) { PublishStandard(c, {"PopupMenu"}); }
};

void RegisterBenchClass() {
  RegisterPlatformClasses();
  if (FindClass("TBenchRefControl") == nullptr)
    RegisterComponentClass<TBenchRefControl, TGraphicControl>("TBenchRefControl");
}

std::string FormOf(const char* cls, int count, bool references, bool tag = false) {
  std::string text = "object Form1: TForm\n  Width = 800\n  Height = 600\n";
  for (int i = 0; i < count; ++i) {
    text += "  object C" + std::to_string(i) + ": " + cls + "\n    Left = " + std::to_string(i % 700) +
            "\n    Top = " + std::to_string(i % 500) + "\n    Width = 20\n    Height = 20\n";
    if (references) text += "    PopupMenu = Menu1\n";
    if (tag) text += "    Tag = 1\n";
    text += "  end\n";
  }
  return text +
         "  object Menu1: TPopupMenu\n    object Item1: TMenuItem\n      Caption = 'First'\n    end\n  end\n"
         "end\n";
}

void ReadFormOf(benchmark::State& state, const char* cls, bool references, bool tag = false) {
  RegisterBenchClass();
  const int count = static_cast<int>(state.range(0));
  const std::string text = FormOf(cls, count, references, tag);
  for (auto _ : state) {
    std::unique_ptr<TComponent> form(ReadForm(text, "bench.dfm"));
    auto* last = dynamic_cast<TControl*>(form->FindComponent("C" + std::to_string(count - 1)));
    if (last == nullptr || (last->PopupMenu() != nullptr) != references)
      state.SkipWithError("the form came back wrong");
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReadBareControls(benchmark::State& state) { ReadFormOf(state, "TBenchRefControl", false); }
void BM_ReadBareControlsWithPopupMenu(benchmark::State& state) { ReadFormOf(state, "TBenchRefControl", true); }
void BM_ReadBareControlsWithTag(benchmark::State& state) { ReadFormOf(state, "TBenchRefControl", false, true); }
void BM_ReadFreeButtons(benchmark::State& state) { ReadFormOf(state, "TFreeButton", false); }
void BM_ReadFreeButtonsWithPopupMenu(benchmark::State& state) { ReadFormOf(state, "TFreeButton", true); }

BENCHMARK(BM_ReadBareControls)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReadBareControlsWithPopupMenu)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReadBareControlsWithTag)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReadFreeButtons)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReadFreeButtonsWithPopupMenu)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
