// TThread: start, suspension at blocking points, hand-over to the
// user-interface thread, termination and priorities.
//
// The tests run on the thread that loaded the library, which is therefore
// the user-interface thread. Timings are checked only as order and as
// "at least" / "well before" relations with wide margins.

#include "rtl/Threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The cast truncates, so 99.9 ms counts as 99 and a check for at least 100 ms cannot pass early.
// The steady clock keeps the differences free of changes to the system time.
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// Waits (serving hand-overs) until pred holds or timeoutMs passed.
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
  auto start = Clock::now();
  // The condition is tested before the time-out, so one that already holds gives true even with a
  // time-out of 0.
  while (!pred()) {
    if (MsSince(start) > timeoutMs) return false;
    // This call is both the wait between two tests of pred and the place where queued methods run,
    // so the loop belongs on the user-interface thread.
    CheckSynchronize(5);
  }
  return true;
}

// Waits without serving hand-overs.
bool SpinUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
  auto start = Clock::now();
  while (!pred()) {
    if (MsSince(start) > timeoutMs) return false;
    // A plain sleep leaves a queued Synchronize request pending. Tests rely on that to look at a
    // worker while its request is still unserved.
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

double ProcessCpuMs() {
  timespec ts{};
  // This clock adds up the time of all threads in the process, so a worker that polls shows up
  // even though the test thread does the measuring.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  // Seconds and nanoseconds are both brought to milliseconds: 2 s and 500000000 ns give 2000 + 500
  // = 2500.
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A thread whose Execute is a callable; it stops its worker in its own
// destructor, as derived classes must.
class BodyThread : public TThread {
public:
  using Body = std::function<void(BodyThread&)>;
  // FBody is initialised after the base constructor has returned, so Execute must not begin during
  // construction. Tests that need the body to run pass true and call Resume once the object is
  // complete.
  BodyThread(bool createSuspended, Body body) : TThread(createSuspended), FBody(std::move(body)) {}
  // The wait has to happen here: once this destructor body ends, FBody is destroyed and the
  // Execute override is gone, and a worker still running would use both.
  ~BodyThread() override { TerminateAndWait(); }

  using TThread::ReturnValue;
  using TThread::SetReturnValue;

protected:
  // The body receives the thread object, so a lambda can call Synchronize, Terminated or
  // SetReturnValue on the thread it runs on.
  void Execute() override { FBody(*this); }

private:
  Body FBody;
};

// Owns one unnamed event that starts unsignalled. Without manualReset, a wait that succeeds also
// resets the event, and several tests check afterwards whether the signal was consumed.
class Event {
public:
  explicit Event(bool manualReset = false)
      : FHandle(CreateEventA(nullptr, manualReset ? TRUE : FALSE, FALSE, nullptr)) {}
  // Locals are destroyed in reverse order, so an event that a worker waits on is declared before
  // its thread: the thread's destructor then ends the worker before the handle is closed.
  ~Event() { CloseHandle(FHandle); }
  // A copy would hold the same handle and close it a second time.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return FHandle; }

private:
  HANDLE FHandle;
};

TEST(Threads, LoadingThreadIsTheUserInterfaceThread) {
  EXPECT_TRUE(IsMainThread());
  EXPECT_EQ(MainThreadID(), GetCurrentThreadId());
  bool elsewhere = true;
  // The join orders the write before the read below, so a plain bool is enough.
  std::thread([&] { elsewhere = IsMainThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

TEST(Threads, SetMainThreadMovesTheUserInterfaceThread) {
  bool thereIsMain = false;
  DWORD thereId = 0;
  bool hereIsMain = true;
  // The helper thread takes over the user-interface role and ends while still holding it, so the
  // test can see from outside that the role really moved.
  std::thread([&] {
    SetMainThread();
    thereIsMain = IsMainThread();
    thereId = GetCurrentThreadId();
  }).join();
  hereIsMain = IsMainThread();
  DWORD recorded = MainThreadID();
  // The role is restored before the first expectation, and after both values have been read. Later
  // tests in this process depend on the test thread having it.
  SetMainThread();  // back to the test thread
  EXPECT_TRUE(thereIsMain);
  EXPECT_EQ(recorded, thereId);
  EXPECT_FALSE(hereIsMain);
  EXPECT_TRUE(IsMainThread());
}

TEST(Threads, ExecuteRunsOnTheWorkerAndWaitForReturnsTheReturnValue) {
  std::atomic<DWORD> ranOn{0};
  // Created suspended, so the two checks of ThreadID run before the body does; the identifier must
  // already be valid at that point.
  BodyThread t(true, [&](BodyThread& self) {
    ranOn = GetCurrentThreadId();
    self.SetReturnValue(42);
  });
  EXPECT_NE(t.ThreadID(), 0u);
  EXPECT_NE(t.ThreadID(), GetCurrentThreadId());
  t.Resume();
  EXPECT_EQ(t.WaitFor(), 42);
  EXPECT_EQ(ranOn.load(), t.ThreadID());
  EXPECT_TRUE(t.Finished());
  EXPECT_EQ(t.WaitFor(), 42) << "waiting again for an ended thread returns at once";
}

TEST(Threads, CreatedSuspendedRunsOnlyAfterResume) {
  std::atomic<bool> ran{false};
  BodyThread t(true, [&](BodyThread&) { ran = true; });
  EXPECT_TRUE(t.Suspended());
  // Gives a worker that wrongly started time to show itself; without the pause the check below
  // could pass by luck.
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(ran.load());
  t.Resume();
  EXPECT_FALSE(t.Suspended());
  t.WaitFor();
  EXPECT_TRUE(ran.load());
}

// Creating the thread suspended already counts as one suspension, so the count goes 1, 2, 1, 0 and
// the body may run only at the last step.
TEST(Threads, SuspendBeforeTheStartKeepsTheThreadFromStarting) {
  std::atomic<bool> ran{false};
  BodyThread t(true, [&](BodyThread&) { ran = true; });
  t.Suspend();  // count 2
  t.Resume();   // count 1
  EXPECT_TRUE(t.Suspended());
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(ran.load());
  t.Resume();
  t.WaitFor();
  EXPECT_TRUE(ran.load());
}

// Created running, with no body passed in. Execute copies a plain field into an atomic, which
// shows both when the worker began and which value it saw.
class FieldThread : public TThread {
public:
  FieldThread() : TThread(false) {}
  ~FieldThread() override { TerminateAndWait(); }
  int field = 0;  // set by the creator after construction, read by Execute
  // The value -1 means that Execute has not run; it differs from the field's default 0 and from
  // the 7 and 3 the tests assign.
  std::atomic<int> seen{-1};

protected:
  void Execute() override { seen = field; }
};

TEST(Threads, CreatedRunningBeginsAtAfterConstructionAndSeesTheFieldsSetBefore) {
  FieldThread t;
  EXPECT_FALSE(t.Suspended());
  t.field = 7;  // not atomic: ThreadSanitizer reports it if Execute began already
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(t.seen.load(), -1);
  // Called by hand because a plain C++ declaration does not call it. This is the step that lets
  // the worker begin, so fields must be set before it.
  t.AfterConstruction();
  t.WaitFor();
  EXPECT_EQ(t.seen.load(), 7);
}

// AfterConstruction is left out on purpose: WaitFor has to start the worker itself, or it would
// wait for a thread that never begins.
TEST(Threads, WaitForLetsAThreadCreatedRunningBegin) {
  FieldThread t;
  t.field = 3;
  t.WaitFor();
  EXPECT_EQ(t.seen.load(), 3);
}

TEST(Threads, SynchronizeRunsOnTheUserInterfaceThreadAndWaits) {
  std::atomic<DWORD> ranOn{0};
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> doneBeforeReturn{false};
  std::atomic<bool> returned{false};
  BodyThread t(true, [&](BodyThread& self) {
    // A plain local is enough: the worker is blocked in Synchronize while the user-interface
    // thread writes it, and reads it only after the call returns.
    bool done = false;
    self.Synchronize([&] {
      ranOn = GetCurrentThreadId();
      ranOnMain = IsMainThread();
      done = true;
    });
    doneBeforeReturn = done;
    returned = true;
  });
  t.Resume();
  // Nothing serves hand-overs during this sleep, so the request stays pending and the worker must
  // still be blocked.
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_FALSE(returned.load()) << "Synchronize must wait for the user-interface thread";
  ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
  EXPECT_EQ(ranOn.load(), GetCurrentThreadId());
  EXPECT_EQ(ranOn.load(), MainThreadID());
  EXPECT_NE(ranOn.load(), t.ThreadID());
  EXPECT_TRUE(ranOnMain.load());
  EXPECT_TRUE(doneBeforeReturn.load());
}

TEST(Threads, SynchronizeRaisesTheHandlersExceptionInTheWorker) {
  // Written on the worker without a lock; the test reads it only after WaitFor has returned.
  std::string caught;
  std::atomic<bool> returned{false};
  BodyThread t(true, [&](BodyThread& self) {
    try {
      // The throw happens on the user-interface thread, but the exception has to come out of this
      // call on the worker.
      self.Synchronize([] { throw Exception("tick failed"); });
    } catch (const Exception& e) {
      caught = e.Message();
    }
    returned = true;
  });
  t.Resume();
  ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));  // CheckSynchronize itself must not throw
  t.WaitFor();
  EXPECT_EQ(caught, "tick failed");
}

TEST(Threads, SynchronizeOnTheUserInterfaceThreadRunsAtOnce) {
  // This worker is never resumed. Synchronize depends on the calling thread, not on the state of
  // the object it is called on.
  BodyThread t(true, [](BodyThread&) {});
  bool ran = false;
  t.Synchronize([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_THROW(t.Synchronize([] { throw Exception("direct"); }), Exception);
  t.Synchronize(nullptr);  // an empty method does nothing
}

TEST(Threads, SynchronizeWorksFromAPlainThread) {
  BodyThread helper(true, [](BodyThread&) {});
  std::atomic<DWORD> ranOn{0};
  std::atomic<bool> returned{false};
  std::thread plain([&] {
    // The caller is a std::thread with no TThread of its own; the helper object only provides the
    // method.
    helper.Synchronize([&] { ranOn = GetCurrentThreadId(); });
    returned = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
  // Joining before the pump would deadlock: this thread would wait for plain, while plain waits
  // for this thread to run its request.
  plain.join();
  EXPECT_EQ(ranOn.load(), GetCurrentThreadId());
}

TEST(Threads, WaitForOnTheUserInterfaceThreadServesSynchronize) {
  int handedOver = 0;  // touched only on the user-interface thread
  BodyThread t(true, [&](BodyThread& self) {
    for (int i = 0; i < 3; ++i) self.Synchronize([&] { ++handedOver; });
  });
  t.Resume();
  t.WaitFor();  // would deadlock if it did not run the hand-overs
  EXPECT_EQ(handedOver, 3);
}

TEST(Threads, OnTerminateRunsOnTheUserInterfaceThreadBeforeWaitForReturns) {
  BodyThread t(true, [](BodyThread&) {});
  // Both variables are plain because the handler runs on this thread, inside the WaitFor call
  // below.
  DWORD ranOn = 0;
  TObject* sender = nullptr;
  t.OnTerminate = [&](TObject* s) {
    ranOn = GetCurrentThreadId();
    sender = s;
  };
  t.Resume();
  t.WaitFor();
  EXPECT_EQ(ranOn, GetCurrentThreadId());
  EXPECT_EQ(sender, &t);
}

TEST(Threads, CheckSynchronizeWithNothingPending) {
  auto start = Clock::now();
  EXPECT_FALSE(CheckSynchronize());
  // A negative time-out must behave like 0 and return at once, not wait without limit.
  EXPECT_FALSE(CheckSynchronize(-5));
  EXPECT_LT(MsSince(start), 5000);
  start = Clock::now();
  EXPECT_FALSE(CheckSynchronize(100));
  EXPECT_GE(MsSince(start), 100);
}

TEST(Threads, CheckSynchronizeWakesForARequestThatArrivesWhileItWaits) {
  std::atomic<bool> ran{false};
  BodyThread t(true, [&](BodyThread& self) {
    // The delay lets the main thread enter its wait first, so the request has to wake it and is
    // not simply found in the queue.
    Sleep(50);
    self.Synchronize([&] { ran = true; });
  });
  t.Resume();
  auto start = Clock::now();
  EXPECT_TRUE(CheckSynchronize(30000));
  EXPECT_LT(MsSince(start), 15000);
  EXPECT_TRUE(ran.load());
  t.WaitFor();
}

TEST(Threads, CheckSynchronizeElsewhereDoesNothing) {
  bool result = true;
  std::thread([&] { result = CheckSynchronize(10); }).join();
  EXPECT_FALSE(result);
}

TEST(Threads, WakeMainThreadIsCalledOnTheWorkerWhenARequestIsQueued) {
  std::atomic<int> wakes{0};
  std::atomic<DWORD> wokenFrom{0};
  // Set before the worker starts, so the worker finds the hook in place when it queues its
  // request.
  WakeMainThread = [&] {
    wokenFrom = GetCurrentThreadId();
    ++wakes;
  };
  EXPECT_TRUE(static_cast<bool>(WakeMainThread));
  BodyThread t(true, [&](BodyThread& self) { self.Synchronize([] {}); });
  t.Resume();
  // SpinUntil does not serve requests, so a wake seen here came from the queueing alone, while the
  // request was still pending.
  ASSERT_TRUE(SpinUntil([&] { return wakes.load() > 0; }));
  EXPECT_EQ(wokenFrom.load(), t.ThreadID());
  t.WaitFor();
  // Cleared only after the worker has ended; the lambda refers to locals of this test and must not
  // stay behind for later tests.
  WakeMainThread = nullptr;
  EXPECT_FALSE(static_cast<bool>(WakeMainThread));
  EXPECT_EQ(wakes.load(), 1);
}

// The worker waits once, with the given time-out, and reports how.
struct WaitProbe {
  Event event;
  std::atomic<bool> done{false};
  std::atomic<DWORD> result{0};
  std::atomic<long long> endedAtMs{0};  // since the probe's start
  // StartWaiting sets this again just before Resume, so endedAtMs leaves out the time spent on
  // creating the thread.
  Clock::time_point start = Clock::now();
};

// Returns once the worker is inside its wait, so a Suspend that follows hits a waiting thread. The
// worker keeps a reference to probe, so probe must outlive the returned thread; tests declare it
// first.
std::unique_ptr<BodyThread> StartWaiting(WaitProbe& probe, DWORD timeoutMs) {
  auto t = std::make_unique<BodyThread>(true, [&probe, timeoutMs](BodyThread&) {
    probe.result = WaitForSingleObject(probe.event.get(), timeoutMs);
    probe.endedAtMs = MsSince(probe.start);
    // Stored last: a test that sees done can rely on result and endedAtMs being set.
    probe.done = true;
  });
  probe.start = Clock::now();
  t->Resume();
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
  // returns void.
  EXPECT_TRUE(SpinUntil([&] { return t->Waiting(); }));
  return t;
}

TEST(ThreadSuspension, DeadlinePassedWhileSuspendedEndsTheWaitPromptlyOnResume) {
  WaitProbe probe;
  auto t = StartWaiting(probe, 1500);
  t->Suspend();
  std::this_thread::sleep_for(milliseconds(2000));  // the deadline passes meanwhile
  EXPECT_FALSE(probe.done.load()) << "a suspended worker must not leave its wait";
  // A worker suspended inside its wait still counts as waiting, unlike one stopped before it
  // enters a wait.
  EXPECT_TRUE(t->Waiting());
  auto resumed = Clock::now();
  t->Resume();
  ASSERT_TRUE(SpinUntil([&] { return probe.done.load(); }));
  EXPECT_EQ(probe.result.load(), WAIT_TIMEOUT);
  // A restarted or frozen time-out would need about 1500 ms more.
  EXPECT_LT(MsSince(resumed), 1000);
}

TEST(ThreadSuspension, EventSetWhileSuspendedIsSeenOnResume) {
  WaitProbe probe;
  auto t = StartWaiting(probe, 30000);
  t->Suspend();
  // The signal arrives during the suspension. It must not release the worker yet, and it must not
  // be lost either.
  SetEvent(probe.event.get());
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_FALSE(probe.done.load());
  auto resumed = Clock::now();
  t->Resume();
  ASSERT_TRUE(SpinUntil([&] { return probe.done.load(); }));
  EXPECT_EQ(probe.result.load(), WAIT_OBJECT_0);
  EXPECT_LT(MsSince(resumed), 10000);
  EXPECT_EQ(WaitForSingleObject(probe.event.get(), 0), WAIT_TIMEOUT) << "the worker's wait reset the event";
}

TEST(ThreadSuspension, DeadlineNotYetPassedKeepsRunningAfterResume) {
  WaitProbe probe;
  // The deadline lies at 3000 ms from the start. The suspension lasts until about 2000 and the
  // check for an early end comes at about 2100, which leaves some 900 ms still to run.
  auto t = StartWaiting(probe, 3000);
  t->Suspend();
  std::this_thread::sleep_for(milliseconds(2000));
  t->Resume();
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(probe.done.load()) << "the deadline has not passed yet";
  ASSERT_TRUE(SpinUntil([&] { return probe.done.load(); }));
  EXPECT_EQ(probe.result.load(), WAIT_TIMEOUT);
  EXPECT_GE(probe.endedAtMs.load(), 3000);
  // A time-out frozen during the suspension would end at about 5000 ms.
  EXPECT_LT(probe.endedAtMs.load(), 4500);
}

TEST(ThreadSuspension, WaitEnteredWhileSuspendedStartsItsTimeOutOnResume) {
  std::atomic<bool> go{false};
  WaitProbe probe;
  BodyThread t(true, [&](BodyThread&) {
    while (!go.load()) std::this_thread::sleep_for(milliseconds(1));
    probe.start = Clock::now();  // read by the test only after done
    probe.result = WaitForSingleObject(probe.event.get(), 300);
    probe.endedAtMs = MsSince(probe.start);
    probe.done = true;
  });
  t.Resume();
  // The worker is looping on go at this moment, so Suspend finds it running and only raises the
  // count. Setting go afterwards makes sure that the wait is reached while suspended.
  t.Suspend();  // the worker is not in a wait: it stops when it reaches one
  go = true;
  // Twice the 300 ms time-out: had the time-out started when the worker reached the wait, it would
  // be over before Resume.
  std::this_thread::sleep_for(milliseconds(600));
  EXPECT_FALSE(probe.done.load());
  EXPECT_FALSE(t.Waiting());
  auto resumed = Clock::now();
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return probe.done.load(); }));
  EXPECT_EQ(probe.result.load(), WAIT_TIMEOUT);
  EXPECT_GE(MsSince(resumed), 300) << "the time-out starts when the worker runs again";
}

TEST(ThreadSuspension, SleepKeepsItsDeadline) {
  std::atomic<bool> done{false};
  BodyThread t(true, [&](BodyThread&) {
    Sleep(1000);
    done = true;
  });
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return t.Waiting(); }));
  t.Suspend();
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_FALSE(done.load());
  auto resumed = Clock::now();
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return done.load(); }));
  // The 1000 ms deadline passed during the 1500 ms suspension, so Sleep should end at once. A
  // sleep that started again would need another 1000 ms and miss this limit.
  EXPECT_LT(MsSince(resumed), 700);
}

