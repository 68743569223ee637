// The palette pictures, 24 x 24: what the form designer shows for each
// class. The 16-colour ones keep to the sixteen standard colours, so they
// look as palette pictures of their era do; the two slider pictures are
// true colour.

#include <cmath>

#include "Draw.h"
#include "Pictures.h"

namespace resgen {
namespace {

// Builds a set of small square pictures by drawing and appends them to a resource list. A table
// pairs a name, a description, a pixel format and a background with a painter function; the
// exported function walks the table, gives each painter a fresh bitmap and stores the result under
// a name and a file path. Painters share no data, but within one picture the canvas's pen and
// brush carry over from step to step, so the order of calls decides both the colours used and
// which pixels end on top.
constexpr int kSide = 24;

using Painter = std::function<void(TBitmap*, TCanvas*)>;

// The painter gets borrowed pointers, good only during the call. It starts with a solid black pen
// one pixel wide; the brush is not set here, so a painter that fills picks its own colour.
std::shared_ptr<TBitmap> Picture(TPixelFormat format, TColor background, const Painter& paint) {
  std::shared_ptr<TBitmap> bmp = NewBitmap(kSide, kSide, format, background);
  TCanvas* c = bmp->Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(clBlack);
  paint(bmp.get(), c);
  return bmp;
}

// The end point itself is not drawn, so callers pass one past the last pixel: x from 2 to 22
// covers 2 .. 21. The width goes back to 1 afterwards, but the colour stays on the pen.
void Line(TCanvas* c, int x1, int y1, int x2, int y2, TColor color, int width = 1) {
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(width);
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
  c->Pen()->SetWidth(1);
}

// Right and bottom are exclusive: 0, 6, 24, 18 spans the full 24 columns and rows 6 .. 17. Both
// colours stay set on the canvas afterwards.
void Box(TCanvas* c, int l, int t, int r, int b, TColor pen, TColor brush) {
  c->Pen()->SetColor(pen);
  c->Brush()->SetColor(brush);
  c->Rectangle(l, t, r, b);
}

// A point on the circle round (cx, cy) at `deg` degrees counter-clockwise
// from the right.
TPoint OnCircle(double cx, double cy, double radius, double deg) {
  const double a = deg * M_PI / 180.0;
  // Rows grow downwards, hence the minus on the sine. Round (11.5, 8.5) with radius 6, 90 degrees
  // gives (11.5, 2.5), which rounds to (12, 3), above the centre.
  return {static_cast<int>(std::lround(cx + radius * std::cos(a))),
          static_cast<int>(std::lround(cy - radius * std::sin(a)))};
}

// An arc of the circle round (cx, cy) from `from` to `to` degrees, counter-clockwise.
void ArcDeg(TCanvas* c, int cx, int cy, int radius, double from, double to, TColor color, int width) {
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(width);
  // Arc takes only directions from these two points, so they are put at twice the radius, where
  // rounding to whole pixels turns the angle less.
  const TPoint s = OnCircle(cx, cy, 2 * radius, from), e = OnCircle(cx, cy, 2 * radius, to);
  // The extra 1 makes up for the exclusive right and bottom edges: centre 12 and radius 9 give the
  // box 3 .. 22, so pixels 3 .. 21, symmetric about 12.
  c->Arc(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1, s.X, s.Y, e.X, e.Y);
  c->Pen()->SetWidth(1);
}

// A sunken groove across the picture and a raised pointer thumb on it.
void SliderPicture(TBitmap* bmp, TCanvas* c, bool ticks) {
  // The groove: dark above and left, light below and right, as the slide bar draws its trench.
  Line(c, 2, 10, 22, 10, Rgb(44, 44, 44));
  Line(c, 2, 10, 2, 14, Rgb(44, 44, 44));
  // Drawn after the dark lines, the white ones take the two shared corners, (2, 13) here and (21,
  // 10) in the next line.
  Line(c, 2, 13, 22, 13, clWhite);
  Line(c, 21, 10, 21, 14, clWhite);
  c->Brush()->SetColor(Rgb(170, 170, 170));
  c->FillRect({3, 11, 21, 13});
  if (ticks) {
    // Ticks stand at 3, 6, .. 21. Those at 3, 9, 15 and 21 are four pixels long, the ones between
    // them two.
    for (int x = 3; x <= 21; x += 3) Line(c, x, 18, x, x % 6 == 3 ? 22 : 20, clBlack);
  }
  // A thumb 9 wide and 16 tall, tip at the bottom.
  Mask thumb(9, 16);
  // Rows 0 .. 11 are the full 9 pixels wide; below them the condition narrows the row to 7, 5, 3
  // and finally 1 pixel at row 15, centred on column 4.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9; ++x) thumb.Set(x, y, y < 12 || std::abs(x - 4) <= 15 - y);
  // Painted last so that it covers the groove. The offset puts the tip at (12, 17), directly above
  // the middle tick, which starts at row 18.
  PaintRaised(bmp, thumb, 8, 2);
}

// The strings are held as bare pointers, so they must outlive the entry; the table uses literals.
// The name serves as resource name and, in lower case, as file name.
struct Entry {
  const char* name;
  const char* what;
  TPixelFormat format;
  TColor background;
  Painter paint;
};

// The order here is the order in which the resources are appended. The painters capture nothing,
// so they can be run at any time after this returns.
std::vector<Entry> Entries() {
  std::vector<Entry> e;
  e.push_back({"TVOBUTT", "teal key face with a light top-left corner", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 c->Pen()->SetColor(clBlack);
                 c->Brush()->SetColor(clTeal);
                 c->RoundRect(1, 5, 23, 19, 7, 7);
                 // The light corner: a highlight along the inside of the top-left rounding, and the dot.
                 Line(c, 4, 6, 12, 6, clAqua);
                 Line(c, 2, 8, 2, 13, clAqua);
                 // A single pixel, (3, 7), joining the two highlights diagonally round the corner.
                 Line(c, 3, 7, 4, 7, clAqua);
                 c->SetPixel(4, 8, clWhite);
                 c->SetPixel(5, 8, clWhite);
                 c->SetPixel(4, 9, clWhite);
                 Line(c, 8, 12, 16, 12, clWhite);  // a caption
               }});
  e.push_back({"TADVANCEBAR", "framed box on grey with a red bar inside", pf4bit, clGray, [](TBitmap*, TCanvas* c) {
                 TRect r{2, 7, 22, 17};
                 // Frame3D shrinks r by the frame's width, so r is {3, 8, 21, 16} from here on and
                 // the fills below stay inside the frame.
                 Frame3D(c, r, clBlack, clWhite, 1);
                 c->Brush()->SetColor(clBlack);
                 c->FillRect(r);
                 c->Brush()->SetColor(clRed);
                 // The bar covers columns 4 .. 15 and rows 9 .. 14, leaving a black margin of one
                 // pixel; the yellow line then replaces its top row.
                 c->FillRect({r.Left + 1, r.Top + 1, r.Left + 13, r.Bottom - 1});
                 Line(c, r.Left + 1, r.Top + 1, r.Left + 13, r.Top + 1, Rgb(255, 255, 0));
               }});
  e.push_back({"TMODEBUTT", "yellow letters USB on grey", pf4bit, clGray, [](TBitmap*, TCanvas* c) {
                 // With a clear brush the rectangle draws only its outline and keeps the grey
                 // background.
                 c->Brush()->SetStyle(bsClear);
                 c->Pen()->SetColor(clBlack);
                 c->Rectangle(0, 3, 24, 21);
                 c->Brush()->SetStyle(bsSolid);
                 Line(c, 1, 4, 23, 4, clSilver);
                 Line(c, 1, 4, 1, 20, clSilver);
                 // The mode keys' face, whose S is no 5.
                 const SIZE ext = FontTextExtent(c, "USB", "DejaVu Sans", 10, true);
                 FontText(c, (24 - ext.cx) / 2, (24 - ext.cy) / 2, "USB", "DejaVu Sans", 10, true, clYellow);
               }});
  e.push_back({"TTHREADEDTIMER", "clock face on olive with red and yellow stripes below", pf4bit, clOlive,
               [](TBitmap*, TCanvas* c) {
                 c->Pen()->SetColor(clBlack);
                 c->Brush()->SetColor(clWhite);
                 c->Ellipse(4, 1, 20, 17);
                 for (int h = 0; h < 12; h += 3) {
                   // The steps of 3 give 0, 90, 180 and 270 degrees, the four quarter marks.
                   const TPoint p = OnCircle(11.5, 8.5, 6, h * 30);
                   c->SetPixel(p.X, p.Y, clNavy);
                 }
                 // The hand stops at row 4, leaving the navy mark at (12, 3) visible.
                 Line(c, 12, 9, 12, 3, clBlack);
                 Line(c, 12, 9, 16, 9, clBlack);
                 c->SetPixel(12, 9, clRed);
                 c->Brush()->SetColor(clRed);
                 c->FillRect({2, 18, 22, 20});
                 c->Brush()->SetColor(clYellow);
                 c->FillRect({2, 20, 22, 22});
               }});
  e.push_back({"TWFALL", "blue panel with white vertical streaks", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 Box(c, 1, 1, 23, 23, clNavy, clBlue);
                 // Carriers as streaks running down, some broken where the signal faded.
                 const int streaks[][3] = {{4, 2, 21},  {7, 2, 9},   {7, 13, 21},  {11, 2, 21},
                                           {12, 5, 17}, {16, 2, 14}, {16, 17, 21}, {19, 7, 21}};
                 // Each triple is column, first row, last row, both rows included, hence the + 1.
                 // Column 7 appears twice, with rows 10 .. 12 left blue between its parts.
                 for (const auto& s : streaks) Line(c, s[0], s[1], s[0], s[2] + 1, clWhite);
                 Line(c, 2, 2, 22, 2, clAqua);
               }});
  e.push_back({"VEXHSCALE", "yellow horizontal ruler with black ticks", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 Box(c, 0, 6, 24, 18, clBlack, clYellow);
                 for (int x = 2; x < 23; x += 2) {
                   // The pattern repeats every 10 pixels: lengths 6, 3, 2, 2, 3. The long ticks
                   // therefore fall at 2, 12 and 22.
                   const int len = (x - 2) % 10 == 0 ? 6 : (x - 2) % 10 == 4 || (x - 2) % 10 == 6 ? 2 : 3;
                   Line(c, x, 7, x, 7 + len, clBlack);
                 }
               }});
  e.push_back({"VEXVSCALE", "yellow vertical ruler with black ticks", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 Box(c, 6, 0, 18, 24, clBlack, clYellow);
                 for (int y = 2; y < 23; y += 2) {
                   // The same pattern as the horizontal ruler's, with the ticks running to the
                   // right.
                   const int len = (y - 2) % 10 == 0 ? 6 : (y - 2) % 10 == 4 || (y - 2) % 10 == 6 ? 2 : 3;
                   Line(c, 7, y, 7 + len, y, clBlack);
                 }
               }});
  e.push_back({"TANALOGMETER", "dial with a green arc, yellow and red ends and a needle", pf4bit, clSilver,
               [](TBitmap*, TCanvas* c) {
                 Box(c, 1, 3, 23, 21, clGray, clWhite);
                 // The three arcs meet at 35 and 145 degrees and together make the upper half
                 // circle, red at the right end and yellow at the left.
                 ArcDeg(c, 12, 18, 9, 35, 145, clGreen, 2);
                 ArcDeg(c, 12, 18, 9, 145, 180, clYellow, 2);
                 ArcDeg(c, 12, 18, 9, 0, 35, clRed, 2);
                 Line(c, 12, 18, 17, 9, clBlack);
                 c->Brush()->SetColor(clBlack);
                 // A 3 x 3 hub round (12, 18), drawn over the needle's foot.
                 c->FillRect({11, 17, 14, 20});
               }});
  e.push_back({"TDRLABEL", "dark red letter D with a light shadow", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 // A heavy D drawn pixel by pixel: an outline font this small is too thin.
                 const Mask d = Mask::FromRows({"##########...", "###########..", "###.....####.", "###......###.",
                                                "###.......###", "###.......###", "###.......###", "###.......###",
                                                "###.......###", "###.......###", "###.......###", "###.......###",
                                                "###......###.", "###.....####.", "###########..", "##########..."});
                 // Pass 0 draws the white shadow two pixels right and down, pass 1 the maroon
                 // letter over it. The other way round the shadow would cover parts of the letter.
                 for (int pass = 0; pass < 2; ++pass)
                   for (int y = 0; y < d.Height(); ++y)
                     for (int x = 0; x < d.Width(); ++x)
                       if (d.At(x, y))
                         c->SetPixel(5 + x + (pass ? 0 : 2), 3 + y + (pass ? 0 : 2), pass ? clMaroon : clWhite);
               }});
  e.push_back({"TFREEBUTTON", "four coloured squares with white letters", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 const TColor colors[4] = {clRed, clGreen, clBlue, clPurple};
                 const char* letters[4] = {"F", "R", "E", "E"};
                 for (int i = 0; i < 4; ++i) {
                   // The index runs row by row: i = 2 gives x = 1, y = 13. Squares of 10 at a
                   // pitch of 12 leave gaps of two pixels.
                   const int x = 1 + (i % 2) * 12, y = 1 + (i / 2) * 12;
                   Box(c, x, y, x + 10, y + 10, clBlack, colors[i]);
                   PixelText(c, x + 4, y + 3, letters[i], clWhite);
                 }
               }});
  e.push_back({"TNAKEDSLIDER", "grey slider thumb on a horizontal track", pf24bit, clSilver,
               [](TBitmap* b, TCanvas* c) { SliderPicture(b, c, false); }});
  e.push_back({"TPHASEMETER", "green circle with a red needle", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 c->Brush()->SetColor(clBlack);
                 c->Pen()->SetColor(clBlack);
                 c->Ellipse(1, 1, 23, 23);
                 // The clear brush keeps the black disc from being filled over by the ring's
                 // ellipse.
                 c->Brush()->SetStyle(bsClear);
                 c->Pen()->SetColor(clLime);
                 c->Pen()->SetWidth(2);
                 c->Ellipse(3, 3, 21, 21);
                 c->Pen()->SetWidth(1);
                 c->Brush()->SetStyle(bsSolid);
                 Line(c, 12, 5, 12, 8, clGreen);
                 Line(c, 12, 16, 12, 19, clGreen);
                 Line(c, 5, 12, 8, 12, clGreen);
                 Line(c, 16, 12, 19, 12, clGreen);
                 Line(c, 12, 12, 17, 6, clRed, 2);
               }});
  e.push_back({"TSLIDEBAR", "grey slider thumb on a horizontal track", pf24bit, clSilver,
               [](TBitmap* b, TCanvas* c) { SliderPicture(b, c, true); }});
  e.push_back({"TSMETER", "blue arc with a needle and the digits 1 and 9", pf4bit, clSilver, [](TBitmap*, TCanvas* c) {
                 Box(c, 0, 2, 24, 23, clGray, clWhite);
                 ArcDeg(c, 12, 20, 8, 25, 155, clBlue, 2);
                 PixelText(c, 2, 8, "1", clBlack);
                 PixelText(c, 19, 8, "9", clBlack);
                 Line(c, 12, 20, 16, 11, clBlack);
                 // Set after the needle, so the pivot shows red rather than black.
                 c->SetPixel(12, 20, clRed);
               }});
  return e;
}

}  // namespace

void AddPalettePictures(std::vector<Resource>& out) {
  for (const Entry& e : Entries()) {
    Resource r;
    r.name = e.name;
    std::string f = e.name;
    // Only A .. Z are changed, without regard to locale: TSMETER gives palette/tsmeter.bmp.
    for (char& ch : f) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    r.file = "palette/" + f + ".bmp";
    r.what = std::string("palette picture: ") + e.what;
    r.bitmap = Picture(e.format, e.background, e.paint);
    out.push_back(std::move(r));
  }
}

}  // namespace resgen
