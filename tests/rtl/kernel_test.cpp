// Kernel events, waits, Sleep and the counters.

#include "rtl/Kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The cast cuts off part milliseconds, so a result of 100 means that at least 100 ms have passed.
// That makes the lower bounds in these tests strict.
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// Owns an event for the length of a test.
class Event {
public:
  // Turns the bools into TRUE and FALSE. A failed creation leaves a null handle, which the
  // destructor skips.
  Event(bool manualReset, bool initialState)
      : h_(CreateEventA(nullptr, manualReset ? TRUE : FALSE, initialState ? TRUE : FALSE, nullptr)) {}
  ~Event() {
    if (h_ != nullptr) CloseHandle(h_);
  }
  // Two copies would close the same handle twice.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return h_; }
  // Passes ownership to the caller, who must close the handle. Clearing h_ keeps the destructor
  // from closing it again; get() returns null from then on.
  HANDLE release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }

private:
  HANDLE h_;
};

// The pair of results shows the reset behaviour: the second wait sees what the first one left
// behind.
struct ResetCase {
  const char* name;
  bool manualReset;
  bool initialState;
  DWORD first, second;  // two zero-time-out waits in a row
};

class EventResetTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(EventResetTest, InitialStateAndReset) {
  const ResetCase& c = GetParam();
  Event e(c.manualReset, c.initialState);
  ASSERT_NE(e.get(), nullptr);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), c.first);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), c.second);
}

// The last argument makes the case name part of the test name, where gtest accepts just letters,
// digits and underscores. Names with blanks would be rejected.
INSTANTIATE_TEST_SUITE_P(
    Kernel, EventResetTest,
    ::testing::Values(ResetCase{"ManualSignalledStaysSignalled", true, true, WAIT_OBJECT_0, WAIT_OBJECT_0},
                      ResetCase{"AutoSignalledIsResetByTheWait", false, true, WAIT_OBJECT_0, WAIT_TIMEOUT},
                      ResetCase{"ManualNotSignalled", true, false, WAIT_TIMEOUT, WAIT_TIMEOUT},
                      ResetCase{"AutoNotSignalled", false, false, WAIT_TIMEOUT, WAIT_TIMEOUT}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Kernel, SetAndResetManualEvent) {
  Event e(true, false);
  EXPECT_EQ(SetEvent(e.get()), TRUE);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_OBJECT_0);
  // Repeats the wait because the first one must not have used up the signal of a manual-reset
  // event.
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(ResetEvent(e.get()), TRUE);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_TIMEOUT);
}

TEST(Kernel, SettingAnAutoResetEventTwiceReleasesOneWait) {
  Event e(false, false);
  SetEvent(e.get());
  // Signals are not counted. The second SetEvent finds the event already signalled and adds
  // nothing, so one wait succeeds and the next times out.
  SetEvent(e.get());
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_TIMEOUT);
}

TEST(Kernel, ResetEventClearsAPendingAutoResetSignal) {
  Event e(false, true);
  // The event was created signalled and no wait has taken that signal yet, so the reset is what
  // makes the wait below time out.
  ResetEvent(e.get());
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_TIMEOUT);
}

TEST(Kernel, AutoResetEventReleasesOneWaiterPerSignal) {
  Event e(false, false);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  // The waits have a time-out of 20 seconds, so a lost signal ends as a wrong count and not as a
  // test that hangs.
  for (int i = 0; i < 2; ++i)
    waiters.emplace_back([&] {
      if (WaitForSingleObject(e.get(), 20000) == WAIT_OBJECT_0) ++released;
    });
  // Gives both threads time to enter their waits. A thread that is late does no harm, since the
  // signal stays pending until a wait takes it.
  std::this_thread::sleep_for(milliseconds(50));
  SetEvent(e.get());
  // The loop allows up to 10 seconds for the first release, which helps on a slow machine without
  // delaying a fast one.
  auto start = Clock::now();
  while (released.load() == 0 && MsSince(start) < 10000) std::this_thread::sleep_for(milliseconds(1));
  // Leaves time for a second thread to get through if one signal wrongly released both; checking
  // at once could miss it.
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(released.load(), 1);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_TIMEOUT) << "the released waiter reset the event";
  // Releases the other waiter. This has to come before the joins, which would otherwise last until
  // its wait timed out and leave the count at 1.
  SetEvent(e.get());
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released.load(), 2);
}