TEST(ThreadSuspension, WaitAnyOnResumePicksTheLowestSignalledIndex) {
  Event kill, stop;
  std::atomic<DWORD> result{0};
  std::atomic<bool> done{false};
  BodyThread t(true, [&](BodyThread&) {
    HANDLE handles[] = {kill.get(), stop.get()};
    result = WaitForMultipleObjects(2, handles, FALSE, 30000);
    done = true;
  });
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return t.Waiting(); }));
  t.Suspend();
  // The event with the higher index is set first, so the expected result of index 0 shows that
  // position in the array decides, not the order of signalling.
  SetEvent(stop.get());
  SetEvent(kill.get());
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(done.load());
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return done.load(); }));
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(stop.get(), 0), WAIT_OBJECT_0) << "only the returned event is reset";
}

TEST(ThreadSuspension, SuspendAndResumeNest) {
  WaitProbe probe;
  auto t = StartWaiting(probe, INFINITE);
  t->Suspend();
  t->Suspend();
  SetEvent(probe.event.get());
  // The count falls from 2 to 1. The event is already set, so the remaining suspension is all that
  // holds the worker.
  t->Resume();
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_TRUE(t->Suspended());
  EXPECT_FALSE(probe.done.load());
  t->Resume();
  ASSERT_TRUE(SpinUntil([&] { return probe.done.load(); }));
  EXPECT_EQ(probe.result.load(), WAIT_OBJECT_0);
}

