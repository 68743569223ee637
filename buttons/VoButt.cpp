// The key button.

#include "buttons/VoButt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "package/Unit.h"
#include "rtl/SysUtils.h"
#include "vcl/Palette.h"

namespace vobutt {

namespace {

// Draws a captioned key whose width, pictures and caption offsets come from this table, indexed by
// the size's ordinal, so row order must follow the enum. The constructor makes the caption font
// and measures the character width used for centring; both serve every later paint. Paint fixes
// the bounds and reloads the pictures, then has DrawCaption write over the chosen one before it
// reaches the screen. An ordinal outside the table gives blank pictures and keeps the current
// width.
constexpr KeyFace kFaces[] = {
    {39, "BUTTON39ON", "BUTTON39OFF", 0, 6},
    {59, "BUTTON59ON", "BUTTON59OFF", 4, 6},
    {118, "BUTTON118ON", "BUTTON118OFF", 7, 6},
    // The grey bar shows the same picture in both states.
    {135, "GREYKEYOFF", "GREYKEYOFF", 7, 1},
};

// Saturates instead of wrapping when a 64-bit result does not fit a LONG.
LONG ClampLong(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

const KeyFace* FaceOf(size s) {
  const auto i = static_cast<int32_t>(s);
  if (i < 0 || i >= static_cast<int32_t>(std::size(kFaces))) return nullptr;
  return &kFaces[i];
}

int CaptionX(int width, int n, int aveCharWidth, size s) {
  // Computed in 64 bits so the product cannot overflow. With width 59, n 3 and an average of 7,
  // room is 38, half is 19, and the 59-wide face's offset of 4 gives x = 23. A room of -5 gives -3
  // before the offset.
  const int64_t room = static_cast<int64_t>(width) - static_cast<int64_t>(n) * aveCharWidth;
  // Rounded down, also for a negative room (a caption wider than the key).
  int64_t x = room >= 0 ? room / 2 : -((-room + 1) / 2);
  if (const KeyFace* f = FaceOf(s)) x += f->captionDx;
  return static_cast<int>(std::clamp<int64_t>(x, INT_MIN, INT_MAX));
}

int CaptionY(size s) {
  const KeyFace* f = FaceOf(s);
  return f ? f->captionY : 6;
}

HFONT myCreateFont(HDC dc, const char* face, int height, int width, int attributes, int resolution) {
  // Saves the context's state, which the RestoreDC before the return puts back, so the mapping
  // changes below do not outlast the call.
  SaveDC(dc);
  // ModifyWorldTransform works only in the advanced graphics mode, so this must come first.
  SetGraphicsMode(dc, GM_ADVANCED);
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);

  // Pixels per inch in single precision, as the placement of the result
  // depends on it.
  Single dpiX, dpiY;
  if (resolution != 0) {
    dpiX = static_cast<Single>(GetDeviceCaps(dc, LOGPIXELSX));
    dpiY = static_cast<Single>(GetDeviceCaps(dc, LOGPIXELSY));
  } else {
    dpiX = 25.4f * static_cast<Single>(GetDeviceCaps(dc, HORZRES)) / static_cast<Single>(GetDeviceCaps(dc, HORZSIZE));
    dpiY = 25.4f * static_cast<Single>(GetDeviceCaps(dc, VERTRES)) / static_cast<Single>(GetDeviceCaps(dc, VERTSIZE));
  }
  // Trunc gives 0 for NaN and saturates for infinities (a device that
  // reports no physical size), so these stay defined.
  POINT pt;
  pt.X = ClampLong(Trunc(static_cast<Single>(width) * dpiX / 72.0f));
  // Sizes are in tenths of a point; the factor 0.1 is applied further down. At 96 pixels per inch
  // a height of 80 gives 106 here, then 10.6 + 0.5 truncates to 11, so lfHeight becomes -11.
  pt.Y = ClampLong(Trunc(static_cast<Single>(height) * dpiY / 72.0f));
  DPtoLP(dc, &pt, 1);

  LOGFONTA lf;
  const double absX = std::fabs(static_cast<double>(pt.X));
  const double absY = std::fabs(static_cast<double>(pt.Y));
  // A negative height asks for the character height, without internal leading, rather than the
  // cell height.
  lf.lfHeight = -ClampLong(Trunc(absY * 0.1 + 0.5));
  lf.lfWidth = 0;
  lf.lfEscapement = 0;
  lf.lfOrientation = 0;
  lf.lfWeight = (attributes & 1) != 0 ? 700 : 0;
  lf.lfItalic = (attributes & 2) != 0 ? 1 : 0;
  lf.lfUnderline = (attributes & 4) != 0 ? 1 : 0;
  lf.lfStrikeOut = (attributes & 8) != 0 ? 1 : 0;
  if (face != nullptr) {
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  }
  HFONT font = CreateFontIndirectA(&lf);

  // The font made with width 0 has its natural proportions. Its average character width is
  // measured and scaled by absX / absY, and the font is then made again with that explicit width;
  // absY must be positive because it is the divisor.
  if (width != 0 && font != nullptr && absY > 0) {
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA tm;
    const BOOL measured = GetTextMetricsA(dc, &tm);
    // The font has to be out of the context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
    // An average of 6 with equal absX and absY gives 6.5, truncated to 6. If measuring failed, 0
    // leaves the width to the font mapper.
    lf.lfWidth = measured ? ClampLong(Trunc(static_cast<double>(tm.tmAveCharWidth) * absX / absY + 0.5)) : 0;
    font = CreateFontIndirectA(&lf);
  }
  RestoreDC(dc, -1);
  return font;
}

}  // namespace vobutt

using namespace vobutt;

TVoButt::TVoButt(TComponent* owner) : TGraphicControl(owner) {
  FDown = true;
  // Calls the inherited setter directly, so no repaint starts while the key is still being set up.
  TControl::SetCaption("Vex");
  FSize = Small;
  FFontColorON = clWhite;
  FFontColorOFF = clGray;
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque});

  HDC dc = GetDC(nullptr);
  FCaptionFont = myCreateFont(dc, "Tahoma", 80, 80, 1, 1);
  // The caption font is not selected here: this is the width of the font a
  // fresh screen context holds, which is what the caption is centred with.
  TEXTMETRICA tm;
  if (GetTextMetricsA(dc, &tm)) FAveCharWidth = tm.tmAveCharWidth;
  ReleaseDC(nullptr, dc);
}

