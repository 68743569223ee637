// The threaded timer: tick pacing, starting and stopping through the
// properties, Stop, Kill, destruction, the handler's thread.
//
// These tests run in real time on machines that may be busy. A tick's
// handler may run late (the user-interface thread was not scheduled), so a
// gap between two handlers says little about the worker's waits. Each lower
// bound is counted from a moment the test controls and the worker's waits
// cannot start before (enabling the timer, a Kill, a handler's own start):
// the n-th tick after it comes at least n intervals later, however late any
// thread runs. Upper bounds only tell a right implementation from a wrong
// one, with hundreds of milliseconds or seconds to spare.

#include "spectrum/ThdTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "package/Zudadaru.h"
#include "rtl/Threads.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Serves the workers' hand-overs on this thread (the user-interface thread)
// until pred() holds or maxMs have passed; returns whether pred() held.
// It serves at least once, so a hand-over already queued is delivered even
// when this thread was not scheduled for all of maxMs.
template <class Pred>
bool ServeUntil(Pred pred, int maxMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(maxMs);
  for (;;) {
    if (pred()) return true;
    const double left = MsBetween(Clock::now(), deadline);
    CheckSynchronize(static_cast<int>(std::clamp(left, 0.0, 10.0)));
    if (left <= 0) return pred();
  }
}

void Serve(int ms) {
  ServeUntil([] { return false; }, ms);
}

// Records every tick: when it started, on which thread, with which sender.
// Declared before the timer, so that it outlives it: a tick already handed
// over still runs while the timer is being destroyed.
struct Ticks {
  std::vector<Clock::time_point> at;
  std::vector<DWORD> threads;
  std::vector<TObject*> senders;
  int busyMs = 0;  // how long each tick's handler takes

  TNotifyEvent Handler() {
    return [this](TObject* sender) {
      at.push_back(Clock::now());
      threads.push_back(GetCurrentThreadId());
      senders.push_back(sender);
      if (busyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
    };
  }
  size_t Count() const { return at.size(); }
  bool WaitFor(size_t n, int maxMs) {
    return ServeUntil([&] { return at.size() >= n; }, maxMs);
  }
  std::vector<double> Spacings() const {
    std::vector<double> d;
    for (size_t i = 1; i < at.size(); ++i) d.push_back(MsBetween(at[i - 1], at[i]));
    return d;
  }
};

// The n-th tick's handler (1-based) starts no earlier than n intervals
// after `from`, when the worker's first wait started after `from` and each
// wait is the interval less the last hand-over (less 1 ms a tick for the
// kernel wait's rounding).
void ExpectTicksNotEarly(const Ticks& ticks, Clock::time_point from, double intervalMs) {
  for (size_t i = 0; i < ticks.Count(); ++i) {
    const double n = static_cast<double>(i + 1);
    EXPECT_GE(MsBetween(from, ticks.at[i]), n * (intervalMs - 1.0)) << "tick " << i + 1;
  }
}

TEST(ThreadedTimer, NewTimerIsIdle) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_FALSE(timer.OnTimer().Assigned());
  EXPECT_EQ(timer.ThreadPriority(), tpNormal);
  ASSERT_NE(timer.TimerThread(), nullptr);
  EXPECT_TRUE(timer.TimerThread()->Suspended());

  // A handler and an interval alone do not start it.
  timer.SetInterval(20);
  timer.SetOnTimer(ticks.Handler());
  Serve(200);
  EXPECT_EQ(ticks.Count(), 0u);
  EXPECT_TRUE(timer.TimerThread()->Suspended());
}

TEST(ThreadedTimer, HandlerRunsOnTheUserInterfaceThread) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(3, 5000));
  timer.SetEnabled(false);
  for (size_t i = 0; i < ticks.Count(); ++i) {
    EXPECT_EQ(ticks.threads[i], MainThreadID());
    EXPECT_EQ(ticks.senders[i], &timer);
  }
  EXPECT_NE(timer.TimerThread()->ThreadID(), MainThreadID());
}

// A handler shorter than the interval: its time is taken off the wait, so
// ticks start Interval apart rather than Interval + handler apart.
TEST(ThreadedTimer, ShortHandlerKeepsTheInterval) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  ticks.busyMs = 70;
  timer.SetInterval(100);
  timer.SetOnTimer(ticks.Handler());
  const Clock::time_point enabled = Clock::now();
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(7, 20000));
  timer.SetEnabled(false);
  ExpectTicksNotEarly(ticks, enabled, 100.0);
  // Waiting the whole interval after each handler puts 170 ms or more
  // between ticks; taking the handler off leaves 100 and what load adds.
  EXPECT_LT(MsBetween(ticks.at[0], ticks.at[6]), 6 * 155.0) << "the handler's 70 ms were not taken off the wait";
}