TEST(Kernel, ManualResetEventReleasesAllWaiters) {
  Event e(true, false);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] {
      if (WaitForSingleObject(e.get(), 20000) == WAIT_OBJECT_0) ++released;
    });
  std::this_thread::sleep_for(milliseconds(50));
  // One signal serves all four threads. It stays set, so a thread that starts its wait late gets
  // through as well.
  SetEvent(e.get());
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released.load(), 4);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_OBJECT_0);
}

// signalled holds the starting state of the three events; expected is the return value, a time-out
// or WAIT_OBJECT_0 plus the index.
struct AnyCase {
  const char* name;
  std::vector<bool> signalled;  // three auto-reset events
  DWORD expected;
};

class WaitAnyTest : public ::testing::TestWithParam<AnyCase> {};

TEST_P(WaitAnyTest, ReturnsTheLowestSignalledIndexAndResetsOnlyThatOne) {
  const AnyCase& c = GetParam();
  Event e0(false, c.signalled[0]), e1(false, c.signalled[1]), e2(false, c.signalled[2]);
  HANDLE handles[] = {e0.get(), e1.get(), e2.get()};
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), c.expected);
  for (int i = 0; i < 3; ++i) {
    // Works out which event the wait should have reset. For FirstAndLast the result is index 0, so
    // event 0 is used up, event 1 was not set and event 2 must still be signalled. On WAIT_TIMEOUT
    // no index matches and nothing counts as used up.
    bool consumed = c.expected == WAIT_OBJECT_0 + static_cast<DWORD>(i);
    bool stillSignalled = c.signalled[i] && !consumed;
    // The probe itself resets an auto-reset event, so each one is looked at a single time.
    EXPECT_EQ(WaitForSingleObject(handles[i], 0), stillSignalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT) << "event " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernel, WaitAnyTest,
                         ::testing::Values(AnyCase{"None", {false, false, false}, WAIT_TIMEOUT},
                                           AnyCase{"First", {true, false, false}, WAIT_OBJECT_0},
                                           AnyCase{"Middle", {false, true, false}, WAIT_OBJECT_0 + 1},
                                           AnyCase{"Last", {false, false, true}, WAIT_OBJECT_0 + 2},
                                           AnyCase{"FirstAndLast", {true, false, true}, WAIT_OBJECT_0},
                                           AnyCase{"LastTwo", {false, true, true}, WAIT_OBJECT_0 + 1},
                                           AnyCase{"All", {true, true, true}, WAIT_OBJECT_0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Kernel, WaitAnyWithTheSameHandleTwiceIsAllowed) {
  Event e(false, true);
  // A repeated handle is accepted when one signal is enough; a wait for all handles refuses it, as
  // the DuplicateInWaitAll case shows.
  HANDLE handles[] = {e.get(), e.get()};
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_OBJECT_0);
}

TEST(Kernel, WaitAnyWakesOnTheSecondHandle) {
  Event kill(false, false), stop(false, false);
  HANDLE handles[] = {kill.get(), stop.get()};
  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(50));
    SetEvent(stop.get());
  });
  auto start = Clock::now();
  // The return value must name the second handle, not merely report success, so that a caller can
  // tell which event woke it.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 20000), WAIT_OBJECT_0 + 1);
  // The bound lies far above the 50 ms delay and well below the 20 second time-out. It tolerates a
  // busy machine but catches a wait that is not woken by the signal.
  EXPECT_LT(MsSince(start), 10000);
  // The thread uses stop by reference, so it has to finish before the events go out of scope.
  setter.join();
}

TEST(Kernel, WaitAllNeedsEveryHandleAndResetsNothingUntilThen) {
  Event a(false, true), b(false, false), m(true, true);
  HANDLE handles[] = {a.get(), b.get(), m.get()};
  // b is not signalled, so the wait fails although a and m are ready.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(a.get(), 0), WAIT_OBJECT_0) << "a must not be consumed by a wait-all that failed";
  // The check above used up a's signal, so a is set again before the wait that should succeed.
  SetEvent(a.get());
  SetEvent(b.get());
  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a.get(), 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(b.get(), 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(m.get(), 0), WAIT_OBJECT_0) << "manual-reset events stay signalled";
}

TEST(Kernel, WaitAllCompletesWhenTheLastHandleIsSignalledLater) {
  // a is ready from the start and manual-reset, so the wait depends on b alone and must look at
  // both handles again when b is signalled.
  Event a(true, true), b(false, false);
  HANDLE handles[] = {a.get(), b.get()};
  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(50));
    SetEvent(b.get());
  });
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 20000), WAIT_OBJECT_0);
  setter.join();
}

