#pragma once
// Hosts put a form on a screen: they show its surface, deliver input to it,
// and drive Application's loop on a clock of their choice.
//
// THost holds what every host does the same way: input injected as calls
// (in form client coordinates), the paint cycle, the surface. A host class
// supplies the clock, the wait for work and the presentation:
//  - THeadlessHost: an off-screen surface and a virtual clock that moves only
//    when told (Advance), so runs repeat exactly;
//  - a window host: a real window, real time, and its platform events turned
//    into the same input calls.
// One host at a time serves Application. A host class installs itself with
// Application.SetHost(this) in its constructor (the base class cannot: the
// clock it would be asked for is not there yet) and leaves in its
// destructor; THost's destructor leaves too, should a class forget.

#include <chrono>
#include <cstdint>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

class THost {
  friend class TForm;  // a form going away leaves its host

public:
  THost();
  virtual ~THost();
  THost(const THost&) = delete;
  THost& operator=(const THost&) = delete;

  // --- what a host class supplies
  // The timers' clock in milliseconds.
  virtual uint64_t Milliseconds() = 0;
  // Waits until there is something to do: input (which the host delivers
  // through the input calls below), a thread hand-over, Wake(), or until
  // timeoutMs have passed (negative: no time limit).
  virtual void WaitForWork(int timeoutMs) = 0;
  // Called on any thread to end WaitForWork early.
  virtual void Wake() {}
  // Called at the start of every pass of the loop: deliver the input that
  // has arrived.
  virtual void PollInput() {}
  // After a paint cycle: `changed` is the area of the form's surface that
  // was painted (form coordinates).
  virtual void Present(TForm* form, const TRect& changed) {
    (void)form;
    (void)changed;
  }
  // The cursor to show changed (null: none).
  virtual void CursorChanged(HCURSOR cursor) { (void)cursor; }

  // --- the form
  // Shows the form (TForm::Show) as the host's window and paints it. The
  // form's Width x Height is the window's client area.
  virtual void Show(TForm* form);
  TForm* Form() const { return FForm; }
  // The shown form's surface (null before Show). Reading it does not paint.
  TBitmap* Surface() const;
  // Runs the paint cycle of every form; returns whether anything was painted.
  bool PaintPending();
  // Paints what is pending and writes the surface as PNG.
  void SavePng(const std::string& path);

  // --- input, in form client coordinates. Each call delivers its
  // messages to the form at once, then lets the loop run one pass (what a
  // real event loop does after each input): thread hand-overs, due timers,
  // painting.
  void MouseMove(int x, int y, TShiftState shift = {});
  void MouseDown(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  void MouseUp(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  // A move to (x, y) when the pointer is elsewhere, then a press and a release.
  void Click(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  // A move when needed, then press, release, double-click, release: the
  // messages of a double click.
  void DblClick(int x, int y, TShiftState shift = {});
  // The second press of a double click that the host's window system
  // detected: the button is held from here, and the form receives
  // WM_xBUTTONDBLCLK instead of WM_xBUTTONDOWN. MouseUp releases it.
  void MouseDoubleDown(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  void MouseWheel(int x, int y, int delta, TShiftState shift = {});
  // Returns false when the key moved the focus instead of reaching a control,
  // or went to an open pop-up menu (vcl/Menus.h), which takes the keyboard
  // and the mouse while it is open.
  bool KeyDown(WORD key, TShiftState shift = {});
  void KeyUp(WORD key, TShiftState shift = {});
  void Char(char c);
  // KeyDown, the character the key makes (letters, digits, space, Enter,
  // Escape, Backspace; not when the key moved the focus), KeyUp.
  void PressKey(WORD key, TShiftState shift = {});
  // The mouse buttons held, as the input calls reported them.
  TShiftState Buttons() const { return FButtons; }
  TPoint MousePos() const { return FMousePos; }

protected:
  // After each input call: one pass of Application's loop.
  virtual void AfterInput();

private:
  void DeliverMouse(UINT msg, int x, int y, TShiftState shift, int wheelDelta = 0);
  TForm* FForm = nullptr;
  TShiftState FButtons;
  TPoint FMousePos{-1, -1};
};

// The headless host: a form on an off-screen surface, time on a virtual
// clock that starts at 0 and moves only by Advance.
class THeadlessHost : public THost {
public:
  THeadlessHost();
  ~THeadlessHost() override;

  uint64_t Milliseconds() override { return FNow; }
  // Moves the clock on by ms, stopping at every due point of a timer on
  // the way: the clock reads that time while the timers due then tick, in
  // order. Thread hand-overs are served at every stop, and the loop makes a
  // pass (painting) at every stop and at the end. With RealTimeThreads on,
  // the virtual time also passes in real time (the thread hand-overs that
  // arrive meanwhile are served as they come), so that worker threads, which
  // wait in real time, keep pace with the timers.
  void Advance(uint64_t ms);
  void SetRealTimeThreads(bool value) { FRealTimeThreads = value; }
  bool RealTimeThreads() const { return FRealTimeThreads; }
  // Serves thread hand-overs for ms of real time without moving the clock.
  void ServeThreads(int ms);

  // Application.Run's wait: jumps the clock to the next due timer; with no
  // timer it waits for a thread hand-over (in real time, up to timeoutMs, or
  // 50 ms at a time without a limit).
  void WaitForWork(int timeoutMs) override;
  void Wake() override {}
  HCURSOR Cursor() const { return FCursor; }
  void CursorChanged(HCURSOR cursor) override { FCursor = cursor; }

private:
  void ServeUntil(std::chrono::steady_clock::time_point until);
  uint64_t FNow = 0;
  bool FRealTimeThreads = false;
  HCURSOR FCursor = nullptr;
};