// A handler longer than the interval: the next tick follows at once.
TEST(ThreadedTimer, LongHandlerTicksBackToBack) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  ticks.busyMs = 150;
  timer.SetInterval(100);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(5, 20000));
  timer.SetEnabled(false);
  // One user-interface thread: a handler starts after the last one ended.
  for (double s : ticks.Spacings()) EXPECT_GE(s, 149.0);
  // A wait between ticks would make it 250 ms or more.
  EXPECT_LT(MsBetween(ticks.at[0], ticks.at[4]), 4 * 225.0)
      << "a wait came between ticks that took longer than the interval";
}

// The property setters start and stop the ticks through UpdateTimer.
enum class StopBy { Enabled, OnTimer, IntervalZero };

class TimerStops : public ::testing::TestWithParam<StopBy> {};

TEST_P(TimerStops, AndStartsAgain) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(30);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  switch (GetParam()) {
    case StopBy::Enabled: timer.SetEnabled(false); break;
    case StopBy::OnTimer: timer.SetOnTimer(nullptr); break;
    case StopBy::IntervalZero: timer.SetInterval(0); break;
  }
  // A hand-over already queued may still deliver one tick.
  Serve(60);
  const size_t stopped = ticks.Count();
  Serve(300);
  EXPECT_EQ(ticks.Count(), stopped);
  EXPECT_TRUE(timer.TimerThread()->Suspended()) << "a stopped timer's worker sleeps";

  switch (GetParam()) {
    case StopBy::Enabled: timer.SetEnabled(true); break;
    case StopBy::OnTimer: timer.SetOnTimer(ticks.Handler()); break;
    case StopBy::IntervalZero: timer.SetInterval(30); break;
  }
  EXPECT_TRUE(ticks.WaitFor(stopped + 2, 5000));
  timer.SetEnabled(false);
}

INSTANTIATE_TEST_SUITE_P(Properties, TimerStops,
                         ::testing::Values(StopBy::Enabled, StopBy::OnTimer, StopBy::IntervalZero));

// Interval 0 freezes the worker where it stands; a wait whose time ran out
// meanwhile ends as soon as it runs again, so the tick comes at once.
TEST(ThreadedTimer, FrozenWorkerGoesOnWhereItStood) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(1000);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(1, 5000));
  Serve(50);
  timer.SetInterval(0);  // in the middle of the next wait
  Serve(1200);           // its deadline passes while it is frozen
  ASSERT_EQ(ticks.Count(), 1u);
  const Clock::time_point resumed = Clock::now();
  timer.SetInterval(1000);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  // A wait started again would take the whole second.
  EXPECT_LT(MsBetween(resumed, ticks.at[1]), 600.0) << "the frozen wait was started again";
  timer.SetEnabled(false);
}

// A wait in progress keeps its time-out; the new Interval applies from the next wait.
TEST(ThreadedTimer, IntervalChangeAppliesFromTheNextWait) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(1500);
  timer.SetOnTimer(ticks.Handler());
  const Clock::time_point enabled = Clock::now();
  timer.SetEnabled(true);
  Serve(100);
  timer.SetInterval(100);
  ASSERT_TRUE(ticks.WaitFor(3, 10000));
  timer.SetEnabled(false);
  // The first wait kept its 1500 ms; the next ones wait 100 ms each.
  EXPECT_GE(MsBetween(enabled, ticks.at[0]), 1499.0);
  EXPECT_GE(MsBetween(enabled, ticks.at[1]), 1598.0);
  EXPECT_GE(MsBetween(enabled, ticks.at[2]), 1697.0);
  // Two more waits of the old interval would take 3000 ms.
  EXPECT_LT(MsBetween(ticks.at[0], ticks.at[2]), 1500.0) << "the new interval did not apply";
}

// Stop during a wait: the tick comes at once, then a full interval begins.
TEST(ThreadedTimer, StopCutsTheWaitShort) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(2000);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  Serve(200);
  ASSERT_EQ(ticks.Count(), 0u);
  const Clock::time_point stop = Clock::now();
  timer.Stop();
  ASSERT_TRUE(ticks.WaitFor(1, 5000));
  // Without Stop the tick would come 1800 ms from here.
  EXPECT_LT(MsBetween(stop, ticks.at[0]), 1000.0);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  // The full interval starts after the stopped tick's hand-over began,
  // which was before its handler started.
  EXPECT_GE(MsBetween(stop, ticks.at[1]), 1999.0);
  timer.SetEnabled(false);
}