TEST(ThreadSuspension, ResumeOfARunningThreadDoesNotGoBelowZero) {
  WaitProbe probe;
  auto t = StartWaiting(probe, INFINITE);
  // StartWaiting has already brought the count to 0. If these two calls took it to -2, the single
  // Suspend below would only reach -1 and the thread would not count as suspended.
  t->Resume();
  t->Resume();
  EXPECT_FALSE(t->Suspended());
  t->Suspend();
  EXPECT_TRUE(t->Suspended()) << "one Suspend suspends again";
  t->Resume();
  SetEvent(probe.event.get());
  ASSERT_TRUE(SpinUntil([&] { return probe.done.load(); }));
}

TEST(ThreadSuspension, SuspendOnTheWorkerItselfStopsItAtOnce) {
  std::atomic<int> step{0};
  BodyThread t(true, [&](BodyThread& self) {
    step = 1;
    self.Suspend();
    step = 2;
  });
  t.Resume();
  // Both conditions are needed: step becomes 1 just before the worker calls Suspend, so step alone
  // could be seen while it is still running.
  ASSERT_TRUE(SpinUntil([&] { return step.load() == 1 && t.Suspended(); }));
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(step.load(), 1);
  t.Resume();
  t.WaitFor();
  EXPECT_EQ(step.load(), 2);
}

