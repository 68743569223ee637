// The windowless and windowed control bases with a canvas, the paint box and
// the label.

#include <algorithm>

#include "controls/ControlsImpl.h"
#include "rtl/ScopeGuard.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

// ------------------------------------------------------------------ TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

// Messages other than WM_PAINT go straight to TControl. TWinControl::PaintControls sends WM_PAINT
// with a device context in WParam whose origin and clip already fit this control.
void TGraphicControl::DefaultHandler(TMessage& m) {
  if (m.Msg != WM_PAINT) {
    TControl::DefaultHandler(m);
    return;
  }
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!dc) {  // sent by hand: paint on the control's own device context
    Paint();
    return;
  }
  // Paint draws on the canvas with the paint message's device context.
  FCanvas->BeginPaint(dc);
  // The guard also runs when Paint throws, so the canvas does not hold on to a device context that
  // the sender is about to free.
  TScopeGuard endPaint([this] { FCanvas->EndPaint(); });
  Paint();
}

// ------------------------------------------------------------------ TCustomControl

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

// TWinControl's WM_PAINT handling calls this before it paints the windowless children, so whatever
// Paint draws lies beneath them.
void TCustomControl::PaintWindow(HDC dc) {
  if (!dc) {
    Paint();
    return;
  }
  // Paint draws on the canvas with the paint message's device context.
  FCanvas->BeginPaint(dc);
  TScopeGuard endPaint([this] { FCanvas->EndPaint(); });
  Paint();
}

// ------------------------------------------------------------------ TPaintBox

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  // The handler starts from the box's font and colour.
  Canvas()->SetFont(*Font());
  Canvas()->Brush()->SetColor(Color());
  Fire(OnPaint, this);
}

// ------------------------------------------------------------------ TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque, csReplicatable});
  SetBounds(0, 0, 65, 17);
  HandleMessage(CM_MOUSEENTER, &TLabel::CMMouseEnter);
  HandleMessage(CM_MOUSELEAVE, &TLabel::CMMouseLeave);
}

void TLabel::CMMouseEnter(TMessage& m) {
  Inherited(m);
  Fire(OnMouseEnter, this);
}

void TLabel::CMMouseLeave(TMessage& m) {
  Inherited(m);
  Fire(OnMouseLeave, this);
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  // csOpaque has to agree with Paint, which fills the background only when FTransparent is false.
  if (value) {
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  } else {
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  }
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (value == FShowAccelChar) return;
  FShowAccelChar = value;
  AdjustBounds();
  Invalidate();
}

// AdjustBounds does nothing while csLoading is set, so setters called during loading leave the
// size alone and the measuring is made up for here.
void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// Measuring in AdjustBounds and drawing in Paint share these flags, so lines break at the same
// places in both. Left alignment is DrawText's default and adds no flag.
UINT TLabel::DrawTextFlags() const {
  UINT flags = DT_EXPANDTABS;
  if (FWordWrap) flags |= DT_WORDBREAK;
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  if (FAlignment == taCenter) flags |= DT_CENTER;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

void TLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  // An empty caption still measures one line high.
  std::string text = Caption();
  if (text.empty()) text = " ";
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  SelectObject(dc, Font()->Handle());
  // With wrapping, the present width is the limit at which lines break; without it, DT_CALCRECT
  // widens the rectangle to the longest line.
  RECT r{0, 0, FWordWrap ? Width() : 0, 0};
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r, DrawTextFlags() | DT_CALCRECT);
  ReleaseDC(nullptr, dc);
  const int w = FWordWrap ? Width() : r.Right - r.Left;
  const int h = r.Bottom - r.Top;
  int x = Left();
  // Keeps the right edge in place: with Left 10, Width 65 and a measured width of 40, x becomes 35
  // and the edge stays at 75. With wrapping, w equals Width and x does not move.
  if (FAlignment == taRightJustify) x += Width() - w;
  SetBounds(x, Top(), w, h);
}

void TLabel::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
      AdjustBounds();
      // Needed besides AdjustBounds, since the new text can measure the same as the old or
      // AutoSize may be off.
      Invalidate();
      break;
    case CM_FONTCHANGED:
      AdjustBounds();
      TGraphicControl::DefaultHandler(m);
      break;
    default: TGraphicControl::DefaultHandler(m); break;
  }
}

void TLabel::Paint() {
  TControlCanvas* canvas = Canvas();
  RECT r = ClientRect();
  if (!FTransparent) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
  }
  canvas->Brush()->SetStyle(bsClear);
  const std::string& text = Caption();
  if (text.empty()) return;
  canvas->SetFont(*Font());
  const UINT flags = DrawTextFlags();
  const int len = static_cast<int>(text.size());
  if (FLayout != tlTop) {
    // Measured on a copy, because DT_CALCRECT overwrites the rectangle it is given.
    RECT calc = r;
    DrawTextA(canvas->Handle(), text.data(), len, &calc, flags | DT_CALCRECT);
    // In a label 40 high with text 16 high, free is 24, so dy is 12 for centred and 24 for bottom
    // layout. Text taller than the label makes free negative and starts above the label's top
    // edge.
    const int free = r.Bottom - r.Top - (calc.Bottom - calc.Top);
    const int dy = FLayout == tlBottom ? free : free / 2;
    r.Top += dy;
    r.Bottom += dy;
  }
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  DrawTextA(canvas->Handle(), text.data(), len, &r, flags);
}
