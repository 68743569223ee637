#pragma once
// Timers and the paint box.
//
// A TTimer ticks on the user-interface thread, from the event loop that
// Application runs (Application.ProcessMessages, a host's loop), on the
// clock the host chooses: the headless host's virtual clock, which moves
// only when told, or real time in a window host.
//
// Schedule. Enabling the timer, or setting its Interval while it is
// enabled, starts a schedule at that moment t0: the ticks are due at
// t0 + k * Interval (k = 1, 2, ...). A tick runs OnTimer once. When the loop
// comes late, past several due points at once, the timer ticks once and the
// next tick is due at the first due point still ahead: ticks do not pile up,
// and the phase of the schedule is kept. The headless host steps its clock
// from due point to due point, so there every due point gets its tick, in
// time order; timers due at the same moment tick in the order their
// schedules started. Interval 0 stops the ticks, as does Enabled false; a
// tick whose OnTimer is unassigned is skipped. A handler may disable, change
// or free its own timer (or any other); a timer is never re-entered from a
// nested message loop inside its own handler.

#include "vcl/Controls.h"

// A windowless control whose picture is whatever OnPaint draws on its canvas.
// Initial size 105 x 105.
class TPaintBox : public TGraphicControl {
public:
  explicit TPaintBox(TComponent* owner);
  using TGraphicControl::Canvas;
  TNotifyEvent OnPaint;

protected:
  void Paint() override;
};

class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // Milliseconds between ticks (0: no ticks). Setting it restarts the schedule.
  unsigned int Interval() const { return FInterval; }
  void SetInterval(unsigned int value);

  TNotifyEvent OnTimer;

protected:
  // One tick: runs OnTimer with the timer as Sender.
  virtual void Timer();

private:
  friend struct TimerQueue;
  void UpdateTimer();
  bool FEnabled = true;
  unsigned int FInterval = 1000;
};