TEST(Kernel, WaitTimesOutAfterAtLeastTheTimeOut) {
  Event e(false, false);
  auto start = Clock::now();
  EXPECT_EQ(WaitForSingleObject(e.get(), 100), WAIT_TIMEOUT);
  // Just the lower limit is checked, because a loaded machine may wake the thread at an arbitrary
  // later time.
  EXPECT_GE(MsSince(start), 100);
  HANDLE handles[] = {e.get()};
  start = Clock::now();
  EXPECT_EQ(WaitForMultipleObjects(1, handles, FALSE, 60), WAIT_TIMEOUT);
  EXPECT_GE(MsSince(start), 60);
}

TEST(Kernel, ZeroTimeOutDoesNotBlock) {
  Event e(false, false);
  auto start = Clock::now();
  // A hundred waits within 5 seconds leaves about 50 ms for each: generous for slow machines, yet
  // enough to notice waits that block.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(WaitForSingleObject(e.get(), 0), WAIT_TIMEOUT);
  EXPECT_LT(MsSince(start), 5000);
}

TEST(Kernel, SetEventEndsAWaitWellBeforeItsTimeOut) {
  Event e(false, false);
  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(50));
    SetEvent(e.get());
  });
  auto start = Clock::now();
  EXPECT_EQ(WaitForSingleObject(e.get(), 30000), WAIT_OBJECT_0);
  EXPECT_LT(MsSince(start), 10000);
  EXPECT_EQ(WaitForSingleObject(e.get(), 0), WAIT_TIMEOUT) << "the wait reset the auto-reset event";
  setter.join();
}

TEST(Kernel, InfiniteWaitEndsWhenSignalled) {
  Event e(true, false);
  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(30));
    SetEvent(e.get());
  });
  // There is no time-out to fall back on: if the signal were lost, the test would hang here.
  EXPECT_EQ(WaitForSingleObject(e.get(), INFINITE), WAIT_OBJECT_0);
  setter.join();
}

// Each case breaks one rule for the arguments. badIndex is the position of a null handle, and
// duplicate repeats the first handle in the second place.
struct BadWaitCase {
  const char* name;
  DWORD count;
  bool nullArray;
  bool waitAll;
  int badIndex;  // -1: all handles good
  bool duplicate;
};

class BadWaitTest : public ::testing::TestWithParam<BadWaitCase> {};

TEST_P(BadWaitTest, Fails) {
  const BadWaitCase& c = GetParam();
  std::vector<HANDLE> handles;
  // Keeps the original handles. The other vector is overwritten with a null or a repeated handle
  // below, so closing from it would leak one event or close one twice.
  std::vector<HANDLE> owned;
  // At least one event is created even for a count of zero, so the array pointer is valid and the
  // count is what is wrong.
  for (DWORD i = 0; i < std::max<DWORD>(c.count, 1); ++i) {
    // The events are created signalled, so a wait with good arguments would succeed at once, and
    // WAIT_FAILED can be put down to the bad argument.
    HANDLE h = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    owned.push_back(h);
    handles.push_back(h);
  }
  if (c.badIndex >= 0) handles[c.badIndex] = nullptr;
  // Writes to index 1, so a case with duplicate set needs a count of at least 2.
  if (c.duplicate) handles[1] = handles[0];
  EXPECT_EQ(WaitForMultipleObjects(c.count, c.nullArray ? nullptr : handles.data(), c.waitAll ? TRUE : FALSE, 0),
            WAIT_FAILED);
  for (HANDLE h : owned) CloseHandle(h);
}

