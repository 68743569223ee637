// TWinControl: children, z-order, alignment, tab order, focus, the update
// region and the window handle.

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "controls/ControlsImpl.h"
#include "gdi/GdiInternal.h"
#include "rtl/ScopeGuard.h"

namespace {
// Handles that Handle() has created and the destructor has not yet deleted. The set is allocated
// once and never destroyed, so controls that die during program exit can still erase themselves
// from it.
std::unordered_set<const WindowHandle*>& LiveHandles() {
  static auto* s = new std::unordered_set<const WindowHandle*>();
  return *s;
}

// GetDC(window) gives a device context on the window's form surface, with
// the origin at the window's client area and the drawing confined to its
// visible part. Only the user-interface thread owns windows.
HDC WindowDc(HWND window) {
  // The pointer is looked up before it is dereferenced, so a handle whose control is gone yields
  // no device context.
  if (!window || !LiveHandles().count(window)) return nullptr;
  TWinControl* control = window->control;
  TForm* form = ControlsImpl::SurfaceForm(control);
  if (!form) return nullptr;
  return ControlsImpl::MakeSurfaceDc(form, control->ClientOrigin(), ControlsImpl::VisibleRect(control));
}

// Runs once during static initialisation and makes WindowDc the source of device contexts for
// windows.
const bool kProviderInstalled = [] {
  SetWindowDcProvider(WindowDc);
  return true;
}();
}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { (void)kProviderInstalled; }

TWinControl::~TWinControl() {
  ReleaseChildren();
  // Leave the parent while this is still a windowed control (the parent
  // keeps windowed children in lists of their own).
  ControlsImpl::ForgetControl(this, true);
  if (Parent()) Parent()->RemoveControl(this);
  // The handle leaves the live set before it is deleted, so WindowDc cannot find a freed one.
  if (FHandle) {
    LiveHandles().erase(FHandle);
    delete FHandle;
  }
}

// Each pass shortens the lists by one, from the end: an unowned child removes itself through
// RemoveControl in its destructor, an owned one is unlinked here by hand.
void TWinControl::ReleaseChildren() {
  // Children without an owner have nobody else to free them; owned ones
  // only leave (their owner frees them later, or has already).
  while (ControlCount() > 0) {
    TControl* child = Controls(ControlCount() - 1);
    if (!child->Owner()) {
      delete child;  // takes itself out of our lists
      continue;
    }
    ControlsImpl::ForgetControl(child, false);
    ForgetOpaqueInvalid(child);
    // PaintControls compares this count with the one it took at its start, so each way out of the
    // child lists has to raise it.
    ++FRemovals;
    if (TWinControl* w = child->AsWinControl()) {
      FWinChildren.erase(w);
      FTabList.erase(w);
    } else {
      FGraphicChildren.erase(child);
    }
    // With no parent left, the child's own destructor will not call back into this control later.
    child->FParent = nullptr;
  }
  ControlsImpl::LayoutChanged();
}

// ------------------------------------------------------------------ children

TControl* TWinControl::Controls(int index) const {
  // Windowless children come first, then the windowed ones. With 2 windowless and 3 windowed
  // children, index 3 is FWinChildren[1] and index 5 throws.
  const int g = static_cast<int>(FGraphicChildren.size());
  if (index < 0 || index >= ControlCount()) {
    throw EComponentError("List index out of bounds (" + std::to_string(index) + ")");
  }
  if (index < g) return FGraphicChildren[static_cast<size_t>(index)];
  return FWinChildren[static_cast<size_t>(index - g)];
}

// The walk starts at the control's parent, so a control does not contain itself, and null gives
// false.
bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control ? control->Parent() : nullptr; c; c = c->Parent()) {
    if (c == this) return true;
  }
  return false;
}

// A new child goes to the end of its list, which is the top of the z-order within its kind, and a
// windowed one also becomes last in the tab order.
void TWinControl::InsertControl(TControl* control) {
  control->FParent = this;
  if (TWinControl* w = control->AsWinControl()) {
    FWinChildren.push_back(w);
    FTabList.push_back(w);
  } else {
    FGraphicChildren.push_back(control);
  }
  control->ApplyParentFont();
  control->ApplyParentColor();
  control->ApplyParentShowHint();
  if (TWinControl* w = control->AsWinControl()) {
    w->InvalidateTree();
  } else {
    control->InvalidateControlArea();
  }
  if (control->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->FParent != this) return;
  ++FRemovals;
  // Has to come before the unlinking below, while the child still has the parent whose area must
  // be repainted.
  control->InvalidateControlArea();
  ForgetOpaqueInvalid(control);
  if (TWinControl* w = control->AsWinControl()) {
    FWinChildren.erase(w);
    FTabList.erase(w);
  } else {
    FGraphicChildren.erase(control);
  }
  control->FParent = nullptr;
  if (control->FAlign != alNone) Realign();
}

