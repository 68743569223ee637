// TTimer on the headless host's virtual clock, the application loop, and
// thread hand-overs served by the host.

#include <atomic>
#include <thread>

#include "controls_support.h"
#include "rtl/Threads.h"

using namespace controls_test;

namespace {

using Ticks = std::vector<uint64_t>;

// Timers are heap objects handed to `owner`, so a test creates them with a bare new and leaves the
// freeing to the fixture.
class TimerTest : public ::testing::Test {
protected:
  // Records the virtual time of every tick of `t`.
  void Record(TTimer* t, Ticks* ticks) {
    // The handler keeps the bare pointer, so the vector must stay alive for as long as the clock
    // is still being advanced.
    t->OnTimer = [this, ticks](TObject*) { ticks->push_back(host.Milliseconds()); };
  }
  // Declared ahead of `owner` because members are destroyed in reverse order: the timers that
  // `owner` holds go first, while the host and its clock still exist.
  THeadlessHost host;
  TComponent owner{nullptr};
};

// The second and third advance pin the edge of a due point: 1000 + 199 stops at 1199, one short of
// 1200, and the last millisecond lands on it exactly, which counts as due.
TEST_F(TimerTest, TicksAreDueAtStartPlusMultiplesOfTheInterval) {
  auto* t = new TTimer(&owner);
  EXPECT_TRUE(t->Enabled());
  EXPECT_EQ(t->Interval(), 1000u);
  t->SetInterval(300);
  Ticks ticks;
  Record(t, &ticks);
  host.Advance(1000);
  EXPECT_EQ(ticks, (Ticks{300, 600, 900}));
  EXPECT_EQ(host.Milliseconds(), 1000u);
  host.Advance(199);
  EXPECT_EQ(ticks.size(), 3u);
  host.Advance(1);
  EXPECT_EQ(ticks, (Ticks{300, 600, 900, 1200}));
}

// At 600 both timers are due, `a` for the third time and `b` for the second. `b` ticks first
// although `a` was created first, because SetInterval starts a schedule and `b` got its interval
// first.
TEST_F(TimerTest, TimersDueTogetherTickInTheOrderTheyStarted) {
  auto* a = new TTimer(&owner);
  auto* b = new TTimer(&owner);
  std::vector<std::string> order;
  b->SetInterval(300);
  a->SetInterval(200);
  a->OnTimer = [&](TObject*) { order.push_back("a" + std::to_string(host.Milliseconds())); };
  b->OnTimer = [&](TObject*) { order.push_back("b" + std::to_string(host.Milliseconds())); };
  host.Advance(600);
  EXPECT_EQ(order, (std::vector<std::string>{"a200", "b300", "a400", "b600", "a600"}));
}

TEST_F(TimerTest, IntervalZeroAndDisabledTimersDoNotTick) {
  auto* t = new TTimer(&owner);
  Ticks ticks;
  Record(t, &ticks);
  t->SetInterval(0);
  host.Advance(5000);
  EXPECT_TRUE(ticks.empty());
  t->SetInterval(100);  // starts now, at 5000
  t->SetEnabled(false);
  host.Advance(1000);
  EXPECT_TRUE(ticks.empty());
  t->SetEnabled(true);  // a fresh schedule from 6000
  host.Advance(250);
  EXPECT_EQ(ticks, (Ticks{6100, 6200}));
}

TEST_F(TimerTest, ATimerWithoutHandlerTicksNothingAndFailsNothing) {
  auto* t = new TTimer(&owner);
  t->SetInterval(10);
  // Ten due points, 10 to 100, pass while OnTimer is empty. They are not made up once Record
  // assigns a handler, so the list begins at 110.
  host.Advance(100);
  Ticks ticks;
  Record(t, &ticks);
  host.Advance(20);
  EXPECT_EQ(ticks, (Ticks{110, 120})) << "assigning the handler keeps the schedule";
}

// The three timers share the due point 100, so each handler changes the set of timers while that
// point is being served. The slower one goes on from 100 in steps of 250 to 350, 600 and 850; its
// next point, 1100, lies beyond the advance.
TEST_F(TimerTest, AHandlerMayDisableChangeOrFreeItsTimer) {
  auto* once = new TTimer(&owner);
  once->SetInterval(100);
  int onceTicks = 0;
  once->OnTimer = [&](TObject* sender) {
    ++onceTicks;
    static_cast<TTimer*>(sender)->SetEnabled(false);
  };
  auto* slower = new TTimer(&owner);
  slower->SetInterval(100);
  Ticks slowerTicks;
  slower->OnTimer = [&](TObject*) {
    slowerTicks.push_back(host.Milliseconds());
    slower->SetInterval(250);  // restarts the schedule from now
  };
  auto* freed = new TTimer(&owner);
  freed->SetInterval(100);
  int freedTicks = 0;
  freed->OnTimer = [&](TObject* sender) {
    // Counted before the delete, because the handler belongs to the timer and its captures may go
    // with it.
    ++freedTicks;
    delete sender;
  };
  host.Advance(1000);
  EXPECT_EQ(onceTicks, 1);
  EXPECT_EQ(freedTicks, 1);
  // Freeing a timer takes it off its owner's list, which leaves two of three, so the owner does
  // not delete it a second time.
  EXPECT_EQ(owner.ComponentCount(), 2);
  EXPECT_EQ(slowerTicks, (Ticks{100, 350, 600, 850}));
}

TEST_F(TimerTest, AHandlerMayFreeAnotherTimerDueAtTheSameTime) {
  auto* a = new TTimer(&owner);
  auto* b = new TTimer(&owner);
  a->SetInterval(100);
  b->SetInterval(100);
  int bTicks = 0;
  a->OnTimer = [&](TObject*) {
    delete b;
    // `a` ticks again at 200 and 300; with the pointer cleared, those deletes do nothing.
    b = nullptr;
  };
  b->OnTimer = [&](TObject*) { ++bTicks; };
  host.Advance(300);
  EXPECT_EQ(bTicks, 0);
}

// ProcessMessages is called from inside the tick, the point where a timer still counted as due
// would fire again. `depth` would then reach 2, while the three ticks at 100, 200 and 300 keep it
// at 1.
TEST_F(TimerTest, ANestedLoopInAHandlerDoesNotReenterTheTimer) {
  auto* t = new TTimer(&owner);
  t->SetInterval(100);
  int depth = 0, maxDepth = 0, ticks = 0;
  t->OnTimer = [&](TObject*) {
    ++ticks;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    Application.ProcessMessages();
    --depth;
  };
  host.Advance(300);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(maxDepth, 1);
}

// A host whose clock the test sets, as a window host's real clock moves
// while its loop is busy.
class JumpHost : public THost {
public:
  // The host registers itself, so declaring one is enough to put the application on its clock.
  // Writing `now` fires nothing by itself; a tick comes when ProcessMessages next looks at the
  // clock.
  JumpHost() { Application.SetHost(this); }
  // Unregistering leaves Application without a pointer to a dead host, and a later test may assert
  // that no host is set.
  ~JumpHost() override { Application.SetHost(nullptr); }
  uint64_t Milliseconds() override { return now; }
  void WaitForWork(int) override {}
  uint64_t now = 0;
};

TEST(TimerLateness, ALateLoopGetsOneTickAndTheScheduleKeepsItsPhase) {
  JumpHost host;
  TComponent owner(nullptr);
  auto* t = new TTimer(&owner);
  t->SetInterval(100);
  Ticks ticks;
  t->OnTimer = [&](TObject*) { ticks.push_back(host.now); };
  host.now = 1050;  // ten due points passed
  Application.ProcessMessages();
  EXPECT_EQ(ticks, (Ticks{1050}));
  host.now = 1099;
  Application.ProcessMessages();
  EXPECT_EQ(ticks.size(), 1u) << "the next tick is due at 1100, on the old phase";
  host.now = 1100;
  Application.ProcessMessages();
  EXPECT_EQ(ticks, (Ticks{1050, 1100}));
  EXPECT_EQ(Application.NextTimerDue(), std::optional<uint64_t>(1200));
}

// The timer is started before there is a host. The new host's clock begins at 0, so the first due
// point becomes 0 + 100.
TEST(TimerLateness, ANewHostRestartsTheSchedulesOnItsClock) {
  TComponent owner(nullptr);
  auto* t = new TTimer(&owner);
  t->SetInterval(100);
  THeadlessHost host;
  EXPECT_EQ(Application.NextTimerDue(), std::optional<uint64_t>(100));
  Ticks ticks;
  t->OnTimer = [&](TObject*) { ticks.push_back(host.Milliseconds()); };
  host.Advance(100);
  EXPECT_EQ(ticks, (Ticks{100}));
}

// ------------------------------------------------------------------ the loop

TEST_F(TimerTest, RunEndsOnTerminateAndShowsTheMainForm) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 40, 30);
  bool created = false;
  form.OnCreate = [&](TObject*) { created = true; };
  Application.SetMainForm(&form);
  auto* t = new TTimer(&owner);
  t->SetInterval(250);
  int ticks = 0;
  t->OnTimer = [&](TObject*) {
    // Ticks fall at 250, 500 and 750, and the third asks the loop to end, which is why the clock
    // stands at 750 afterwards.
    if (++ticks == 3) Application.Terminate();
  };
  Application.Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(host.Milliseconds(), 750u) << "the headless loop jumps from due point to due point";
  EXPECT_TRUE(created);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(host.Form(), &form);
  EXPECT_FALSE(Application.Terminated()) << "Run clears the request for the next Run";
  Application.SetMainForm(nullptr);
}