TEST(ThreadSuspension, SuspensionPointStopsABusyLoop) {
  std::atomic<long> rounds{0};
  BodyThread t(true, [&](BodyThread& self) {
    while (!self.Terminated()) {
      ++rounds;
      SuspensionPoint();
    }
  });
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return rounds.load() > 100; }));
  t.Suspend();
  // Suspend does not stop the loop at once; the pause lets the worker finish its round and reach
  // SuspensionPoint before the counter is sampled.
  std::this_thread::sleep_for(milliseconds(50));
  long stoppedAt = rounds.load();
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_EQ(rounds.load(), stoppedAt);
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return rounds.load() > stoppedAt; }));
}

TEST(ThreadSuspension, SuspendedWorkersUseNoProcessorTime) {
  // One worker would spin through SuspensionPoint, another sits in a wait
  // whose deadline has passed: both would burn a core if they polled.
  std::atomic<long> rounds{0};
  BodyThread busy(true, [&](BodyThread& self) {
    while (!self.Terminated()) {
      ++rounds;
      SuspensionPoint();
    }
  });
  WaitProbe probe;
  // The 50 ms deadline passes during the pauses below, so the worker sits suspended in an expired
  // wait while processor time is measured.
  auto waiting = StartWaiting(probe, 50);
  waiting->Suspend();
  busy.Resume();
  ASSERT_TRUE(SpinUntil([&] { return rounds.load() > 100; }));
  busy.Suspend();
  std::this_thread::sleep_for(milliseconds(100));
  double cpu0 = ProcessCpuMs();
  std::this_thread::sleep_for(milliseconds(600));
  double used = ProcessCpuMs() - cpu0;
  // A single polling worker would use close to 600 ms in this span, and two could use about 1200,
  // so 200 separates idle from polling with room for noise.
  EXPECT_LT(used, 200.0) << "processor time used in 600 ms by two suspended workers";
  busy.Resume();
  waiting->Resume();
  ASSERT_TRUE(SpinUntil([&] { return probe.done.load(); }));
}

