// TControl: bounds, parent, appearance, message dispatch and the standard
// processing of mouse, keyboard and notification messages.

#include <algorithm>
#include <cstring>

#include "controls/ControlsImpl.h"
#include "rtl/ScopeGuard.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

// The message handlers a control registered, per message id with the base
// class's first, and the handlers running now (for Inherited).
struct TControl::MessageTable {
  // The last entry of `handlers` is the outermost one, and an index into the list is the level
  // that CallHandler takes.
  struct Stack {
    UINT msg;
    std::vector<std::shared_ptr<const std::function<void(TMessage&)>>> handlers;
  };
  // `level` is the index of the running handler in its Stack. Handlers nest, so the back of
  // `running` is the innermost one, the one Inherited continues from.
  struct Frame {
    UINT msg;
    int level;
  };
  std::vector<Stack> stacks;
  std::vector<Frame> running;
};

TControl::TControl(TComponent* owner)
    : TComponent(owner), FFont(std::make_unique<TFont>()), FMessages(std::make_unique<MessageTable>()) {
  // Any change reported by the font object itself ends in FontChanged, so `Font()->...` edits are
  // noticed without a setter on the control.
  FFont->OnChange = [this](TGraphicsObject*) { FontChanged(); };
}

TControl::~TControl() {
  // Runs while FParent is still set: the form that may hold references to this control is found
  // through the parent chain.
  ControlsImpl::ForgetControl(this, true);
  if (FParent) FParent->RemoveControl(this);
  // The callback captures `this`, so it is cut before the members are destroyed.
  FFont->OnChange = nullptr;
}

// ------------------------------------------------------------------ parent

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // A parent inside this control would close the parent chain into a ring, and walks such as
  // ClientOrigin and EnabledChain would not end.
  if (TWinControl* self = AsWinControl(); self && parent && self->ContainsControl(parent)) {
    throw EInvalidOperation("A control cannot have one of its children as its parent");
  }
  // Focus and input state are dropped before RemoveControl, as the old form can be reached only
  // through the old parent.
  if (FParent) {
    ControlsImpl::DropFocusFrom(this);
    ControlsImpl::ForgetControl(this, false);
    FParent->RemoveControl(this);
  }
  if (parent) parent->InsertControl(this);
  ControlsImpl::LayoutChanged();
  // Comes last because it can send WM_SIZE: a handler then finds the control in its parent's list
  // and the canvases already moved.
  if (parent) ControlsImpl::Placed(this);
}

// ------------------------------------------------------------------ bounds

