// The paint cycle, device contexts on a form's surface, and the control canvas.

#include <algorithm>
#include <cstring>

#include "controls/ControlsImpl.h"
#include "gdi/GdiInternal.h"

// ------------------------------------------------------------------ geometry

TForm* ControlsImpl::SurfaceForm(const TControl* control) {
  // Climbs to the topmost parent, because only the outermost form's surface is drawn on. Gives
  // null when that root is not a form or has no surface, and callers treat this as nothing to
  // draw.
  if (!control) return nullptr;
  const TControl* root = control;
  while (root->Parent()) root = root->Parent();
  auto* form = const_cast<TForm*>(dynamic_cast<const TForm*>(root));
  return form && form->FSurface ? form : nullptr;
}

// Gives the visible part in surface coordinates. A control spanning 90 to 140 inside a parent
// whose client area spans 0 to 100 yields 90 to 100. Siblings lying over the control are not taken
// into account.
TRect ControlsImpl::VisibleRect(const TControl* control) {
  TForm* form = SurfaceForm(control);
  if (!form || !control->Showing()) return {};
  const TPoint o = control->ClientOrigin();
  TRect r{o.X, o.Y, o.X + control->Width(), o.Y + control->Height()};
  for (const TWinControl* p = control->Parent(); p; p = p->Parent()) {
    const TPoint po = p->ClientOrigin();
    r = r.Intersect({po.X, po.Y, po.X + p->ClientWidth(), po.Y + p->ClientHeight()});
    if (r.IsEmpty()) return {};
  }
  return r.Intersect({0, 0, form->FSurface->Width(), form->FSurface->Height()});
}

// ------------------------------------------------------------------ rectangle lists

namespace {
bool Covers(const TRect& outer, const TRect& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
         outer.Bottom >= inner.Bottom;
}
// Bounds the list that AddRect must search for each new rectangle.
constexpr size_t kMaxRects = 32;

TRect Union(const TRect& a, const TRect& b) {
  // An empty operand is skipped, since its coordinates would stretch the result: an empty
  // rectangle at 0,0 joined with {50,50,60,60} must remain the latter.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}
}  // namespace

void ControlsImpl::AddRect(std::vector<TRect>& list, const TRect& r) {
  if (r.IsEmpty()) return;
  for (const TRect& e : list) {
    if (Covers(e, r)) return;
  }
  // Rectangles inside the new one add nothing and go. Partly overlapping ones stay, so the list
  // may cover a pixel more than once.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const TRect& e) { return Covers(r, e); }), list.end());
  list.push_back(r);
  // The 33rd rectangle collapses the list to one bounding box. That may repaint too much but
  // leaves no invalid pixel out.
  if (list.size() > kMaxRects) {
    const TRect box = BoundingBox(list);
    list.assign(1, box);
  }
}

TRect ControlsImpl::BoundingBox(const std::vector<TRect>& list) {
  TRect box;
  // The first non-empty rectangle starts the box; starting from the default one would pull its
  // corner in. A list without such a rectangle gives the default one.
  bool first = true;
  for (const TRect& r : list) {
    if (r.IsEmpty()) continue;
    if (first) {
      box = r;
      first = false;
      continue;
    }
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
           std::max(box.Bottom, r.Bottom)};
  }
  return box;
}

// Cuts the holes out one after another, each from the pieces left by those before. The resulting
// pieces do not overlap.
std::vector<TRect> ControlsImpl::Subtract(const TRect& r, const std::vector<TRect>& holes) {
  std::vector<TRect> pieces;
  if (!r.IsEmpty()) pieces.push_back(r);
  for (const TRect& h : holes) {
    std::vector<TRect> next;
    for (const TRect& p : pieces) {
      const TRect i = p.Intersect(h);
      if (i.IsEmpty()) {
        next.push_back(p);
        continue;
      }
      // Full-width strips above and below the hole, then the parts left and right of it. For
      // {0,0,100,100} with the hole {40,40,60,60} they are {0,0,100,40}, {0,60,100,100},
      // {0,40,40,60} and {60,40,100,60}. A hole touching an edge gives an empty strip, dropped
      // below.
      const TRect parts[4] = {{p.Left, p.Top, p.Right, i.Top},
                              {p.Left, i.Bottom, p.Right, p.Bottom},
                              {p.Left, i.Top, i.Left, i.Bottom},
                              {i.Right, i.Top, p.Right, i.Bottom}};
      for (const TRect& q : parts) {
        if (!q.IsEmpty()) next.push_back(q);
      }
    }
    pieces.swap(next);
  }
  return pieces;
}