INSTANTIATE_TEST_SUITE_P(Kernel, BadWaitTest,
                         ::testing::Values(BadWaitCase{"ZeroCount", 0, false, false, -1, false},
                                           BadWaitCase{"TooMany", MAXIMUM_WAIT_OBJECTS + 1, false, false, -1, false},
                                           BadWaitCase{"NullArray", 2, true, false, -1, false},
                                           BadWaitCase{"NullHandleFirst", 3, false, false, 0, false},
                                           BadWaitCase{"NullHandleLast", 3, false, true, 2, false},
                                           BadWaitCase{"DuplicateInWaitAll", 2, false, true, -1, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Kernel, MaximumNumberOfHandlesIsAccepted) {
  std::vector<HANDLE> handles;
  for (DWORD i = 0; i < MAXIMUM_WAIT_OBJECTS; ++i) handles.push_back(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  // Signalling the last handle shows that the full array is examined; the result must be the
  // highest index, MAXIMUM_WAIT_OBJECTS - 1.
  SetEvent(handles.back());
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, handles.data(), FALSE, 0),
            WAIT_OBJECT_0 + MAXIMUM_WAIT_OBJECTS - 1);
  for (HANDLE h : handles) CloseHandle(h);
}

TEST(Kernel, HandlesThatAreNotOpenAreRefused) {
  // Created and closed at once to get a value that used to be valid. No event is created between
  // the close and the loop, so the value is not handed out again.
  HANDLE closed = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  ASSERT_EQ(CloseHandle(closed), TRUE);
  // A value that was never a handle; it is compared, never dereferenced.
  HANDLE madeUp = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x1234));
  // Three kinds of bad handle: null, one already closed, and one that never existed. The functions
  // must refuse them alike.
  for (HANDLE h : {static_cast<HANDLE>(nullptr), closed, madeUp}) {
    EXPECT_EQ(SetEvent(h), FALSE);
    EXPECT_EQ(ResetEvent(h), FALSE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_FAILED) << "must fail at once, not wait";
    EXPECT_EQ(CloseHandle(h), FALSE);
  }
}

TEST(Kernel, ClosingAHandleEndsTheWaitsOnIt) {
  Event e(false, false);
  // A copy for the waiter, because release() below empties the owner.
  HANDLE h = e.get();
  // Starts at 0, which differs from WAIT_FAILED, so the final check passes only if the wait itself
  // returned that value.
  std::atomic<DWORD> result{0};
  std::thread waiter([&] { result = WaitForSingleObject(h, INFINITE); });
  std::this_thread::sleep_for(milliseconds(50));
  // The pause makes it likely that the wait has begun. If it has not, the wait starts on a closed
  // handle, and that fails too.
  EXPECT_EQ(CloseHandle(e.release()), TRUE);
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_FAILED);
}

TEST(Kernel, ClosingOneHandleOfAWaitAnyEndsIt) {
  Event keep(false, false), closing(false, false);
  HANDLE handles[] = {keep.get(), closing.get()};
  std::atomic<DWORD> result{0};
  std::thread waiter([&] { result = WaitForMultipleObjects(2, handles, FALSE, 30000); });
  std::this_thread::sleep_for(milliseconds(50));
  // Closes through release() so that the destructor does not close the handle a second time.
  CloseHandle(closing.release());
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_FAILED);
  EXPECT_EQ(SetEvent(keep.get()), TRUE) << "the other event is untouched";
}

TEST(Kernel, SignalledBeforeClosedStillSatisfiesTheWait) {
  HANDLE h = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  HANDLE other = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE handles[] = {h, other};
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_OBJECT_0);
  CloseHandle(h);
  CloseHandle(other);
}

TEST(Kernel, NamedEventsAreSeparateObjects) {
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "Panel");
  // On Windows a second call with the same name opens the existing event. Here the name does not
  // join them: setting a leaves b unsignalled.
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, "Panel");
  EXPECT_NE(a, b);
  SetEvent(a);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
  CloseHandle(a);
  CloseHandle(b);
}

TEST(Kernel, ManyWaitersAndSignallersStayConsistent) {
  // Every SetEvent of an auto-reset event releases at most one wait: the
  // releases never exceed the signals.
  Event e(false, false);
  std::atomic<int> released{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      // The short time-out brings each thread back to the stop flag within about 5 ms, so the
      // joins do not wait long once the signals have ended.
      while (!stop.load())
        if (WaitForSingleObject(e.get(), 5) == WAIT_OBJECT_0) ++released;
    });
  const int signals = 200;
  for (int i = 0; i < signals; ++i) {
    SetEvent(e.get());
    // A short pause after every eighth signal lets the waiters run. Signals set in a burst can
    // merge into one, so the number of releases is not fixed; the test checks just that it is
    // above zero and no higher than the signals.
    if (i % 8 == 0) std::this_thread::sleep_for(milliseconds(1));
  }
  // Gives the threads time to take a signal that is still pending before they are told to stop.
  std::this_thread::sleep_for(milliseconds(50));
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_LE(released.load(), signals);
  EXPECT_GT(released.load(), 0);
}

TEST(Kernel, SleepWaitsAtLeastTheTime) {
  auto start = Clock::now();
  Sleep(50);
  EXPECT_GE(MsSince(start), 50);
  start = Clock::now();
  // Zero must return promptly; the wide bound just excludes a long block.
  Sleep(0);
  EXPECT_LT(MsSince(start), 5000);
}

