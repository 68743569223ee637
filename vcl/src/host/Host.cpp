// THost: what every host does alike: the form it shows, the paint cycle,
// and input calls turned into messages to the form.

#include "vcl/Host.h"

#include <cctype>

#include "menus/MenuWindow.h"

// Turns synthetic or real input into messages for the one form held in FForm, then lets the
// application work off what the input caused. Mouse calls go through DeliverMouse and key calls go
// to the form directly, but in both cases an open menu gets the first chance to consume them.
// FButtons and FMousePos carry the held buttons and last pointer position from one call to the
// next, so presses and releases have to be paired. Each input call ends in AfterInput, which
// derived hosts extend or hold back.
THost::THost() = default;

THost::~THost() {
  // Another host may have taken over meanwhile, and that one must stay registered.
  if (Application.Host() == this) Application.SetHost(nullptr);
}

void THost::Show(TForm* form) {
  // Stored before the form shows, so that painting started from here already finds it through Form
  // and Surface. Null is accepted and leaves the host without a surface.
  FForm = form;
  if (!form) return;
  form->Show();
  PaintPending();
}

TBitmap* THost::Surface() const { return FForm ? FForm->Surface() : nullptr; }

bool THost::PaintPending() { return Application.PaintForms(); }

void THost::SavePng(const std::string& path) {
  // Changes still waiting to be painted have to reach the surface first, or the file would show an
  // older picture.
  PaintPending();
  TBitmap* surface = Surface();
  if (!surface) throw EInvalidOperation("No form is shown, so there is no picture to save");
  surface->SaveToPNG(path);
}

void THost::AfterInput() { Application.ProcessMessages(); }

namespace {
TShiftStateMember ButtonMember(TMouseButton b) {
  switch (b) {
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
    default: return ssLeft;
  }
}
UINT DownMessage(TMouseButton b) {
  switch (b) {
    case mbRight: return WM_RBUTTONDOWN;
    case mbMiddle: return WM_MBUTTONDOWN;
    default: return WM_LBUTTONDOWN;
  }
}
UINT UpMessage(TMouseButton b) {
  switch (b) {
    case mbRight: return WM_RBUTTONUP;
    case mbMiddle: return WM_MBUTTONUP;
    default: return WM_LBUTTONUP;
  }
}
const TShiftState kButtons{ssLeft, ssRight, ssMiddle};

// The character a key makes on a US keyboard, if any.
bool CharFor(WORD key, TShiftState shift, char& c) {
  if (key >= 'A' && key <= 'Z') {
    if (shift.Contains(ssCtrl)) {
      // Ctrl wins over Shift and gives the control codes 1 to 26: for C, 67 - 65 + 1 = 3.
      c = static_cast<char>(key - 'A' + 1);
    } else {
      c = static_cast<char>(shift.Contains(ssShift) ? key : key + ('a' - 'A'));
    }
    return true;
  }
  if (key >= '0' && key <= '9') {
    // Indexed by the digit itself: Shift with 2 picks entry 2, the at sign.
    static const char shifted[] = ")!@#$%^&*(";
    c = shift.Contains(ssShift) ? shifted[key - '0'] : static_cast<char>(key);
    return true;
  }
  switch (key) {
    case VK_SPACE: c = ' '; return true;
    case VK_RETURN: c = '\r'; return true;
    case VK_ESCAPE: c = 27; return true;
    case VK_BACK: c = 8; return true;
    case VK_TAB: c = '\t'; return true;
    default: return false;
  }
}
}  // namespace

void THost::DeliverMouse(UINT msg, int x, int y, TShiftState shift, int wheelDelta) {
  // Recorded even without a form or when a menu takes the message, since Click and DblClick
  // compare against it to decide whether a move is needed.
  FMousePos = {x, y};
  if (!FForm) return;
  // An open pop-up menu takes the mouse.
  if (menu_window::TakeMouse(FForm, msg, x, y)) return;
  // Button flags passed in by the caller are dropped and replaced by the tracked ones, so the form
  // sees one consistent state.
  FForm->HostMouse(msg, x, y, (shift - kButtons) + FButtons, wheelDelta);
}

void THost::MouseMove(int x, int y, TShiftState shift) {
  DeliverMouse(WM_MOUSEMOVE, x, y, shift);
  AfterInput();
}

void THost::MouseDown(int x, int y, TMouseButton button, TShiftState shift) {
  // Included before delivery, so the down message already reports its own button as held; MouseUp
  // likewise excludes it first.
  FButtons.Include(ButtonMember(button));
  DeliverMouse(DownMessage(button), x, y, shift);
  AfterInput();
}

void THost::MouseUp(int x, int y, TMouseButton button, TShiftState shift) {
  FButtons.Exclude(ButtonMember(button));
  DeliverMouse(UpMessage(button), x, y, shift);
  AfterInput();
}

void THost::Click(int x, int y, TMouseButton button, TShiftState shift) {
  if (!(FMousePos == TPoint{x, y})) MouseMove(x, y, shift);
  MouseDown(x, y, button, shift);
  MouseUp(x, y, button, shift);
}

void THost::DblClick(int x, int y, TShiftState shift) {
  if (!(FMousePos == TPoint{x, y})) MouseMove(x, y, shift);
  MouseDown(x, y, mbLeft, shift);
  MouseUp(x, y, mbLeft, shift);
  // The second press arrives as a double-click message in place of a down message, so the form
  // gets down, up, double-click, up.
  FButtons.Include(ssLeft);
  DeliverMouse(WM_LBUTTONDBLCLK, x, y, shift);
  AfterInput();
  MouseUp(x, y, mbLeft, shift);
}

void THost::MouseDoubleDown(int x, int y, TMouseButton button, TShiftState shift) {
  UINT msg = WM_LBUTTONDBLCLK;
  TShiftStateMember member = ssLeft;
  if (button == mbRight) {
    msg = WM_RBUTTONDBLCLK;
    member = ssRight;
  } else if (button == mbMiddle) {
    msg = WM_MBUTTONDBLCLK;
    member = ssMiddle;
  }
  FButtons.Include(member);
  DeliverMouse(msg, x, y, shift);
  AfterInput();
}

void THost::MouseWheel(int x, int y, int delta, TShiftState shift) {
  DeliverMouse(WM_MOUSEWHEEL, x, y, shift, delta);
  AfterInput();
}

bool THost::KeyDown(WORD key, TShiftState shift) {
  // An open pop-up menu takes the keys; they make no character.
  if (FForm && menu_window::TakeKey(FForm, WM_KEYDOWN, key)) {
    AfterInput();
    // False makes PressKey skip the character, though it still sends the key's release.
    return false;
  }
  const bool delivered = FForm ? FForm->HostKey(WM_KEYDOWN, key, (shift - kButtons) + FButtons) : false;
  AfterInput();
  return delivered;
}

void THost::KeyUp(WORD key, TShiftState shift) {
  if (FForm && !menu_window::TakeKey(FForm, WM_KEYUP, key))
    FForm->HostKey(WM_KEYUP, key, (shift - kButtons) + FButtons);
  AfterInput();
}

void THost::Char(char c) {
  if (FForm && !menu_window::TakeChar(FForm)) FForm->HostChar(c);
  AfterInput();
}

void THost::PressKey(WORD key, TShiftState shift) {
  const bool delivered = KeyDown(key, shift);
  char c = 0;
  if (delivered && CharFor(key, shift, c)) Char(c);
  KeyUp(key, shift);
}
