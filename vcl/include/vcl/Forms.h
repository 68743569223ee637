#pragma once
// The application and the screen: the event loop of the user-interface
// thread and the forms and cursors it shows.
//
// Application and vcl::Screen are global objects (vcl/ShortNames.h names the
// screen plain `Screen`). They also answer `->` so that both spellings work:
// `Application.ProcessMessages()` and `Application->ProcessMessages()`.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "vcl/Controls.h"

class THost;

// The screen: 1920 x 1080 pixels at 96 pixels per inch, the list of forms,
// and the cursors.
class TScreen {
public:
  TScreen();
  ~TScreen();
  TScreen(const TScreen&) = delete;
  TScreen& operator=(const TScreen&) = delete;
  TScreen* operator->() { return this; }

  int Width() const { return kScreenWidth; }
  int Height() const { return kScreenHeight; }
  int PixelsPerInch() const { return kScreenPixelsPerInch; }

  // crDefault: each control's own Cursor applies. Any other value is shown
  // everywhere (crHourGlass while busy) and is applied at once.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  // The handle for a cursor number: the standard cursors for the cr*
  // values (crDefault gives the arrow, crNone null), and whatever
  // SetCursors registered for other numbers (the arrow when none).
  HCURSOR Cursors(TCursor index) const;
  void SetCursors(TCursor index, HCURSOR cursor);

  // The top-level forms, in order of creation.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int index) const;  // null outside the list
  // The form of the focused control that took the keyboard last, and that control.
  TForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const;

private:
  friend struct ControlsImpl;
  friend class TForm;
  friend class TApplication;
  TCursor FCursor = crDefault;
  std::vector<std::pair<TCursor, HCURSOR>> FCustomCursors;
  std::vector<TForm*> FForms;
  TForm* FActiveForm = nullptr;
};
// The screen object is vcl::Screen: X11 declares a type named Screen at global
// scope. vcl/ShortNames.h brings it in as plain `Screen` for programs that do
// not include X11.
namespace vcl {
extern TScreen Screen;
}

// The event loop. One pass (ProcessMessages) lets the host deliver the input
// it has, runs the hand-overs of worker threads (CheckSynchronize), ticks the
// timers that are due, and runs the paint cycle of every form.
class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;
  TApplication* operator->() { return this; }

  void Initialize() {}
  // Creates a form owned by the application, makes the first one the main
  // form, and runs its OnCreate.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (!FMainForm) FMainForm = form;
    form->DoCreate();
  }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }

  // Shows the main form (through the host) and runs the host's loop until
  // Terminate, or until the main form is closed. Without a host it returns
  // at once. It clears the Terminate request when it returns, so that a
  // later Run runs again.
  void Run();
  // One pass of the loop (see above). On any thread but the user-interface
  // thread it does nothing, so a worker may call it.
  void ProcessMessages();
  // Waits for something to do (input, a hand-over, the next timer), then
  // does one pass.
  void HandleMessage();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  // The host that shows the forms and drives the loop (null: none). A host
  // installs itself; the clock of the timers is the host's from then on.
  void SetHost(THost* host);
  THost* Host() const { return FHost; }
  // The clock the timers run on, in milliseconds: the host's, or the
  // monotonic clock without a host.
  uint64_t Milliseconds() const;
  // When the next timer is due on that clock (nothing when no timer runs).
  std::optional<uint64_t> NextTimerDue() const;
  // Ticks the timers that are due now; returns how many ticked.
  int RunTimers();
  // Runs the paint cycle of every form and hands what changed to the host.
  // Returns whether anything was painted.
  bool PaintForms();
  // Ends the host's wait early; callable from any thread (WakeMainThread
  // points here while a host is installed).
  void Wake();

  // Runs at the end of every pass of ProcessMessages.
  TNotifyEvent OnIdle;

private:
  THost* FHost = nullptr;
  mutable std::mutex FHostLock;  // FHost as Wake sees it from other threads
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
};
extern TApplication Application;