TEST(ThreadSuspension, SynchronizeIsABlockingPointAfterTheHandOver) {
  std::atomic<bool> queued{false};
  std::atomic<bool> after{false};
  WakeMainThread = [&] { queued = true; };
  BodyThread t(true, [&](BodyThread& self) {
    self.Synchronize([] {});
    after = true;
  });
  t.Resume();
  // Waits without serving, so the request is known to be queued and the Suspend below takes hold
  // before the method has run.
  ASSERT_TRUE(SpinUntil([&] { return queued.load(); }));
  WakeMainThread = nullptr;
  t.Suspend();
  EXPECT_TRUE(CheckSynchronize());
  std::this_thread::sleep_for(milliseconds(150));
  EXPECT_FALSE(after.load()) << "the suspended worker stays in Synchronize after it ran";
  t.Resume();
  t.WaitFor();
  EXPECT_TRUE(after.load());
}

TEST(ThreadSuspension, SuspendOnAnEndedThreadHasNoEffect) {
  BodyThread t(true, [](BodyThread&) {});
  t.Resume();
  t.WaitFor();
  t.Suspend();
  EXPECT_FALSE(t.Suspended());
}

TEST(ThreadSuspension, SuspendCountIsCapped) {
  BodyThread t(true, [](BodyThread&) {});
  for (int i = 0; i < TThread::MaxSuspendCount + 20; ++i) t.Suspend();
  // The loop starts at 1 and so makes MaxSuspendCount - 1 calls. From a capped count that leaves
  // exactly 1, which the next Resume takes to 0; the 20 surplus Suspend calls must have left no
  // trace.
  for (int i = 1; i < TThread::MaxSuspendCount; ++i) t.Resume();
  EXPECT_TRUE(t.Suspended());
  t.Resume();
  EXPECT_FALSE(t.Suspended());
  t.WaitFor();
}