TEST_F(TimerTest, RunEndsWhenTheMainFormCloses) {
  auto* form = new TForm(nullptr);
  Application.SetMainForm(form);
  int closes = 0;
  form->OnClose = [&](TObject*) { ++closes; };
  auto* t = new TTimer(&owner);
  t->SetInterval(100);
  t->OnTimer = [&](TObject*) { form->Close(); };
  Application.Run();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(form->Visible());
  // Closing hides the form without freeing it, so the test still has to delete it. The clock must
  // not be advanced after this, since the timer's handler still uses the pointer.
  delete form;
  EXPECT_EQ(Application.MainForm(), nullptr) << "a freed main form is forgotten";
  EXPECT_EQ(host.Form(), nullptr);
}

TEST(Loop, WithoutAHostRunReturnsAtOnce) {
  ASSERT_EQ(Application.Host(), nullptr);
  Application.Run();
  SUCCEED();
}

// A worker that hands three calls to the main thread one after another. It is created suspended,
// so it starts at Resume, and it finishes only if the main thread keeps serving hand-overs.
class Handing : public TThread {
public:
  explicit Handing(std::atomic<int>* ran) : TThread(true), FRan(ran) {}

protected:
  void Execute() override {
    for (int i = 0; i < 3; ++i) {
      Synchronize([this] {
        EXPECT_TRUE(IsMainThread());
        ++*FRan;
      });
    }
  }

private:
  std::atomic<int>* FRan;
};

