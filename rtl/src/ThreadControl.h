#pragma once
// Shared between the kernel waits (Kernel.cpp) and TThread (Threads.cpp):
// the one lock that guards kernel objects, thread states and the hand-over
// queue, and the state by which a wait knows that its thread is suspended.
//
// One lock for everything keeps the rules simple: a wait-any over several
// events, a suspension and a resume are each seen atomically, and no lock
// order can be violated. The library has a handful of threads, so the lock
// is never contended for long.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "rtl/Kernel.h"
#include "rtl/Threads.h"

namespace rtl_detail {

using Clock = std::chrono::steady_clock;
using Lock = std::unique_lock<std::mutex>;

std::mutex& KernelMutex();

// Where a thread sleeps while it waits, stops or hands work over. Each
// thread uses one at a time; whoever changes what the thread waits for
// notifies it under the kernel lock.
struct WaitSlot {
  std::condition_variable cv;
};

// The state of a TThread worker, shared by the thread object and the worker
// (the worker keeps it alive when the object deletes itself).
struct ThreadShared {
  WaitSlot slot;  // the worker's slot
  int suspendCount = 0;
  bool gateOpen = false;     // Execute may begin (constructed, or resumed)
  bool started = false;      // the worker passed the start gate
  bool skipExecute = false;  // destroyed before it started: leave without Execute
  bool destroying = false;   // the thread object's destructor has begun
  bool finished = false;     // Execute returned
  bool exited = false;       // the worker is done with the thread object
  bool idKnown = false;
  bool waiting = false;  // in a kernel wait with its time-out running
  pid_t tid = 0;
  TThreadPriority priority = tpNormal;
  std::atomic<bool> terminated{false};
  HANDLE handle = nullptr;  // the thread's kernel object (own reference)
};

// The calling thread's worker state, null on threads that are not TThread
// workers.
ThreadShared* CurrentThread();
void SetCurrentThread(ThreadShared* shared);
// The calling thread's wait slot.
WaitSlot& CurrentSlot();

// While the calling worker is suspended, sleeps on its slot (lock held on
// entry and on return). Does nothing on other threads.
void StopWhileSuspended(Lock& lock);

// Notified (all waiters) when a thread ends or a hand-over request is
// queued: WaitFor and CheckSynchronize sleep on it.
std::condition_variable& StateChanged();

// Thread objects of the kernel: created not signalled with two references
// (the handle, and the one `shared` keeps), signalled for good at the end.
// Lock held for SignalThreadObject and ReleaseObject.
HANDLE NewThreadObject();
void SignalThreadObject(HANDLE object);
void ReleaseObject(HANDLE object);

// Applies a priority to a running thread (lock held; the thread has not
// exited, so its id is still its own).
void ApplyPriority(pid_t tid, TThreadPriority priority);

}  // namespace rtl_detail
