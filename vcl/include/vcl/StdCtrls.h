#pragma once
// The standard controls: TLabel.

#include "vcl/Controls.h"

// A windowless text label, drawn with DrawTextA. Initial size 65 x 17.
// AutoSize (on by default) sizes the label to its text after every change
// of caption, font, word wrap or layout (not while it is being loaded: then
// at Loaded); a right-justified label keeps its right edge, others their
// left edge; with WordWrap the width is kept and only the height follows.
// A label that is not Transparent is csOpaque and fills its area with Color
// first. A disabled label draws its text in clGrayText. It raises
// OnMouseEnter and OnMouseLeave as the pointer crosses its bounds.
class TLabel : public TGraphicControl {
public:
  explicit TLabel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  void Loaded() override;

protected:
  void Paint() override;
  void DefaultHandler(TMessage& message) override;
  // The DrawTextA format the label draws with (alignment, word wrap, tabs, prefix).
  UINT DrawTextFlags() const;
  // Sizes the label to its text when AutoSize is on.
  void AdjustBounds();

private:
  void CMMouseEnter(TMessage& message);  // raises OnMouseEnter
  void CMMouseLeave(TMessage& message);  // raises OnMouseLeave
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FShowAccelChar = true;
};
