// The threaded timer and its worker.

#include "spectrum/ThdTimer.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "package/Unit.h"
#include "vcl/Forms.h"
#include "vcl/Palette.h"

namespace {

constexpr int64_t kNsPerMs = 1000000;

// The monotonic clock, in nanoseconds.
int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// Sleeps until `deadline` (monotonic nanoseconds), at most 1 ms: the part of
// a wait below the kernel wait's millisecond resolution.
void SleepUntil(int64_t deadline) {
  deadline = std::min(deadline, NowNs() + kNsPerMs);
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(deadline / 1000000000);
  ts.tv_nsec = static_cast<long>(deadline % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace

// ---------------------------------------------------------------- worker

TTimerThread::TTimerThread(bool createSuspended) : TThread(createSuspended) {}

void TTimerThread::Execute() {
  TThreadedTimer* const owner = FOwnerTimer;
  SetPriority(owner->ThreadPriority());
  // Precise wake-ups: the default timer slack (50 us) would be added to
  // every interval, as each wait starts where the last tick ended.
  (void)prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  const HANDLE handles[2] = {owner->FKillEvent, owner->FStopEvent};
  int64_t elapsed = 0;  // ns the last hand-over took
  while (!Terminated()) {
    // Interval is read afresh before every wait; a wait in progress keeps
    // its time-out.
    const DWORD interval = owner->FInterval.load(std::memory_order_relaxed);
    const int64_t rest = int64_t{interval} * kNsPerMs - elapsed;
    if (rest > 0) {
      const int64_t deadline = NowNs() + rest;
      ResetEvent(handles[1]);
      // The kernel wait covers the whole milliseconds (all of an INFINITE
      // interval); the kill event ends the worker, and a time-out, Stop or
      // a failed wait all lead to the tick.
      const DWORD result = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(rest / kNsPerMs));
      if (result == WAIT_OBJECT_0) return;
      if (result == WAIT_TIMEOUT) SleepUntil(deadline);
    } else {
      // The last tick took the whole interval (or Interval is 0): no wait.
      // On this thread the pass finds nothing to do.
      Application->ProcessMessages();
    }
    // A worker suspended since its wait ended stops here rather than inside
    // the hand-over, so that a worker ended meanwhile leaves without a tick.
    SuspensionPoint();
    if (Terminated()) break;
    const int64_t t0 = NowNs();
    Synchronize([owner, this] { owner->RunTick(this); });
    // The owner may be gone by now (a handler that freed the timer sets the
    // terminated flag first, so the loop ends without touching it).
    elapsed = NowNs() - t0;
  }
}

// ---------------------------------------------------------------- timer

TThreadedTimer::TThreadedTimer(TComponent* owner) : TComponent(owner) {
  FKillEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  FStopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  FTimerThread = NewWorker(false);
}

TThreadedTimer::~TThreadedTimer() {
  FDestroying = true;
  FEnabled = false;
  std::vector<TTimerThread*> workers;
  workers.swap(FRetired);
  if (FTimerThread != nullptr) workers.push_back(FTimerThread);
  FTimerThread = nullptr;
  for (TTimerThread* worker : workers) {
    if (IsTicking(worker)) {
      // Freed from inside this worker's tick: it waits for the handler to
      // return, so it cannot be waited for here. It leaves after the tick
      // and frees itself.
      Release(worker);
      worker->SetFreeOnTerminate(true);
      continue;
    }
    worker->Terminate();
    SetEvent(FKillEvent);        // out of its wait at once, without a tick
    worker->TerminateAndWait();  // serves a hand-over already queued
    delete worker;
    ResetEvent(FKillEvent);
  }
  CloseHandle(FKillEvent);
  CloseHandle(FStopEvent);
  *FAlive = false;
}

bool TThreadedTimer::ShouldRun() const { return FInterval.load() != 0 && FEnabled && FOnTimer.Assigned(); }

TTimerThread* TThreadedTimer::NewWorker(bool running) {
  auto* worker = new TTimerThread(!running);
  worker->FOwnerTimer = this;
  if (running) worker->AfterConstruction();
  return worker;
}

void TThreadedTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TThreadedTimer::SetInterval(uint32_t value) {
  if (value == FInterval.load()) return;
  FInterval.store(value);
  UpdateTimer();
}

void TThreadedTimer::SetOnTimer(TNotifyEvent value) {
  FOnTimer = std::move(value);
  UpdateTimer();
}

void TThreadedTimer::SetThreadPriority(TThreadPriority value) {
  if (value == FThreadPriority.load()) return;
  FThreadPriority.store(value);
  UpdateTimer();
}

void TThreadedTimer::UpdateTimer() {
  // No worker while Kill replaces it; none to govern while being destroyed.
  if (FDestroying || FTimerThread == nullptr) return;
  if (!FTimerThread->Suspended()) FTimerThread->Suspend();
  if (ShouldRun() && FTimerThread->Suspended()) FTimerThread->Resume();
}

void TThreadedTimer::Stop() {
  if (!FDestroying) SetEvent(FStopEvent);
}

void TThreadedTimer::Kill() {
  if (FDestroying || FTimerThread == nullptr) return;
  ReapRetired();
  TTimerThread* old = FTimerThread;
  FTimerThread = nullptr;
  if (IsTicking(old)) {
    // Kill from inside this worker's own tick: it cannot be waited for
    // while it waits for the handler. It leaves after the tick.
    Release(old);
    FRetired.push_back(old);
  } else {
    const std::shared_ptr<bool> alive = FAlive;
    old->Terminate();         // past its wait: leaves without a tick
    SetEvent(FKillEvent);     // in its wait (or frozen there): leaves at once
    old->TerminateAndWait();  // lets a suspended worker go; serves a queued hand-over
    delete old;
    if (!*alive) return;     // that hand-over's handler freed the timer
    ResetEvent(FKillEvent);  // a worker that left by its flag did not take the signal
  }
  FTimerThread = NewWorker(ShouldRun());
}

void TThreadedTimer::Timer() {
  Fire(FOnTimer, this);  // the handler may clear or replace OnTimer, or free the timer
}

void TThreadedTimer::RunTick(TTimerThread* worker) {
  ReapRetired();
  const std::shared_ptr<bool> alive = FAlive;
  FTicking.push_back(worker);
  struct Frame {
    TThreadedTimer* timer;
    const std::shared_ptr<bool>& alive;
    ~Frame() {
      if (*alive) timer->FTicking.pop_back();
    }
  } frame{this, alive};
  Timer();
}

bool TThreadedTimer::IsTicking(const TTimerThread* worker) const {
  return std::find(FTicking.begin(), FTicking.end(), worker) != FTicking.end();
}

void TThreadedTimer::Release(TTimerThread* worker) {
  worker->Terminate();
  while (worker->Suspended()) worker->Resume();
}

void TThreadedTimer::ReapRetired() {
  for (size_t i = 0; i < FRetired.size();) {
    TTimerThread* worker = FRetired[i];
    if (IsTicking(worker)) {
      ++i;
      continue;
    }
    FRetired.erase(FRetired.begin() + static_cast<std::ptrdiff_t>(i));
    // Its tick is over and it is terminated and running: it ends without
    // needing this thread, so a plain kernel wait will do (and runs no
    // other tick meanwhile).
    WaitForSingleObject(worker->Handle(), INFINITE);
    delete worker;
  }
}

void TThreadedTimer::Publish(ClassInfoBuilder<TThreadedTimer>& c) {
  c.Prop("Enabled", &TThreadedTimer::Enabled, &TThreadedTimer::SetEnabled, false);
  c.Prop("Interval", &TThreadedTimer::Interval, &TThreadedTimer::SetInterval, uint32_t{1000});
  c.Event("OnTimer", &TThreadedTimer::OnTimer, &TThreadedTimer::SetOnTimer);
  c.Enum("ThreadPriority", &TThreadedTimer::ThreadPriority, &TThreadedTimer::SetThreadPriority, tpNormal);
}

void ThdTimer_RegisterClasses() {
  zudadaru::RegisterUnitClass<TThreadedTimer, TComponent>("TThreadedTimer");
  zudadaru::RegisterUnitAction("TThreadedTimer", "Stop", &TThreadedTimer::Stop);
  zudadaru::RegisterUnitAction("TThreadedTimer", "Kill", &TThreadedTimer::Kill);
}

void ThdTimer_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TThreadedTimer>()}); }
