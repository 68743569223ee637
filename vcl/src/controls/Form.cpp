// TForm: the surface, the focus, and the routing of a host's mouse and
// keyboard input to the controls.

#include <algorithm>

#include "controls/ControlsImpl.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Host.h"

namespace {
// Turns a host's mouse and keyboard input into messages for a form's controls. Routing rests on
// three references: the focused control, the control holding the mouse and the one the pointer is
// over. Mouse input goes to the holder, or else to the control under the point; keys go to the
// focused control, or else to the form itself. Handlers run in the middle of these steps and may
// change the references, so the focus and mouse code checks them again between messages, and
// ForgetControl clears those that point to a given control.
template <class E, class... A>
void Fire(const E& event, A&&... args) {
  if (!event) return;
  // The handler runs from a copy, so it may replace or clear the event, or free the object that
  // holds it, while it runs.
  E copy = event;
  copy(std::forward<A>(args)...);
}

// Message coordinates travel in 16 bits: unclamped, 40000 would be read back as -25536 instead of
// staying at the far edge, 32767.
int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

bool IsArrow(WORD key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }
}  // namespace

// ------------------------------------------------------------------ key state

TShiftState& ControlsImpl::KeyboardState() {
  // One state for all forms, overwritten by each HostMouse and HostKey call, whichever form
  // receives it.
  static TShiftState state;
  return state;
}

WPARAM ControlsImpl::MouseFlags(TShiftState shift) {
  WPARAM f = 0;
  if (shift.Contains(ssLeft)) f |= MK_LBUTTON;
  if (shift.Contains(ssRight)) f |= MK_RBUTTON;
  if (shift.Contains(ssMiddle)) f |= MK_MBUTTON;
  if (shift.Contains(ssShift)) f |= MK_SHIFT;
  if (shift.Contains(ssCtrl)) f |= MK_CONTROL;
  return f;
}

// The reverse of MouseFlags. Neither has a flag for Alt, so ssAlt is lost on the way through a
// mouse message.
TShiftState ControlsImpl::ShiftFromFlags(WPARAM flags) {
  TShiftState s;
  if (flags & MK_LBUTTON) s.Include(ssLeft);
  if (flags & MK_RBUTTON) s.Include(ssRight);
  if (flags & MK_MBUTTON) s.Include(ssMiddle);
  if (flags & MK_SHIFT) s.Include(ssShift);
  if (flags & MK_CONTROL) s.Include(ssCtrl);
  return s;
}

int16_t GetKeyState(int virtualKey) {
  const TShiftState s = ControlsImpl::KeyboardState();
  bool down = false;
  switch (virtualKey) {
    case VK_SHIFT: down = s.Contains(ssShift); break;
    case VK_CONTROL: down = s.Contains(ssCtrl); break;
    case VK_MENU: down = s.Contains(ssAlt); break;
    case VK_LBUTTON: down = s.Contains(ssLeft); break;
    case VK_RBUTTON: down = s.Contains(ssRight); break;
    case VK_MBUTTON: down = s.Contains(ssMiddle); break;
    default: break;
  }
  // -128 is 0xFF80 in 16 bits: the sign bit says the key is down, so a test for a negative result
  // works. The low toggle bit stays clear.
  return down ? static_cast<int16_t>(-128) : 0;
}

// ------------------------------------------------------------------ references the form holds

void ControlsImpl::ForgetControl(TControl* control, bool destroying) {
  // Comes before the form is looked up, so a drag lets go of the control even when it stands on no
  // form.
  DragForget(control, destroying);
  TForm* form = SurfaceForm(control);
  if (!form) return;
  // A control being destroyed is compared by address alone. Otherwise a reference to a control
  // inside it is dropped as well.
  TWinControl* asWin = destroying ? nullptr : control->AsWinControl();
  auto inside = [&](const TControl* k) { return k && (k == control || (asWin && asWin->ContainsControl(k))); };
  if (inside(form->FCaptureControl)) {
    form->FCaptureControl = nullptr;
    form->FCaptureButtons = {};
  }
  if (inside(form->FMouseControl)) {
    TControl* leaving = form->FMouseControl;
    // Cleared before the message, so that a handler no longer finds the control as the one under
    // the mouse.
    form->FMouseControl = nullptr;
    if (!destroying) leaving->Perform(CM_MOUSELEAVE);
  }
  // The focus goes without CM_EXIT or WM_KILLFOCUS; DropFocusFrom is the way that sends them.
  if (inside(form->FActiveControl)) form->FActiveControl = nullptr;
}

