// The spectrum display controls.
//
// BM_WFallFill / BM_WFallMemcpy: the waterfall view showing a 1024 x 512
// host bitmap (Fill: record and repaint at once, one block copy through the
// control framework) against memcpy of the same bytes. Goal: at least 0.8 of
// memcpy's bytes_per_second.
//
// BM_ThreadedTimerJitter/N: N ms ticks of a TThreadedTimer (handler start
// times on the user-interface thread) against a bare clock_nanosleep
// (TIMER_ABSTIME) loop in the same run, 500 spacings each. Counters, in ms:
// the median, 99th percentile and worst deviation |spacing - N| of each, and
// the mean spacing. Goal: the timer's median within 0.1 ms and its 99th
// percentile within 0.5 ms of the bare loop's. Real time: about 2 x 500 x N
// ms per run; run it on its own with --benchmark_filter=Jitter.
//
// BM_ThreadedTimerCpu: processor time of the whole process over 2 s with one
// idle timer (never enabled), one stopped timer (its worker frozen in a wait)
// and, for comparison, one ticking at 25 Hz with an empty handler.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "rtl/Kernel.h"
#include "rtl/Threads.h"
#include "spectrum/ThdTimer.h"
#include "spectrum/WFall.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace {

constexpr int kFallWidth = 1024, kFallHeight = 512;

void BM_WFallFill(benchmark::State& state) {
  const TPixelFormat format = state.range(0) == 24 ? pf24bit : pfDevice;
  TForm form(nullptr);
  form.SetBounds(0, 0, kFallWidth, kFallHeight);
  auto* view = new TWFall(&form);
  view->SetParent(&form);
  view->SetBounds(0, 0, kFallWidth, kFallHeight);
  TBitmap picture(kFallWidth, kFallHeight, format);
  for (int y = 0; y < kFallHeight; ++y)
    std::memset(picture.ScanLine(y), y & 0xFF, kFallWidth * picture.BytesPerPixel());
  form.Invalidate();
  form.PaintPendingRegions();
  for (auto _ : state) {
    view->Fill(&picture);
    benchmark::ClobberMemory();
  }
  // Bytes written to the 32-bit surface.
  state.SetBytesProcessed(state.iterations() * int64_t{kFallWidth} * kFallHeight * 4);
}
BENCHMARK(BM_WFallFill)->Arg(32)->Arg(24);

void BM_WFallMemcpy(benchmark::State& state) {
  const size_t bytes = size_t{kFallWidth} * kFallHeight * 4;
  std::vector<uint8_t> src(bytes, 1), dst(bytes, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WFallMemcpy);

// --- timer jitter

constexpr int kSpacings = 500;

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

struct Spread {
  double median = 0, p99 = 0, worst = 0, mean = 0;
};

// Deviations of the spacings of `starts` from `intervalMs`.
Spread SpreadOf(const std::vector<int64_t>& starts, int intervalMs) {
  std::vector<double> dev;
  double sum = 0;
  for (size_t i = 1; i < starts.size(); ++i) {
    const double spacing = (starts[i] - starts[i - 1]) / 1e6;
    sum += spacing;
    dev.push_back(std::fabs(spacing - intervalMs));
  }
  Spread s;
  if (dev.empty()) return s;
  std::sort(dev.begin(), dev.end());
  s.median = dev[dev.size() / 2];
  s.p99 = dev[std::min(dev.size() - 1, static_cast<size_t>(std::ceil(dev.size() * 0.99)) - 1)];
  s.worst = dev.back();
  s.mean = sum / static_cast<double>(dev.size());
  return s;
}

std::vector<int64_t> TimerStarts(int intervalMs) {
  std::vector<int64_t> starts;
  starts.reserve(kSpacings + 1);
  TThreadedTimer timer(nullptr);
  timer.SetInterval(static_cast<uint32_t>(intervalMs));
  timer.SetOnTimer([&](TObject*) { starts.push_back(NowNs()); });
  timer.SetEnabled(true);
  // This thread is the user-interface thread: it serves the hand-overs, as
  // an event loop does.
  while (starts.size() < static_cast<size_t>(kSpacings + 1)) CheckSynchronize(100);
  timer.SetEnabled(false);
  return starts;
}

std::vector<int64_t> BareLoopStarts(int intervalMs) {
  std::vector<int64_t> starts;
  starts.reserve(kSpacings + 1);
  std::thread loop([&] {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int i = 0; i <= kSpacings; ++i) {
      next.tv_nsec += static_cast<long>(intervalMs) * 1000000;
      while (next.tv_nsec >= 1000000000) {
        next.tv_nsec -= 1000000000;
        ++next.tv_sec;
      }
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
      }
      starts.push_back(NowNs());
    }
  });
  loop.join();
  return starts;
}

void BM_ThreadedTimerJitter(benchmark::State& state) {
  const int interval = static_cast<int>(state.range(0));
  Spread timer, bare;
  for (auto _ : state) {
    timer = SpreadOf(TimerStarts(interval), interval);
    bare = SpreadOf(BareLoopStarts(interval), interval);
  }
  state.counters["timer_median_ms"] = timer.median;
  state.counters["timer_p99_ms"] = timer.p99;
  state.counters["timer_worst_ms"] = timer.worst;
  state.counters["timer_mean_spacing_ms"] = timer.mean;
  state.counters["bare_median_ms"] = bare.median;
  state.counters["bare_p99_ms"] = bare.p99;
  state.counters["bare_worst_ms"] = bare.worst;
  state.counters["bare_mean_spacing_ms"] = bare.mean;
}
BENCHMARK(BM_ThreadedTimerJitter)->Arg(10)->Arg(20)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- processor time

double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// range(0): 0 idle (never enabled), 1 stopped after ticking, 2 ticking at 25 Hz.
void BM_ThreadedTimerCpu(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  double used = 0;
  int ticks = 0;
  for (auto _ : state) {
    TThreadedTimer timer(nullptr);
    timer.SetInterval(40);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    if (mode >= 1) {
      timer.SetEnabled(true);
      while (ticks < 3) CheckSynchronize(100);
      if (mode == 1) timer.SetEnabled(false);
    }
    CheckSynchronize(50);
    const double before = ProcessCpuMs();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    if (mode == 2) {
      while (std::chrono::steady_clock::now() < end) CheckSynchronize(50);
    } else {
      std::this_thread::sleep_until(end);
    }
    used = ProcessCpuMs() - before;
  }
  state.counters["cpu_ms_per_2s"] = used;
  state.counters["cpu_percent"] = used / 2000 * 100;
}
BENCHMARK(BM_ThreadedTimerCpu)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
