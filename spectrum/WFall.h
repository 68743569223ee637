#pragma once
// The waterfall view: a window on a bitmap that the host draws.
//
// The host keeps its own bitmap, draws the newest spectrum lines into it and
// hands it to the view with Fill. The view never copies, scales or frees the
// bitmap: Fill records the bitmap's canvas and its size at that moment, and
// every paint copies that rectangle one to one to the view's top-left corner
// in one block transfer (a larger bitmap is clipped at the view's edges; where
// the bitmap is smaller, the view is not painted at all). Without a bitmap
// the view fills itself with BackColor, or paints nothing when Transparent.
// The view is opaque: nothing is erased beneath it, so a full-size picture
// updates without flicker. Mouse presses, releases and moves go straight to
// the host's OnMouseDown, OnMouseUp and OnMouseMove.
//
// Ownership: the bitmap stays the host's. Call Fill(nullptr), or Fill with
// another bitmap, before freeing the attached one; a bitmap freed while
// attached is the host's fault and is not detected. A bitmap of zero width
// or height (at the time of Fill) attaches an empty picture: paints draw
// nothing and fail nothing.
//
// Created by the form designer (csDesigning, on the view or on its owner
// while it is constructed) the view starts 80 x 15 and grey; at run time it
// takes the size the host or the form gives it and BackColor black.

#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TWFall : public TGraphicControl {
public:
  explicit TWFall(TComponent* owner);

  TColor BackColor() const { return FBackColor; }
  // Store and repaint at once (no comparison with the old value).
  void SetBackColor(TColor value);
  bool Transparent() const { return FTransparent; }
  void SetTransparency(bool value);

  // Attaches `bitmap` (its canvas and current size) and repaints at once;
  // null detaches, leaving the screen as it is until the next paint.
  void Fill(TBitmap* bitmap);
  // Maps the logical palette selected into the view's device context to the
  // system palette (RealizePalette on Canvas.Handle); the result is ignored.
  void RealPal();

  // The attachment, for hosts and tests.
  TCanvas* SourceCanvas() const { return FSourceCanvas; }
  TRect SourceRect() const { return FSourceRect; }

  static void Publish(ClassInfoBuilder<TWFall>& c);

protected:
  void Paint() override;

private:
  TColor FBackColor = clBlack;
  bool FTransparent = false;
  TCanvas* FSourceCanvas = nullptr;  // not owned
  TRect FSourceRect{0, 0, 0, 0};
};