void ControlsImpl::DropFocusFrom(TControl* control) {
  TForm* form = SurfaceForm(control);
  if (!form || !form->FActiveControl) return;
  TWinControl* asWin = control->AsWinControl();
  if (form->FActiveControl == control || (asWin && asWin->ContainsControl(form->FActiveControl))) {
    // A full focus change, so exit handlers run and may send the focus elsewhere than to nothing.
    form->SetFocusedControl(nullptr);
  }
}

// The search starts with the control itself, so a form is its own answer, and a form inside
// another one is found before the outer one.
TForm* GetParentForm(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent()) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
  }
  return nullptr;
}

// ------------------------------------------------------------------ the form

TForm::TForm(TComponent* owner) : TCustomControl(owner), FSurface(std::make_unique<TBitmap>()) {
  // The surface's own canvas takes the pixels first, so that it keeps
  // working beside the control DCs that share them.
  FSurface->Canvas()->Handle();
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  FVisible = false;
  // The surface and the size fields start out equal; SetBounds keeps them in step while the form
  // has no parent.
  FSurface->SetSize(320, 240);
  FWidth = 320;
  FHeight = 240;
  SetColor(clBtnFace);
  vcl::Screen.FForms.push_back(this);
  InvalidateTree();
}

TForm::~TForm() {
  // OnDestroy fires at most once, and while the children still exist: they are released further
  // down.
  if (!FDestroyDone) {
    FDestroyDone = true;
    Fire(OnDestroy, this);
  }
  // Cleared before the children go, so that none of these is left pointing at a freed control.
  FActiveControl = nullptr;
  FCaptureControl = nullptr;
  FMouseControl = nullptr;
  ReleaseChildren();
  auto& forms = vcl::Screen.FForms;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (vcl::Screen.FActiveForm == this) vcl::Screen.FActiveForm = nullptr;
  if (Application.MainForm() == this) Application.SetMainForm(nullptr);
  if (THost* host = Application.Host(); host && host->FForm == this) host->FForm = nullptr;
}

void TForm::DoCreate() {
  if (!FCreated) {
    // Set before the event, so that an OnCreate handler calling Show does not fire it again.
    FCreated = true;
    Fire(OnCreate, this);
  }
  ControlsImpl::CreateFormWindow(this);
}

void TForm::Show() {
  DoCreate();
  SetVisible(true);
  FocusFirstControl();  // also for a form that was visible already (read with Visible = True)
}

void TForm::FocusFirstControl() {
  // Shown without a focused control: the first tab stop takes the keyboard.
  if (!FVisible || Parent() || FActiveControl || ComponentState().Contains(csLoading)) return;
  if (TWinControl* first = FindNextControl(nullptr, true, true)) SetFocusedControl(first);
}

// OnClose comes first, then OnHide if the form is still visible by then. The form is hidden, not
// freed.
void TForm::Close() {
  Fire(OnClose, this);
  SetVisible(false);
}

void TForm::SetVisible(bool value) {
  if (value == FVisible) return;
  TCustomControl::SetVisible(value);
  Fire(value ? OnShow : OnHide, this);
  // Comes after OnShow, so a control focused by that handler keeps the focus.
  if (value) FocusFirstControl();
}

void TForm::SetParent(TWinControl* parent) { TCustomControl::SetParent(parent); }

