// hostdemo: a small form on the best host there is, to see the window host
// work and to drive it from outside (tests/e2e/window_host_test.sh).
//
//   hostdemo [--headless] [--frames N] [--png FILE] [--quit-after MS]
//
// The form holds a paint box with a moving wave, a label and a pad that
// prints "clicked N" and changes colour between red and lime when clicked.
// A worker thread hands one call over to the user-interface thread 0.4 s
// after the start (unless the run has ended by then), which prints
// "synchronized in X ms": how long the hand-over waited to be served.
// Escape ends the run; so does closing the window. Lines on standard
// output, one per event:
//   host window|headless: WHY      which host runs, and why
//   pad X Y W H                    where the pad is (form client pixels)
//   clicked N                      the pad was clicked for the N-th time
//   char C / size WxH / escape     a typed character, a new form size, Escape
//   synchronized in X ms           the worker's hand-over ran
//   timeout                        --quit-after ended the run (exit status 3)
// Headless (asked for, or no display): N frames of 50 ms on the virtual
// clock (default 10), a click on the pad, --png writes the form, exit 0.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "rtl/Threads.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/WindowHost.h"

namespace {
constexpr int kFrameMs = 50;

// The clickable pad: a windowed control painted in its colour with its caption.
class TPad : public TCustomControl {
public:
  explicit TPad(TComponent* owner) : TCustomControl(owner) {}

protected:
  void Paint() override {
    TControlCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(clBlack);
    c->Rectangle(0, 0, Width(), Height());
    c->Brush()->SetStyle(bsClear);
    const std::string text = Caption();
    c->TextOut((Width() - c->TextWidth(text)) / 2, (Height() - c->TextHeight(text)) / 2, text);
  }
};

// Hands one call over to the user-interface thread after a short while.
class TWorker : public TThread {
public:
  TWorker() : TThread(true) {}
  // Execute uses OnHandOver: stop it before the member goes.
  ~TWorker() override { TerminateAndWait(); }
  std::function<void(double)> OnHandOver;

protected:
  void Execute() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (Terminated()) return;
    const auto asked = std::chrono::steady_clock::now();
    Synchronize([this, asked] {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
      if (OnHandOver) OnHandOver(ms);
    });
  }
};

class TDemoForm : public TForm {
public:
  explicit TDemoForm(TComponent* owner) : TForm(owner) {
    SetName("HostDemo");
    SetCaption("hostdemo");
    SetBounds(0, 0, 360, 200);

    Scope = new TPaintBox(this);
    Scope->SetParent(this);
    Scope->SetBounds(10, 10, 200, 120);
    Scope->OnPaint = TNotifyEvent(this, &TDemoForm::ScopePaint);

    Pad = new TPad(this);
    Pad->SetParent(this);
    Pad->SetBounds(230, 10, 110, 60);
    Pad->SetCaption("Click me");
    Pad->SetColor(clRed);
    Pad->OnClick = TNotifyEvent(this, &TDemoForm::PadClick);

    Status = new TLabel(this);
    Status->SetParent(this);
    Status->SetBounds(10, 150, 200, 17);
    Status->SetCaption("Clicks: 0");

    Frames = new TTimer(this);
    Frames->SetInterval(kFrameMs);
    Frames->OnTimer = TNotifyEvent(this, &TDemoForm::FrameTick);

    OnKeyDown = TKeyEvent(this, &TDemoForm::FormKeyDown);
    OnKeyPress = TKeyPressEvent(this, &TDemoForm::FormKeyPress);
    OnResize = TNotifyEvent(this, &TDemoForm::FormResize);
  }

