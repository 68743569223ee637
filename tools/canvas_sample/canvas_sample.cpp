// Draws one picture with every kind of canvas operation and writes it as PNG:
// a quick way to look at the rasteriser and the text with one's own eyes.
//   canvas_sample OUT.png

#include <cmath>
#include <cstdio>
#include <string>

#include "vcl/Graphics.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "canvas-sample.png";
  try {
    TBitmap bmp(480, 320);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, 480, 320});

    // A row of filled shapes with one-pixel outlines.
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(RGB(80, 140, 220));
    c->Rectangle(10, 10, 70, 60);
    c->Brush()->SetColor(RGB(230, 200, 60));
    c->RoundRect(80, 10, 150, 60, 12, 12);
    c->Brush()->SetColor(RGB(90, 190, 90));
    c->Ellipse(160, 10, 230, 60);
    c->Brush()->SetColor(RGB(220, 80, 80));
    c->Pie(240, 10, 310, 60, 310, 35, 275, 10);
    c->Brush()->SetColor(RGB(160, 100, 200));
    c->Polygon({{330, 60}, {360, 10}, {390, 60}, {320, 25}, {400, 25}});

    // Wide pens: round ends and flat ends.
    c->Pen()->SetWidth(7);
    c->Pen()->SetColor(RGB(40, 40, 160));
    c->MoveTo(20, 90);
    c->LineTo(200, 120);
    LOGBRUSH lb{BS_SOLID, RGB(200, 40, 40), 0};
    c->Pen()->SetHandle(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 7, &lb, 0, nullptr));
    c->MoveTo(20, 130);
    c->LineTo(200, 160);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBlack);

    // A fan of one-pixel lines and an arc scale.
    for (int i = 0; i <= 18; ++i) {
      const double a = i * M_PI / 18;
      c->MoveTo(330, 180);
      c->LineTo(330 - static_cast<int>(std::lround(70 * std::cos(a))),
                180 - static_cast<int>(std::lround(70 * std::sin(a))));
    }
    c->Pen()->SetWidth(3);
    c->Pen()->SetColor(clRed);
    c->Arc(250, 100, 410, 260, 410, 180, 250, 180);
    c->Pen()->SetWidth(1);

    // Text in the platform fonts.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlack);
    c->TextOut(20, 190, "Tahoma 8: S-meter 1 3 5 7 9 +20 +40 +60");
    c->Font()->SetStyle({fsBold});
    c->TextOut(20, 210, "Tahoma 8 bold: USB LSB AM FM CW DRM");
    c->Font()->SetStyle({});
    c->Font()->SetName("MS Sans Serif");
    c->TextOut(20, 230, "MS Sans Serif 8: 14.230 MHz");
    c->Font()->SetName("Verdana");
    c->Font()->SetSize(12);
    c->TextOut(20, 250, "Verdana 12: -73 dBm");
    c->Brush()->SetColor(clYellow);
    c->Font()->SetSize(8);
    c->TextOut(20, 280, "opaque text cell");

    TRect r{300, 270, 460, 310};
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 2);
    bmp.SaveToPNG(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "canvas_sample: %s\n", e.what());
    return 1;
  }
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