// pos is in this control's client coordinates. Windowed children are tried first because they lie
// above the windowless ones, and both lists run from the end, the topmost child.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled) const {
  for (size_t i = FWinChildren.size(); i-- > 0;) {
    TWinControl* w = FWinChildren[i];
    if (!w->Visible() || (!allowDisabled && !w->Enabled()) || !w->BoundsRect().Contains(pos)) continue;
    // The point is shifted into the child's coordinates: (50,40) becomes (20,30) for a child at
    // (30,10). If nothing inside is hit, the child itself is the answer, and what lies beneath it
    // is not tried.
    TControl* inner = w->ControlAtPos({pos.X - w->Left(), pos.Y - w->Top()}, allowDisabled);
    return inner ? inner : w;
  }
  for (size_t i = FGraphicChildren.size(); i-- > 0;) {
    TControl* c = FGraphicChildren[i];
    if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(pos)) return c;
  }
  return nullptr;
}

// Z-order changes only within the child's own kind, so a windowless child does not rise above a
// windowed one. The tab order is left as it was.
void TWinControl::BringToFront(TControl* child) {
  if (!child || child->Parent() != this) return;
  if (TWinControl* w = child->AsWinControl()) {
    FWinChildren.erase(w);
    FWinChildren.push_back(w);
    w->InvalidateTree();
  } else {
    FGraphicChildren.erase(child);
    FGraphicChildren.push_back(child);
    child->Invalidate();
  }
}

void TWinControl::SendToBack(TControl* child) {
  if (!child || child->Parent() != this) return;
  if (TWinControl* w = child->AsWinControl()) {
    FWinChildren.erase(w);
    FWinChildren.insert(0, w);
    // What lay beneath it before shows through now: its siblings repaint.
    for (TWinControl* s : FWinChildren) {
      if (s != w && !s->BoundsRect().Intersect(w->BoundsRect()).IsEmpty()) s->InvalidateTree();
    }
  } else {
    FGraphicChildren.erase(child);
    FGraphicChildren.insert(0, child);
    child->Invalidate();
  }
}

// The handle is created on first use and stays the same until the destructor deletes it.
HWND TWinControl::Handle() {
  if (!FHandle) {
    FHandle = new WindowHandle{this};
    LiveHandles().insert(FHandle);
  }
  return FHandle;
}

// The loop runs over a copy, so a handler that adds or reorders children does not disturb it. A
// child that a handler has moved to another parent is skipped.
void TWinControl::Broadcast(TMessage& message) {
  std::vector<TControl*> children = FGraphicChildren.snapshot();
  for (TWinControl* w : FWinChildren) children.push_back(w);
  for (TControl* c : children) {
    if (c->Parent() == this) c->WndProc(message);
  }
}

// ------------------------------------------------------------------ alignment

void TWinControl::SetBounds(int left, int top, int width, int height) { TControl::SetBounds(left, top, width, height); }

// Resizing a child may ask for alignment again; FAligning cuts that recursion off, and the guard
// clears it even when a SetBounds throws. Requests made during loading are dropped, and Loaded
// aligns once instead.
void TWinControl::Realign() {
  if (FAligning || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  FAligning = true;
  TScopeGuard aligned([this] { FAligning = false; });
  TRect r = ClientRect();
  AlignControls(r);
}

// Each aligned child takes a strip off rect, and the order of kinds decides who gets the corners.
// In a 200 by 100 area, a top child 20 high gets {0,0,200,20}, a left child 50 wide gets
// {0,20,50,100}, and the client child gets the remaining {50,20,200,100}. The caller's rect ends
// up as that remainder.
void TWinControl::AlignControls(TRect& rect) {
  std::vector<TControl*> children = FGraphicChildren.snapshot();
  for (TWinControl* w : FWinChildren) children.push_back(w);
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : children) {
      if (c->Parent() != this || !c->Visible() || c->Align() != kind) continue;
      // Strips can add up to more than the area and turn rect inside out; later children then get
      // size 0, not a negative one.
      const int w = std::max(rect.Width(), 0), h = std::max(rect.Height(), 0);
      switch (kind) {
        case alTop:
          c->SetBounds(rect.Left, rect.Top, w, c->Height());
          // The height is read again after SetBounds, so the strip matches the size the child
          // really took.
          rect.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
          rect.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(rect.Left, rect.Top, c->Width(), h);
          rect.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
          rect.Right -= c->Width();
          break;
        // rect is not reduced here, so several alClient children all receive the same rectangle.
        case alClient: c->SetBounds(rect.Left, rect.Top, w, h); break;
        case alNone: break;
      }
    }
  }
}

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
  FAwaitLoaded = false;
  ControlsImpl::CreateWindows(this);  // its window waited for the stored properties
}