TVoButt::~TVoButt() {
  // The key owns this font handle from construction on and frees it here.
  if (FCaptionFont != nullptr) DeleteObject(FCaptionFont);
}

void TVoButt::SetRadio(bool value) { FRadioButton = value; }

// Releases no other key, so a host that sets Down in code leaves the rest of the group as it is;
// only Click does the releasing.
void TVoButt::SetDown(bool value) {
  FDown = value;
  Repaint();
}

void TVoButt::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  Repaint();
}

void TVoButt::SetSize(vobutt::size value) {
  FSize = value;
  Repaint();
}

void TVoButt::SetFontColorON(TColor value) {
  FFontColorON = value;
  Repaint();
}

void TVoButt::SetFontColorOFF(TColor value) {
  FFontColorOFF = value;
  Repaint();
}

void TVoButt::TakeSizeWhenEmpty() {
  if (Width() > 0 && Height() > 0) return;
  const KeyFace* f = FaceOf(FSize);
  // Keeps the position. For a size outside the table the width stays as it was, possibly still
  // zero.
  SetBounds(Left(), Top(), f ? f->width : Width(), kKeyHeight);
}

void TVoButt::Repaint() {
  // ResetBitmap sets the bounds only during a paint, so an empty key on a parent gets its size
  // here, before the repaint is asked for.
  if (Parent() != nullptr) TakeSizeWhenEmpty();
  TGraphicControl::Repaint();
}

void TVoButt::SetParent(TWinControl* parent) {
  // The inherited call comes first so that the key is already on its parent when its bounds
  // change.
  TGraphicControl::SetParent(parent);
  if (parent != nullptr) TakeSizeWhenEmpty();
}

void TVoButt::ResetBitmap() {
  const KeyFace* f = FaceOf(FSize);
  SetHeight(kKeyHeight);
  if (f) SetWidth(f->width);

  HINSTANCE module = f ? FindClassHInstance(&GetClassInfo<TVoButt>()) : nullptr;  // none: blank pictures
  // Width and Height are read after the setters above, so the new bitmaps match the bounds just
  // set.
  FPictures.Reload(module, Width(), Height(), f ? f->pictureOn : nullptr, f ? f->pictureOff : nullptr);
}

void TVoButt::Paint() {
  ResetBitmap();
  picturekey::DrawKey(Canvas(), Width(), Height(), FDown ? FPictures.on.get() : FPictures.off.get(),
                      [this](TBitmap& offscreen) { DrawCaption(offscreen); });
}

void TVoButt::DrawCaption(TBitmap& offscreen) {
  char text[kCaptionLimit + 1];
  // The extra byte in the buffer holds the terminator; n is the length used both for centring and
  // for output.
  const int n = GetTextBuf(text, sizeof text);

  HDC dc = offscreen.Canvas()->Handle();
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ previous = FCaptionFont != nullptr ? SelectObject(dc, FCaptionFont) : nullptr;
  // The colour goes to the device as it stands: system colours are not
  // translated.
  SetTextColor(dc, static_cast<COLORREF>(FDown ? FFontColorON : FFontColorOFF));
  TextOutA(dc, CaptionX(Width(), n, FAveCharWidth, FSize), CaptionY(FSize), text, n);
  // Puts the old font back so that FCaptionFont is not left selected in a bitmap that is about to
  // go away.
  if (previous != nullptr) SelectObject(dc, previous);
}

void TVoButt::Click() {
  if (FRadioButton) {
    SetDown(true);
    // Runs after this key is down and before OnClick, so a handler sees the group already settled.
    picturekey::ReleaseOtherKeys(*this);
  }
  Fire(OnClick, this);
}

void TVoButt::Publish(ClassInfoBuilder<TVoButt>& c) {
  c.Prop("RadioButton", &TVoButt::RadioButton, &TVoButt::SetRadio, false);
  // This last argument and those for the caption, size and colours repeat the constructor's
  // values; change them together.
  c.Prop("Down", &TVoButt::Down, &TVoButt::SetDown, true);
  c.Prop("Caption", &TVoButt::Caption, &TVoButt::SetCaption, std::string("Vex"));
  c.Enum("Size", &TVoButt::Size, &TVoButt::SetSize, Small);
  c.Color("FontColorON", &TVoButt::FontColorON, &TVoButt::SetFontColorON, clWhite);
  c.Color("FontColorOFF", &TVoButt::FontColorOFF, &TVoButt::SetFontColorOFF, clGray);
  PublishStandard(c, {"Enabled", "OnClick", "OnMouseDown", "OnMouseUp", "OnMouseMove"});
}

void VoButt_RegisterClasses() { zudadaru::RegisterUnitClass<TVoButt, TGraphicControl>("TVoButt"); }

void VoButt_Register() { zudadaru::RegisterOnPalette({&GetClassInfo<TVoButt>()}); }
