// The embedded host: frames reported for what changed, pixels copied into a
// program's buffer, input reaching the controls, timers on the program's
// clock, and workers' hand-overs served by the program's loop.

#include "vcl/Embed.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "controls_support.h"
#include "rtl/Threads.h"
#include "vcl/Cursors.h"

using namespace controls_test;

namespace {

constexpr uint64_t kStart = 5'000'000;  // a program's clock is nowhere near 0

// A form of 200 x 150 (red) with one recording control of 40 x 30 at
// (50, 60), on an embedded host whose clock starts at kStart.
class EmbedTest : public ::testing::Test {
protected:
  void SetUp() override {
    host.OnFrame = [this](const TRect& r) { frames.push_back(r); };
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 150);
    form->SetColor(clRed);
    box = new TestCustom(form, &log, "box");
    box->SetBounds(50, 60, 40, 30);
    box->FillColor = clBlue;
    box->SetParent(form);
    host.Show(form);
  }
  void TearDown() override { delete form; }

  // The pixel (x, y) of Pixels() as blue, green, red.
  std::array<int, 3> Bgr(int x, int y) const {
    const uint8_t* p = host.Pixels() + static_cast<ptrdiff_t>(y) * host.Stride() + x * 4;
    return {p[0], p[1], p[2]};
  }

  TEmbeddedHost host{kStart};
  TForm* form = nullptr;
  TestCustom* box = nullptr;
  Log log;
  std::vector<TRect> frames;
};

TEST_F(EmbedTest, ShowReportsTheWholeFormOnceAndAQuietPassReportsNothing) {
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], (TRect{0, 0, 200, 150}));
  EXPECT_EQ(host.FrameCount(), 1u);
  EXPECT_EQ(host.Width(), 200);
  EXPECT_EQ(host.Height(), 150);
  ASSERT_NE(host.Pixels(), nullptr);
  EXPECT_GE(host.Stride(), 200 * 4);
  EXPECT_EQ(Bgr(10, 10), (std::array<int, 3>{0, 0, 255})) << "the form's red, as blue, green, red";
  EXPECT_EQ(Bgr(60, 70), (std::array<int, 3>{255, 0, 0})) << "the control's blue";

  EXPECT_FALSE(host.Pump(kStart + 16));
  EXPECT_FALSE(host.PaintPending());
  host.MouseMove(5, 5);  // over the form: nothing repaints
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(EmbedTest, AChangeIsReportedAsTheAreaThatWasPainted) {
  box->FillColor = clLime;
  box->Invalidate();
  EXPECT_TRUE(host.Pump(kStart + 16));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], (TRect{50, 60, 90, 90}));
  EXPECT_EQ(Bgr(60, 70), (std::array<int, 3>{0, 255, 0}));

  // Two changes in one pass: one frame, their union.
  box->Invalidate();
  form->Invalidate();
  host.PaintPending();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[2], (TRect{0, 0, 200, 150}));
}

TEST_F(EmbedTest, CopyFrameWritesEachLayoutOpaqueIntoTheProgramsBuffer) {
  struct Case {
    TPixelLayout layout;
    std::array<uint8_t, 4> red, blue;  // the form's and the control's pixels as written
  };
  const Case cases[] = {
      {plBGRA, {0, 0, 255, 255}, {255, 0, 0, 255}},
      {plRGBA, {255, 0, 0, 255}, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const int stride = 200 * 4 + 12;  // rows padded, as textures often are
    std::vector<uint8_t> buffer(static_cast<size_t>(stride) * 150, 0x77);
    const TRect written = host.CopyFrame({buffer.data(), 200, 150, stride, c.layout});
    EXPECT_EQ(written, (TRect{0, 0, 200, 150}));
    auto at = [&](int x, int y) {
      const uint8_t* p = buffer.data() + static_cast<ptrdiff_t>(y) * stride + x * 4;
      return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), c.red);
    EXPECT_EQ(at(199, 149), c.red);
    EXPECT_EQ(at(50, 60), c.blue);
    EXPECT_EQ(at(89, 89), c.blue);
    EXPECT_EQ(buffer[200 * 4], 0x77) << "the padding at the end of a row is left alone";

    // Only an area: the rest of the buffer is untouched.
    std::fill(buffer.begin(), buffer.end(), 0x77);
    EXPECT_EQ(host.CopyFrame({buffer.data(), 200, 150, stride, c.layout}, {45, 55, 60, 65}), (TRect{45, 55, 60, 65}));
    EXPECT_EQ(at(45, 55), c.red);
    EXPECT_EQ(at(55, 64), c.blue);
    EXPECT_EQ(at(44, 55), (std::array<uint8_t, 4>{0x77, 0x77, 0x77, 0x77}));
    EXPECT_EQ(at(60, 64), (std::array<uint8_t, 4>{0x77, 0x77, 0x77, 0x77}));
    EXPECT_EQ(at(45, 65), (std::array<uint8_t, 4>{0x77, 0x77, 0x77, 0x77}));
  }
}

