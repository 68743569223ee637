// TControlCanvas: a control's canvas, drawing on its form's surface through
// a device context of its own, or the paint cycle's during a paint.

#include "controls/ControlsImpl.h"

TControlCanvas::TControlCanvas(TControl* control) : FControl(control) {
  OnChange = [this] { ControlsImpl::MarkChanged(FControl); };
}

TControlCanvas::~TControlCanvas() {
  FreeHandle();
  SetHandle(nullptr);
  OnChange = nullptr;
}

void TControlCanvas::Track() { ControlsImpl::TrackCanvas(this); }

void TControlCanvas::CreateHandle() {
  TForm* form = ControlsImpl::SurfaceForm(FControl);
  if (!form) return;  // no surface: TCanvas raises "Canvas does not allow drawing"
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
  ControlsImpl::MoveSurfaceDc(FWindowDc, o.X - FWindowOrigin.X, o.Y - FWindowOrigin.Y,
                              ControlsImpl::VisibleRect(FControl));
  FWindowOrigin = o;
}

void TControlCanvas::FreeHandle() {
  if (!FWindowDc) return;
  HDC dc = FWindowDc;
  FWindowDc = nullptr;
  FWindowForm = nullptr;
  for (HDC& saved : FPaintStack) {
    if (saved == dc) saved = nullptr;
  }
  if (FCurrent == dc) {
    SetHandle(nullptr);
    FCurrent = nullptr;
  }
  ControlsImpl::FreeSurfaceDc(dc);
  ControlsImpl::UntrackCanvas(this);
}

HDC TControlCanvas::Handle() {
  HDC dc = TCanvas::Handle();
  // Whoever takes the handle may draw on it with GDI calls.
  if (FPaintStack.empty()) ControlsImpl::MarkChanged(FControl);
  return dc;
}

void TControlCanvas::BeginPaint(HDC dc) {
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
