// The embedded host's frame path: what a program pays each frame on top of
// the painting itself. CopyFrame of a whole 800 x 480 form into the
// program's buffer, in the surface's own order (plBGRA) and swapped
// (plRGBA), against a plain memcpy of the same bytes; and a Pump that
// repaints one S-meter reading and copies the changed area, as a program's
// loop does 60 times a second.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "meters/SMeter.h"
#include "vcl/Embed.h"

namespace {

constexpr int kW = 800, kH = 480;

struct Bench {
  TEmbeddedHost host;
  TForm* form = new TForm(nullptr);
  TSMeter* meter = nullptr;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 4);
  Bench() {
    form->SetBounds(0, 0, kW, kH);
    meter = new TSMeter(form);
    meter->SetParent(form);
    meter->SetBounds(10, 10, 225, 180);
    host.Show(form);
  }
  ~Bench() { delete form; }
  TPixelBuffer Buffer(TPixelLayout layout) { return {buffer.data(), kW, kH, kW * 4, layout}; }
};

void BM_EmbedCopyFrame(benchmark::State& state) {
  Bench b;
  const auto layout = static_cast<TPixelLayout>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.host.CopyFrame(b.Buffer(layout)));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * 4);
  state.SetLabel(layout == plBGRA ? "plBGRA" : "plRGBA");
}
BENCHMARK(BM_EmbedCopyFrame)->Arg(plBGRA)->Arg(plRGBA);

void BM_EmbedMemcpyYardstick(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) {
      std::memcpy(b.buffer.data() + static_cast<ptrdiff_t>(y) * kW * 4, b.host.Pixels() + y * b.host.Stride(), kW * 4);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_EmbedMemcpyYardstick);

void BM_EmbedPumpMeterFrame(benchmark::State& state) {
  Bench b;
  b.host.OnFrame = [&](const TRect& r) { b.host.CopyFrame(b.Buffer(plBGRA), r); };
  uint64_t now = 0;
  int step = 0;
  for (auto _ : state) {
    b.meter->SetFPosition(static_cast<float>(20 + (++step % 40)));
    b.host.Pump(now += 16);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EmbedPumpMeterFrame);

}  // namespace
