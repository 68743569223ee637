// Where a control stands on its form's surface, and the device contexts
// that draw there.

#include "controls/ControlsImpl.h"
#include "gdi/GdiInternal.h"

TForm* ControlsImpl::SurfaceForm(const TControl* control) {
  if (!control) return nullptr;
  const TControl* root = control;
  while (root->Parent()) root = root->Parent();
  auto* form = const_cast<TForm*>(dynamic_cast<const TForm*>(root));
  return form && form->FSurface ? form : nullptr;
}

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
  d->s.viewportOrg = {d->s.viewportOrg.X + dx, d->s.viewportOrg.Y + dy};
  for (DcState& saved : d->saved) saved.viewportOrg = {saved.viewportOrg.X + dx, saved.viewportOrg.Y + dy};
  d->baseClip = clip;
}
