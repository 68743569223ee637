// Drag and drop within a form: the drag under way, the targets it passes
// and the events of its start, its moves and its end. The order of the
// events is told at the top of vcl/Controls.h.

#include <cstdlib>
#include <memory>

#include "controls/ControlsImpl.h"

namespace {

constexpr int kDefaultDragThreshold = 5;  // pixels the pointer moves before a non-immediate drag starts

struct DragSession {
  uint64_t serial = 0;
  TControl* source = nullptr;
  TForm* form = nullptr;
  TDragObject* object = nullptr;           // what the drag carries
  std::unique_ptr<TDragObject> ownObject;  // made here when OnStartDrag gave none
  bool started = false;                    // follows the pointer (immediate, or past the threshold)
  bool ending = false;                     // in its end: further messages and EndDrag calls are ignored
  TPoint origin;                           // form coordinates where a non-immediate drag waits
  int threshold = kDefaultDragThreshold;
  TControl* target = nullptr;  // the control under the pointer
  bool accepted = false;       // its answer to the last Enter or Move
  TPoint targetPos;            // the pointer in the target's client coordinates
  TPoint lastPos{-1, -1};      // the pointer in form coordinates
};

std::unique_ptr<DragSession>& Session() {
  static auto* s = new std::unique_ptr<DragSession>();
  return *s;
}

// The drag numbered `serial` is still under way (a handler may have ended it).
bool Alive(uint64_t serial) { return Session() && Session()->serial == serial; }

TObject* SourceOf(const DragSession& s) {
  if (auto* d = dynamic_cast<TDragControlObject*>(s.object)) return d->Control();
  return s.object;
}

// The control a drop at p (form coordinates) would go to: the topmost
// visible one under it, or the form; none outside the form or when that
// control takes no input.
TControl* TargetAt(TForm* form, TPoint p) {
  if (!TRect{0, 0, form->Width(), form->Height()}.Contains(p)) return nullptr;
  TControl* c = form->ControlAtPos(p, true);
  if (!c) c = form;
  return c->EnabledChain() ? c : nullptr;
}

void ShowDragCursor(const DragSession& s) {
  ::SetCursor(vcl::Screen.Cursors(s.accepted ? s.source->DragCursor() : crNoDrop));
}

TPoint FormPoint(TControl* control, const TMessage& m) {
  return control->ClientToScreen({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
}

}  // namespace

bool ControlsImpl::AskDragOver(TControl* target, TObject* source, TPoint p, TDragState state) {
  const TPoint cp = target->ScreenToClient(p);
  bool accept = false;
  target->DragOver(source, cp.X, cp.Y, state, accept);
  return accept;
}

namespace {
bool Over(DragSession& s, TControl* target, TPoint p, TDragState state) {
  return ControlsImpl::AskDragOver(target, SourceOf(s), p, state);
}
}  // namespace

void ControlsImpl::DragTo(TPoint p) {
  DragSession& s = *Session();
  const uint64_t serial = s.serial;
  s.lastPos = p;
  if (!s.started) {
    if (std::abs(p.X - s.origin.X) < s.threshold && std::abs(p.Y - s.origin.Y) < s.threshold) return;
    s.started = true;
  }
  TControl* target = TargetAt(s.form, p);
  if (target != s.target) {
    if (TControl* old = s.target) {
      s.target = nullptr;
      s.accepted = false;
      Over(s, old, p, dsDragLeave);
      if (!Alive(serial)) return;
    }
    s.target = target;
    s.accepted = false;
    if (target) {
      const bool accept = Over(s, target, p, dsDragEnter);
      if (!Alive(serial)) return;
      s.accepted = accept && s.target == target;
    }
  } else if (target) {
    const bool accept = Over(s, target, p, dsDragMove);
    if (!Alive(serial)) return;
    s.accepted = accept && s.target == target;
  }
  if (s.target) s.targetPos = s.target->ScreenToClient(p);
  ShowDragCursor(s);
}

void ControlsImpl::DragDone(bool drop) {
  DragSession& s = *Session();
  if (s.ending) return;
  s.ending = true;
  const uint64_t serial = s.serial;
  bool accepted = drop && s.started && s.target && s.accepted;
  if (TControl* target = s.started ? s.target : nullptr) {
    Over(s, target, s.lastPos, dsDragLeave);
    if (!Alive(serial)) return;
    accepted = accepted && s.target == target;
  }
  if (accepted) {
    s.target->DragDrop(SourceOf(s), s.targetPos.X, s.targetPos.Y);
    if (!Alive(serial)) return;
    accepted = s.target != nullptr;  // the drop handler may have freed it
  }
  const std::unique_ptr<DragSession> done = std::move(Session());  // a new drag may start from here on
  TControl* source = done->source;
  // A button still held keeps the capture, as after any press: its release
  // comes to the source's ordinary processing.
  if (source->MouseCapture() && done->form->FCaptureButtons.Empty()) source->SetMouseCapture(false);
  if (TControl* under = TargetAt(done->form, done->lastPos)) {
    done->form->SendSetCursor(under);
  } else {
    ::SetCursor(vcl::Screen.Cursors(crArrow));
  }
  if (accepted) {
    source->DoEndDrag(done->target, done->targetPos.X, done->targetPos.Y);
  } else {
    source->DoEndDrag(nullptr, 0, 0);
  }
}

void ControlsImpl::BeginDrag(TControl* source, bool immediate, int threshold) {
  if (Session()) return;
  TForm* form = SurfaceForm(source);
  if (!form || !source->Showing()) return;
  static uint64_t serials = 0;
  auto session = std::make_unique<DragSession>();
  session->serial = ++serials;
  session->source = source;
  session->form = form;
  session->origin = form->FMousePos;
  session->threshold = threshold < 0 ? kDefaultDragThreshold : threshold;
  const uint64_t serial = session->serial;
  Session() = std::move(session);
  TDragObject* object = nullptr;
  source->DoStartDrag(object);
  if (!Alive(serial)) return;
  DragSession& s = *Session();
  if (object) {
    s.object = object;
  } else {
    s.ownObject = std::make_unique<TDragControlObject>(source);
    s.object = s.ownObject.get();
  }
  source->SetMouseCapture(true);  // the form sends it the mouse, wherever the pointer goes
  if (immediate) {
    s.started = true;
    DragTo(form->FMousePos);
  }
}

void ControlsImpl::EndDrag(bool drop) {
  if (Session()) DragDone(drop);
}

bool ControlsImpl::IsDragSource(const TControl* control) {
  return Session() && !Session()->ending && Session()->source == control;
}

bool ControlsImpl::DragMessage(TControl* control, TMessage& m) {
  DragSession* s = Session().get();
  if (!s) {
    // An automatic drag starts on a left press, in place of its MouseDown.
    if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && control->DragMode() == dmAutomatic &&
        !control->ComponentState().Contains(csDesigning)) {
      BeginDrag(control, true, -1);
      return true;
    }
    return false;
  }
  if (s->source != control || s->ending) return false;
  switch (m.Msg) {
    case WM_MOUSEMOVE: DragTo(FormPoint(control, m)); return true;
    case WM_LBUTTONUP: {
      if (!s->started) {  // released before it started: a click after all
        DragDone(false);
        return false;
      }
      const TPoint p = FormPoint(control, m);
      const uint64_t serial = s->serial;
      if (!(p == s->lastPos)) DragTo(p);
      if (Alive(serial)) DragDone(true);
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return s->started;
    case WM_SETCURSOR:
      if (!s->started) return false;
      ShowDragCursor(*s);
      m.Result = 1;
      return true;
    default: return false;
  }
}

bool ControlsImpl::DragKey(TForm* form, WORD key) {
  DragSession* s = Session().get();
  if (!s || s->form != form || s->ending || key != VK_ESCAPE) return false;
  DragDone(false);
  return true;
}

void ControlsImpl::DragForget(TControl* control, bool destroying) {
  DragSession* s = Session().get();
  if (!s) return;
  TWinControl* asWin = destroying ? nullptr : control->AsWinControl();
  auto inside = [&](const TControl* k) { return k && (k == control || (asWin && asWin->ContainsControl(k))); };
  if (inside(s->source) || s->form == control) {
    Session().reset();
    return;
  }
  if (inside(s->target)) {
    s->target = nullptr;
    s->accepted = false;
  }
}

// The drag cursor: the arrow with a sheet beside its tip, black outlines
// on white, as the platform's standard cursors are drawn.
HCURSOR ControlsImpl::DragCursorHandle() {
  static const HCURSOR handle = [] {
    static const char* const kPicture[] = {
        "X               ", "XX              ", "X.X             ", "X..X            ", "X...X           ",
        "X....X          ", "X.....X         ", "X......X        ", "X.......X       ", "X........X      ",
        "X.....XXXXX     ", "X..X..X         ", "X.X X..X        ", "XX  X..X        ", "X    X..X       ",
        "     X..X       ", "      XX        ", "                ", "      XXXXXXXXX ", "      X.......X ",
        "      X.......X ", "      X.......X ", "      X.......X ", "      X.......X ", "      XXXXXXXXX ",
    };
    TCursorShape shape;
    shape.Width = 32;
    shape.Height = 32;
    shape.Pixels.assign(32 * 32, 0);
    for (int y = 0; y < static_cast<int>(std::size(kPicture)); ++y) {
      for (int x = 0; kPicture[y][x]; ++x) {
        const char c = kPicture[y][x];
        if (c != ' ') shape.Pixels[static_cast<size_t>(y * 32 + x)] = c == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
      }
    }
    shape.Name = "crDrag";
    return CreateCursorFromShape(shape);
  }();
  return handle;
}

void TControl::BeginDrag(bool immediate, int threshold) { ControlsImpl::BeginDrag(this, immediate, threshold); }

void TControl::EndDrag(bool drop) {
  if (Dragging()) ControlsImpl::EndDrag(drop);
}

bool TControl::Dragging() const { return ControlsImpl::IsDragSource(this); }

void TControl::DoStartDrag(TDragObject*& DragObject) { Fire(OnStartDrag, this, DragObject); }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = static_cast<bool>(OnDragOver);
  Fire(OnDragOver, this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) { Fire(OnDragDrop, this, Source, X, Y); }

void TControl::DoEndDrag(TObject* Target, int X, int Y) { Fire(OnEndDrag, this, Target, X, Y); }
