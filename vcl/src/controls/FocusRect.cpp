// The focus rectangle the platform draws on a focused control whose class
// does not draw its own focus (see "Focus that shows" in vcl/Controls.h):
// the classic dotted outline one pixel inside the control's bounds, every
// other pixel inverted.

#include "controls/ControlsImpl.h"

bool ControlsImpl::ShowsFocusRect(const TWinControl* control) {
  const TForm* form = SurfaceForm(control);
  return form && form != control && form->FActiveControl == control && !control->DrawsOwnFocus();
}

void ControlsImpl::DrawFocusDots(TWinControl* control, const std::vector<TRect>& region) {
  TForm* form = SurfaceForm(control);
  if (!form) return;
  TBitmap* surface = form->FSurface.get();
  const TRect vis = VisibleRect(control).Intersect({0, 0, surface->Width(), surface->Height()});
  const TPoint org = control->ClientOrigin();
  // The outline of (1, 1, Width - 1, Height - 1), in client coordinates.
  const int left = 1, top = 1, right = control->Width() - 2, bottom = control->Height() - 2;
  if (right < left || bottom < top) return;
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 != 0) return;
    const TPoint p{org.X + x, org.Y + y};
    if (!vis.Contains(p)) return;
    bool inRegion = false;
    for (const TRect& r : region) inRegion = inRegion || r.Contains(p);
    if (!inRegion) return;
    auto* row = static_cast<uint32_t*>(surface->ScanLine(p.Y));
    row[p.X] ^= 0x00FFFFFFu;
  };
  for (int x = left; x <= right; ++x) {
    dot(x, top);
    if (bottom != top) dot(x, bottom);
  }
  for (int y = top + 1; y < bottom; ++y) {
    dot(left, y);
    if (right != left) dot(right, y);
  }
}
