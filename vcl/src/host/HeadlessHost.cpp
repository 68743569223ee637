// The headless host: an off-screen form on a virtual clock.

#include <algorithm>

#include "rtl/Threads.h"
#include "vcl/Host.h"

THeadlessHost::THeadlessHost() { Application.SetHost(this); }

THeadlessHost::~THeadlessHost() {
  if (Application.Host() == this) Application.SetHost(nullptr);
}

// Serves worker hand-overs in real time, in waits of 1 to 50 ms. The lower bound keeps a remainder
// under a millisecond from becoming a busy loop, and the last call runs even when the time has
// already passed.
void THeadlessHost::ServeUntil(std::chrono::steady_clock::time_point until) {
  using namespace std::chrono;
  for (;;) {
    const auto now = steady_clock::now();
    if (now >= until) break;
    const auto left = duration_cast<milliseconds>(until - now).count();
    CheckSynchronize(static_cast<int>(std::clamp<long long>(left, 1, 50)));
  }
  CheckSynchronize(0);
}

void THeadlessHost::ServeThreads(int ms) {
  ServeUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0)));
}

void THeadlessHost::Advance(uint64_t ms) {
  const uint64_t start = FNow;
  const uint64_t target = FNow + ms;
  const auto realStart = std::chrono::steady_clock::now();
  for (;;) {
    const std::optional<uint64_t> due = Application.NextTimerDue();
    const bool timerStop = due && *due <= target;
    // An overdue timer is served at the present time, so the clock never steps back. From 100,
    // Advance(50) with a timer due at 120 stops at 120, then at 150.
    const uint64_t stop = timerStop ? std::max(*due, FNow) : target;
    if (FRealTimeThreads) {
      // Measured from the common start, so time spent in handlers does not add up over the stops.
      ServeUntil(realStart + std::chrono::milliseconds(stop - start));
    } else {
      CheckSynchronize(0);
    }
    FNow = stop;
    Application.ProcessMessages();  // the timers due now tick, and the form paints
    if (!timerStop) break;
  }
}

void THeadlessHost::WaitForWork(int timeoutMs) {
  // With no time limit the virtual clock stays put.
  if (timeoutMs < 0) {
    CheckSynchronize(50);
    return;
  }
  if (FRealTimeThreads) {
    ServeThreads(timeoutMs);
  } else {
    CheckSynchronize(0);
  }
  FNow += static_cast<uint64_t>(timeoutMs);
}
