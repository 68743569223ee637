// The key button and the mode key: repaints a second of one key of each
// size and of a mode key (each repaint loads both pictures from the module,
// draws off-screen and copies with transparency), and the cost of a radio
// click in a group of N keys on one parent, which repaints the clicked key
// and all N − 1 siblings. The group cost must grow no faster than N: compare
// the per-sibling rate (items_per_second counts released siblings) across
// N = 7, 100 and 1000. The keys' own work per sibling is constant; the
// platform's repaint of a windowless child also looks at the parent's later
// children (to repaint any that overlap it), a term of its own that grows
// with N and shows from a few hundred keys on.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "buttons/ModeButt.h"
#include "buttons/VoButt.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace {

// A key whose click a benchmark can run without a host.
class ClickableKey : public TVoButt {
public:
  using TVoButt::Click;
  using TVoButt::TVoButt;
};
class ClickableMode : public TModeButt {
public:
  using TModeButt::Click;
  using TModeButt::TModeButt;
};

void BM_KeyRepaint(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 160, 40);
  auto* key = new TVoButt(&form);
  key->SetParent(&form);
  key->SetBounds(8, 8, 39, 22);
  key->SetSize(static_cast<vobutt::size>(state.range(0)));
  key->SetCaption("2.4k");
  for (auto _ : state) key->Repaint();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("repaints");
}
BENCHMARK(BM_KeyRepaint)->DenseRange(vobutt::Small, vobutt::Grey)->ArgName("size");

void BM_ModeKeyRepaint(benchmark::State& state) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 80, 40);
  auto* key = new TModeButt(&form);
  key->SetParent(&form);
  key->SetBounds(8, 8, 51, 26);
  for (auto _ : state) key->Repaint();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("repaints");
}
BENCHMARK(BM_ModeKeyRepaint);

// N radio keys on one form, ten to a row; each iteration clicks the next key
// in turn, which puts it down and releases (and repaints) the other N − 1.
template <class Key>
void RadioGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TForm form(nullptr);
  form.SetBounds(0, 0, 10 * 60, (n / 10 + 1) * 30);
  std::vector<Key*> keys;
  for (int i = 0; i < n; ++i) {
    auto* k = new Key(&form);
    k->SetParent(&form);
    k->SetBounds((i % 10) * 60, (i / 10) * 30, 51, 26);
    k->SetRadio(true);
    keys.push_back(k);
  }
  int next = 0;
  for (auto _ : state) {
    keys[static_cast<size_t>(next)]->Click();
    next = (next + 1) % n;
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
  state.SetComplexityN(n);
  state.SetLabel("siblings released");
}

void BM_KeyRadioGroup(benchmark::State& state) { RadioGroup<ClickableKey>(state); }
BENCHMARK(BM_KeyRadioGroup)->Arg(7)->Arg(100)->Arg(1000)->ArgName("keys")->Complexity(benchmark::oN);

void BM_ModeKeyRadioGroup(benchmark::State& state) { RadioGroup<ClickableMode>(state); }
BENCHMARK(BM_ModeKeyRadioGroup)->Arg(7)->Arg(100)->Arg(1000)->ArgName("keys")->Complexity(benchmark::oN);

}  // namespace