// ------------------------------------------------------------------ focus

bool TWinControl::CanFocus() const { return ControlsImpl::SurfaceForm(this) != nullptr && Showing() && EnabledChain(); }

bool TWinControl::Focused() const {
  TForm* form = ControlsImpl::SurfaceForm(this);
  return form && form->FActiveControl == this;
}

void TWinControl::SetFocus() {
  TForm* form = ControlsImpl::SurfaceForm(this);
  // A form that focuses itself has no active control, so Focused() is then false for the controls
  // on it.
  if (form == this) {
    form->SetFocusedControl(nullptr);
    return;
  }
  // CanFocus is false without a surface form, so this check also keeps form from being null below.
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->SetFocusedControl(this);
}

int TWinControl::TabOrder() const {
  const TWinControl* p = Parent();
  if (!p) return -1;
  if (!p->FTabList.contains(this)) return -1;
  return static_cast<int>(p->FTabList.index_of(this));
}

// The value is clamped after the control has left the list, so the highest place is the last one:
// among 4 siblings, 10 becomes 3 and -1 becomes 0. Without a parent the call has no effect.
void TWinControl::SetTabOrder(int value) {
  TWinControl* p = Parent();
  if (!p) return;
  auto& list = p->FTabList;
  list.erase(this);
  value = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(static_cast<size_t>(value), this);
}

// Appends depth first, each control directly followed by its own descendants. The list is not
// cleared, which is what lets the recursion build on it.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* w : FTabList) {
    list.push_back(w);
    w->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  auto at = std::find(list.begin(), list.end(), current);
  // An unknown or null current starts just outside the list, so the first step lands on entry 0
  // going forward and on entry n - 1 going back.
  const int start = at == list.end() ? (goForward ? -1 : n) : static_cast<int>(at - list.begin());
  for (int k = 1; k <= n; ++k) {
    // Adding n before the second remainder keeps the index from going negative: with n = 4,
    // stepping back from 0 gives -1, then 3.
    const int i = ((start + (goForward ? k : -k)) % n + n) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c == current) continue;
    if (c->CanFocus() && (!checkTabStop || c->TabStop())) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop)) next->SetFocus();
}

// ------------------------------------------------------------------ painting

void TWinControl::InvalidateRect(const TRect& rect) {
  // Only notes the area in FUpdateRects, in client coordinates; nothing is drawn here. A control
  // that is hidden or has no surface notes nothing.
  if (!Showing() || !ControlsImpl::SurfaceForm(this)) return;
  const TRect r = rect.Intersect(ClientRect());
  if (r.IsEmpty()) return;
  ControlsImpl::AddRect(FUpdateRects, r);
}

void TWinControl::Invalidate() { InvalidateRect(ClientRect()); }

// FPaintAlone is set exactly while the child is in FOpaqueInvalid, which keeps it from being
// listed twice.
void TWinControl::InvalidateOpaqueChild(TControl* child) {
  if (child->FPaintAlone || !child->Showing() || !ControlsImpl::SurfaceForm(this)) return;
  child->FPaintAlone = true;
  FOpaqueInvalid.push_back(child);
}

// Has to run before a child leaves this parent, or FOpaqueInvalid would keep a pointer to a
// control that may be freed.
void TWinControl::ForgetOpaqueInvalid(TControl* child) {
  if (!child->FPaintAlone) return;
  child->FPaintAlone = false;
  FOpaqueInvalid.erase(std::remove(FOpaqueInvalid.begin(), FOpaqueInvalid.end(), child), FOpaqueInvalid.end());
}

// Windowless children need no call of their own, since they are painted as part of their parent's
// region.
void TWinControl::InvalidateTree() {
  if (!Showing()) return;
  InvalidateRect(ClientRect());
  for (TWinControl* w : FWinChildren) w->InvalidateTree();
}

void TWinControl::Repaint() {
  if (!Showing() || !ControlsImpl::SurfaceForm(this)) return;
  // Called from within a paint, this only marks the area for later, which prevents endless
  // recursion.
  if (Painting()) {
    Invalidate();
    return;
  }
  FUpdateRects.clear();  // the whole client area is painted now
  // The children's flags are reset together with the list; one left set would make
  // InvalidateOpaqueChild ignore that child from then on.
  for (TControl* c : FOpaqueInvalid) c->FPaintAlone = false;
  FOpaqueInvalid.clear();
  ControlsImpl::PaintRegion(this, {ClientRect()});
}