TEST_F(TimerTest, TheHostServesThreadHandOvers) {
  std::atomic<int> ran{0};
  Handing worker(&ran);
  worker.Resume();
  // The main thread has to serve before it waits: calling WaitFor first would leave the worker
  // stuck in Synchronize. The loop ends as soon as the third call has run.
  for (int i = 0; i < 1200 && ran < 3; ++i) host.ServeThreads(25);  // up to 30 s on a busy machine
  EXPECT_EQ(ran, 3);
  worker.WaitFor();
}

TEST_F(TimerTest, InRealTimeModeAdvanceServesThreadsAsTimePasses) {
  host.SetRealTimeThreads(true);
  std::atomic<int> ran{0};
  Handing worker(&ran);
  worker.Resume();
  auto* t = new TTimer(&owner);
  t->SetInterval(20);
  int ticks = 0;
  t->OnTimer = [&](TObject*) { ++ticks; };
  for (int i = 0; i < 750 && ran < 3; ++i) host.Advance(40);  // up to 30 s on a busy machine
  EXPECT_EQ(ran, 3);
  // One Advance(40) passes two due points of a 20 ms timer, so a single turn of the loop already
  // gives two ticks. The upper count depends on how fast the worker runs and is left open.
  EXPECT_GE(ticks, 2);
  worker.WaitFor();
}

TEST(Loop, ProcessMessagesOnAWorkerDoesNothing) {
  THeadlessHost host;
  TForm form(nullptr);
  host.Show(&form);
  form.Invalidate();
  // Painting belongs to the main thread. The join comes before the check, so the worker's pass is
  // over when the pending paint is looked at.
  std::thread worker([] { Application.ProcessMessages(); });
  worker.join();
  EXPECT_TRUE(host.PaintPending()) << "the worker's pass painted nothing";
}

}  // namespace