void TForm::SetBounds(int left, int top, int width, int height) {
  if (!Parent() && FSurface) {
    // May raise EOutOfResources for a size the surface cannot have; the
    // form keeps its size then.
    FSurface->SetSize(std::clamp(width, 0, MaxCoordinate), std::clamp(height, 0, MaxCoordinate));
  }
  TCustomControl::SetBounds(left, top, width, height);
  if (!Parent()) InvalidateTree();  // newly uncovered parts of clipped children
}

void TForm::Paint() { Fire(OnPaint, this); }

bool TForm::PaintPendingRegions() {
  ControlsImpl::CreateFormWindow(this);
  return ControlsImpl::PaintPending(this);
}

// Reading the area also empties it: each painted area is handed out once, and a caller that drops
// the result loses it.
TRect TForm::TakeChangedArea() {
  const TRect r = FChangedArea;
  FChangedArea = {};
  return r;
}

void TForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  if (ComponentState().Contains(csLoading)) {  // the controls may not be in place yet
    FActiveControl = control;
    return;
  }
  // Null passes this check and takes the focus away from all controls.
  if (control && !control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  SetFocusedControl(control);
}

// The order is CM_EXIT from the old control outwards, WM_KILLFOCUS, the switch of FActiveControl,
// WM_SETFOCUS, then CM_ENTER from the outermost container inwards. Going from A in panel P to B in
// panel Q exits A and P, then enters Q and B. A container that holds both controls hears nothing.
// Until the switch, handlers still see the old control as active.
void TForm::SetFocusedControl(TWinControl* control) {
  if (FFocusChanging) {
    // A handler of the change under way asks for another one: it takes
    // the place of the target.
    FFocusRedirect = control;
    // A flag of its own is needed because a null FFocusRedirect is a real request, for no focus at
    // all.
    FRedirected = true;
    return;
  }
  if (control == FActiveControl) return;
  FFocusChanging = true;
  // Lowers the flag on every way out, also when a handler throws; left up, it would turn all later
  // changes into mere notes.
  TScopeGuard focusChanged([this] { FFocusChanging = false; });
  FRedirected = false;

  TWinControl* old = FActiveControl;
  TWinControl* target = control;
  // The windowed controls left are those around `old` that do not hold the
  // target; the ones entered, those around the target that did not hold `old`.
  auto holds = [](const TWinControl* w, const TControl* c) { return c && (w == c || w->ContainsControl(c)); };
  std::vector<TWinControl*> exited;
  // A redirect works out the exits anew for the new target, and `exited` keeps a control from
  // hearing CM_EXIT twice. If A in panel P is left for another panel and its handler asks for C,
  // also in P, the second round finds only A, already told, and P is not exited.
  for (bool again = true; again;) {
    again = false;
    std::vector<TWinControl*> exits;
    for (TWinControl* w = old; w && w != this; w = w->Parent()) {
      if (holds(w, target)) break;
      exits.push_back(w);
    }
    for (TWinControl* w : exits) {
      if (std::find(exited.begin(), exited.end(), w) != exited.end()) continue;
      exited.push_back(w);
      w->Perform(CM_EXIT);
      if (FRedirected) {
        FRedirected = false;
        target = FFocusRedirect;
        again = true;
        break;
      }
    }
  }
  // Also reached when an exit handler sent the focus back to where it was.
  if (target == old) return;
  if (old) old->Perform(WM_KILLFOCUS);
  if (FRedirected) {
    FRedirected = false;
    target = FFocusRedirect;
    if (target == old) return;
  }
  FActiveControl = target;
  vcl::Screen.FActiveForm = this;
  // The focus rectangle leaves the old control and comes to the new one.
  for (TWinControl* w : {old, target}) {
    if (w && !w->DrawsOwnFocus()) w->Invalidate();
  }
  std::vector<TWinControl*> enters;
  for (TWinControl* w = target; w && w != this; w = w->Parent()) {
    if (holds(w, old)) break;
    enters.insert(enters.begin(), w);
  }
  if (target) target->Perform(WM_SETFOCUS);
  for (TWinControl* w : enters) {
    // A request made by WM_SETFOCUS or CM_ENTER stops the remaining enters, since the focus is
    // about to move on.
    if (FRedirected) break;
    w->Perform(CM_ENTER);
  }
  if (FRedirected) {
    // Asked for while the new control was being entered: a change of its own.
    FRedirected = false;
    TWinControl* next = FFocusRedirect;
    // Lowered first, or the call below would only be noted as another redirect.
    FFocusChanging = false;
    SetFocusedControl(next);
  }
}