TPoint TControl::ClientOrigin() const {
  // The root counts as (0, 0) whatever its own Left and Top, so the result is in form coordinates.
  // A control at (10, 5) in a panel at (100, 50) on a form gives (110, 55).
  if (!FParent) return {0, 0};
  TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

// "Screen" here means the coordinates of the root of the parent chain, as ClientOrigin yields
// them. ScreenToClient is the exact inverse.
TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

namespace {
// Marks `area` (in the parent's client coordinates of `w`) for painting in
// the windowed control `w` and in the windowed controls inside it, which are
// clipped out of its own paint.
void InvalidateWindowedArea(TWinControl* w, const TRect& area) {
  if (!w->Showing()) return;
  const TRect bounds = w->BoundsRect();
  const TRect hit = area.Intersect(bounds);
  if (hit.IsEmpty()) return;
  // Shifts the hit into w's own client coordinates, which the children's bounds are relative to.
  // With area (10, 10, 60, 60) and bounds (40, 20, 140, 120), the hit is (40, 20, 60, 60) and
  // local is (0, 0, 20, 40).
  const TRect local(hit.Left - bounds.Left, hit.Top - bounds.Top, hit.Right - bounds.Left, hit.Bottom - bounds.Top);
  w->InvalidateRect(local);
  for (int i = 0; i < w->ControlCount(); ++i) {
    if (TWinControl* child = w->Controls(i)->AsWinControl()) InvalidateWindowedArea(child, local);
  }
}
}  // namespace

// Does nothing for a control that is not showing, so a caller that hides or moves the control must
// call this while the old state still holds.
void TControl::InvalidateControlArea() {
  if (!FParent || !Showing()) return;
  const TRect area = BoundsRect();
  FParent->InvalidateRect(area);
  // A windowed control lies above its windowed siblings' pixels; the part of
  // them it leaves must be painted again (the parent's paint leaves them alone).
  if (AsWinControl()) {
    for (int i = 0; i < FParent->ControlCount(); ++i) {
      TWinControl* sibling = FParent->Controls(i)->AsWinControl();
      if (sibling && sibling != this) InvalidateWindowedArea(sibling, area);
    }
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Clamped before the comparison below, so setting the same out-of-range value twice is no change
  // the second time. A negative width or height becomes 0.
  left = std::clamp(left, -MaxCoordinate, MaxCoordinate);
  top = std::clamp(top, -MaxCoordinate, MaxCoordinate);
  width = std::clamp(width, 0, MaxCoordinate);
  height = std::clamp(height, 0, MaxCoordinate);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  InvalidateControlArea();  // what it leaves shows the parent again
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  TWinControl* self = AsWinControl();
  if (self) {
    self->InvalidateTree();  // its pixels, and its children's, are elsewhere now
  } else {
    InvalidateControlArea();
  }
  // Canvases move before any size handler runs, so drawing from OnResize already uses the new
  // origin and clip.
  ControlsImpl::LayoutChanged();
  if (resized) {
    if (self) self->Realign();
    // FSizeMessages stays off until the control is placed and loaded; bounds assigned earlier are
    // covered by the single first WM_SIZE.
    if (FSizeMessages) ControlsImpl::SendSize(this);
  }
  // With FAligning set the parent is already arranging its children, and a SetBounds made then
  // must not start another round.
  if (FParent && FAlign != alNone && !FParent->FAligning) FParent->Realign();
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  if (FParent) FParent->Realign();
}

// ------------------------------------------------------------------ state

bool TControl::Showing() const {
  // A form without a parent counts as showing even when FVisible is false. Any other parentless
  // control goes by its own flag.
  if (!FParent) return FVisible || dynamic_cast<const TForm*>(this) != nullptr;
  return FVisible && FParent->Showing();
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  if (!value) {
    // Must precede clearing FVisible, since InvalidateControlArea ignores a control that is not
    // showing. When showing, the order is reversed for the same reason.
    InvalidateControlArea();
    FVisible = false;
    ControlsImpl::DropFocusFrom(this);
    ControlsImpl::ForgetControl(this, false);
  } else {
    FVisible = true;
    if (TWinControl* self = AsWinControl()) {
      self->InvalidateTree();
    } else {
      InvalidateControlArea();
    }
  }
  ControlsImpl::LayoutChanged();
  Perform(CM_VISIBLECHANGED, value ? 1 : 0);
  if (FParent && FAlign != alNone) FParent->Realign();
}

// SetEnabled changes only the control's own flag, so a child of a disabled parent keeps FEnabled
// true. This walk tells whether it can really take input.
bool TControl::EnabledChain() const {
  for (const TControl* c = this; c; c = c->FParent) {
    if (!c->FEnabled) return false;
  }
  return true;
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  if (!value) {
    ControlsImpl::DropFocusFrom(this);
    ControlsImpl::ForgetControl(this, false);
  }
  Perform(CM_ENABLEDCHANGED);
}

// ------------------------------------------------------------------ appearance

void TControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  // A colour of its own ends following the parent. Assigning the colour it already has returns
  // above and leaves FParentColor as it was.
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::ApplyParentColor() {
  if (!FParent || !FParentColor || FColor == FParent->FColor) return;
  // Written directly, because SetColor would clear FParentColor and the control would stop
  // following its parent.
  FColor = FParent->FColor;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  if (value) ApplyParentColor();
}

void TControl::FontChanged() {
  // A font change from anywhere but ApplyParentFont makes the font the control's own.
  if (!FApplyingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::ApplyParentFont() {
  if (!FParent || !FParentFont) return;
  FApplyingParentFont = true;
  // Assign can come back through OnChange into FontChanged, which must see the flag set. The guard
  // clears it even if a CM_FONTCHANGED handler throws.
  TScopeGuard applied([this] { FApplyingParentFont = false; });
  FFont->Assign(*FParent->Font());
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  if (value) ApplyParentFont();
}

void TControl::SetShowHint(bool value) {
  // Cleared before the equality test, unlike in SetColor: assigning the current value still
  // detaches the control from its parent's setting.
  FParentShowHint = false;
  if (value == FShowHint) return;
  FShowHint = value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::ApplyParentShowHint() {
  if (!FParent || !FParentShowHint || FShowHint == FParent->FShowHint) return;
  FShowHint = FParent->FShowHint;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
  if (value == FParentShowHint) return;
  FParentShowHint = value;
  if (value) ApplyParentShowHint();
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* value) {
  if (value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  // Asks the menu to report its destruction; Notification then clears FPopupMenu, which would
  // otherwise dangle. The registration with the previous menu is withdrawn first.
  if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && FPopupMenu && component == static_cast<TComponent*>(FPopupMenu)) {
    FPopupMenu = nullptr;
  }
}

void TControl::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetName(const std::string& value) {
  // A caption that still reads as the name follows a new name (what a
  // designer shows for a new "Label1"), but not while a form is read.
  const bool follow = FControlStyle.Contains(csSetCaption) && !ComponentState().Contains(csLoading) &&
                      FCaption == Name() && !(Owner() && Owner()->ComponentState().Contains(csLoading));
  // `follow` is worked out before this call, while Name() is still the old name. Renaming "Label1"
  // to "Total" changes a caption "Label1" to "Total", but a caption "Sum" stays.
  TComponent::SetName(value);
  if (follow) SetCaption(value);
}

int TControl::GetTextBuf(char* buffer, int size) const {
  // `size` counts the terminator, the result does not. For the caption "Options" and size 5,
  // "Opti" is copied and 4 returned; size 1 gives an empty string and 0.
  if (!buffer || size < 1) return 0;
  const int n = std::min(static_cast<int>(FCaption.size()), size - 1);
  std::memcpy(buffer, FCaption.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

// ------------------------------------------------------------------ painting

void TControl::Loaded() {
  TComponent::Loaded();
  if (FAwaitLoaded && !AsWinControl()) {
    // Placed while it was read: it hears of its size now (once, as read) and
    // from now on, and its first paint comes now, with every stored property
    // in place.
    FAwaitLoaded = false;
    // Set before SendSize, so that a size handler which resizes the control again gets a WM_SIZE
    // for that too.
    FSizeMessages = true;
    ControlsImpl::SendSize(this);  // its size as read, as a window hears it when made
    Invalidate();
  }
}

void TControl::Invalidate() {
  // An opaque windowless control is painted alone: nothing beneath it is
  // erased or painted, so its see-through pixels keep what the screen held.
  if (FParent && FControlStyle.Contains(csOpaque) && !IsWindowed()) {
    FParent->InvalidateOpaqueChild(this);
  } else {
    InvalidateControlArea();
  }
}

void TControl::Repaint() {
  // Paints at once instead of marking an area for later, so it needs a parent, visibility all the
  // way up, and a form's surface.
  if (!FParent || !Showing() || !ControlsImpl::SurfaceForm(this)) return;
  if (ComponentState().Contains(csLoading)) return;  // its Loaded paints it
  if (FPainting) {                                   // asked from inside its own Paint: later, not recursively
    Invalidate();
    return;
  }
  if (FControlStyle.Contains(csOpaque)) {
    // The pending request is withdrawn first, as the paint below fulfils it and the next cycle
    // need not repeat it.
    FParent->ForgetOpaqueInvalid(this);
    ControlsImpl::PaintOpaqueChild(this);
  } else {
    // A control that is not opaque needs what lies beneath it, so the parent paints that area.
    // BoundsRect is already in the parent's client coordinates.
    ControlsImpl::PaintRegion(FParent, {BoundsRect()});
  }
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

// ------------------------------------------------------------------ messages

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Result starts at 0, which is what the caller gets when no handler sets it. The call is
  // synchronous.
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& message) {
  // A drag under way takes its source's mouse; a press starts an automatic one.
  if (ControlsImpl::DragMessage(this, message)) return;
  Dispatch(message);
}

// Each registration goes on top of the earlier ones for the same message, so order matters: the
// last one registered runs first. An empty function is ignored.
void TControl::HandleMessage(UINT msg, std::function<void(TMessage&)> handler) {
  if (!handler) return;
  for (auto& stack : FMessages->stacks) {
    if (stack.msg == msg) {
      stack.handlers.push_back(std::make_shared<const std::function<void(TMessage&)>>(std::move(handler)));
      return;
    }
  }
  FMessages->stacks.push_back({msg, {std::make_shared<const std::function<void(TMessage&)>>(std::move(handler))}});
}

void TControl::CallHandler(TMessage& message, UINT msg, int level) {
  std::shared_ptr<const std::function<void(TMessage&)>> handler;
  for (auto& stack : FMessages->stacks) {
    if (stack.msg == msg && level >= 0 && level < static_cast<int>(stack.handlers.size())) {
      // Copies the shared pointer, so the running handler stays alive and in place if it registers
      // more handlers and the vectors reallocate.
      handler = stack.handlers[static_cast<size_t>(level)];
      break;
    }
  }
  // No handler at this level, or none for the message, ends the chain in the default processing.
  if (!handler) {
    DefaultHandler(message);
    return;
  }
  FMessages->running.push_back({msg, level});
  // Pops the frame on an exception as well; a stale frame would send later Inherited calls to the
  // wrong level.
  TScopeGuard pop([this] { FMessages->running.pop_back(); });
  (*handler)(message);
}

void TControl::Dispatch(TMessage& message) {
  for (auto& stack : FMessages->stacks) {
    if (stack.msg == message.Msg && !stack.handlers.empty()) {
      // Starts at the outermost handler. With two registered, level 1 runs first, its Inherited
      // runs level 0, and Inherited from there reaches DefaultHandler.
      CallHandler(message, message.Msg, static_cast<int>(stack.handlers.size()) - 1);
      return;
    }
  }
  DefaultHandler(message);
}

void TControl::Inherited(TMessage& message) {
  const std::vector<MessageTable::Frame>& running = FMessages->running;
  // Also covers a call made outside any handler, when there is no frame to continue from.
  if (running.empty() || running.back().level <= 0) {
    DefaultHandler(message);
    return;
  }
  const MessageTable::Frame frame = running.back();
  // Goes by the frame's message id, not message.Msg, so the chain continues correctly even if a
  // handler has changed the message.
  CallHandler(message, frame.msg, frame.level - 1);
}

bool TControl::MouseCapture() const {
  TForm* form = ControlsImpl::SurfaceForm(this);
  return form && form->FCaptureControl == this;
}

// The form holds a single capture pointer: setting it takes the capture from another control,
// while clearing works only for the control that holds it.
void TControl::SetMouseCapture(bool value) {
  TForm* form = ControlsImpl::SurfaceForm(this);
  if (!form) return;
  if (value) {
    form->FCaptureControl = this;
  } else if (form->FCaptureControl == this) {
    form->FCaptureControl = nullptr;
    form->FCaptureButtons = {};
  }
}

void TControl::DoMouseMessage(TMessage& m) {
  // These macros give signed values, which matters when captured mouse input lies left of or above
  // the control and is negative.
  const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
  TShiftState shift = ControlsImpl::ShiftFromFlags(m.WParam);
  // The MK_* flags have no bit for Alt, so it comes from the recorded keyboard state.
  if (ControlsImpl::KeyboardState().Contains(ssAlt)) shift.Include(ssAlt);
  switch (m.Msg) {
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
    case WM_LBUTTONDOWN:
      if (FControlStyle.Contains(csClickEvents)) FPressed = true;
      MouseDown(mbLeft, shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      // FPressed is not set here, so the release after a double click raises no second Click. The
      // order is down, Click, up, DblClick, down with ssDouble, up.
      if (FControlStyle.Contains(csClickEvents)) DblClick();
      MouseDown(mbLeft, shift + TShiftState{ssDouble}, x, y);
      break;
    case WM_LBUTTONUP: {
      // A click needs both the press on this control and the release inside its client area;
      // dragging off before releasing cancels it.
      const bool click = FPressed && FControlStyle.Contains(csClickEvents) && ClientRect().Contains({x, y});
      // Cleared before Click, so messages processed inside an OnClick handler do not find the
      // press still pending.
      FPressed = false;
      if (click) Click();
      MouseUp(mbLeft, shift, x, y);
      break;
    }
    case WM_RBUTTONDOWN: MouseDown(mbRight, shift, x, y); break;
    case WM_RBUTTONDBLCLK: MouseDown(mbRight, shift + TShiftState{ssDouble}, x, y); break;
    case WM_RBUTTONUP: {
      MouseUp(mbRight, shift, x, y);
      // WM_CONTEXTMENU carries form coordinates, while the mouse message had client ones.
      const TPoint p = ClientToScreen({x, y});
      Perform(WM_CONTEXTMENU, 0, MAKELPARAM(p.X, p.Y));
      break;
    }
    case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, x, y); break;
    case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, shift + TShiftState{ssDouble}, x, y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
    default: break;
  }
}

void TControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: DoMouseMessage(m); break;
    case WM_MOUSEWHEEL: {
      // LParam: the pointer in form coordinates; unhandled wheels go to the parent.
      TShiftState shift = ControlsImpl::ShiftFromFlags(LOWORD(m.WParam));
      if (ControlsImpl::KeyboardState().Contains(ssAlt)) shift.Include(ssAlt);
      const TPoint pos{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      if (DoMouseWheel(shift, GET_WHEEL_DELTA_WPARAM(m.WParam), pos)) {
        m.Result = 1;
      } else if (FParent) {
        // The parameters pass unchanged because the position is not relative to this control. Each
        // ancestor gets its full handler chain; if none handles the wheel, Result stays 0.
        m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
      }
      break;
    }
    case WM_SETCURSOR: {
      TCursor c = vcl::Screen.Cursor();
      // The screen-wide cursor wins unless it is crDefault. Then the nearest control up the chain
      // with a cursor of its own decides, and the arrow is the last resort.
      for (const TControl* k = this; c == crDefault && k; k = k->FParent) c = k->FCursor;
      if (c == crDefault) c = crArrow;
      ::SetCursor(vcl::Screen.Cursors(c));
      m.Result = 1;
      break;
    }
    case WM_CONTEXTMENU: {
      for (TControl* k = this; k; k = k->FParent) {
        if (TPopupMenu* menu = k->FPopupMenu) {
          if (menu->AutoPopup()) {
            // The menu may belong to an ancestor, but the popup component is the control that
            // received the message.
            menu->SetPopupComponent(this);
            menu->Popup(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
            m.Result = 1;
          }
          // The nearest menu settles the matter: with AutoPopup off, no ancestor's menu is tried
          // and Result stays as it was.
          break;
        }
      }
      break;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
      unsigned short key = static_cast<unsigned short>(m.WParam);
      // Key events report modifier keys only, so the mouse buttons in the shared state are taken
      // out.
      const TShiftState shift = ControlsImpl::KeyboardState() - TShiftState{ssLeft, ssRight, ssMiddle};
      if (m.Msg == WM_KEYDOWN) {
        KeyDown(key, shift);
      } else {
        KeyUp(key, shift);
      }
      // The handlers take the key by reference; writing it back lets the sender see a changed key,
      // or 0 for one that was swallowed.
      m.WParam = key;
      break;
    }
    case WM_CHAR: {
      char c = static_cast<char>(m.WParam & 0xFF);
      DoKeyPress(c);
      // The cast through unsigned char prevents sign extension: a character 0xE9 returns as 233,
      // not as a huge value.
      m.WParam = static_cast<unsigned char>(c);
      break;
    }
    case CM_ENTER: DoEnter(); break;
    case CM_EXIT: DoExit(); break;
    // CM_MOUSEENTER, CM_MOUSELEAVE: no event of the base's own; a control
    // that publishes OnMouseEnter / OnMouseLeave raises it from its handler.
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED: Invalidate(); break;
    // These three ask the control to follow its parent again; each Apply method does nothing if
    // the matching FParent... flag is off.
    case CM_PARENTFONTCHANGED: ApplyParentFont(); break;
    case CM_PARENTCOLORCHANGED: ApplyParentColor(); break;
    case CM_PARENTSHOWHINTCHANGED: ApplyParentShowHint(); break;
    case CM_CURSORCHANGED:
      // The cursor needs refreshing at once only when the pointer is over this control.
      if (TForm* form = ControlsImpl::SurfaceForm(this); form && form->FMouseControl == this) {
        form->SendSetCursor(this);
      }
      break;
    case WM_SIZE: Resize(); break;
    case WM_GETDLGCODE: m.Result = 0; break;
    default: break;
  }
}

// ------------------------------------------------------------------ dynamic methods

void TControl::Click() { Fire(OnClick, this); }
void TControl::DblClick() { Fire(OnDblClick, this); }
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseDown, this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) { Fire(OnMouseMove, this, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Fire(OnMouseUp, this, Button, Shift, X, Y);
}
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // Stays false without an OnMouseWheel handler, which makes DefaultHandler pass the wheel on to
  // the parent.
  bool handled = false;
  Fire(OnMouseWheel, this, Shift, WheelDelta, MousePos, handled);
  return handled;
}
void TControl::KeyDown(unsigned short& Key, TShiftState Shift) { Fire(OnKeyDown, this, Key, Shift); }
void TControl::KeyUp(unsigned short& Key, TShiftState Shift) { Fire(OnKeyUp, this, Key, Shift); }
void TControl::DoKeyPress(char& Key) { Fire(OnKeyPress, this, Key); }
void TControl::DoEnter() { Fire(OnEnter, this); }
void TControl::DoExit() { Fire(OnExit, this); }
void TControl::Resize() { Fire(OnResize, this); }

// ------------------------------------------------------------------ size messages

void ControlsImpl::SendSize(TControl* control) {
  // WM_SIZE packs each side into 16 bits. Without the clamp, a width of 70000 would arrive as
  // 4464.
  const int w = std::clamp(control->ClientWidth(), 0, 0xFFFF), h = std::clamp(control->ClientHeight(), 0, 0xFFFF);
  control->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
}

void ControlsImpl::Placed(TControl* control) {
  const bool loading = control->ComponentState().Contains(csLoading);
  // Holds back the first WM_SIZE until loading is over; CreateWindows also stops at a control with
  // this flag set.
  if (loading) control->FAwaitLoaded = true;
  if (control->AsWinControl()) {
    CreateWindows(control);
  } else {
    // A windowless control being read hears of its size from its Loaded on.
    control->FSizeMessages = !loading;
  }
}

void ControlsImpl::CreateWindows(TControl* control) {
  TWinControl* w = control->AsWinControl();
  if (!w || !SurfaceForm(w)) return;
  const TComponentState state = w->ComponentState();
  // A control being read waits for its own Loaded, which comes after every
  // stored property of the form is assigned.
  if (state.Contains(csLoading) || state.Contains(csDestroying) || w->FAwaitLoaded) return;
  // A top-level form has its window made by DoCreate, Show or its first paint.
  if (w->Parent() && !w->FSizeMessages) {
    // Set before sending, so a handler that leads back here does not cause a second first WM_SIZE.
    w->FSizeMessages = true;
    SendSize(w);
  }
  // A size handler may free children: StillChild checks before touching one.
  const std::vector<TWinControl*> children = w->FWinChildren;
  // Taken together with the copy of the list: a changed count tells StillChild that a pointer in
  // the copy may no longer be valid.
  const uint64_t removals = w->FRemovals;
  for (TWinControl* c : children) {
    // Descends even if this control had its window already, so children added later get theirs.
    if (StillChild(w, c, removals)) CreateWindows(c);
  }
}

void ControlsImpl::CreateFormWindow(TForm* form) {
  // Forms with a parent are left to CreateWindows. The flag makes repeated calls harmless, and a
  // form still loading returns without setting it, so a later call can finish the job.
  if (form->Parent() || form->FSizeMessages) return;
  const TComponentState state = form->ComponentState();
  if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
  form->FSizeMessages = true;
  SendSize(form);
}
