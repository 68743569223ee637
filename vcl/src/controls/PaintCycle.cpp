// The paint cycle. What a paint does, in order:
//
//  1. Invalidate notes what to paint: a windowed control adds the area to
//     its update rectangles (FUpdateRects, UpdateRects.cpp), a windowless
//     one adds its bounds to its parent's, and an opaque windowless one asks
//     to be painted alone (its parent's FOpaqueInvalid).
//  2. PaintPending (Application.ProcessMessages, a host, Update) runs
//     PaintTree over the form's windowed controls, parents first, until a
//     pass paints nothing or 8 passes ran (paint handlers may invalidate).
//  3. PaintTree, for each windowed control: PaintRegion for its update
//     rectangles; then PaintOpaqueChild for each opaque windowless child
//     that asked, unless that region covered it; then its windowed children.
//  4. PaintRegion: the region, in form coordinates, is cut to the control's
//     visible part; the pixels of its windowed children there are put
//     aside; a surface DC (SurfaceDc.cpp) with the control's origin, clipped
//     to the region's bounding box, carries
//       WM_ERASEBKGND  the region filled with Color, unless csOpaque,
//       WM_PAINT       the control's PaintWindow, with the pixels of its
//                      opaque windowless children put aside and back
//                      (PaintAroundOpaqueChildren), then PaintControls:
//                      each windowless child meeting the region, in
//                      z-order, WM_PAINT on a DC of its own (its canvas
//                      draws on that DC for the length of its Paint);
//     then the focus rectangle of a focused control (FocusRect.cpp), and
//     the windowed children's pixels are put back.
//  5. PaintOpaqueChild: the same for one opaque windowless child and the
//     windowless siblings above it, without erasing or painting the parent.
//  6. What was painted joins the form's changed area, which the host shows.
//
// A paint handler may free controls or shrink the surface: children are
// checked against the parent's removal count (StillChild) before they are
// touched, and pixels go back only onto the surface they came from.

#include <algorithm>
#include <cstring>

#include "controls/ControlsImpl.h"
#include "rtl/ScopeGuard.h"

namespace {
// Pixels put aside while a parent paints over its windowed children.
struct SavedPixels {
  TRect rect;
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
  for (const TRect& r : clientRects) AddRect(region, r.Offset(org.X, org.Y).Intersect(vis));
  if (region.empty()) return;
  const TRect box = BoundingBox(region);
  // A focused control's paint draws over the whole box its DC is clipped
  // to: the whole box is painted, so that the focus dots go once onto
  // fresh pixels everywhere in it.
  const bool focusRect = ShowsFocusRect(control);
  if (focusRect) region.assign(1, box);
  TBitmap* surface = form->FSurface.get();

  std::vector<SavedPixels> saved;
  for (TWinControl* w : control->FWinChildren) {
    if (w->Visible()) SavePixels(surface, VisibleRect(w).Intersect(box), saved);
  }

  HDC dc = MakeSurfaceDc(form, org, box);
  TScopeGuard restore([control, previousRegion = control->FPaintRegion, wasPainting = control->FPainting, dc] {
    control->FPaintRegion = previousRegion;
    control->FPainting = wasPainting;
    FreeSurfaceDc(dc);
  });
  control->FPaintRegion = &region;
  control->FPainting = true;
  control->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
  control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
  // The focus rectangle over its painting, beneath its windowed children.
  if (focusRect && ShowsFocusRect(control)) DrawFocusDots(control, region);

  if (TForm* now = SurfaceForm(control); now == form && form->FSurface.get() == surface) {
    RestorePixels(surface, saved);
  }
  form->FChangedArea = UnionRect(form->FChangedArea, box);
}

void ControlsImpl::PaintOpaqueChild(TControl* child) {
  TWinControl* parent = child->Parent();
  TForm* form = SurfaceForm(child);
  if (!parent || !form) return;
  const TRect vis = VisibleRect(child);
  if (vis.IsEmpty()) return;
  if (ShowsFocusRect(parent)) {
    // Painted alone over the parent's focus rectangle, it would leave the
    // dots on its see-through pixels and wipe them where it draws: the
    // parent paints that part instead, dots and all.
    const TPoint org = parent->ClientOrigin();
    const TRect inner = TRect{2, 2, parent->Width() - 2, parent->Height() - 2}.Offset(org.X, org.Y);
    if (vis.Intersect(inner) != vis) {
      PaintRegion(parent, {vis.Offset(-org.X, -org.Y)});
      return;
    }
  }
  TBitmap* surface = form->FSurface.get();
  std::vector<SavedPixels> saved;
  for (TWinControl* w : parent->FWinChildren) {
    if (w->Visible()) SavePixels(surface, VisibleRect(w).Intersect(vis), saved);
  }
  std::vector<TRect> region{vis};
  {
    TScopeGuard restore([parent, previous = parent->FPaintRegion] { parent->FPaintRegion = previous; });
    parent->FPaintRegion = &region;
    parent->PaintControls(nullptr, child);
  }
  if (SurfaceForm(child) == form && form->FSurface.get() == surface) RestorePixels(surface, saved);
  form->FChangedArea = UnionRect(form->FChangedArea, vis);
}

bool ControlsImpl::StillChild(const TWinControl* parent, const TControl* child, uint64_t removals) {
  if (parent->FRemovals == removals) return child->Parent() == parent;  // nothing left: the pointer is good
  const auto& g = parent->FGraphicChildren;
  if (std::find(g.begin(), g.end(), child) != g.end()) return true;
  const auto& w = parent->FWinChildren;
  return std::find(w.begin(), w.end(), child) != w.end();
}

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
      covered = covered || (f.Left <= vis.Left && f.Top <= vis.Top && f.Right >= vis.Right && f.Bottom >= vis.Bottom);
    }
    if (covered) continue;
    PaintOpaqueChild(c);
    painted = true;
  }
  const std::vector<TWinControl*> children = w->FWinChildren;
  const uint64_t removals = w->FRemovals;
  for (TWinControl* c : children) {
    if (StillChild(w, c, removals)) painted = PaintTree(c) || painted;
  }
  return painted;
}

bool ControlsImpl::PaintPending(TWinControl* control) {
  // Paint handlers may invalidate again (a control that sizes itself while
  // painting); a few passes settle that, and what is still pending after
  // them waits for the next cycle.
  bool any = false;
  for (int pass = 0; pass < 8; ++pass) {
    if (!PaintTree(control)) break;
    any = true;
  }
  return any;
}