// Stop while the worker is not waiting (during its tick) is cleared before
// the next wait and changes nothing.
TEST(ThreadedTimer, StopDuringATickHasNoEffect) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(300);
  timer.SetOnTimer([&](TObject* sender) {
    ticks.Handler()(sender);
    if (ticks.Count() == 1) timer.Stop();
  });
  const Clock::time_point enabled = Clock::now();
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  timer.SetEnabled(false);
  ExpectTicksNotEarly(ticks, enabled, 300.0);
}

// Kill ends the worker without a tick; the new one waits a full interval.
TEST(ThreadedTimer, KillStartsAFreshInterval) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(2000);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  Serve(250);
  const DWORD before = timer.TimerThread()->ThreadID();
  const Clock::time_point kill = Clock::now();
  timer.Kill();
  // Sitting out the old worker's wait would take 1750 ms.
  EXPECT_LT(MsBetween(kill, Clock::now()), 1000.0) << "the worker was not woken";
  EXPECT_EQ(ticks.Count(), 0u) << "no tick during Kill";
  EXPECT_NE(timer.TimerThread()->ThreadID(), before);
  EXPECT_FALSE(timer.TimerThread()->Suspended());
  ASSERT_TRUE(ticks.WaitFor(1, 5000));
  EXPECT_GE(MsBetween(kill, ticks.at[0]), 1999.0) << "the first tick came at the old worker's deadline";
  timer.SetEnabled(false);
}

// Kill on an idle timer returns at once and leaves a timer that ticks
// normally once enabled.
TEST(ThreadedTimer, KillOnANeverStartedTimer) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  const Clock::time_point kill = Clock::now();
  timer.Kill();
  timer.Kill();
  EXPECT_LT(MsBetween(kill, Clock::now()), 2000.0);
  EXPECT_TRUE(timer.TimerThread()->Suspended());
  timer.SetInterval(100);
  timer.SetOnTimer(ticks.Handler());
  const Clock::time_point enabled = Clock::now();
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  timer.SetEnabled(false);
  ExpectTicksNotEarly(ticks, enabled, 100.0);
}

TEST(ThreadedTimer, KillOnAStoppedTimerDiscardsItsFrozenWait) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(600);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(1, 5000));
  Serve(50);
  timer.SetEnabled(false);  // frozen in its wait
  Serve(700);               // whose deadline passes
  const Clock::time_point kill = Clock::now();
  timer.Kill();
  EXPECT_LT(MsBetween(kill, Clock::now()), 2000.0);
  Serve(50);
  EXPECT_EQ(ticks.Count(), 1u) << "Kill handed over no tick";
  EXPECT_TRUE(timer.TimerThread()->Suspended());
  const Clock::time_point enabled = Clock::now();
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  EXPECT_GE(MsBetween(enabled, ticks.at[1]), 599.0) << "the old worker's expired wait survived Kill";
  timer.SetEnabled(false);
}

// Kill from inside the handler: the worker delivering the tick cannot be
// waited for; it is let go, and the new worker starts a full interval.
TEST(ThreadedTimer, KillFromTheHandler) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(200);
  timer.SetOnTimer([&](TObject* sender) {
    ticks.Handler()(sender);
    if (ticks.Count() == 1) {
      const DWORD first = timer.TimerThread()->ThreadID();
      timer.Kill();
      EXPECT_NE(timer.TimerThread()->ThreadID(), first);
    }
  });
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(3, 5000));
  timer.SetEnabled(false);
  EXPECT_GE(MsBetween(ticks.at[0], ticks.at[1]), 195.0);
  // Killing again reaps the worker let go before.
  timer.Kill();
}

// Destruction does not sit out a long wait, and hands over no tick.
TEST(ThreadedTimer, DestructionDuringALongWait) {
  Ticks ticks;
  auto timer = std::make_unique<TThreadedTimer>(nullptr);
  timer->SetInterval(5000);
  timer->SetOnTimer(ticks.Handler());
  timer->SetEnabled(true);
  Serve(100);
  const Clock::time_point start = Clock::now();
  timer.reset();
  EXPECT_LT(MsBetween(start, Clock::now()), 3000.0) << "the destructor sat out the 5000 ms wait";
  Serve(100);
  EXPECT_EQ(ticks.Count(), 0u);
}

