#pragma once
// A timer whose ticks are paced by a worker thread.
//
// TThreadedTimer calls OnTimer every Interval milliseconds. A TTimerThread
// worker does the waiting and hands each tick to the user-interface thread
// (TThread::Synchronize), so the handler runs there, like the handler of an
// ordinary window timer, while the pacing does not depend on that thread's
// message queue. The worker measures how long each hand-over took (the wait
// for the user-interface thread plus the handler) and waits only for the
// rest of the interval, so ticks start Interval ms apart while the handler
// is shorter than the interval, and follow back to back when it is longer.
//
// Start and stop. Every property change runs UpdateTimer, which suspends the
// worker and resumes it only while Enabled is true, Interval is not 0 and
// OnTimer is assigned. A suspended worker stops where it stands (in its wait,
// which keeps its deadline, or before its next hand-over) and sleeps in the
// kernel: an idle or disabled timer uses no processor time. ThreadPriority is
// applied once, when a worker first runs.
//
// Threads. The worker reads only Interval (an atomic 32-bit value),
// ThreadPriority (atomic) and the two event handles, which never change.
// Everything else, and every method below, belongs to the user-interface
// thread.
//
// Decisions beyond the timer's classic contract:
//  - Kill on an idle timer (its worker suspended) does not wait for the
//    suspended worker to see the kill event, which it never would: it ends
//    that worker at once (a worker that never ran leaves without running; one
//    frozen in its wait sees the kill event as soon as it is let go) and puts
//    a new, suspended worker in its place, so the next enable ticks normally,
//    a full interval later. Generally, the new worker of Kill runs at once
//    when the timer is ticking (Enabled, Interval not 0, OnTimer assigned)
//    and is suspended otherwise. A tick whose hand-over was already queued
//    still runs during Kill, as during destruction.
//  - Destruction wakes a worker that is in its wait (kill event) instead of
//    letting it sleep out the interval, so freeing a timer with a long
//    Interval does not stall the program; no tick is handed over after the
//    destructor has begun, except one whose hand-over was already queued.
//  - Kill and destruction from inside the timer's own OnTimer handler are
//    allowed. The worker that delivers the running tick is waiting for the
//    handler to return and cannot be waited for; it is told to end instead
//    (terminated flag, no further tick) and is reaped later (after Kill) or
//    frees itself when it leaves (after destruction).
//  - During destruction, property setters, UpdateTimer and Kill do nothing,
//    so a tick handler that runs while the timer is being freed cannot
//    restart or freeze the worker the destructor is waiting for.
//  - OnTimer is published with SetOnTimer as its setter, so a handler bound
//    through the class information (form loading, a host, a designer) starts
//    an enabled timer at once, and clearing it there suspends the worker.
//  - Interval 4294967295 (INFINITE): the first wait has no time limit and
//    ends only with Stop; the later ones last some 49.7 days less the tick.
//  - An exception that escapes OnTimer ends the worker (it is kept as the
//    worker's FatalException, TThread::FatalException); the timer ticks no
//    more until Kill starts a new worker.
//  - Pacing is kept to the microsecond rather than the millisecond: the
//    worker measures each hand-over with the monotonic clock in nanoseconds
//    (a millisecond tick count reads 1 ms for a hand-over of a fraction of a
//    millisecond whenever it straddles a tick of the count, which would start
//    that tick up to 1 ms early, and otherwise loses the fraction, which makes
//    every interval that much longer), waits in the kernel for the whole
//    milliseconds of the rest of the interval and sleeps the remaining
//    fraction (under 1 ms, during which Stop and Kill wait for it). It also
//    asks for a timer slack of 1 ns, as the default 50 us would be added to
//    every interval.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "rtl/Kernel.h"
#include "rtl/Threads.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"

class TThreadedTimer;

// The worker of a TThreadedTimer.
class TTimerThread : public TThread {
public:
  explicit TTimerThread(bool createSuspended);

  // The timer that made this worker (not owned); set right after construction.
  TThreadedTimer* FOwnerTimer = nullptr;

protected:
  void Execute() override;
};

class TThreadedTimer : public TComponent {
  friend class TTimerThread;

public:
  explicit TThreadedTimer(TComponent* owner);
  ~TThreadedTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  uint32_t Interval() const { return FInterval.load(std::memory_order_relaxed); }
  void SetInterval(uint32_t value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent value);
  TThreadPriority ThreadPriority() const { return FThreadPriority.load(std::memory_order_relaxed); }
  void SetThreadPriority(TThreadPriority value);

  // Cuts the worker's current wait short: the tick follows at once and a new
  // interval begins. A worker that is not waiting is not affected (the
  // signal is cleared before its next wait).
  void Stop();
  // Ends the worker without a tick and starts a new one, whose first tick
  // comes a full interval later (see the top of this file for an idle timer).
  void Kill();

  // One tick, on the user-interface thread: OnTimer(this) when assigned.
  void Timer();
  // Suspends the worker, and resumes it when Enabled, Interval and OnTimer
  // all let it run.
  void UpdateTimer();

  // The current worker, for diagnostics and tests.
  TTimerThread* TimerThread() const { return FTimerThread; }

  static void Publish(ClassInfoBuilder<TThreadedTimer>& c);

private:
  bool ShouldRun() const;
  TTimerThread* NewWorker(bool running);
  // A tick handed over by `worker`, on the user-interface thread.
  void RunTick(TTimerThread* worker);
  bool IsTicking(const TTimerThread* worker) const;
  // Lets a worker whose tick is on the stack leave after that tick.
  static void Release(TTimerThread* worker);
  // Waits for and frees the workers Kill let go that are done.
  void ReapRetired();

  bool FEnabled = false;
  std::atomic<uint32_t> FInterval{1000};
  TNotifyEvent FOnTimer;
  std::atomic<TThreadPriority> FThreadPriority{tpNormal};

  TTimerThread* FTimerThread = nullptr;
  HANDLE FKillEvent = nullptr;
  HANDLE FStopEvent = nullptr;

  bool FDestroying = false;
  // Workers whose tick is running on the user-interface thread, innermost last.
  std::vector<TTimerThread*> FTicking;
  // Workers that Kill told to end from inside their own tick.
  std::vector<TTimerThread*> FRetired;
  // Cleared by the destructor; a tick handler that frees the timer leaves
  // RunTick a way to know.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