TEST(ThreadEnd, TerminateIsSeenByExecute) {
  BodyThread t(true, [](BodyThread& self) {
    while (!self.Terminated()) Sleep(5);
    self.SetReturnValue(1);
  });
  t.Resume();
  Sleep(30);
  EXPECT_FALSE(t.Terminated());
  t.Terminate();
  EXPECT_TRUE(t.Terminated());
  EXPECT_EQ(t.WaitFor(), 1);
}

TEST(ThreadEnd, DestroyingANeverStartedThreadDoesNotRunExecute) {
  std::atomic<bool> ran{false};
  auto start = Clock::now();
  {
    BodyThread suspended(true, [&](BodyThread&) { ran = true; });
    // Unlike WaitFor, which lets such a thread begin, destruction must end it without ever
    // entering Execute.
    BodyThread running(false, [&](BodyThread&) { ran = true; });  // AfterConstruction never called
  }
  EXPECT_FALSE(ran.load());
  EXPECT_LT(MsSince(start), 10000);
}

TEST(ThreadEnd, DestroyingASuspendedWorkerLetsItEnd) {
  std::atomic<int> rounds{0};
  auto t = std::make_unique<BodyThread>(true, [&](BodyThread& self) {
    while (!self.Terminated()) {
      ++rounds;
      Sleep(5);
    }
  });
  t->Resume();
  ASSERT_TRUE(SpinUntil([&] { return rounds.load() > 2; }));
  // Two suspensions, so releasing just one level would not be enough for the worker to see the
  // termination flag and leave its loop.
  t->Suspend();
  t->Suspend();
  t.reset();  // must not hang
}

TEST(ThreadEnd, TerminateDoesNotCutAKernelWaitShort) {
  Event never;
  auto t = std::make_unique<BodyThread>(true, [&](BodyThread&) { WaitForSingleObject(never.get(), 600); });
  t->Resume();
  ASSERT_TRUE(SpinUntil([&] { return t->Waiting(); }));
  auto start = Clock::now();
  t.reset();
  // The flag is set at once, but the wait still runs for its 600 ms. The limit of 300 allows for
  // the time that passed before start was taken.
  EXPECT_GE(MsSince(start), 300) << "destruction waits for the worker's wait to end";
}

TEST(ThreadEnd, OwnerWakesAWorkerInALongWaitBeforeDestroyingIt) {
  Event kill;
  std::atomic<DWORD> result{0};
  auto t = std::make_unique<BodyThread>(true, [&](BodyThread&) { result = WaitForSingleObject(kill.get(), INFINITE); });
  t->Resume();
  ASSERT_TRUE(SpinUntil([&] { return t->Waiting(); }));
  t->Suspend();  // stopped in its wait, as an idle timer's worker is
  // The flag does not end an INFINITE wait, so the event must be set before the destructor waits
  // for the worker. No Resume is called: a terminated worker has to get past its suspension by
  // itself.
  t->Terminate();
  SetEvent(kill.get());
  t.reset();
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
}