void TWinControl::Update() { ControlsImpl::PaintPending(this); }

void TWinControl::PaintWindow(HDC) {}

// The windowless children's part of WM_PAINT (see PaintCycle.cpp): each
// visible one that meets the region (from `first` on, when given), in
// z-order, on a device context clipped to its part of the region.
void TWinControl::PaintControls(HDC, TControl* first) {
  TForm* form = ControlsImpl::SurfaceForm(this);
  if (!form) return;
  std::vector<TRect> region;
  // The region is in surface coordinates, like the VisibleRect results it is compared with.
  // Outside a paint cycle the whole visible part stands in for it.
  if (FPaintRegion) {
    region = *FPaintRegion;
  } else {
    region.push_back(ControlsImpl::VisibleRect(this));
  }
  std::vector<TControl*> children = FGraphicChildren;
  // Taken together with the copy of the children, so that StillChild can tell whether the list has
  // lost anyone since.
  const uint64_t removals = FRemovals;
  bool started = first == nullptr;
  for (TControl* c : children) {
    if (!started) {
      if (c != first) continue;
      started = true;
    }
    // A paint handler may have freed a sibling: only a control still in
    // the list may be looked at.
    if (!ControlsImpl::StillChild(this, c, removals) || !c->Visible()) continue;
    // A control still being read is painted once its form has loaded (its
    // Loaded asks for it): a first paint with half its properties would
    // show, and a control that keeps a snapshot of it would keep it.
    if (c->ComponentState().Contains(csLoading)) continue;
    const TRect cv = ControlsImpl::VisibleRect(c);
    if (cv.IsEmpty()) continue;
    std::vector<TRect> parts;
    for (const TRect& r : region) {
      const TRect p = r.Intersect(cv);
      if (!p.IsEmpty()) parts.push_back(p);
    }
    if (parts.empty()) continue;
    // The clip is one box around all parts: {0,0,10,10} and {20,0,30,10} give {0,0,30,10}, so the
    // child may also draw in the gap between them.
    HDC dc = ControlsImpl::MakeSurfaceDc(form, c->ClientOrigin(), ControlsImpl::BoundingBox(parts));
    // The earlier FPainting value is put back, not simply false, so a nested paint does not end
    // the outer one's mark.
    TScopeGuard restore([c, wasPainting = c->FPainting, dc] {
      c->FPainting = wasPainting;
      ControlsImpl::FreeSurfaceDc(dc);
    });
    c->FPainting = true;
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_ERASEBKGND: {
      // Fill the whole region, beneath opaque windowless children too: their
      // see-through pixels show the parent's colour.
      if (ControlStyle().Contains(csOpaque)) break;
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      TForm* form = ControlsImpl::SurfaceForm(this);
      if (!dc || !form) break;
      const TPoint org = ClientOrigin();
      std::vector<TRect> region;
      if (FPaintRegion) {
        region = *FPaintRegion;
      } else {
        region.push_back(ControlsImpl::VisibleRect(this));
      }
      HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
      for (const TRect& r : region) {
        // The region is in surface coordinates while the device context starts at the client
        // origin. With the origin at (30,20), {40,25,60,45} becomes {10,5,30,25}.
        const TRect local = r.Offset(-org.X, -org.Y);
        ::FillRect(dc, &local, brush);
      }
      DeleteObject(brush);
      // A nonzero result tells the sender that the background has been erased.
      m.Result = 1;
      break;
    }
    case WM_PAINT: {
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      // The control's own drawing comes first and the windowless children after it, so they end up
      // on top.
      ControlsImpl::PaintAroundOpaqueChildren(this, [&] { PaintWindow(dc); });
      PaintControls(dc, nullptr);
      break;
    }
    case CM_FONTCHANGED: {
      // This control handles the change before its children hear of it, so that they find the new
      // font when they look at their parent.
      TControl::DefaultHandler(m);
      TMessage notify{CM_PARENTFONTCHANGED, 0, 0, 0};
      Broadcast(notify);
      break;
    }
    case CM_COLORCHANGED: {
      TControl::DefaultHandler(m);
      TMessage notify{CM_PARENTCOLORCHANGED, 0, 0, 0};
      Broadcast(notify);
      break;
    }
    case CM_SHOWHINTCHANGED: {
      TMessage notify{CM_PARENTSHOWHINTCHANGED, 0, 0, 0};
      Broadcast(notify);
      break;
    }
    default: TControl::DefaultHandler(m); break;
  }
}
