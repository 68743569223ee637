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
//     aside (PutAside: taken when the surface is about to change, so a
//     paint that changes nothing there copies nothing); a surface DC
//     (SurfaceDc.cpp) with the control's origin, clipped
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
#include "gdi/GdiInternal.h"
#include "gdi/GdiObjects.h"
#include "rtl/ScopeGuard.h"

namespace {
// Buffers of pixels put aside, kept from one paint to the next: a paint
// puts aside up to a few hundred kilobytes many times a second, and fresh
// buffers would be zeroed (and mapped anew by the allocator) each time.
// Painting runs on the user-interface thread; a few buffers are enough.
constexpr size_t kSpareBuffers = 8;
std::vector<std::vector<uint8_t>>& SpareBuffers() {
  thread_local std::vector<std::vector<uint8_t>> spare;
  return spare;
}

std::vector<uint8_t> TakeBuffer(size_t size) {
  std::vector<std::vector<uint8_t>>& spare = SpareBuffers();
  std::vector<uint8_t> b;
  if (!spare.empty()) {
    b = std::move(spare.back());
    spare.pop_back();
  }
  if (b.size() < size) b.resize(size);
  return b;
}

void GiveBack(std::vector<uint8_t>&& b) {
  std::vector<std::vector<uint8_t>>& spare = SpareBuffers();
  if (spare.size() < kSpareBuffers) spare.push_back(std::move(b));
}

// Pixels of the form's surface that a paint may draw over, put back after
// it. They are taken when the surface is about to change (the surface's
// bitmap tells its watches before the first change), which leaves them as
// they were when the paint began; a paint that changes nothing there (a
// form without a paint handler, painted because a label beside its meters
// changed) copies nothing at all.
class PutAside : public GdiBitmap::ChangeWatch {
public:
  explicit PutAside(TBitmap* surface) : FSurface(surface), FPixels(ToBitmap(surface->Handle())) {}
  ~PutAside() override {
    for (Saved& s : FSaved) GiveBack(std::move(s.bytes));
  }

  void Add(const TRect& r) {
    if (!r.IsEmpty()) FRects.push_back(r);
  }

  // Watches the surface from now on (held by the bitmap while it waits).
  static void Watch(const std::shared_ptr<PutAside>& aside) {
    if (aside->FRects.empty() || !aside->FPixels || aside->FPixels->bytesPerPixel != 4) return;
    aside->FPixels->watches.push_back(aside);
  }

  // Puts the pixels back onto `surfaceNow`, the surface the control stands
  // on after the paint (null when it left the form), when that is still
  // the surface they came from; stops watching.
  void PutBack(TBitmap* surfaceNow) {
    FDone = true;
    if (surfaceNow != FSurface || !FPixels || ToBitmap(FSurface->Handle()) != FPixels) return;
    auto& w = FPixels->watches;
    w.erase(std::remove_if(w.begin(), w.end(), [this](const auto& p) { return p.get() == this; }), w.end());
    // A paint handler may have shrunk the surface meanwhile.
    const TRect bounds{0, 0, FPixels->width, FPixels->height};
    for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
      const TRect r = it->rect.Intersect(bounds);
      if (r.IsEmpty()) continue;
      const size_t rowBytes = static_cast<size_t>(it->rect.Width()) * 4;
      const size_t copy = static_cast<size_t>(r.Width()) * 4;
      for (int y = r.Top; y < r.Bottom; ++y) {
        std::memcpy(FPixels->Row(y) + static_cast<size_t>(r.Left) * 4,
                    it->bytes.data() + rowBytes * static_cast<size_t>(y - it->rect.Top) +
                        static_cast<size_t>(r.Left - it->rect.Left) * 4,
                    copy);
      }
    }
  }

  void BeforeChange() override {
    if (FDone) return;
    const GdiBitmap& pixels = *FPixels;
    for (const TRect& r : FRects) {
      Saved s{r, TakeBuffer(static_cast<size_t>(r.Width()) * 4 * static_cast<size_t>(r.Height()))};
      const size_t rowBytes = static_cast<size_t>(r.Width()) * 4;
      for (int y = r.Top; y < r.Bottom; ++y) {
        std::memcpy(s.bytes.data() + rowBytes * static_cast<size_t>(y - r.Top),
                    pixels.Row(y) + static_cast<size_t>(r.Left) * 4, rowBytes);
      }
      FSaved.push_back(std::move(s));
    }
  }

private:
  struct Saved {
    TRect rect;
    std::vector<uint8_t> bytes;  // may be longer than the rectangle needs: buffers are reused
  };
  TBitmap* FSurface;
  GdiBitmap* FPixels;
  std::vector<TRect> FRects;  // within the surface
  std::vector<Saved> FSaved;
  bool FDone = false;
};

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

  auto aside = std::make_shared<PutAside>(surface);
  for (TWinControl* w : control->FWinChildren) {
    if (w->Visible()) aside->Add(VisibleRect(w).Intersect(box));
  }
  PutAside::Watch(aside);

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

  aside->PutBack(SurfaceForm(control) == form ? form->FSurface.get() : nullptr);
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
  auto aside = std::make_shared<PutAside>(surface);
  for (TWinControl* w : parent->FWinChildren) {
    if (w->Visible()) aside->Add(VisibleRect(w).Intersect(vis));
  }
  PutAside::Watch(aside);
  std::vector<TRect> region{vis};
  {
    TScopeGuard restore([parent, previous = parent->FPaintRegion] { parent->FPaintRegion = previous; });
    parent->FPaintRegion = &region;
    parent->PaintControls(nullptr, child);
  }
  aside->PutBack(SurfaceForm(child) == form ? form->FSurface.get() : nullptr);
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
  auto aside = std::make_shared<PutAside>(surface);
  for (TControl* c : control->FGraphicChildren) {
    if (c->Visible() && c->ControlStyle().Contains(csOpaque)) aside->Add(VisibleRect(c).Intersect(box));
  }
  PutAside::Watch(aside);
  paint();
  aside->PutBack(SurfaceForm(control) == form ? form->FSurface.get() : nullptr);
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
