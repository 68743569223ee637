// Kernel events, waits, Sleep and the counters.

#include "rtl/Kernel.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include "ThreadControl.h"

enum class ObjectKind { Event, Thread };

struct KernelObject {
  ObjectKind kind = ObjectKind::Event;
  bool manualReset = false;
  bool signalled = false;
  bool open = true;  // the handle has not been closed
  int refs = 1;      // the handle, each wait in progress, internal owners
  std::vector<rtl_detail::WaitSlot*> waiters;
};

namespace rtl_detail {

// Leaked on purpose: detached workers may still use them while the process
// runs its exit handlers.
std::mutex& KernelMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::condition_variable& StateChanged() {
  static std::condition_variable* cv = new std::condition_variable;
  return *cv;
}

namespace {

std::unordered_set<KernelObject*>& OpenHandles() {
  static auto* set = new std::unordered_set<KernelObject*>;
  return *set;
}

thread_local ThreadShared* tlsThread = nullptr;
thread_local WaitSlot tlsSlot;

bool IsOpen(HANDLE h) { return h != nullptr && OpenHandles().count(h) != 0; }

bool IsOpenEvent(HANDLE h) { return IsOpen(h) && h->kind == ObjectKind::Event; }

void Unref(KernelObject* object) {
  if (--object->refs == 0) delete object;
}

void NotifyWaiters(KernelObject* object) {
  for (WaitSlot* w : object->waiters) w->cv.notify_all();
}

// Wait-any: the lowest signalled index; wait-all: 0 when all are signalled.
// Consumes auto-reset events. -1 when the wait is not satisfied.
int TrySatisfy(DWORD count, KernelObject* const* objects, bool waitAll) {
  if (waitAll) {
    for (DWORD i = 0; i < count; ++i)
      if (!objects[i]->signalled) return -1;
    for (DWORD i = 0; i < count; ++i)
      if (objects[i]->kind == ObjectKind::Event && !objects[i]->manualReset) objects[i]->signalled = false;
    return 0;
  }
  for (DWORD i = 0; i < count; ++i) {
    KernelObject* o = objects[i];
    if (o->signalled) {
      if (o->kind == ObjectKind::Event && !o->manualReset) o->signalled = false;
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool Suspended(const ThreadShared* self) { return self != nullptr && self->suspendCount > 0; }

// The common body of the waits and Sleep (count 0: wait for the time only).
DWORD Wait(DWORD count, const HANDLE* handles, bool waitAll, DWORD ms) {
  Lock lock(KernelMutex());
  // A worker suspended before it entered the wait stops here; its time-out
  // starts when it runs again, as if it had been frozen before the call.
  StopWhileSuspended(lock);

  std::vector<KernelObject*> objects(handles, handles + count);
  for (KernelObject* o : objects)
    if (!IsOpen(o)) return WAIT_FAILED;
  if (waitAll) {
    std::vector<KernelObject*> sorted = objects;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return WAIT_FAILED;
  }

  ThreadShared* self = tlsThread;
  WaitSlot& slot = self != nullptr ? self->slot : tlsSlot;
  std::optional<Clock::time_point> deadline;
  if (ms != INFINITE) deadline = Clock::now() + std::chrono::milliseconds(ms);

  for (KernelObject* o : objects) {
    ++o->refs;
    o->waiters.push_back(&slot);
  }
  if (self != nullptr) self->waiting = true;

  DWORD result = WAIT_FAILED;
  for (;;) {
    if (!Suspended(self)) {
      int index = TrySatisfy(count, objects.data(), waitAll);
      if (index >= 0) {
        result = WAIT_OBJECT_0 + static_cast<DWORD>(index);
        break;
      }
      if (std::any_of(objects.begin(), objects.end(), [](KernelObject* o) { return !o->open; })) {
        result = WAIT_FAILED;
        break;
      }
      if (deadline && Clock::now() >= *deadline) {
        result = WAIT_TIMEOUT;
        break;
      }
    }
    // Suspended: sleep without a time-out until Resume notifies the slot
    // (the deadline keeps running and is checked then).
    if (Suspended(self) || !deadline)
      slot.cv.wait(lock);
    else
      slot.cv.wait_until(lock, *deadline);
  }

  if (self != nullptr) self->waiting = false;
  for (KernelObject* o : objects) {
    auto it = std::find(o->waiters.begin(), o->waiters.end(), &slot);
    if (it != o->waiters.end()) o->waiters.erase(it);
    Unref(o);
  }
  return result;
}

}  // namespace

ThreadShared* CurrentThread() { return tlsThread; }
void SetCurrentThread(ThreadShared* shared) { tlsThread = shared; }
WaitSlot& CurrentSlot() { return tlsThread != nullptr ? tlsThread->slot : tlsSlot; }

void StopWhileSuspended(Lock& lock) {
  ThreadShared* self = tlsThread;
  if (self == nullptr) return;
  while (self->suspendCount > 0) self->slot.cv.wait(lock);
}

HANDLE NewThreadObject() {
  auto* object = new KernelObject;
  object->kind = ObjectKind::Thread;
  object->manualReset = true;
  object->refs = 2;
  std::lock_guard<std::mutex> guard(KernelMutex());
  OpenHandles().insert(object);
  return object;
}

void SignalThreadObject(HANDLE object) {
  object->signalled = true;
  NotifyWaiters(object);
}

void ReleaseObject(HANDLE object) { Unref(object); }

namespace {
// The nice value the process had when the library was loaded: the base of
// the relative priorities.
const int gBaseNice = [] {
  errno = 0;
  int value = getpriority(PRIO_PROCESS, 0);
  return errno == 0 ? value : 0;
}();
}  // namespace

void ApplyPriority(pid_t tid, TThreadPriority priority) {
  const int base = gBaseNice;
  int nice = 0;
  switch (priority) {
    case tpIdle: nice = 19; break;
    case tpLowest: nice = base + 10; break;
    case tpLower: nice = base + 5; break;
    case tpNormal: nice = base; break;
    case tpHigher: nice = base - 5; break;
    case tpHighest: nice = base - 10; break;
    case tpTimeCritical: nice = base - 20; break;
  }
  nice = std::clamp(nice, -20, 19);
  // On Linux the nice value is per thread when given a thread id. A value
  // the system does not permit leaves the thread as it is.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

}  // namespace rtl_detail

using namespace rtl_detail;

HANDLE CreateEventA(void* /*security*/, BOOL manualReset, BOOL initialState, const char* /*name*/) {
  auto* object = new KernelObject;
  object->manualReset = manualReset != FALSE;
  object->signalled = initialState != FALSE;
  std::lock_guard<std::mutex> guard(KernelMutex());
  OpenHandles().insert(object);
  return object;
}

BOOL SetEvent(HANDLE event) {
  std::lock_guard<std::mutex> guard(KernelMutex());
  if (!IsOpenEvent(event)) return FALSE;
  event->signalled = true;
  NotifyWaiters(event);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  std::lock_guard<std::mutex> guard(KernelMutex());
  if (!IsOpenEvent(event)) return FALSE;
  event->signalled = false;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  std::lock_guard<std::mutex> guard(KernelMutex());
  if (!IsOpen(handle)) return FALSE;
  OpenHandles().erase(handle);
  handle->open = false;
  NotifyWaiters(handle);  // their waits fail unless already satisfied
  Unref(handle);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) { return Wait(1, &handle, false, ms); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) return WAIT_FAILED;
  return Wait(count, handles, waitAll != FALSE, ms);
}

void Sleep(DWORD ms) {
  if (ms == 0) {
    {
      Lock lock(KernelMutex());
      StopWhileSuspended(lock);
    }
    std::this_thread::yield();
    return;
  }
  Wait(0, nullptr, false, ms);
}

namespace {
uint64_t MonotonicNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}
}  // namespace

DWORD GetTickCount() { return TickCountFromMilliseconds(MonotonicNanoseconds() / 1000000u); }

BOOL QueryPerformanceFrequency(int64_t* frequency) {
  if (frequency == nullptr) return FALSE;
  *frequency = 1000000000;
  return TRUE;
}

BOOL QueryPerformanceCounter(int64_t* count) {
  if (count == nullptr) return FALSE;
  *count = static_cast<int64_t>(MonotonicNanoseconds());
  return TRUE;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }
