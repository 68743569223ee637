// The threaded timer under load: many create / enable / Stop / Kill / destroy
// cycles with handlers of random length, all from this (the user-interface)
// thread, while the workers run in real time. No cycle may deadlock, leak
// (LeakSanitizer in the asan build) or race (the tsan build); a tick whose
// hand-over is already queued when the timer is destroyed still runs.
//
// ZD_TIMER_STRESS_CYCLES sets the number of cycles (default 2000, which the
// sanitizer builds run in CI; 10000 or more outside CI). A failure prints the
// seed; ZD_TIMER_STRESS_SEED=N runs that case again.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "rtl/Threads.h"
#include "spectrum/ThdTimer.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

TEST(ThreadedTimerStress, ManyLifeCyclesWithRandomHandlers) {
  const int cycles = EnvInt("ZD_TIMER_STRESS_CYCLES", 2000);
  const auto seed = static_cast<uint32_t>(EnvInt("ZD_TIMER_STRESS_SEED", 20261224));
  std::mt19937 random(seed);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  long long ticks = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int cycle = 0; cycle < cycles; ++cycle) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", cycle " + std::to_string(cycle));
    auto timer = std::make_unique<TThreadedTimer>(nullptr);
    const int busyUs = static_cast<int>(random() % 300);
    timer->SetInterval(1 + random() % 3);
    timer->SetOnTimer([&ticks, busyUs](TObject*) {
      ++ticks;
      std::this_thread::sleep_for(std::chrono::microseconds(busyUs));
    });
    timer->SetEnabled(true);
    // Let some ticks come (or none), then do one of the things a host does.
    CheckSynchronize(static_cast<int>(random() % 3));
    if (chance(30)) timer->Stop();
    if (chance(30)) timer->Kill();
    if (chance(20)) {
      timer->SetEnabled(true);
      CheckSynchronize(1);
    }
    if (chance(20)) timer->SetInterval(1 + random() % 2);
    if (chance(10)) timer->SetEnabled(false);
    // Destruction, sometimes with a hand-over waiting in the queue.
    if (chance(30)) std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    timer.reset();
  }
  CheckSynchronize(0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("cycles_per_second", std::to_string(static_cast<int>(cycles / seconds)));
  std::printf("%d cycles in %.2f s (%.0f a second), %lld ticks\n", cycles, seconds, cycles / seconds, ticks);
  EXPECT_GT(ticks, 0);
}

// A tick already handed over when the timer is destroyed still runs its
// handler (during the destruction), and no tick runs after it.
TEST(ThreadedTimerStress, DestructionRunsTheTickAlreadyQueued) {
  int ran = 0;
  std::atomic<bool> queued{false};
  WakeMainThread = [&queued] { queued = true; };  // called once a hand-over is queued
  auto timer = std::make_unique<TThreadedTimer>(nullptr);
  timer->SetInterval(1);
  timer->SetOnTimer([&ran](TObject*) { ++ran; });
  timer->SetEnabled(true);
  // Wait without serving until the worker's hand-over is queued, however
  // long the worker takes to be scheduled.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!queued && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  WakeMainThread = nullptr;
  ASSERT_TRUE(queued);
  EXPECT_EQ(ran, 0);
  timer.reset();
  EXPECT_EQ(ran, 1);
  CheckSynchronize(5);
  EXPECT_EQ(ran, 1);
}

}  // namespace