TEST(ThreadEnd, DestroyingOnTheUserInterfaceThreadServesAPendingSynchronize) {
  std::atomic<int> handedOver{0};
  auto t = std::make_unique<BodyThread>(true, [&](BodyThread& self) {
    while (!self.Terminated()) self.Synchronize([&] { ++handedOver; });
  });
  t->Resume();
  ASSERT_TRUE(PumpUntil([&] { return handedOver.load() > 0; }));
  // From here on only the destructor can serve requests, and the worker may queue another one
  // before it sees the flag.
  t.reset();  // the worker is (about to be) in Synchronize: must not deadlock
  EXPECT_GT(handedOver.load(), 0);
}

TEST(ThreadEnd, WaitForOnItselfRaises) {
  std::string message;
  BodyThread t(true, [&](BodyThread& self) {
    try {
      // A thread waiting for its own end would never return, so the call has to raise instead of
      // block.
      self.WaitFor();
    } catch (const EThread& e) {
      message = e.Message();
    }
  });
  t.Resume();
  t.WaitFor();
  EXPECT_NE(message.find("itself"), std::string::npos) << message;
}

// Kept outside the object because the object deletes itself; the counter is what remains to show
// that its destructor ran.
std::atomic<int> gFreedThreads{0};

class SelfFreeingThread : public TThread {
public:
  SelfFreeingThread() : TThread(true) {}
  ~SelfFreeingThread() override {
    TerminateAndWait();  // on its own worker: only sets the flag
    ++gFreedThreads;
  }

protected:
  void Execute() override { Sleep(10); }
};

TEST(ThreadEnd, FreeOnTerminateDeletesTheObjectOnItsWorker) {
  int before = gFreedThreads.load();
  std::atomic<bool> terminated{false};
  auto* t = new SelfFreeingThread;
  // Has to be set before Resume. Once the worker runs, it may delete the object at any time, so
  // the test does not touch t after that call.
  t->SetFreeOnTerminate(true);
  EXPECT_TRUE(t->FreeOnTerminate());
  t->OnTerminate = [&](TObject*) { terminated = true; };
  t->Resume();
  // Pumping is needed because OnTerminate runs on the user-interface thread; the worker cannot go
  // on to delete the object until that has been served.
  ASSERT_TRUE(PumpUntil([&] { return gFreedThreads.load() == before + 1; }));
  EXPECT_TRUE(terminated.load()) << "OnTerminate runs before the object is freed";
}

TEST(ThreadEnd, ExceptionFromExecuteIsKept) {
  BodyThread t(true, [](BodyThread& self) {
    // Set before the throw, to show that the exception does not discard a return value that was
    // already stored.
    self.SetReturnValue(5);
    throw Exception("worker failed");
  });
  EXPECT_FALSE(t.FatalException());
  t.Resume();
  EXPECT_EQ(t.WaitFor(), 5);
  ASSERT_TRUE(t.FatalException());
  try {
    std::rethrow_exception(t.FatalException());
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "worker failed");
  }
}

TEST(ThreadEnd, HandleIsSignalledWhenTheThreadHasEnded) {
  Event go;
  BodyThread t(true, [&](BodyThread&) { WaitForSingleObject(go.get(), INFINITE); });
  EXPECT_EQ(WaitForSingleObject(t.Handle(), 0), WAIT_TIMEOUT);
  t.Resume();
  Event other;
  HANDLE handles[] = {other.get(), t.Handle()};
  // The worker is still blocked on go and other is never set, so neither handle is signalled and
  // the wait must time out.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 50), WAIT_TIMEOUT);
  SetEvent(go.get());
  // The thread's handle is at index 1, hence WAIT_OBJECT_0 + 1; thread handles and events can be
  // mixed in one wait.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 20000), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForSingleObject(t.Handle(), 0), WAIT_OBJECT_0) << "a thread handle stays signalled";
  EXPECT_EQ(SetEvent(t.Handle()), FALSE) << "a thread handle is not an event";
}

TEST(ThreadEnd, ManyWorkersHandOverConcurrently) {
  int counter = 0;  // only the user-interface thread touches it
  std::vector<std::unique_ptr<BodyThread>> threads;
  for (int i = 0; i < 6; ++i) {
    threads.push_back(std::make_unique<BodyThread>(true, [&](BodyThread& self) {
      // Each call blocks its worker until the increment has run on the user-interface thread, so a
      // plain int loses nothing: 6 workers with 50 rounds each give 300.
      for (int k = 0; k < 50; ++k) self.Synchronize([&] { ++counter; });
    }));
  }
  for (auto& t : threads) t->Resume();
  for (auto& t : threads) t->WaitFor();
  EXPECT_EQ(counter, 300);
}