// ------------------------------------------------------------------ mouse

void TForm::UpdateMouseControl(TControl* target) {
  if (target == FMouseControl) return;
  TControl* old = FMouseControl;
  // Changed before either message goes out, so handlers already see the new state and a nested
  // change is not overwritten afterwards.
  FMouseControl = target;
  if (old) old->Perform(CM_MOUSELEAVE);
  // The leave handler may have moved the mouse control on, or had it forgotten; the target is
  // entered only if it is still the current one.
  if (target && FMouseControl == target) target->Perform(CM_MOUSEENTER);
}

void TForm::SendSetCursor(TControl* target) {
  if (!target) return;
  HWND window = nullptr;
  // A windowless target has no handle of its own, so the nearest windowed control around it
  // supplies one.
  for (TControl* c = target; c && !window; c = c->Parent()) {
    if (TWinControl* w = c->AsWinControl()) window = w->Handle();
  }
  target->Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// The point is in form coordinates. Button and move messages carry it in the target's client
// coordinates, while the wheel message keeps it as it came.
void TForm::HostMouse(UINT msg, int x, int y, TShiftState shift, int wheelDelta) {
  TShiftState& keys = ControlsImpl::KeyboardState();
  keys = shift;
  const TPoint p{x, y};
  FMousePos = p;
  const WPARAM flags = ControlsImpl::MouseFlags(shift);

  // The topmost visible control under the point; a disabled one (or one on
  // a disabled parent) takes no input, and the point is then nobody's.
  auto hit = [&]() -> TControl* {
    if (!TRect{0, 0, Width(), Height()}.Contains(p)) return nullptr;
    TControl* c = ControlAtPos(p, true);
    if (!c) c = this;
    return c->EnabledChain() ? c : nullptr;
  };
  auto deliver = [&](TControl* target, UINT m, WPARAM w) {
    const TPoint cp = target->ScreenToClient(p);
    target->Perform(m, w, MAKELPARAM(Clamp16(cp.X), Clamp16(cp.Y)));
  };

  // `member` is the button concerned and `down` its plain press, which can stand in for a double
  // click. Moves and the wheel leave the defaults unused.
  TShiftStateMember member = ssLeft;
  UINT down = WM_LBUTTONDOWN;
  switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      member = ssRight;
      down = WM_RBUTTONDOWN;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      member = ssMiddle;
      down = WM_MBUTTONDOWN;
      break;
    default: break;
  }

  switch (msg) {
    case WM_MOUSEMOVE: {
      if (TControl* cap = FCaptureControl) {
        // Only the control holding the mouse hears of crossing its bounds.
        const bool inside = ControlsImpl::VisibleRect(cap).Contains(p);
        if (inside) {
          UpdateMouseControl(cap);
        } else if (FMouseControl == cap) {
          UpdateMouseControl(nullptr);
        }
        // The enter or leave handler may have ended the capture, and so may the cursor message
        // below; each is followed by a fresh check before the holder is used.
        if (FCaptureControl == cap) {
          SendSetCursor(cap);
          if (FCaptureControl == cap) deliver(cap, WM_MOUSEMOVE, flags);
        }
      } else {
        TControl* target = hit();
        UpdateMouseControl(target);
        // A handler of the crossing may have removed the target or changed the mouse control; then
        // the move is dropped.
        if (target && FMouseControl == target) {
          SendSetCursor(target);
          if (FMouseControl == target) deliver(target, WM_MOUSEMOVE, flags);
        } else if (!target) {
          ::SetCursor(vcl::Screen.Cursors(vcl::Screen.Cursor() != crDefault ? vcl::Screen.Cursor() : crArrow));
        }
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      TControl* target = FCaptureControl ? FCaptureControl : hit();
      if (!target) break;
      // Taken before delivery, so the press handler already finds the control holding the mouse.
      if (!FCaptureControl && target->ControlStyle().Contains(csCaptureMouse)) FCaptureControl = target;
      // Every button pressed during the capture is counted, so the capture lasts until the last of
      // them is up.
      if (FCaptureControl == target) FCaptureButtons.Include(member);
      UINT m = msg;
      // A control without csDoubleClicks gets the second press of a double click as an ordinary
      // one: WM_LBUTTONDBLCLK becomes WM_LBUTTONDOWN.
      if (m != down && !target->ControlStyle().Contains(csDoubleClicks)) m = down;
      deliver(target, m, flags);
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      TControl* target = FCaptureControl ? FCaptureControl : hit();
      bool released = false;
      if (FCaptureControl) {
        FCaptureButtons.Exclude(member);
        // With left and right held, releasing left leaves right in the set and the capture stays.
        // A capture taken with no button noted ends at the first release of any button.
        if (FCaptureButtons.Empty()) {
          FCaptureControl = nullptr;
          released = true;
        }
      }
      // The capture is already gone here, so a handler may take it anew; `target` still remembers
      // who held it.
      if (target) deliver(target, msg, flags);
      // During the capture only the holder was told of crossings, so the control now under the
      // pointer is looked up afresh.
      if (released) UpdateMouseControl(hit());
      break;
    }
    case WM_MOUSEWHEEL: {
      TControl* target = FCaptureControl ? FCaptureControl : hit();
      if (target) {
        target->Perform(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(flags), wheelDelta),
                        MAKELPARAM(Clamp16(p.X), Clamp16(p.Y)));
      }
      break;
    }
    default: break;
  }
}