// ------------------------------------------------------------------ surface device contexts

HDC ControlsImpl::MakeSurfaceDc(TForm* form, TPoint origin, const TRect& clip) {
  if (!form || !form->FSurface) return nullptr;
  GdiBitmap* bits = ToBitmap(form->FSurface->Handle());
  if (!bits) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  DeviceContext* d = ToDc(dc);
  // The surface stays selected in its own bitmap canvas; every control DC
  // shares it and holds a reference, so the pixels outlive the last DC.
  d->surface = bits;
  ++bits->selectedCount;
  // Makes the control's client point 0,0 land at its place on the surface. The clip, by contrast,
  // is given in surface coordinates.
  d->s.viewportOrg = origin;
  d->baseClip = clip;
  return dc;
}

void ControlsImpl::FreeSurfaceDc(HDC dc) {
  if (dc) DeleteDC(dc);
}

void ControlsImpl::MoveSurfaceDc(HDC dc, int dx, int dy, const TRect& clip) {
  DeviceContext* d = ToDc(dc);
  if (!d) return;
  // Shifts the origin instead of setting it, so an offset added by drawing code survives the move.
  d->s.viewportOrg = {d->s.viewportOrg.X + dx, d->s.viewportOrg.Y + dy};
  // Saved states move too; otherwise restoring one would bring back the control's former position.
  for (DcState& saved : d->saved) saved.viewportOrg = {saved.viewportOrg.X + dx, saved.viewportOrg.Y + dy};
  d->baseClip = clip;
}

// ------------------------------------------------------------------ control canvases

namespace {
// The canvases that hold a device context of their own, which must follow
// their control when the layout changes.
std::vector<TControlCanvas*>& TrackedCanvases() {
  // Not freed, so a canvas destroyed late in the process can still take itself off the list.
  static auto* v = new std::vector<TControlCanvas*>();
  return *v;
}
}  // namespace

void ControlsImpl::LayoutChanged() {
  auto& list = TrackedCanvases();
  // MoveWindowDc may free a canvas's context and take it off the list, so the loop runs over a
  // copy and skips canvases that have left meanwhile.
  std::vector<TControlCanvas*> copy = list;
  for (TControlCanvas* c : copy) {
    if (std::find(list.begin(), list.end(), c) != list.end()) c->MoveWindowDc();
  }
}

void ControlsImpl::MarkChanged(const TControl* control) {
  TForm* form = SurfaceForm(control);
  if (!form) return;
  // Marks the whole visible part of the control, since the extent of the drawing is not known
  // here.
  form->FChangedArea = Union(form->FChangedArea, VisibleRect(control));
}

TControlCanvas::TControlCanvas(TControl* control) : FControl(control) {
  // Changes reported by the canvas mark the control's area, from where TakeChangedArea hands it
  // on.
  OnChange = [this] { ControlsImpl::MarkChanged(FControl); };
}

TControlCanvas::~TControlCanvas() {
  FreeHandle();
  // FreeHandle detaches only the canvas's own context; this also lets go of one set by BeginPaint.
  SetHandle(nullptr);
  OnChange = nullptr;
}