TEST(ThreadedTimer, DestructionOfIdleAndStoppedTimers) {
  { TThreadedTimer idle(nullptr); }
  Ticks ticks;
  auto timer = std::make_unique<TThreadedTimer>(nullptr);
  timer->SetInterval(5000);
  timer->SetOnTimer(ticks.Handler());
  timer->SetEnabled(true);
  Serve(50);
  timer->SetEnabled(false);  // frozen in its wait
  const Clock::time_point start = Clock::now();
  timer.reset();
  EXPECT_LT(MsBetween(start, Clock::now()), 3000.0) << "the destructor sat out the frozen wait";
  EXPECT_EQ(ticks.Count(), 0u);
}

// Owned by a component: freed with its owner.
TEST(ThreadedTimer, FreedByItsOwner) {
  Ticks ticks;
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* timer = new TThreadedTimer(owner.get());
  timer->SetInterval(10);
  timer->SetOnTimer(ticks.Handler());
  timer->SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  owner.reset();
  const size_t n = ticks.Count();
  Serve(50);
  EXPECT_EQ(ticks.Count(), n);
}

// The handler may free the timer.
TEST(ThreadedTimer, DestructionFromTheHandler) {
  Ticks ticks;
  TThreadedTimer* timer = new TThreadedTimer(nullptr);
  timer->SetInterval(20);
  timer->SetOnTimer([&](TObject* sender) {
    ticks.Handler()(sender);
    delete timer;
  });
  timer->SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(1, 5000));
  Serve(200);  // the worker leaves and frees itself meanwhile
  EXPECT_EQ(ticks.Count(), 1u);
}

// A handler that changes the timer while the destructor waits for a tick
// already handed over changes nothing.
TEST(ThreadedTimer, HandlerDuringDestructionCannotRestartTheWorker) {
  Ticks ticks;
  auto timer = std::make_unique<TThreadedTimer>(nullptr);
  TThreadedTimer* raw = timer.get();
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject* sender) {
    ticks.Handler()(sender);
    raw->SetEnabled(false);
    raw->SetEnabled(true);
    raw->Kill();
    raw->Stop();
  });
  timer->SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(3, 5000));
  // With an interval of 1 ms a hand-over is nearly always queued here.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const Clock::time_point start = Clock::now();
  timer.reset();
  EXPECT_LT(MsBetween(start, Clock::now()), 3000.0);
}

TEST(ThreadedTimer, HandlerExceptionEndsTheWorkerUntilKill) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetInterval(20);
  timer.SetOnTimer([&](TObject* sender) {
    ticks.Handler()(sender);
    if (ticks.Count() == 1) throw std::runtime_error("handler failed");
  });
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(1, 5000));
  ASSERT_TRUE(ServeUntil([&] { return timer.TimerThread()->Finished(); }, 5000));
  EXPECT_TRUE(timer.TimerThread()->FatalException() != nullptr);
  Serve(100);
  EXPECT_EQ(ticks.Count(), 1u);
  timer.Kill();
  EXPECT_TRUE(ticks.WaitFor(3, 5000));
  timer.SetEnabled(false);
}

TEST(ThreadedTimer, PriorityTakesEffectWhenAWorkerFirstRuns) {
  Ticks ticks;
  TThreadedTimer timer(nullptr);
  timer.SetThreadPriority(tpLower);
  timer.SetInterval(10);
  timer.SetOnTimer(ticks.Handler());
  timer.SetEnabled(true);
  ASSERT_TRUE(ticks.WaitFor(1, 5000));
  EXPECT_EQ(timer.TimerThread()->Priority(), tpLower);
  // A change while the worker runs waits for the next worker.
  timer.SetThreadPriority(tpLowest);
  ASSERT_TRUE(ticks.WaitFor(2, 5000));
  EXPECT_EQ(timer.TimerThread()->Priority(), tpLower);
  timer.Kill();
  ASSERT_TRUE(ticks.WaitFor(ticks.Count() + 1, 5000));
  EXPECT_EQ(timer.TimerThread()->Priority(), tpLowest);
  timer.SetEnabled(false);
}

// ---------------------------------------------------------------------------
// Published properties and form loading.

const ClassInfo& TimerClass() {
  if (const ClassInfo* info = FindClassInfo(typeid(TThreadedTimer))) return *info;
  return RegisterComponentClass<TThreadedTimer, TComponent>("TThreadedTimer");
}

