#pragma once
// Threads: TThread and the hand-over of work to the user-interface thread.
//
// The user-interface (UI) thread is the thread that loaded the library,
// unless SetMainThread names another. Its event loop calls CheckSynchronize
// to run the requests that workers hand over with Synchronize; the window
// host assigns WakeMainThread so that its loop wakes up when a request is
// queued.
//
// Suspension is cooperative. There is no safe way to stop a thread at an
// arbitrary instruction, so Suspend() only marks the thread suspended, and
// the worker stops at its next blocking point: a kernel wait or Sleep
// (rtl/Kernel.h), Synchronize, WaitFor, or an explicit SuspensionPoint().
// It stays there until Resume(). A wait in progress keeps its deadline
// while the worker is suspended (see rtl/Kernel.h for the exact rules).
// A stopped worker sleeps on a condition variable and uses no processor
// time. Suspend and Resume nest: each Suspend adds one to a counter (at
// most MaxSuspendCount), each Resume takes one off, and the thread runs
// while the counter is 0.

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "rtl/Events.h"
#include "rtl/Kernel.h"
#include "rtl/SysUtils.h"

// Raised for misuse of a thread (waiting for itself, failing to start).
class EThread : public Exception {
public:
  explicit EThread(const std::string& message) : Exception(message) {}
};

// Scheduling priorities. They map onto the nice value of the worker
// (relative to the nice value of the process when the library was loaded):
// tpIdle 19 (absolute), tpLowest +10, tpLower +5, tpNormal +0, tpHigher -5,
// tpHighest -10, tpTimeCritical -20, clamped to -20..19. Where the system
// does not permit a value (raising the priority normally needs privileges)
// the thread keeps the nice value it has; this is not an error.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
constexpr auto EnumMemberNames(TThreadPriority) {
  return std::array{"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"};
}

namespace rtl_detail {
struct ThreadShared;
}

class TThread : public TObject {
public:
  static constexpr int MaxSuspendCount = 127;

  // Creates the worker. createSuspended true: the worker waits until
  // Resume(). createSuspended false: the thread is created running, but
  // Execute begins only when AfterConstruction() has been called. (A base
  // class cannot run code after its derived constructors; starting Execute
  // earlier would call it on a half-built object.) The usual forms are
  //     auto* t = new TWorker(false); t->field = ...; t->AfterConstruction();
  //     auto* t = new TWorker(true);  t->field = ...; t->Resume();
  // A Resume() that brings the suspend count to 0, and WaitFor(), also let a
  // thread created running begin. Raises EThread when the system cannot
  // create a thread.
  explicit TThread(bool createSuspended);
  // Terminates the thread, resumes it whatever its suspend count, and waits
  // until the worker has ended; on the UI thread it keeps running
  // Synchronize requests meanwhile. A thread whose Execute has not begun
  // yet ends without running it. Terminate alone does not wake a worker
  // that sits in a kernel wait: its owner signals an event for that, or the
  // destructor waits until the wait ends.
  //
  // By the time this base destructor runs, the members of the derived class
  // are already destroyed. A derived class whose Execute may still be
  // running must therefore stop it first, in its own destructor or before
  // deleting the object (TerminateAndWait(), after waking the worker if it
  // sits in a long wait).
  //
  // Called on the worker itself (FreeOnTerminate, or from Execute), it does
  // not wait: the worker ends by itself.
  ~TThread() override;

  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Lets a thread created running begin Execute (see the constructor).
  // Calling it again, or on a thread created suspended, does nothing.
  void AfterConstruction();

  // What the destructor does before it lets go of the thread: sets the
  // terminated flag, clears the suspend count (the worker goes on, or ends
  // without running Execute when it has not begun it), and waits until the
  // worker has ended, serving Synchronize requests on the UI thread. On the
  // worker itself it only sets the flag.
  void TerminateAndWait();

  // Sets the terminated flag, which Execute polls. Wakes nothing.
  void Terminate();
  bool Terminated() const;

  // Adds one to the suspend count; the worker stops at its next blocking
  // point. Called on the worker itself, it stops the worker at once. No
  // effect on a thread that has ended, or beyond MaxSuspendCount.
  void Suspend();
  // Takes one off the suspend count (nothing when it is 0); at 0 the worker
  // goes on from where it stopped (or starts, when it never ran).
  void Resume();
  // The suspend count is not 0 (a thread created suspended is suspended).
  bool Suspended() const;