void TControlCanvas::Track() {
  auto& list = TrackedCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void TControlCanvas::CreateHandle() {
  TForm* form = ControlsImpl::SurfaceForm(FControl);
  if (!form) return;  // no surface: TCanvas raises "Canvas does not allow drawing"
  // The origin is kept because MoveWindowDc works with the difference from it.
  FWindowOrigin = FControl->ClientOrigin();
  FWindowForm = form;
  FWindowDc = ControlsImpl::MakeSurfaceDc(form, FWindowOrigin, ControlsImpl::VisibleRect(FControl));
  if (!FWindowDc) return;
  Track();
  SetHandle(FWindowDc);
  FCurrent = FWindowDc;
}

void TControlCanvas::MoveWindowDc() {
  if (!FWindowDc) return;
  TForm* form = ControlsImpl::SurfaceForm(FControl);
  if (form != FWindowForm) {  // gone from its form (or to another one)
    FreeHandle();
    return;
  }
  const TPoint o = FControl->ClientOrigin();
  // An origin going from 10,10 to 30,10 shifts the context by 20,0. The clip is computed anew,
  // since a move can change what is visible.
  ControlsImpl::MoveSurfaceDc(FWindowDc, o.X - FWindowOrigin.X, o.Y - FWindowOrigin.Y,
                              ControlsImpl::VisibleRect(FControl));
  FWindowOrigin = o;
}

void TControlCanvas::FreeHandle() {
  if (!FWindowDc) return;
  HDC dc = FWindowDc;
  FWindowDc = nullptr;
  FWindowForm = nullptr;
  // A paint under way may have put this context on the stack; EndPaint would then bring back a
  // deleted handle, so the entry becomes null.
  for (HDC& saved : FPaintStack) {
    if (saved == dc) saved = nullptr;
  }
  // When a paint context is the current one it stays selected, and only the canvas's own is
  // deleted.
  if (FCurrent == dc) {
    SetHandle(nullptr);
    FCurrent = nullptr;
  }
  ControlsImpl::FreeSurfaceDc(dc);
  auto& list = TrackedCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

HDC TControlCanvas::Handle() {
  HDC dc = TCanvas::Handle();
  // Whoever takes the handle may draw on it with GDI calls.
  if (FPaintStack.empty()) ControlsImpl::MarkChanged(FControl);
  return dc;
}

void TControlCanvas::BeginPaint(HDC dc) {
  // Paints can nest, so the context in use is stacked and EndPaint returns to it. The canvas does
  // not own dc; whoever made it frees it.
  FPaintStack.push_back(FCurrent);
  SetHandle(dc);
  FCurrent = dc;
}

void TControlCanvas::EndPaint() {
  if (FPaintStack.empty()) return;
  HDC previous = FPaintStack.back();
  FPaintStack.pop_back();
  SetHandle(previous);
  FCurrent = previous;
}

// ------------------------------------------------------------------ the paint cycle

namespace {
// Pixels put aside while a parent paints over its windowed children.
struct SavedPixels {
  TRect rect;
  // Rows from top to bottom without padding, 4 bytes per pixel: a 10 by 5 rectangle takes 200
  // bytes in rows of 40.
  std::vector<uint8_t> bytes;
};

void SavePixels(TBitmap* surface, const TRect& r, std::vector<SavedPixels>& out) {
  if (r.IsEmpty()) return;
  SavedPixels s;
  s.rect = r;
  const size_t rowBytes = static_cast<size_t>(r.Width()) * 4;
  s.bytes.resize(rowBytes * static_cast<size_t>(r.Height()));
  for (int y = r.Top; y < r.Bottom; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->ScanLine(y));
    std::memcpy(s.bytes.data() + rowBytes * static_cast<size_t>(y - r.Top), row + static_cast<size_t>(r.Left) * 4,
                rowBytes);
  }
  out.push_back(std::move(s));
}

void RestorePixels(TBitmap* surface, const std::vector<SavedPixels>& saved) {
  // A paint handler may have shrunk the surface meanwhile.
  const TRect bounds{0, 0, surface->Width(), surface->Height()};
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
    const TRect r = it->rect.Intersect(bounds);
    if (r.IsEmpty()) continue;
    // Steps through the saved rows by their original width, while only the clipped width is
    // copied. For a rectangle from 95 to 105 on a surface now 100 wide, 20 bytes are copied out of
    // each 40-byte row.
    const size_t rowBytes = static_cast<size_t>(it->rect.Width()) * 4;
    const size_t copy = static_cast<size_t>(r.Width()) * 4;
    for (int y = r.Top; y < r.Bottom; ++y) {
      auto* row = static_cast<uint8_t*>(surface->ScanLine(y));
      std::memcpy(row + static_cast<size_t>(r.Left) * 4,
                  it->bytes.data() + rowBytes * static_cast<size_t>(y - it->rect.Top) +
                      static_cast<size_t>(r.Left - it->rect.Left) * 4,
                  copy);
    }
  }
}

}  // namespace