// ------------------------------------------------------------------ keyboard

bool TForm::HostKey(UINT msg, WORD key, TShiftState shift) {
  TShiftState& keys = ControlsImpl::KeyboardState();
  keys = shift;
  TWinControl* target = FActiveControl ? FActiveControl : this;
  if (msg == WM_KEYDOWN) {
    // Asked before any control, so the Escape that ends a drag reaches none of them.
    if (ControlsImpl::DragKey(this, key)) return false;  // Escape cancelled a drag
    if (key == VK_TAB || IsArrow(key)) {
      // The focused control may keep these keys. One that answers only DLGC_WANTARROWS gets the
      // arrows but still gives up Tab.
      const LRESULT code = target->Perform(WM_GETDLGCODE, key);
      const bool wanted = (code & DLGC_WANTALLKEYS) != 0 ||
                          (key == VK_TAB ? (code & DLGC_WANTTAB) != 0 : (code & DLGC_WANTARROWS) != 0);
      if (!wanted) {
        // Shift+Tab, Left and Up go backwards, the others forwards. The false returned below tells
        // the caller that the key was used up here.
        const bool forward = key == VK_TAB ? !shift.Contains(ssShift) : (key == VK_RIGHT || key == VK_DOWN);
        SelectNext(FActiveControl, forward, true);
        return false;
      }
    }
    target->Perform(WM_KEYDOWN, key);
    return true;
  }
  // Releases are not filtered: after Tab has moved the focus, its WM_KEYUP goes to the newly
  // focused control.
  if (msg == WM_KEYUP) target->Perform(WM_KEYUP, key);
  return true;
}

void TForm::HostChar(char c) {
  TWinControl* target = FActiveControl ? FActiveControl : this;
  // Without the cast a char above 127 could be sign-extended: 0xE9 must arrive as 233, not as a
  // huge value made from -23.
  target->Perform(WM_CHAR, static_cast<unsigned char>(c));
}