TEST(ThreadedTimerClass, PublishedPropertiesAndDefaults) {
  const ClassInfo& info = TimerClass();
  std::vector<std::string> own;
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TThreadedTimer") own.push_back(p.Name());
  EXPECT_EQ(own, (std::vector<std::string>{"Enabled", "Interval", "OnTimer", "ThreadPriority"}));
  TThreadedTimer timer(nullptr);
  for (const char* name : {"Enabled", "Interval", "ThreadPriority"})
    EXPECT_TRUE(info.FindProperty(name)->IsDefault(&timer)) << name;
  EXPECT_EQ(info.FindProperty("Interval")->MaxValue(), 4294967295);
  EXPECT_EQ(info.FindProperty("ThreadPriority")->Enum()->Members(),
            (std::vector<std::string>{"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest",
                                      "tpTimeCritical"}));
}

// OnTimer is assigned through SetOnTimer wherever the class information
// assigns it: binding a handler to an enabled timer starts its ticks at once
// (also while the timer is loading, before Loaded), and clearing it suspends
// the worker. Each row binds in one of the ways hosts use.
TEST(ThreadedTimerClass, HandlerBoundAndClearedThroughTheClassInformation) {
  const ClassInfo& info = TimerClass();
  const PropInfo& onTimer = *info.FindProperty("OnTimer");
  struct Case {
    const char* what;
    bool loading;
    bool clearWithNullHandler;
  } cases[] = {{"bound at run time, cleared with ClearEvent", false, false},
               {"bound while loading, cleared by binding no handler", true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int count = 0;
    TThreadedTimer timer(nullptr);
    timer.SetLoading(k.loading);
    info.FindProperty("Interval")->SetOrd(&timer, 20);
    info.FindProperty("Enabled")->SetOrd(&timer, 1);
    EXPECT_TRUE(timer.TimerThread()->Suspended()) << "no handler yet: nothing to tick";
    onTimer.BindEvent(&timer, [&](const EventCall& call) {
      EXPECT_EQ(call.Sender, &timer);
      ++count;
    });
    EXPECT_TRUE(onTimer.EventAssigned(&timer));
    EXPECT_TRUE(timer.OnTimer().Assigned());
    EXPECT_FALSE(timer.TimerThread()->Suspended()) << "the binding started the worker";
    EXPECT_TRUE(ServeUntil([&] { return count >= 2; }, 5000)) << "ticks without Loaded";
    if (k.clearWithNullHandler)
      onTimer.BindEvent(&timer, nullptr);
    else
      onTimer.ClearEvent(&timer);
    EXPECT_FALSE(onTimer.EventAssigned(&timer));
    EXPECT_TRUE(timer.TimerThread()->Suspended()) << "clearing the handler suspended the worker";
    Serve(60);  // a hand-over queued before the suspension may still arrive
    const int after = count;
    Serve(150);
    EXPECT_EQ(count, after) << "no ticks after the handler was cleared";
    // A handler bound to a disabled timer stores the handler and starts nothing.
    timer.SetEnabled(false);
    onTimer.BindEvent(&timer, [&](const EventCall&) { ++count; });
    EXPECT_TRUE(timer.OnTimer().Assigned()) << "the setter stores the handler always";
    EXPECT_TRUE(timer.TimerThread()->Suspended());
  }
}

// A form that binds OnTimer through its resolver: the timer ticks as the
// form comes in, and the handler name is written back.
TEST(ThreadedTimerClass, FormLoadingBindsThroughTheSetter) {
  TimerClass();
  int count = 0;
  ReadFormOptions options;
  options.ResolveEvent = [&](TComponent* component, const PropInfo& event, const std::string& name) {
    if (name != "Tick") return false;
    event.BindEvent(component, [&](const EventCall&) { ++count; });
    return true;
  };
  std::unique_ptr<TComponent> root(ReadForm(R"(object Holder: TForm
  object Timer1: TThreadedTimer
    Enabled = True
    Interval = 20
    OnTimer = Tick
  end
end
)",
                                            "timer.dfm", options));
  auto* timer = dynamic_cast<TThreadedTimer*>(root->FindComponent("Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->TimerThread()->Suspended());
  EXPECT_TRUE(ServeUntil([&] { return count >= 2; }, 5000));
  EXPECT_NE(WriteForm(root.get()).find("OnTimer = Tick"), std::string::npos);
  GetClassInfo<TThreadedTimer>().FindProperty("OnTimer")->ClearEvent(timer);
  EXPECT_TRUE(timer->TimerThread()->Suspended());
}

TEST(ThreadedTimerClass, Registers) {
  TimerClass();
  ClearPalette();
  ThdTimer_Register();
  const std::vector<PalettePage> pages = PalettePages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].name, "RAVEK");
  ASSERT_EQ(pages[0].classes.size(), 1u);
  EXPECT_EQ(pages[0].classes[0]->Name(), "TThreadedTimer");
  ClearPalette();
}

}  // namespace
