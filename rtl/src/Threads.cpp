// TThread, the hand-over queue to the user-interface thread, and the
// user-interface thread's identity.

#include "rtl/Threads.h"

#include <unistd.h>

#include <deque>
#include <system_error>

#include "ThreadControl.h"

using namespace rtl_detail;

namespace {

struct MainThreadInfo {
  std::atomic<std::thread::id> id{};
  std::atomic<DWORD> tid{0};
};

MainThreadInfo& MainThread() {
  static auto* info = new MainThreadInfo;
  return *info;
}

// The thread that loads the library is the user-interface thread until
// SetMainThread says otherwise.
const bool gMainThreadRecorded = [] {
  SetMainThread();
  return true;
}();

// A Synchronize request; it lives on the stack of the thread that waits
// for it, which cannot return before `done` is set.
struct SyncRequest {
  std::function<void()> method;
  std::exception_ptr error;
  bool done = false;
  WaitSlot* slot = nullptr;
};

// Guarded by the kernel lock. Leaked on purpose (see KernelMutex).
std::deque<SyncRequest*>& PendingRequests() {
  static auto* queue = new std::deque<SyncRequest*>;
  return *queue;
}

}  // namespace

TWakeMainThreadHook WakeMainThread;

TWakeMainThreadHook& TWakeMainThreadHook::operator=(std::function<void()> hook) {
  std::lock_guard<std::mutex> guard(FLock);
  FHook = std::move(hook);
  return *this;
}

TWakeMainThreadHook::operator bool() const {
  std::lock_guard<std::mutex> guard(FLock);
  return static_cast<bool>(FHook);
}

void TWakeMainThreadHook::operator()() const {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> guard(FLock);
    hook = FHook;
  }
  if (hook) hook();
}

void SetMainThread() {
  MainThread().id.store(std::this_thread::get_id());
  MainThread().tid.store(GetCurrentThreadId());
}

bool IsMainThread() { return MainThread().id.load() == std::this_thread::get_id(); }

DWORD MainThreadID() { return MainThread().tid.load(); }

void SuspensionPoint() {
  Lock lock(KernelMutex());
  StopWhileSuspended(lock);
}

bool CheckSynchronize(int timeoutMs) {
  if (!IsMainThread()) return false;
  std::deque<SyncRequest*> batch;
  {
    Lock lock(KernelMutex());
    std::deque<SyncRequest*>& queue = PendingRequests();
    if (queue.empty() && timeoutMs > 0)
      StateChanged().wait_until(lock, Clock::now() + std::chrono::milliseconds(timeoutMs),
                                [&] { return !queue.empty(); });
    // Requests queued while these run wait for the next call, so a worker
    // that keeps handing work over cannot hold the event loop here.
    batch.swap(queue);
  }
  for (SyncRequest* request : batch) {
    try {
      request->method();
    } catch (...) {
      request->error = std::current_exception();
    }
    Lock lock(KernelMutex());
    request->done = true;
    request->slot->cv.notify_all();  // the request may be gone once the lock is released
  }
  return !batch.empty();
}

TThread::TThread(bool createSuspended) : FShared(std::make_shared<ThreadShared>()) {
  ThreadShared& s = *FShared;
  // Created suspended: the first Resume lets it start. Created running: the
  // start gate opens in AfterConstruction, once the object is complete.
  s.suspendCount = createSuspended ? 1 : 0;
  s.gateOpen = createSuspended;
  FHandle = NewThreadObject();
  s.handle = FHandle;
  try {
    FThread = std::thread(&TThread::Run, FShared, this);
  } catch (const std::system_error& e) {
    {
      Lock lock(KernelMutex());
      ReleaseObject(s.handle);
      s.handle = nullptr;
    }
    CloseHandle(FHandle);
    throw EThread(std::string("TThread: cannot create a thread: ") + e.what());
  }
  Lock lock(KernelMutex());
  StateChanged().wait(lock, [&] { return s.idKnown; });
  FThreadID = static_cast<DWORD>(s.tid);
}

TThread::~TThread() {
  ThreadShared& s = *FShared;
  {
    Lock lock(KernelMutex());
    s.destroying = true;
  }
  TerminateAndWait();
  if (CurrentThread() == &s)
    FThread.detach();  // deleted by its own worker, which ends by itself
  else
    FThread.join();
  CloseHandle(FHandle);
}

void TThread::TerminateAndWait() {
  ThreadShared& s = *FShared;
  {
    Lock lock(KernelMutex());
    s.terminated.store(true);
    // A thread that has not begun Execute leaves without it: during
    // destruction the derived part that Execute belongs to may be gone.
    if (!s.started) s.skipExecute = true;
    s.suspendCount = 0;
    s.gateOpen = true;
    s.slot.cv.notify_all();
  }
  if (CurrentThread() == &s) return;
  WaitForEnd();
}

