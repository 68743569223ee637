#pragma once
// The drawing the slide bar and the naked slider share: the trench with its
// bevel, fill and ticks, the thumb images, saving and restoring the pixels
// under the thumb, and compositing the thumb through its mask.
//
// The composite is (background AND mask) OR image, pixel by pixel: the mask
// is white where the background shows and black under the thumb's body, the
// image black (or, for the pointer thumbs, silver) where the mask is white.
// It is built in a temporary bitmap and put on the canvas in one copy, so
// the screen never shows a half-drawn thumb.

#include <cstdint>

#include "sliders/SliderModel.h"
#include "vcl/Graphics.h"

namespace sliders {

constexpr TColor kDarkBevel = static_cast<TColor>(0x002C2C2C);
constexpr TColor kLightBevel = clWhite;

// The bevel colours: a lowered trench is dark on the top and left and light
// on the bottom and right, a raised one the other way round.
inline TColor TopLeftColor(bool lowered) { return lowered ? kDarkBevel : kLightBevel; }
inline TColor BottomRightColor(bool lowered) { return lowered ? kLightBevel : kDarkBevel; }

struct TrenchLook {
  bool Lowered = true;
  int Thickness = 2;
  TColor Fill = kFlashOffColor;
  bool Ticks = false;  // the naked slider never draws ticks
  TColor TicksColor = clGray;
  int32_t Frequency = 2;
};

// Outline, fill and (with look.Ticks) the ticks, on `canvas`. Leaves the
// pen solid.
void DrawTrench(TCanvas* canvas, const Geometry& g, const Range& range, const TrenchLook& look);

// Loads the image and mask of thumb style `style` from `module` into image
// and mask (LoadBitmapA, the bitmaps own the handles). A resource the module
// lacks raises EResNotFound, as every missing picture does.
void LoadThumb(HINSTANCE module, int style, TBitmap& image, TBitmap& mask);

// background := the pixels of `rect` on canvas (resized to the rectangle).
void SaveUnder(TCanvas* canvas, const TRect& rect, TBitmap& background);
// Draws background back with its top-left at rect's; nothing while it is empty.
void RestoreUnder(TCanvas* canvas, const TRect& rect, TBitmap& background);
// Puts (background AND mask) OR image at rect (thumb-sized) on canvas.
void CompositeThumb(TCanvas* canvas, const TRect& rect, TBitmap& background, TBitmap& image, TBitmap& mask);

}  // namespace sliders
