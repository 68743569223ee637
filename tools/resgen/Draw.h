#pragma once
// Drawing helpers of the resource generator: colour arithmetic, shape masks
// rasterised by the canvas, the classic raised bevel, and small pixel fonts
// for the pictures too small for an outline font.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

namespace resgen {

constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(RGB(r, g, b)); }
// a + (b - a) * t, per channel, rounded; t is clamped to 0 .. 1.
TColor Mix(TColor a, TColor b, double t);

// A new bitmap of the given format, filled with `fill`.
std::unique_ptr<TBitmap> NewBitmap(int width, int height, TPixelFormat format, TColor fill);

// Which pixels of a w x h box a shape covers.
class Mask {
public:
  Mask(int width, int height) : w_(width), h_(height), in_(static_cast<size_t>(width * height), 0) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  // False outside the box.
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_ && in_[Index(x, y)]; }
  void Set(int x, int y, bool v) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) in_[Index(x, y)] = v;
  }
  // The pixels that the canvas drawing `paint` touches when it draws in white
  // on black (the pen and brush are white and solid when it is called).
  static Mask FromCanvas(int width, int height, const std::function<void(TCanvas*)>& paint);
  // Rows of characters: any character other than '.' or ' ' is inside.
  static Mask FromRows(const std::vector<std::string>& rows);

private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y * w_ + x); }
  int w_, h_;
  std::vector<uint8_t> in_;
};

// The classic raised look of a shape. Each pixel inside is classed by its
// distance from the outline (ring 1 is the outline itself, ring 2 the pixels
// next to it) and by the side of the shape it lies on: the top and left
// faces catch the light, the bottom and right ones are in shade. On diagonal
// edges the horizontal side decides (a left-facing slope is lit), as on the
// pointers of classic trackbar thumbs.
enum class Bevel { Outside, Light1, Dark1, Light2, Dark2, Face };
std::vector<Bevel> BevelOf(const Mask& shape);

// Paints a shape in the four colours of a raised classic 3-D control:
// white highlight outside on the lit sides, black outer shade and grey inner
// shade on the others, silver face. Pixels outside the shape are left alone.
void PaintRaised(TBitmap* bmp, const Mask& shape, int dx = 0, int dy = 0);

// A 3 x 5 (digits, upper-case letters) pixel font, for the 24 x 24 palette
// pictures. Returns the width drawn (4 pixels a character with the gap).
int PixelText(TCanvas* c, int x, int y, const std::string& text, TColor color);
int PixelTextWidth(const std::string& text);

// Text in an outline font through the canvas (transparent background).
void FontText(TCanvas* c, int x, int y, const std::string& text, const std::string& face, int pixelHeight, bool bold,
              TColor color);
SIZE FontTextExtent(TCanvas* c, const std::string& text, const std::string& face, int pixelHeight, bool bold);

}  // namespace resgen