// The thread holds its own reference to the shared state for its whole run.
void TThread::Run(std::shared_ptr<ThreadShared> shared, TThread* self) {  // NOLINT(performance-unnecessary-value-param)
  ThreadShared& s = *shared;
  SetCurrentThread(&s);
  bool skip = false;
  {
    Lock lock(KernelMutex());
    s.tid = gettid();
    s.idKnown = true;
    StateChanged().notify_all();
    while (!s.skipExecute && !(s.gateOpen && s.suspendCount == 0)) s.slot.cv.wait(lock);
    skip = s.skipExecute;
    s.started = true;
    if (!skip) ApplyPriority(s.tid, s.priority);
  }
  if (!skip) {
    std::exception_ptr fatal;
    try {
      self->Execute();
    } catch (...) {
      fatal = std::current_exception();
    }
    {
      Lock lock(KernelMutex());
      self->FFatalException = fatal;
      s.finished = true;
    }
    self->DoTerminate();
    if (self->FFreeOnTerminate.load()) delete self;  // its destructor sees that it runs here and does not wait
  }
  Lock lock(KernelMutex());
  s.exited = true;
  SignalThreadObject(s.handle);
  ReleaseObject(s.handle);
  s.handle = nullptr;
  StateChanged().notify_all();
  SetCurrentThread(nullptr);
}

void TThread::DoTerminate() {
  if (!OnTerminate) return;
  std::shared_ptr<ThreadShared> shared = FShared;
  try {
    Synchronize([this, shared] {
      {
        Lock lock(KernelMutex());
        if (shared->destroying) return;
      }
      Fire(OnTerminate, this);
    });
  } catch (...) {
    Lock lock(KernelMutex());
    if (!FFatalException) FFatalException = std::current_exception();
  }
}

void TThread::WaitForEnd() {
  ThreadShared& s = *FShared;
  const bool serve = IsMainThread();
  Lock lock(KernelMutex());
  StopWhileSuspended(lock);
  while (!s.exited) {
    if (serve && !PendingRequests().empty()) {
      lock.unlock();
      CheckSynchronize(0);
      lock.lock();
      continue;
    }
    StateChanged().wait(lock);
  }
  StopWhileSuspended(lock);
}

void TThread::AfterConstruction() {
  Lock lock(KernelMutex());
  ThreadShared& s = *FShared;
  if (!s.gateOpen) {
    s.gateOpen = true;
    s.slot.cv.notify_all();
  }
}

void TThread::Terminate() { FShared->terminated.store(true); }

bool TThread::Terminated() const { return FShared->terminated.load(); }

void TThread::Suspend() {
  Lock lock(KernelMutex());
  ThreadShared& s = *FShared;
  if (s.exited || s.suspendCount >= MaxSuspendCount) return;
  ++s.suspendCount;
  if (CurrentThread() == &s) StopWhileSuspended(lock);
}

void TThread::Resume() {
  Lock lock(KernelMutex());
  ThreadShared& s = *FShared;
  if (s.suspendCount == 0) return;
  if (--s.suspendCount == 0) {
    s.gateOpen = true;
    s.slot.cv.notify_all();
  }
}

bool TThread::Suspended() const {
  Lock lock(KernelMutex());
  return FShared->suspendCount > 0;
}

bool TThread::Finished() const {
  Lock lock(KernelMutex());
  return FShared->finished;
}

int TThread::WaitFor() {
  if (CurrentThread() == FShared.get()) throw EThread("TThread.WaitFor: a thread cannot wait for itself");
  AfterConstruction();
  WaitForEnd();
  Lock lock(KernelMutex());
  return FReturnValue;
}

TThreadPriority TThread::Priority() const {
  Lock lock(KernelMutex());
  return FShared->priority;
}

void TThread::SetPriority(TThreadPriority priority) {
  if (priority < tpIdle || priority > tpTimeCritical) priority = tpNormal;
  Lock lock(KernelMutex());
  ThreadShared& s = *FShared;
  s.priority = priority;
  if (s.started && !s.skipExecute && !s.exited) ApplyPriority(s.tid, priority);
}

std::exception_ptr TThread::FatalException() const {
  Lock lock(KernelMutex());
  return FFatalException;
}

bool TThread::Waiting() const {
  Lock lock(KernelMutex());
  return FShared->waiting;
}

void TThread::Synchronize(std::function<void()> method) {
  if (!method) return;
  if (IsMainThread()) {
    method();
    return;
  }
  SyncRequest request;
  request.method = std::move(method);
  request.slot = &CurrentSlot();
  {
    Lock lock(KernelMutex());
    StopWhileSuspended(lock);
    PendingRequests().push_back(&request);
    StateChanged().notify_all();
  }
  WakeMainThread();
  {
    Lock lock(KernelMutex());
    while (!request.done) request.slot->cv.wait(lock);
    StopWhileSuspended(lock);
  }
  if (request.error) std::rethrow_exception(request.error);
}