void ControlsImpl::PaintRegion(TWinControl* control, const std::vector<TRect>& clientRects) {
  TForm* form = SurfaceForm(control);
  if (!form) return;
  const TRect vis = VisibleRect(control);
  if (vis.IsEmpty()) return;
  const TPoint org = control->ClientOrigin();
  std::vector<TRect> region;
  // The rectangles come in client coordinates; from here on the region is in surface coordinates
  // and clipped to what is visible.
  for (const TRect& r : clientRects) AddRect(region, r.Offset(org.X, org.Y).Intersect(vis));
  if (region.empty()) return;
  const TRect box = BoundingBox(region);
  TBitmap* surface = form->FSurface.get();

  std::vector<SavedPixels> saved;
  // The context made below clips to the box but not around children, so the pixels of windowed
  // children are saved first and put back after the paint.
  for (TWinControl* w : control->FWinChildren) {
    if (w->Visible()) SavePixels(surface, VisibleRect(w).Intersect(box), saved);
  }

  HDC dc = MakeSurfaceDc(form, org, box);
  // Runs when a handler throws as well. FPaintRegion points at a local vector and must not outlive
  // this call; the former values come back so that nested paints work.
  struct Cleanup {
    TWinControl* control;
    const std::vector<TRect>* previousRegion;
    bool wasPainting;
    HDC dc;
    ~Cleanup() {
      control->FPaintRegion = previousRegion;
      control->FPainting = wasPainting;
      FreeSurfaceDc(dc);
    }
  } cleanup{control, control->FPaintRegion, control->FPainting, dc};
  control->FPaintRegion = &region;
  control->FPainting = true;
  // The background comes first, since WM_PAINT draws over it. Both messages use the same context.
  control->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
  control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));

  // A handler may have moved the control to another form or replaced the surface; the saved pixels
  // would not belong there.
  if (TForm* now = SurfaceForm(control); now == form && form->FSurface.get() == surface) {
    RestorePixels(surface, saved);
  }
  // The context could draw anywhere in the box, including between the region's rectangles, so the
  // whole box counts as changed.
  form->FChangedArea = Union(form->FChangedArea, box);
}

void ControlsImpl::PaintOpaqueChild(TControl* child) {
  TWinControl* parent = child->Parent();
  TForm* form = SurfaceForm(child);
  if (!parent || !form) return;
  const TRect vis = VisibleRect(child);
  if (vis.IsEmpty()) return;
  TBitmap* surface = form->FSurface.get();
  std::vector<SavedPixels> saved;
  // The child and its later siblings may draw over windowed children of the same parent, so those
  // pixels are saved here too.
  for (TWinControl* w : parent->FWinChildren) {
    if (w->Visible()) SavePixels(surface, VisibleRect(w).Intersect(vis), saved);
  }
  std::vector<TRect> region{vis};
  {
    struct Cleanup {
      TWinControl* parent;
      const std::vector<TRect>* previous;
      ~Cleanup() { parent->FPaintRegion = previous; }
    } cleanup{parent, parent->FPaintRegion};
    parent->FPaintRegion = &region;
    // Starts at the child and goes on with the siblings after it, which lie on top and must be
    // drawn again where they overlap it.
    parent->PaintControls(nullptr, child);
  }
  if (SurfaceForm(child) == form && form->FSurface.get() == surface) RestorePixels(surface, saved);
  form->FChangedArea = Union(form->FChangedArea, vis);
}

bool ControlsImpl::StillChild(const TWinControl* parent, const TControl* child, uint64_t removals) {
  // As long as the removal count is unchanged the child cannot have been freed, so it may be
  // dereferenced. Otherwise its address is only compared with the lists and not followed.
  if (parent->FRemovals == removals) return child->Parent() == parent;  // nothing left: the pointer is good
  const auto& g = parent->FGraphicChildren;
  if (std::find(g.begin(), g.end(), child) != g.end()) return true;
  const auto& w = parent->FWinChildren;
  return std::find(w.begin(), w.end(), child) != w.end();
}

// Runs paint and then puts back the pixels of the opaque windowless children, so that a background
// drawn by it does not wipe them. Without a surface it just runs paint.
void ControlsImpl::PaintAroundOpaqueChildren(TWinControl* control, const std::function<void()>& paint) {
  TForm* form = SurfaceForm(control);
  if (!form) {
    paint();
    return;
  }
  TBitmap* surface = form->FSurface.get();
  const TRect box = control->FPaintRegion ? BoundingBox(*control->FPaintRegion) : VisibleRect(control);
  std::vector<SavedPixels> saved;
  for (TControl* c : control->FGraphicChildren) {
    if (c->Visible() && c->ControlStyle().Contains(csOpaque)) SavePixels(surface, VisibleRect(c).Intersect(box), saved);
  }
  paint();
  if (SurfaceForm(control) == form && form->FSurface.get() == surface) RestorePixels(surface, saved);
}