  TPaintBox* Scope;
  TPad* Pad;
  TLabel* Status;
  TTimer* Frames;
  int FrameCount = 0;
  int ClickCount = 0;

private:
  void ScopePaint(TObject*) {
    TCanvas* c = Scope->Canvas();
    const int w = Scope->Width(), h = Scope->Height();
    c->Brush()->SetColor(RGB(16, 32, 24));
    c->FillRect({0, 0, w, h});
    c->Pen()->SetColor(clLime);
    for (int x = 0; x < w; ++x) {
      const double phase = (x + FrameCount * 4) * 0.06;
      const int y = h / 2 - static_cast<int>(std::lround(std::sin(phase) * (h / 2 - 6)));
      if (x == 0) {
        c->MoveTo(x, y);
      } else {
        c->LineTo(x, y);
      }
    }
  }
  void FrameTick(TObject*) {
    ++FrameCount;
    Scope->Invalidate();
  }
  void PadClick(TObject*) {
    ++ClickCount;
    Pad->SetColor(Pad->Color() == clRed ? clLime : clRed);
    Status->SetCaption("Clicks: " + std::to_string(ClickCount));
    std::printf("clicked %d\n", ClickCount);
  }
  void FormKeyDown(TObject*, unsigned short& key, TShiftState) {
    if (key == VK_ESCAPE) {
      std::printf("escape\n");
      Application.Terminate();
    }
  }
  void FormKeyPress(TObject*, char& key) {
    if (static_cast<unsigned char>(key) >= 0x20) std::printf("char %c\n", key);
  }
  void FormResize(TObject*) { std::printf("size %dx%d\n", Width(), Height()); }
};

int Usage() {
  std::fprintf(stderr, "usage: hostdemo [--headless] [--frames N] [--png FILE] [--quit-after MS]\n");
  return 2;
}

bool ParseCount(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || v < 0 || v > 10'000'000) return false;
  value = static_cast<int>(v);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a test reads the lines as they come
  bool headless = false;
  int frames = 10;
  int quitAfter = 0;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      headless = true;
    } else if (a == "--frames" && i + 1 < argc) {
      if (!ParseCount(argv[++i], frames)) return Usage();
    } else if (a == "--quit-after" && i + 1 < argc) {
      if (!ParseCount(argv[++i], quitAfter)) return Usage();
    } else if (a == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else {
      return Usage();
    }
  }

  int status = 0;
  try {
    std::string why;
    std::unique_ptr<THost> host = CreateBestHost(headless, &why);
    auto* offscreen = dynamic_cast<THeadlessHost*>(host.get());
    std::printf("host %s: %s\n", offscreen ? "headless" : "window", why.c_str());

    TDemoForm* form = nullptr;
    Application.CreateForm(form);
    const TRect pad = form->Pad->BoundsRect();
    std::printf("pad %d %d %d %d\n", pad.Left, pad.Top, pad.Width(), pad.Height());

    TTimer* deadline = nullptr;
    if (quitAfter > 0 && !offscreen) {
      deadline = new TTimer(form);
      deadline->SetInterval(static_cast<unsigned>(quitAfter));
      deadline->OnTimer = [&status](TObject*) {
        std::printf("timeout\n");
        status = 3;
        Application.Terminate();
      };
    }

    auto* worker = new TWorker();
    worker->OnHandOver = [form](double ms) {
      std::printf("synchronized in %.1f ms\n", ms);
      form->Status->SetCaption("Worker done");
    };
    worker->Resume();

    if (offscreen) {
      offscreen->SetRealTimeThreads(true);  // the worker sleeps in real time
      offscreen->Show(form);
      for (int i = 0; i < frames; ++i) offscreen->Advance(kFrameMs);
      offscreen->Click(pad.Left + pad.Width() / 2, pad.Top + pad.Height() / 2);
      if (!png.empty()) offscreen->SavePng(png);
    } else {
      Application.Run();
    }
    delete worker;  // waits for it, serving its hand-over if it is still pending
    std::printf("frames %d\n", form->FrameCount);
    delete form;
    host.reset();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hostdemo: %s\n", e.what());
    return 1;
  }
  return status;
}
