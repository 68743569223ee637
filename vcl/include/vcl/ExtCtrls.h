#pragma once
// Timers, the paint box and the panel.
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

// The cut of a panel's bevel: none, sunk into the surface, or standing out.
enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A windowed container for other controls (csAcceptsControls): it fills its
// area with Color, draws an outer and an inner bevel and its caption centred
// in what the bevels leave, and holds child controls, which move with it and
// are written inside it in form files.
//
// Initial state: 185 x 41, Color clBtnFace (ParentColor stays on, so on a
// parent it takes the parent's colour until a colour of its own is set),
// BevelOuter bvRaised, BevelInner bvNone, BevelWidth 1, the caption
// following the name ("Panel1"). A raised bevel is clBtnHighlight at the top
// and left and clBtnShadow at the right and bottom (Frame3D), a lowered one
// the other way round; the inner bevel lies just inside the outer one.
// BevelWidth is at least 1 (smaller values are taken as 1); a bevel wider
// than the panel fills it and leaves no room for the caption.
class TPanel : public TCustomControl {
public:
  explicit TPanel(TComponent* owner);

  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel value);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  // The area inside the bevels (client coordinates), where the caption goes.
  TRect InnerRect() const;

protected:
  void Paint() override;

private:
  void CMTextChanged(TMessage& message);
  TPanelBevel FBevelOuter = bvRaised;
  TPanelBevel FBevelInner = bvNone;
  int FBevelWidth = 1;
};
