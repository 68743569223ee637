// The control canvases that hold a device context of their own: they follow
// the layout, and direct drawing on them marks the surface changed.

#include <algorithm>
#include <vector>

#include "controls/ControlsImpl.h"

namespace {
// The canvases that hold a device context of their own, which must follow
// their control when the layout changes.
std::vector<TControlCanvas*>& TrackedCanvases() {
  static auto* v = new std::vector<TControlCanvas*>();
  return *v;
}
}  // namespace

void ControlsImpl::LayoutChanged() {
  auto& list = TrackedCanvases();
  std::vector<TControlCanvas*> copy = list;
  for (TControlCanvas* c : copy) {
    if (std::find(list.begin(), list.end(), c) != list.end()) c->MoveWindowDc();
  }
}

void ControlsImpl::MarkChanged(const TControl* control) {
  TForm* form = SurfaceForm(control);
  if (!form) return;
  form->FChangedArea = UnionRect(form->FChangedArea, VisibleRect(control));
}

void ControlsImpl::TrackCanvas(TControlCanvas* canvas) {
  auto& list = TrackedCanvases();
  if (std::find(list.begin(), list.end(), canvas) == list.end()) list.push_back(canvas);
}

void ControlsImpl::UntrackCanvas(TControlCanvas* canvas) {
  auto& list = TrackedCanvases();
  list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}
