// TPanel: a windowed container with a colour, bevels and a centred caption.

#include <algorithm>

#include "vcl/ExtCtrls.h"

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
  SetParentColor(true);  // takes its parent's colour once it has one
  HandleMessage(CM_TEXTCHANGED, &TPanel::CMTextChanged);
}

void TPanel::SetBevelOuter(TPanelBevel value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  Invalidate();
}

void TPanel::SetBevelWidth(int value) {
  value = std::clamp(value, 1, MaxCoordinate);
  if (value == FBevelWidth) return;
  FBevelWidth = value;
  Invalidate();
}

TRect TPanel::InnerRect() const {
  TRect r = ClientRect();
  const int bevels = (FBevelOuter != bvNone ? 1 : 0) + (FBevelInner != bvNone ? 1 : 0);
  // At most MaxCoordinate each, so the sum stays far from overflowing.
  const int inset = std::min(FBevelWidth * bevels, MaxCoordinate);
  r = {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
  if (r.Right < r.Left) r.Left = r.Right = (ClientRect().Left + ClientRect().Right) / 2;
  if (r.Bottom < r.Top) r.Top = r.Bottom = (ClientRect().Top + ClientRect().Bottom) / 2;
  return r;
}

void TPanel::CMTextChanged(TMessage& m) {
  Inherited(m);
  Invalidate();
}

void TPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  // The erase has filled the area with Color; the bevels go on top of it.
  for (TPanelBevel bevel : {FBevelOuter, FBevelInner}) {
    if (bevel == bvNone) continue;
    const bool raised = bevel == bvRaised;
    Frame3D(canvas, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
  }
  const std::string& text = Caption();
  if (text.empty()) return;
  RECT inner = InnerRect();
  if (inner.Right <= inner.Left || inner.Bottom <= inner.Top) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(*Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  DrawTextA(canvas->Handle(), text.data(), static_cast<int>(text.size()), &inner,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  canvas->Brush()->SetStyle(bsSolid);
}