// Keeps a sum within the range of nice values: a base of 15 with an offset of 10 gives 25, which
// becomes 19.
int Clamp(int nice) { return std::clamp(nice, -20, 19); }

struct PriorityCase {
  TThreadPriority priority;
  int offset;  // from the process's nice value; tpIdle is absolute
};

class ThreadPriorityTest : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(ThreadPriorityTest, LoweringIsAppliedAtTheStartAndWhileRunning) {
  const int base = getpriority(PRIO_PROCESS, 0);
  const PriorityCase& c = GetParam();
  // With a base of 0, tpLower expects 5 and tpLowest 10, while tpIdle expects 19 whatever the base
  // is.
  const int expected = c.priority == tpIdle ? 19 : Clamp(base + c.offset);
  Event release;
  // Lies outside the nice range, so a value the worker never stored cannot pass for a real one.
  std::atomic<int> atStart{-100};
  BodyThread t(true, [&](BodyThread&) {
    // On Linux the nice value belongs to the single thread, and PRIO_PROCESS accepts a thread
    // identifier.
    atStart = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId()));
    WaitForSingleObject(release.get(), INFINITE);
  });
  t.SetPriority(c.priority);
  EXPECT_EQ(t.Priority(), c.priority);
  t.Resume();
  // The worker stores atStart before it enters its wait, so the value can be read once Waiting is
  // true.
  ASSERT_TRUE(SpinUntil([&] { return t.Waiting(); }));
  EXPECT_EQ(atStart.load(), expected);
  t.SetPriority(tpIdle);  // lowering further is always permitted
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(t.ThreadID())), 19);
  EXPECT_EQ(t.Priority(), tpIdle);
  SetEvent(release.get());
  t.WaitFor();
}

INSTANTIATE_TEST_SUITE_P(Threads, ThreadPriorityTest,
                         ::testing::Values(PriorityCase{tpNormal, 0}, PriorityCase{tpLower, 5},
                                           PriorityCase{tpLowest, 10}, PriorityCase{tpIdle, 0}));

TEST(Threads, RaisingThePriorityNeverFails) {
  Event release;
  BodyThread t(true, [&](BodyThread&) { WaitForSingleObject(release.get(), INFINITE); });
  t.SetPriority(tpTimeCritical);
  t.Resume();
  ASSERT_TRUE(SpinUntil([&] { return t.Waiting(); }));
  t.SetPriority(tpHighest);  // permitted or not, no error
  // Priority reports the level that was asked for, whether or not the system granted it.
  EXPECT_EQ(t.Priority(), tpHighest);
  t.SetPriority(static_cast<TThreadPriority>(99));
  EXPECT_EQ(t.Priority(), tpNormal) << "values outside the enumeration count as tpNormal";
  SetEvent(release.get());
  t.WaitFor();
}

// The worker loop of a threaded timer, built from the primitives: wait for
// the kill or the stop event with the rest of the interval, then hand the
// tick over.
TEST(Threads, TimerShapedWorkerStopsAndKillsAsExpected) {
  Event kill, stop;
  int ticks = 0;  // user-interface thread only
  std::atomic<int> handedOver{0};
  BodyThread t(true, [&](BodyThread& self) {
    HANDLE handles[] = {kill.get(), stop.get()};
    while (!self.Terminated()) {
      // Drops a stop signal left over from the previous round, so that it cannot cut the new
      // interval short.
      ResetEvent(stop.get());
      // The kill event comes first in the array, so it wins when both are signalled. Any other
      // result, the stop event or the time-out, goes on to the tick.
      if (WaitForMultipleObjects(2, handles, FALSE, 60000) == WAIT_OBJECT_0) return;
      // Terminate may have been called during the wait; checking again avoids handing over one
      // more tick.
      if (self.Terminated()) break;
      self.Synchronize([&] { ++ticks; });
      // Counted after Synchronize has returned, so a test that sees 1 here knows that ticks has
      // been raised too.
      ++handedOver;
    }
  });
  t.Resume();
  // Setting stop before the worker waits would be useless, since the ResetEvent at the top of the
  // loop could erase the signal.
  ASSERT_TRUE(SpinUntil([&] { return t.Waiting(); }));
  auto start = Clock::now();
  SetEvent(stop.get());  // cuts the 60 s wait short: a tick follows at once
  ASSERT_TRUE(PumpUntil([&] { return handedOver.load() == 1; }));
  EXPECT_LT(MsSince(start), 15000);
  EXPECT_EQ(ticks, 1);
  ASSERT_TRUE(SpinUntil([&] { return t.Waiting(); }));
  SetEvent(kill.get());
  t.WaitFor();
  EXPECT_EQ(ticks, 1) << "the kill event ends the loop without a tick";
}

}  // namespace
