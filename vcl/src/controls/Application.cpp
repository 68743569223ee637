// Screen and Application: the global objects of the user-interface thread.

#include <algorithm>
#include <chrono>
#include <climits>

#include "controls/ControlsImpl.h"
#include "menus/MenuWindow.h"
#include "rtl/Threads.h"
#include "vcl/Host.h"

// Screen first: it outlives Application, whose end frees the forms left.
TScreen vcl::Screen;
TApplication Application;

// ------------------------------------------------------------------ screen

TScreen::TScreen() = default;
TScreen::~TScreen() = default;

// While a screen cursor other than crDefault is set, it is shown at once. Going back to crDefault
// lets the control under the mouse choose again: the active form is asked first, then the first
// form that has such a control, and with none the arrow is shown.
void TScreen::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  if (value != crDefault) {
    ::SetCursor(Cursors(value));
  } else if (FActiveForm && FActiveForm->MouseControl()) {
    FActiveForm->SendSetCursor(FActiveForm->MouseControl());
  } else {
    for (TForm* f : FForms) {
      if (f->MouseControl()) {
        f->SendSetCursor(f->MouseControl());
        return;
      }
    }
    ::SetCursor(Cursors(crArrow));
  }
}

// Custom entries are searched first, so one registered under a standard index replaces that
// cursor. An index known to neither gives the arrow; crNone gives null.
HCURSOR TScreen::Cursors(TCursor index) const {
  for (const auto& [i, h] : FCustomCursors) {
    if (i == index) return h;
  }
  const char* id = IDC_ARROW;
  switch (index) {
    case crNone: return nullptr;
    case crDefault:
    case crArrow:
    case crMultiDrag: id = IDC_ARROW; break;
    case crDrag: return ControlsImpl::DragCursorHandle();
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS:
    case crVSplit: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE:
    case crHSplit: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass:
    case crSQLWait: id = IDC_WAIT; break;
    case crNoDrop:
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
  }
  return LoadCursorA(nullptr, id);
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
  for (auto& entry : FCustomCursors) {
    if (entry.first == index) {
      entry.second = cursor;
      return;
    }
  }
  FCustomCursors.emplace_back(index, cursor);
}

TForm* TScreen::Forms(int index) const {
  if (index < 0 || index >= FormCount()) return nullptr;
  return FForms[static_cast<size_t>(index)];
}

TWinControl* TScreen::ActiveControl() const { return FActiveForm ? FActiveForm->ActiveControl() : nullptr; }

// ------------------------------------------------------------------ application

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // The forms go while everything they use is still here.
  DestroyComponents();
  std::lock_guard guard(FHostLock);
  if (FHost) WakeMainThread = nullptr;
  FHost = nullptr;
}

// The lock covers only the pointer swap, because Wake may read FHost from another thread.
void TApplication::SetHost(THost* host) {
  {
    std::lock_guard guard(FHostLock);
    if (host == FHost) return;
    FHost = host;
  }
  if (host) {
    // Goes through Application instead of capturing the host, so the hook stays valid when the
    // host is exchanged.
    WakeMainThread = [] { Application.Wake(); };
  } else {
    WakeMainThread = nullptr;
  }
  // Milliseconds reads a different clock from here on, so due times taken from the earlier one no
  // longer compare with it.
  RestartTimers();
}

// The lock is held during the call, so the host cannot be detached halfway through.
void TApplication::Wake() {
  std::lock_guard guard(FHostLock);
  if (FHost) FHost->Wake();
}

uint64_t TApplication::Milliseconds() const {
  if (FHost) return FHost->Milliseconds();
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool TApplication::PaintForms() {
  bool any = false;
  // A copy, since painting may run code that adds or frees forms; a form added meanwhile waits for
  // the next pass.
  const std::vector<TForm*> forms = vcl::Screen.FForms;
  for (TForm* f : forms) {
    auto& live = vcl::Screen.FForms;
    // The search compares pointers only and must come before f->Parent(), as f may already be
    // freed. Forms with a parent are skipped.
    if (std::find(live.begin(), live.end(), f) == live.end() || f->Parent()) continue;
    if (f->PaintPendingRegions()) any = true;
    // An open pop-up menu stays on top of what was painted beneath it.
    const TRect changed = menu_window::AfterPaint(f, f->TakeChangedArea());
    if (!changed.IsEmpty() && FHost) FHost->Present(f, changed);
  }
  return any;
}

// Painting follows input, thread hand-overs and timers, so one pass shows what all of them
// changed.
void TApplication::ProcessMessages() {
  if (!IsMainThread()) return;
  if (FHost) FHost->PollInput();
  CheckSynchronize(0);
  RunTimers();
  PaintForms();
  if (OnIdle) {
    // Calling a copy lets the handler reassign OnIdle while it runs.
    TNotifyEvent idle = OnIdle;
    idle(this);
  }
}

void TApplication::HandleMessage() {
  if (!IsMainThread()) return;
  if (FHost) {
    int timeout = -1;
    if (const auto due = NextTimerDue()) {
      const uint64_t now = Milliseconds();
      // With a timer due at 1500, a clock at 1200 waits 300 ms; at 1600 the result is 0, where the
      // unsigned subtraction would wrap. With no timer the timeout stays -1.
      timeout = *due > now ? static_cast<int>(std::min<uint64_t>(*due - now, INT_MAX)) : 0;
    }
    FHost->WaitForWork(timeout);
  }
  ProcessMessages();
}

void TApplication::Run() {
  if (!FHost || !IsMainThread()) return;
  if (FMainForm) {
    if (FHost->Form() != FMainForm) {
      FHost->Show(FMainForm);
    } else {
      FMainForm->Show();
    }
  }
  // Visibility is tested after each step, since either may hide the main form. Without a main
  // form, one pass is made and Run returns.
  while (!FTerminated) {
    ProcessMessages();
    if (FTerminated || !FMainForm || !FMainForm->Visible()) break;
    HandleMessage();
    if (!FMainForm || !FMainForm->Visible()) break;
  }
  FTerminated = false;  // a later Run runs again
}
