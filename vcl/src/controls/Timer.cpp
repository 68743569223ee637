// TTimer and the queue of running timers that Application's loop ticks.

#include <algorithm>
#include <limits>

#include "controls/ControlsImpl.h"
#include "vcl/ExtCtrls.h"

struct TimerQueue {
  struct Entry {
    TTimer* timer;
    uint64_t due;
    uint64_t seq;  // when the schedule started: the order among equal due times
    bool firing;
  };
  static std::vector<Entry>& Entries() {
    static auto* v = new std::vector<Entry>();
    return *v;
  }
  static uint64_t NextSeq() {
    static uint64_t seq = 0;
    return ++seq;
  }
  static Entry* Find(uint64_t seq) {
    for (Entry& e : Entries()) {
      if (e.seq == seq) return &e;
    }
    return nullptr;
  }
  static void Remove(TTimer* timer) {
    auto& v = Entries();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.timer == timer; }), v.end());
  }
  static void Schedule(TTimer* timer) {
    Remove(timer);
    Entries().push_back({timer, Application.Milliseconds() + timer->FInterval, NextSeq(), false});
  }
  static std::optional<uint64_t> NextDue() {
    std::optional<uint64_t> best;
    for (const Entry& e : Entries()) {
      if (!e.firing && (!best || e.due < *best)) best = e.due;
    }
    return best;
  }
  static int RunDue(uint64_t now) {
    std::vector<std::pair<uint64_t, uint64_t>> due;  // (due, seq)
    for (const Entry& e : Entries()) {
      if (!e.firing && e.due <= now) due.emplace_back(e.due, e.seq);
    }
    std::sort(due.begin(), due.end());
    int ticks = 0;
    for (const auto& [when, seq] : due) {
      Entry* e = Find(seq);
      if (!e || e->firing || e->due > now) continue;  // changed or freed by an earlier handler
      // The next due point of the same schedule that lies ahead: a late
      // loop gets one tick, not a burst.
      const uint64_t interval = e->timer->FInterval;
      const uint64_t late = (now - e->due) / interval;
      e->due += interval * (late + 1);
      e->firing = true;
      TTimer* timer = e->timer;
      timer->Timer();
      if (Entry* after = Find(seq)) after->firing = false;
      ++ticks;
    }
    return ticks;
  }
  // The clock changed (a host came or went): every schedule starts again now.
  static void Restart() {
    const uint64_t now = Application.Milliseconds();
    for (Entry& e : Entries()) e.due = now + e.timer->FInterval;
  }
};

TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateTimer(); }

TTimer::~TTimer() { TimerQueue::Remove(this); }

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned int value) {
  if (value == FInterval) return;
  FInterval = value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  TimerQueue::Remove(this);
  if (FEnabled && FInterval > 0) TimerQueue::Schedule(this);
}

void TTimer::Timer() {
  Fire(OnTimer, this);  // the handler may free the timer
}

// ------------------------------------------------------------------ the application's side

std::optional<uint64_t> TApplication::NextTimerDue() const { return TimerQueue::NextDue(); }

int TApplication::RunTimers() { return TimerQueue::RunDue(Milliseconds()); }

void RestartTimers() { TimerQueue::Restart(); }