TEST_F(EmbedTest, CopyFrameClipsToTheFrameAndTheBufferAndRefusesBadBuffers) {
  std::vector<uint8_t> small(64 * 4 * 32, 0x77);
  // A buffer smaller than the frame gets the part that fits.
  EXPECT_EQ(host.CopyFrame({small.data(), 64, 32, 64 * 4, plBGRA}), (TRect{0, 0, 64, 32}));
  // An area partly outside the frame is cut to it.
  std::vector<uint8_t> full(200 * 4 * 150, 0x77);
  EXPECT_EQ(host.CopyFrame({full.data(), 200, 150, 800, plBGRA}, {190, 140, 400, 400}), (TRect{190, 140, 200, 150}));
  EXPECT_EQ(host.CopyFrame({full.data(), 200, 150, 800, plBGRA}, {-10, -10, 5, 5}), (TRect{0, 0, 5, 5}));
  EXPECT_TRUE(host.CopyFrame({full.data(), 200, 150, 800, plBGRA}, {300, 300, 400, 400}).IsEmpty());

  struct Bad {
    const char* what;
    TPixelBuffer buffer;
  };
  std::vector<uint8_t> spare(200 * 4 * 150, 0x77);
  const Bad bad[] = {
      {"null pixels", {nullptr, 200, 150, 800, plBGRA}},
      {"no width", {spare.data(), 0, 150, 800, plBGRA}},
      {"negative height", {spare.data(), 200, -1, 800, plBGRA}},
      {"stride below the row", {spare.data(), 200, 150, 799, plBGRA}},
      {"negative stride", {spare.data(), 200, 150, -800, plBGRA}},
      {"a width whose row overflows int", {spare.data(), 1 << 30, 1, 1 << 30, plBGRA}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_TRUE(host.CopyFrame(b.buffer).IsEmpty());
    EXPECT_TRUE(std::all_of(spare.begin(), spare.end(), [](uint8_t v) { return v == 0x77; }));
  }
}

TEST_F(EmbedTest, InputInFormCoordinatesReachesTheControlAndRunsAPass) {
  box->OnClick = [this](TObject*) {
    box->FillColor = clYellow;
    box->Invalidate();
  };
  host.Click(55, 65);
  EXPECT_EQ(Only(log, {"MouseDown", "MouseUp", "Click"}),
            (Log{"box:MouseDown(L,5,5)", "box:Click", "box:MouseUp(L,5,5)"}));
  ASSERT_GE(frames.size(), 2u) << "the click's repaint is reported by the input call itself";
  EXPECT_EQ(frames.back(), (TRect{50, 60, 90, 90}));
  EXPECT_EQ(Bgr(60, 70), (std::array<int, 3>{0, 255, 255}));

  log.clear();
  host.MouseDown(55, 65);
  host.MouseUp(55, 65);
  host.MouseDoubleDown(55, 65);  // the second press as the program's toolkit detected it
  EXPECT_EQ(host.Buttons(), TShiftState{ssLeft});
  host.MouseUp(55, 65);
  EXPECT_EQ(Only(log, {"MouseDown", "DblClick"}),
            (Log{"box:MouseDown(L,5,5)", "box:DblClick", "box:MouseDown(L,dbl,5,5)"}));

  log.clear();
  box->DlgCode = DLGC_WANTALLKEYS;
  box->SetFocus();
  host.PressKey('Q');
  EXPECT_EQ(Only(log, {"KeyDown", "KeyPress", "KeyUp"}), (Log{"box:KeyDown(81)", "box:KeyPress(q)", "box:KeyUp(81)"}));
}

TEST_F(EmbedTest, TimersTickOnTheProgramsClockOncePerPumpKeepingTheirPhase) {
  std::vector<uint64_t> ticks;
  auto& timer = *new TTimer(form);
  timer.SetInterval(100);
  timer.OnTimer = [&](TObject*) { ticks.push_back(host.Milliseconds()); };
  ASSERT_EQ(host.NextTimerDue(), kStart + 100);

  host.Pump(kStart + 99);
  EXPECT_TRUE(ticks.empty());
  host.Pump(kStart + 100);
  EXPECT_EQ(ticks, (std::vector<uint64_t>{kStart + 100}));
  // The program was away for a second: one tick, and the schedule keeps its phase.
  host.Pump(kStart + 1150);
  EXPECT_EQ(ticks, (std::vector<uint64_t>{kStart + 100, kStart + 1150}));
  EXPECT_EQ(host.NextTimerDue(), kStart + 1200);
  // A clock that goes back leaves the host's where it is.
  host.Pump(kStart + 10);
  EXPECT_EQ(host.Milliseconds(), kStart + 1150);
  EXPECT_EQ(ticks.size(), 2u);

  // Advance steps through every due point on the way.
  ticks.clear();
  host.Advance(350);
  EXPECT_EQ(ticks, (std::vector<uint64_t>{kStart + 1200, kStart + 1300, kStart + 1400, kStart + 1500}));
  EXPECT_EQ(host.Milliseconds(), kStart + 1500);
  // Near the end of the clock it stops there instead of wrapping.
  timer.SetEnabled(false);
  host.Advance(UINT64_MAX);
  EXPECT_EQ(host.Milliseconds(), UINT64_MAX);
}

TEST_F(EmbedTest, ATimerThatRepaintsMakesAFrameOnThePumpThatTicksIt) {
  auto& timer = *new TTimer(form);
  timer.SetInterval(50);
  int n = 0;
  timer.OnTimer = [&](TObject*) {
    box->FillColor = ++n % 2 ? clWhite : clBlack;
    box->Invalidate();
  };
  EXPECT_FALSE(host.Pump(kStart + 40));
  EXPECT_TRUE(host.Pump(kStart + 50));
  EXPECT_EQ(frames.back(), (TRect{50, 60, 90, 90}));
  EXPECT_EQ(Bgr(60, 70), (std::array<int, 3>{255, 255, 255}));
  EXPECT_TRUE(host.Advance(50));
  EXPECT_EQ(Bgr(60, 70), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(host.FrameCount(), 3u);
}

TEST_F(EmbedTest, ResizeSizesTheFormAndReportsItWhole) {
  EXPECT_TRUE(host.Resize(320, 100));
  EXPECT_EQ(form->Width(), 320);
  EXPECT_EQ(host.Width(), 320);
  EXPECT_EQ(host.Height(), 100);
  EXPECT_EQ(frames.back(), (TRect{0, 0, 320, 100}));
  EXPECT_EQ(Bgr(300, 90), (std::array<int, 3>{0, 0, 255})) << "the new part is painted";

  // Sizes of nothing: no pixels, nothing to copy, and back again.
  const size_t before = frames.size();
  EXPECT_TRUE(host.Resize(-5, 0));
  EXPECT_EQ(host.Width(), 0);
  EXPECT_EQ(host.Pixels(), nullptr);
  EXPECT_EQ(host.Stride(), 0);
  EXPECT_EQ(frames.size(), before) << "an empty form has no frame";
  uint8_t one[4] = {};
  EXPECT_TRUE(host.CopyFrame({one, 1, 1, 4, plBGRA}).IsEmpty());
  EXPECT_TRUE(host.Resize(200, 150));
  EXPECT_EQ(frames.back(), (TRect{0, 0, 200, 150}));

  // A size no surface can have: refused, the form keeps its own.
  EXPECT_FALSE(host.Resize(TControl::MaxCoordinate, TControl::MaxCoordinate));
  EXPECT_EQ(host.Width(), 200);
  EXPECT_EQ(host.Height(), 150);
}

TEST_F(EmbedTest, PaintingCausedInsideOnFrameIsReportedByTheNextCall) {
  int calls = 0, depth = 0, deepest = 0;
  host.OnFrame = [&](const TRect&) {
    ++calls;
    deepest = std::max(deepest, ++depth);
    box->Invalidate();
    host.MouseMove(1, 1);  // input from inside the handler runs its pass, but no nested frame
    --depth;
  };
  box->Invalidate();
  EXPECT_TRUE(host.Pump(kStart + 1));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(host.Pump(kStart + 2));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(deepest, 1);
}

TEST_F(EmbedTest, APictureSurfaceOf24BitsHasNoDirectPixelsButCopies) {
  form->Surface()->SetPixelFormat(pf24bit);
  EXPECT_EQ(host.Pixels(), nullptr);
  EXPECT_EQ(host.Stride(), 0);
  std::vector<uint8_t> buffer(200 * 4 * 150);
  EXPECT_EQ(host.CopyFrame({buffer.data(), 200, 150, 800, plRGBA}), (TRect{0, 0, 200, 150}));
  EXPECT_EQ(buffer[0], 255);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(buffer[2], 0);
  EXPECT_EQ(buffer[3], 255);
}

TEST_F(EmbedTest, TheCursorTheFormWantsIsHandedToTheProgram) {
  std::vector<HCURSOR> cursors;
  host.OnCursor = [&](HCURSOR c) { cursors.push_back(c); };
  box->SetCursor(crHandPoint);
  host.MouseMove(60, 70);
  ASSERT_FALSE(cursors.empty());
  EXPECT_EQ(cursors.back(), vcl::Screen.Cursors(crHandPoint));
  EXPECT_EQ(host.Cursor(), vcl::Screen.Cursors(crHandPoint));
  host.MouseMove(5, 5);
  EXPECT_EQ(host.Cursor(), vcl::Screen.Cursors(crDefault));
}

// A worker that hands a repaint of the box over to the user-interface thread.
class Painter : public TThread {
public:
  Painter(TestCustom* box) : TThread(true), FBox(box) {}
  std::atomic<bool> Done{false};

protected:
  void Execute() override {
    Synchronize([this] {
      FBox->FillColor = clFuchsia;
      FBox->Invalidate();
    });
    Done = true;
  }

private:
  TestCustom* FBox;
};

TEST_F(EmbedTest, AWorkersHandOverWakesTheProgramAndItsPumpServesIt) {
  std::atomic<int> wakes{0};
  std::atomic<bool> wokeOnWorker{false};
  const auto uiThread = std::this_thread::get_id();
  host.SetOnWake([&] {
    if (std::this_thread::get_id() != uiThread) wokeOnWorker = true;
    ++wakes;
  });
  Painter worker(box);
  worker.Resume();
  // The program's loop: sleep until woken (bounded), then pump.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (wakes == 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(wakes.load(), 0) << "the worker's hand-over did not wake the program";
  EXPECT_TRUE(wokeOnWorker);
  EXPECT_FALSE(worker.Done) << "the worker waits for the program's pump";
  EXPECT_TRUE(host.Pump(kStart + 1));
  EXPECT_EQ(frames.back(), (TRect{50, 60, 90, 90}));
  EXPECT_EQ(Bgr(60, 70), (std::array<int, 3>{255, 0, 255}));
  worker.WaitFor();
  EXPECT_TRUE(worker.Done);
  host.SetOnWake(nullptr);
  Application.Wake();  // no handler: nothing happens
}

TEST_F(EmbedTest, ApplicationsOwnWaitServesHandOversAndLeavesTheClockAlone) {
  Painter worker(box);
  worker.Resume();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!worker.Done && std::chrono::steady_clock::now() < limit) Application.HandleMessage();
  EXPECT_TRUE(worker.Done);
  EXPECT_EQ(host.Milliseconds(), kStart);
  EXPECT_EQ(Bgr(60, 70), (std::array<int, 3>{255, 0, 255}));
  worker.WaitFor();
}

TEST_F(EmbedTest, PumpOffTheUserInterfaceThreadDoesNothing) {
  box->Invalidate();
  bool pumped = true, advanced = true;
  std::thread other([&] {
    pumped = host.Pump(kStart + 1000);
    advanced = host.Advance(1000);
  });
  other.join();
  EXPECT_FALSE(pumped);
  EXPECT_FALSE(advanced);
  EXPECT_EQ(host.Milliseconds(), kStart);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_TRUE(host.Pump(kStart + 1));
}

TEST(EmbedHost, WithoutAFormThereIsNoFrameAndTheHostLeavesTheApplication) {
  {
    TEmbeddedHost host;
    EXPECT_EQ(Application.Host(), &host);
    int frames = 0;
    host.OnFrame = [&](const TRect&) { ++frames; };
    EXPECT_FALSE(host.Pump(10));
    EXPECT_FALSE(host.Resize(100, 100));
    host.Click(5, 5);
    host.PressKey(VK_SPACE);
    EXPECT_EQ(host.Pixels(), nullptr);
    EXPECT_EQ(host.Width(), 0);
    std::vector<uint8_t> buffer(16);
    EXPECT_TRUE(host.CopyFrame({buffer.data(), 2, 2, 8, plBGRA}).IsEmpty());
    host.Show(nullptr);
    EXPECT_EQ(frames, 0);

    // A form destroyed while shown leaves the host without a form.
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 30, 20);
    host.Show(form);
    EXPECT_EQ(frames, 1);
    delete form;
    EXPECT_EQ(host.Form(), nullptr);
    EXPECT_FALSE(host.Pump(20));
    EXPECT_EQ(host.Pixels(), nullptr);
  }
  EXPECT_EQ(Application.Host(), nullptr);
}

}  // namespace