  // Execute has returned (OnTerminate may still be running).
  bool Finished() const;

  // Waits until the worker has ended (Execute returned, OnTerminate ran)
  // and returns ReturnValue. On the UI thread it keeps running Synchronize
  // requests, so it cannot deadlock against a worker in Synchronize. Waiting
  // for a thread that is suspended waits until someone resumes it. Raises
  // EThread when called on the worker itself (it would never return).
  int WaitFor();

  // The priority asked for. Set before the thread runs, it is applied when
  // the worker starts; set while it runs, at once. Never fails (see
  // TThreadPriority).
  TThreadPriority Priority() const;
  void SetPriority(TThreadPriority priority);

  // When true, the worker deletes the thread object after Execute and
  // OnTerminate; nobody else may then delete it or use it after it started.
  bool FreeOnTerminate() const { return FFreeOnTerminate.load(); }
  void SetFreeOnTerminate(bool value) { FFreeOnTerminate.store(value); }

  // Runs on the UI thread through Synchronize after Execute has returned,
  // with this thread as Sender. Assign it before the thread starts. It is
  // skipped when the thread object is already being destroyed (the object
  // it would report is half gone by then).
  TNotifyEvent OnTerminate;

  // Runs method on the UI thread and waits until it has run. Exceptions
  // that method raises are caught on the UI thread and raised again here.
  // Called on the UI thread, it runs method at once. On a worker it is a
  // blocking point: a suspended worker stops before handing the request
  // over, and after it has run. An empty method does nothing.
  void Synchronize(std::function<void()> method);

  // The kernel's id of the worker (compare GetCurrentThreadId()).
  DWORD ThreadID() const { return FThreadID; }
  // A handle that becomes signalled when the worker has ended (for
  // WaitForSingleObject / WaitForMultipleObjects). Owned by the thread
  // object: do not close it.
  HANDLE Handle() const { return FHandle; }

  // The exception that escaped Execute (or OnTerminate), or null.
  std::exception_ptr FatalException() const;

  // True while the worker sits in a kernel wait or Sleep whose time-out is
  // running (also while it is suspended there). For diagnostics and tests.
  bool Waiting() const;

protected:
  // The worker's body. Poll Terminated() and return when it is set.
  virtual void Execute() = 0;
  // The value WaitFor returns; set it in Execute.
  int ReturnValue() const { return FReturnValue; }
  void SetReturnValue(int value) { FReturnValue = value; }

private:
  static void Run(std::shared_ptr<rtl_detail::ThreadShared> shared, TThread* self);
  void DoTerminate();
  void WaitForEnd();

  std::shared_ptr<rtl_detail::ThreadShared> FShared;
  std::thread FThread;
  HANDLE FHandle = nullptr;
  DWORD FThreadID = 0;
  int FReturnValue = 0;
  std::exception_ptr FFatalException;
  std::atomic<bool> FFreeOnTerminate{false};
};

// Runs the Synchronize requests that are pending, waiting up to timeoutMs
// milliseconds for one to arrive when none is (0 or less: no waiting).
// Returns whether any ran. To be called on the UI thread by its event loop;
// elsewhere it does nothing and returns false.
bool CheckSynchronize(int timeoutMs = 0);

// Makes the calling thread the UI thread.
void SetMainThread();
bool IsMainThread();
// The kernel's id of the UI thread.
DWORD MainThreadID();

// On a suspended TThread worker: stops here until it is resumed. Elsewhere
// it does nothing. For loops that run for a long time without a wait.
void SuspensionPoint();

// The hook by which a worker that queued a Synchronize request wakes the UI
// thread's event loop: `WakeMainThread = [] { ...post a wake-up event... };`.
// Assigning and calling are thread-safe; the hook is called on the worker
// thread, after the request is queued, with no lock of this library held.
class TWakeMainThreadHook {
public:
  TWakeMainThreadHook& operator=(std::function<void()> hook);
  explicit operator bool() const;
  void operator()() const;

private:
  mutable std::mutex FLock;
  std::function<void()> FHook;
};
extern TWakeMainThreadHook WakeMainThread;
