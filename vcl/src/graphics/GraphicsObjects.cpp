// TPen, TBrush and TFont: attribute holders that make their GDI object on
// demand and drop it when an attribute changes.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi/GdiObjects.h"
#include "vcl/Graphics.h"

namespace {
// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c) {
  // A zero divisor yields -1 instead of a division fault.
  if (c == 0) return -1;
  // The product is taken in 64 bits so that it cannot overflow. Rounding works on magnitudes,
  // adding half of c by doubling both sides, and the sign is put back last: 10 * 96 / 72 gives
  // (1920 + 72) / 144 = 13, while 3 / 2 gives 2 and -3 / 2 gives -2.
  const int64_t n = static_cast<int64_t>(a) * b;
  const int64_t q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<int64_t>(c)));
  return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}
}  // namespace

// ---------------------------------------------------------------- TPen

TPen::TPen() = default;
TPen::~TPen() { DropHandle(); }

// The pen owns its GDI object. Clearing the field makes the next Handle() build a new one, so a
// handle fetched before an attribute change must be fetched again afterwards.
void TPen::DropHandle() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
}

void TPen::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  DropHandle();
  Changed();
}

void TPen::SetWidth(int value) {
  // Clamping comes before the comparison, so a width of 0 set on a pen of width 1 counts as no
  // change.
  value = std::max(value, 1);
  if (value == FWidth) return;
  FWidth = value;
  DropHandle();
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  DropHandle();
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == FMode) return;
  // The mode is not an argument of CreatePen, so the existing handle stays valid and only the
  // notification is needed.
  FMode = value;
  Changed();
}

HPEN TPen::Handle() {
  if (!FHandle) {
    // Indexed by FStyle, so the order must follow the TPenStyle enumerators. A system colour is
    // resolved when the pen is made; the cached handle keeps that colour until it is dropped.
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle = CreatePen(kStyles[FStyle], FWidth, ColorToRGB(FColor));
  }
  return FHandle;
}

// Takes over the given pen, which DropHandle later deletes, and reads its attributes back into the
// fields. A handle that cannot be read leaves everything as it was. FMode is kept, since a GDI pen
// carries no mode.
void TPen::SetHandle(HPEN pen) {
  LOGPEN info;
  if (!GetObjectPen(pen, &info)) return;
  DropHandle();
  FHandle = pen;
  FColor = static_cast<TColor>(info.lopnColor);
  FWidth = std::max(info.lopnWidth.X, 1);
  // Only the style bits are compared; a style not listed here becomes solid.
  switch (info.lopnStyle & PS_STYLE_MASK) {
    case PS_DASH: FStyle = psDash; break;
    case PS_DOT: FStyle = psDot; break;
    case PS_DASHDOT: FStyle = psDashDot; break;
    case PS_DASHDOTDOT: FStyle = psDashDotDot; break;
    case PS_NULL: FStyle = psClear; break;
    case PS_INSIDEFRAME: FStyle = psInsideFrame; break;
    default: FStyle = psSolid; break;
  }
  Changed();
}

// Copies the attributes but not the handle: each pen deletes its own object, so a shared one would
// be deleted twice. Listeners get one notification for the whole copy.
void TPen::Assign(const TPen& source) {
  if (&source == this) return;
  FColor = source.FColor;
  FWidth = source.FWidth;
  FStyle = source.FStyle;
  FMode = source.FMode;
  DropHandle();
  Changed();
}

int TPen::Rop2() const {
  // Indexed by FMode, so these sixteen entries must stay in the order of TPenMode.
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  return kRop2[FMode];
}

// ---------------------------------------------------------------- TBrush

TBrush::TBrush() = default;
TBrush::~TBrush() { DropHandle(); }

void TBrush::DropHandle() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
}

void TBrush::SetColor(TColor value) {
  // Giving a clear brush a colour turns it solid, even when the colour equals the stored one, so
  // equality alone is not enough to return early.
  if (value == FColor && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  DropHandle();
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  DropHandle();
  Changed();
}

HBRUSH TBrush::Handle() {
  if (!FHandle) {
    // A clear brush uses the stock null brush, which paints nothing; every other style becomes a
    // solid brush here.
    if (FStyle == bsClear) {
      FHandle = GetStockObject(NULL_BRUSH);
    } else {
      FHandle = CreateSolidBrush(ColorToRGB(FColor));
    }
  }
  return FHandle;
}

// As with the pen, the handle is not shared; this brush makes its own at the next Handle().
void TBrush::Assign(const TBrush& source) {
  if (&source == this) return;
  FColor = source.FColor;
  FStyle = source.FStyle;
  DropHandle();
  Changed();
}

// ---------------------------------------------------------------- TFont

TFont::TFont() = default;
TFont::~TFont() { DropHandle(); }

void TFont::DropHandle() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
}

void TFont::SetName(const std::string& value) {
  // An empty name is ignored, and the font keeps its present face.
  if (value == FName || value.empty()) return;
  FName = value;
  DropHandle();
  Changed();
}

// A negative height stands for character height in pixels, hence the sign change. At 96 pixels per
// inch, 10 points become -13 (13.33 rounded), and -13 reads back as 9.75, rounded to 10.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, FPixelsPerInch, 72)); }

void TFont::SetHeight(int pixels) {
  if (pixels == FHeight) return;
  FHeight = pixels;
  DropHandle();
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  // The colour is not part of LOGFONTA, so the font handle survives a colour change.
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FStyle) return;
  FStyle = value;
  DropHandle();
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (value == FPitch) return;
  FPitch = value;
  DropHandle();
  Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (value == FCharset) return;
  FCharset = value;
  DropHandle();
  Changed();
}

LOGFONTA TFont::LogFont() const {
  LOGFONTA lf;
  lf.lfHeight = FHeight;
  lf.lfWeight = FStyle.Contains(fsBold) ? 700 : 400;
  lf.lfItalic = FStyle.Contains(fsItalic);
  lf.lfUnderline = FStyle.Contains(fsUnderline);
  lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
  lf.lfCharSet = FCharset;
  lf.lfPitchAndFamily = static_cast<BYTE>(FPitch == fpFixed ? 1 : FPitch == fpVariable ? 2 : 0);
  // Face names longer than LF_FACESIZE - 1 characters are cut to fit.
  std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
  return lf;
}

HFONT TFont::Handle() {
  if (!FHandle) {
    const LOGFONTA lf = LogFont();
    FHandle = CreateFontIndirectA(&lf);
  }
  return FHandle;
}

void TFont::Assign(const TFont& source) {
  if (&source == this) return;
  // An equal font keeps its handle and sends no notification.
  if (SameAs(source)) return;
  FName = source.FName;
  FHeight = source.FHeight;
  FColor = source.FColor;
  FStyle = source.FStyle;
  FPitch = source.FPitch;
  FCharset = source.FCharset;
  // Copied along with the height, because Size() derives the points from both.
  FPixelsPerInch = source.FPixelsPerInch;
  DropHandle();
  Changed();
}

// Compares the same attributes that Assign copies. A new attribute belongs in both, or Assign
// would return early when only that one differs.
bool TFont::SameAs(const TFont& o) const {
  return FName == o.FName && FHeight == o.FHeight && FColor == o.FColor && FStyle == o.FStyle && FPitch == o.FPitch &&
         FCharset == o.FCharset && FPixelsPerInch == o.FPixelsPerInch;
}