bool ControlsImpl::PaintTree(TWinControl* w) {
  bool painted = false;
  std::vector<TRect> rects;
  // Taking the rectangles out first lets an invalidation made during the paint collect in the
  // emptied list for the next pass.
  rects.swap(w->FUpdateRects);
  if (!rects.empty()) {
    PaintRegion(w, rects);
    painted = true;
  }
  // Opaque windowless children that asked to be painted alone, unless the
  // parent's painting just covered them. Taken from the list one at a time,
  // so that a child freed meanwhile (by a paint handler) has left it; those
  // that ask again while this runs wait for the next pass.
  const TPoint org = w->ClientOrigin();
  // The count is fixed at the start, so a child that asks again is not painted endlessly in this
  // loop.
  for (size_t n = w->FOpaqueInvalid.size(); n > 0 && !w->FOpaqueInvalid.empty(); --n) {
    TControl* c = w->FOpaqueInvalid.front();
    w->FOpaqueInvalid.erase(w->FOpaqueInvalid.begin());
    c->FPaintAlone = false;
    if (c->Parent() != w || !c->Showing()) continue;
    const TRect vis = VisibleRect(c);
    if (vis.IsEmpty()) continue;
    bool covered = false;
    for (const TRect& r : rects) {
      const TRect f = r.Offset(org.X, org.Y);
      // One rectangle must contain the child's whole visible part. If two cover it only together,
      // the child is painted again.
      covered = covered || (f.Left <= vis.Left && f.Top <= vis.Top && f.Right >= vis.Right && f.Bottom >= vis.Bottom);
    }
    if (covered) continue;
    PaintOpaqueChild(c);
    painted = true;
  }
  // A copy, because paint handlers may change the list; StillChild then sorts out those that have
  // left. Children come after the parent's own paint, which puts their old pixels back.
  const std::vector<TWinControl*> children = w->FWinChildren;
  const uint64_t removals = w->FRemovals;
  for (TWinControl* c : children) {
    // PaintTree stands before the ||, so it runs even when something has been painted already.
    if (StillChild(w, c, removals)) painted = PaintTree(c) || painted;
  }
  return painted;
}

bool ControlsImpl::PaintPending(TWinControl* control) {
  // Paint handlers may invalidate again (a control that sizes itself while
  // painting); a few passes settle that, and what is still pending after
  // them waits for the next cycle.
  bool any = false;
  // Stops early at the first pass that paints nothing; the limit keeps a control that invalidates
  // itself in every paint from looping forever.
  for (int pass = 0; pass < 8; ++pass) {
    if (!PaintTree(control)) break;
    any = true;
  }
  return any;
}

// ------------------------------------------------------------------ windowless children

void TWinControl::PaintControls(HDC, TControl* first) {
  // The context passed in is not used: each child gets its own, with its own origin and clip.
  TForm* form = ControlsImpl::SurfaceForm(this);
  if (!form) return;
  std::vector<TRect> region;
  if (FPaintRegion) {
    region = *FPaintRegion;
  } else {
    // Outside a paint cycle there is no region, and the control's whole visible part is taken.
    region.push_back(ControlsImpl::VisibleRect(this));
  }
  std::vector<TControl*> children = FGraphicChildren;
  const uint64_t removals = FRemovals;
  // Without a first child drawing starts at once; otherwise the children before it are skipped.
  // List order is drawing order, so later ones end up on top.
  bool started = first == nullptr;
  for (TControl* c : children) {
    if (!started) {
      if (c != first) continue;
      started = true;
    }
    // A paint handler may have freed a sibling: only a control still in
    // the list may be looked at.
    if (!ControlsImpl::StillChild(this, c, removals) || !c->Visible()) continue;
    const TRect cv = ControlsImpl::VisibleRect(c);
    if (cv.IsEmpty()) continue;
    std::vector<TRect> parts;
    for (const TRect& r : region) {
      const TRect p = r.Intersect(cv);
      if (!p.IsEmpty()) parts.push_back(p);
    }
    // A child that the region does not touch gets no WM_PAINT.
    if (parts.empty()) continue;
    // The clip is one box around the parts, so a child touched in two corners may draw between
    // them as well.
    HDC dc = ControlsImpl::MakeSurfaceDc(form, c->ClientOrigin(), ControlsImpl::BoundingBox(parts));
    struct Cleanup {
      TControl* c;
      bool was;
      HDC dc;
      // Also runs when a handler throws, so the painting flag returns to its former value and the
      // context is freed.
      ~Cleanup() {
        c->FPainting = was;
        ControlsImpl::FreeSurfaceDc(dc);
      }
    } cleanup{c, c->FPainting, dc};
    c->FPainting = true;
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
  }
}