struct TickCase {
  uint64_t ms;
  DWORD ticks;
};

class TickCountTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickCountTest, WrapsAtTwoToTheThirtySecond) {
  EXPECT_EQ(TickCountFromMilliseconds(GetParam().ms), GetParam().ticks);
}

// The count is the milliseconds modulo 2^32, which is 4294967296. 49 days are 4233600000 ms and
// still fit, even with 0x1000 added. 50 days are 4320000000 ms and wrap to 25032704.
INSTANTIATE_TEST_SUITE_P(Kernel, TickCountTest,
                         ::testing::Values(TickCase{0, 0}, TickCase{1000, 1000}, TickCase{0xFFFFFFFFull, 0xFFFFFFFFu},
                                           TickCase{0x100000000ull, 0}, TickCase{0x100000005ull, 5},
                                           TickCase{49ull * 24 * 3600 * 1000 + 0x1000, 49u * 24 * 3600 * 1000 + 0x1000},
                                           TickCase{50ull * 24 * 3600 * 1000,
                                                    static_cast<DWORD>(50ull * 24 * 3600 * 1000 - 0x100000000ull)}));

struct ElapsedCase {
  DWORD start, now, elapsed;
};

class ElapsedTicksTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTicksTest, IsRightAcrossTheWrap) {
  EXPECT_EQ(ElapsedTicks(GetParam().start, GetParam().now), GetParam().elapsed);
}

// The difference is taken modulo 2^32, so it holds when now is the smaller number: from 0xFFFFFFF0
// to 0x10 is 0x20 ticks. In the last case the counter wraps to 0x64, and 0x100 ticks before the
// wrap plus 0x64 after it make 0x164.
INSTANTIATE_TEST_SUITE_P(Kernel, ElapsedTicksTest,
                         ::testing::Values(ElapsedCase{100, 250, 150}, ElapsedCase{0xFFFFFFF0u, 0x10u, 0x20u},
                                           ElapsedCase{0xFFFFFFFFu, 0u, 1u}, ElapsedCase{5, 5, 0},
                                           ElapsedCase{TickCountFromMilliseconds(0xFFFFFF00ull),
                                                       TickCountFromMilliseconds(0x100000064ull), 0x164u}));

TEST(Kernel, TickCountFollowsTheMonotonicClock) {
  DWORD t0 = GetTickCount();
  Sleep(30);
  // ElapsedTicks and not a comparison of the two counts, so the test also holds if the counter
  // wraps during the Sleep.
  DWORD elapsed = ElapsedTicks(t0, GetTickCount());
  EXPECT_GE(elapsed, 29u);  // the tick may turn over just after t0 was taken
  EXPECT_LT(elapsed, 30000u);
}

TEST(Kernel, PerformanceCounterRunsInNanoseconds) {
  int64_t frequency = 0;
  ASSERT_EQ(QueryPerformanceFrequency(&frequency), TRUE);
  // A billion counts per second make one count a nanosecond, which is why the 20 ms below are
  // written as 20 * 1000000.
  EXPECT_EQ(frequency, 1000000000);
  int64_t a = 0, b = 0;
  ASSERT_EQ(QueryPerformanceCounter(&a), TRUE);
  Sleep(20);
  ASSERT_EQ(QueryPerformanceCounter(&b), TRUE);
  EXPECT_GE(b - a, 20 * 1000000);
  // int64_t{30} makes the product 64 bits wide; 30 * 1000000000 would overflow an int.
  EXPECT_LT(b - a, int64_t{30} * 1000000000);
}

TEST(Kernel, CountersRefuseNullPointers) {
  EXPECT_EQ(QueryPerformanceFrequency(nullptr), FALSE);
  EXPECT_EQ(QueryPerformanceCounter(nullptr), FALSE);
}

TEST(Kernel, CurrentThreadIdDiffersBetweenThreads) {
  DWORD here = GetCurrentThreadId();
  DWORD there = 0;
  // The thread is joined within the same statement, so its write to there is complete before the
  // value is read.
  std::thread([&] { there = GetCurrentThreadId(); }).join();
  EXPECT_NE(here, 0u);
  EXPECT_NE(there, 0u);
  EXPECT_NE(here, there);
  // Asked again after the other thread has run: the number belongs to the thread and must not
  // change between calls.
  EXPECT_EQ(GetCurrentThreadId(), here);
}

}  // namespace
