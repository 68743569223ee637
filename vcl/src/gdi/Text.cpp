// The text functions of the device context: metrics, extents, TextOutA and
// DrawTextA, on top of the font cache (text/FontCache.h) and the line
// layout (text/TextLayout.h).
//
// Text ignores the DC's ROP2 mode, as on the platform: glyphs are written in
// the text colour, backgrounds in the background colour. Coordinates are
// logical; only the DC's translation applies.

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "gdi/GdiObjects.h"
#include "raster/Target.h"
#include "text/FontCache.h"
#include "text/TextLayout.h"

namespace {

// The font selected into dc (a fresh DC holds the stock System font).
LOGFONTA FontOf(const DeviceContext& dc) {
  // The LOGFONT is returned by value, so callers hold no pointer into the font object. The values
  // below apply when no font is selected.
  if (const GdiFont* f = dc.Font()) return f->log;
  LOGFONTA lf;
  std::strcpy(lf.lfFaceName, "System");
  lf.lfHeight = 16;
  lf.lfWeight = 700;
  return lf;
}

// Unlike the shape functions, which map points themselves and use ForDevice, text passes logical
// coordinates and leaves the translation to the target. The ROP2 mode is overwritten so that
// glyphs replace pixels.
PaintTarget TextTarget(DeviceContext& dc, COLORREF color) {
  PaintTarget t = PaintTarget::For(dc, color);
  t.rop2 = R2_COPYPEN;
  return t;
}

// Pins results that do not fit a LONG to its limits instead of wrapping: 3000000000 becomes
// 2147483647.
LONG SaturateLong(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
// Keeps to half the int range, leaving room for a translation within ±2^30: 1073741823 +
// 1073741824 is exactly INT_MAX.
int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

}  // namespace

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* out) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !out) return 0;
  const LOGFONTA lf = FontOf(*dc);
  const fontcache::FontMetrics m = fontcache::GetMetrics(lf);
  // Filled locally and copied out at the end, so a failed call leaves the caller's structure
  // untouched.
  TEXTMETRICA tm;
  tm.tmHeight = m.height;
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmInternalLeading = m.internalLeading;
  tm.tmExternalLeading = m.externalLeading;
  tm.tmAveCharWidth = m.aveCharWidth;
  tm.tmMaxCharWidth = m.maxCharWidth;
  tm.tmWeight = m.weight;
  tm.tmOverhang = 0;  // synthetic bold widens the advances themselves
  tm.tmDigitizedAspectX = kScreenPixelsPerInch;
  tm.tmDigitizedAspectY = kScreenPixelsPerInch;
  tm.tmItalic = m.italic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // TMPF_FIXED_PITCH (0x01) is set for a variable-pitch font; 0x02 vector, 0x04 TrueType.
  tm.tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : 0x01) | (m.scalable ? 0x06 : 0));
  tm.tmCharSet = 0;  // ANSI
  *out = tm;
  return 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* out) {
  DeviceContext* dc = ToDc(hdc);
  // A null text is accepted with a count of 0; the empty string below stands in for it, since a
  // string_view should not be read through null.
  if (!dc || !out || count < 0 || (!text && count > 0)) return 0;
  const LOGFONTA lf = FontOf(*dc);
  const std::string_view s(text ? text : "", static_cast<size_t>(count));
  out->cx = SaturateLong(fontcache::MeasureString(lf, s));
  // The height is that of one line of the font and does not depend on the text; line breaks are
  // not interpreted here.
  out->cy = fontcache::GetMetrics(lf).height;
  return 1;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !text || count < 0) return 0;
  // Drawing nothing counts as success.
  if (count == 0) return 1;
  const LOGFONTA lf = FontOf(*dc);
  const PaintTarget ink = TextTarget(*dc, dc->s.textColor);
  const PaintTarget back = TextTarget(*dc, dc->s.bkColor);
  fontcache::DrawOptions options;
  // The options hold a pointer to the local target, which lives until DrawString returns. In
  // transparent mode it stays unset and only the ink is drawn.
  if (dc->s.bkMode == OPAQUE) options.background = &back;
  fontcache::DrawString(lf, std::string_view(text, static_cast<size_t>(count)), ink, x, y, options);
  return 1;
}

int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
  DeviceContext* dc = ToDc(hdc);
  if (!dc || !text || !rect) return 0;
  // -1 means the text ends at its NUL, with the length capped to INT_MAX; other negative counts
  // are refused.
  if (count == -1) {
    count = static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX));
  } else if (count < 0) {
    return 0;
  }
  std::string_view source(text, static_cast<size_t>(count));

  // Owns the text that is really shown. From here on, advances, lines, runs and underline
  // positions are indexes into this text, not into the caller's: "&Open" is laid out as "Open"
  // with index 0 underlined.
  textlayout::PrefixedText shown;
  if (format & DT_NOPREFIX) {
    shown.text.assign(source);
  } else {
    shown = textlayout::StripPrefixes(source);
  }
  const std::string_view s = shown.text;

  const LOGFONTA lf = FontOf(*dc);
  const fontcache::FontMetrics m = fontcache::GetMetrics(lf);
  std::vector<int> advances;
  // Measured once; the line breaker and the run splitter below both work from these advances.
  fontcache::MeasureString(lf, s, &advances);

  textlayout::LayoutOptions layout;
  layout.singleLine = (format & DT_SINGLELINE) != 0;
  layout.wordBreak = (format & DT_WORDBREAK) != 0;
  // Subtracted in 64 bits, because the edges of a RECT can lie further apart than an int can
  // express.
  layout.maxWidth = static_cast<int64_t>(rect->Right) - rect->Left;
  // Tab stops are eight average characters apart, 56 pixels for an average width of 7. Zero means
  // tabs are not expanded.
  layout.tabStop = (format & DT_EXPANDTABS) ? 8 * std::max(1, m.aveCharWidth) : 0;
  const std::vector<textlayout::Line> lines = textlayout::BreakLines(s, advances, layout);

  const int64_t lineHeight = m.height;
  const int64_t total = lineHeight * static_cast<int64_t>(lines.size());
  // Measures without drawing. Left and Top stay, Right and Bottom are moved to fit: three lines of
  // height 16 in a rectangle starting at 10 give Bottom 58 and a result of 48.
  if (format & DT_CALCRECT) {
    int64_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    rect->Right = SaturateLong(rect->Left + widest);
    rect->Bottom = SaturateLong(rect->Top + total);
    return SaturateLong(total);
  }

  int64_t top = rect->Top;
  bool fromTop = true;
  // Vertical placement applies to single-line text only. A line of height 16 in a rectangle from
  // 10 to 50 starts at 10 + (40 - 16) / 2 = 22.
  if (layout.singleLine && (format & DT_VCENTER)) {
    top = rect->Top + (static_cast<int64_t>(rect->Bottom) - rect->Top - lineHeight) / 2;
    fromTop = false;
  } else if (layout.singleLine && (format & DT_BOTTOM)) {
    top = rect->Bottom - lineHeight;
    fromTop = false;
  }

  PaintTarget ink = TextTarget(*dc, dc->s.textColor);
  PaintTarget back = TextTarget(*dc, dc->s.bkColor);
  // The rectangle is logical and the target's clip is in device pixels, so it is translated before
  // intersecting. Ink and background must share one clip, or the background would spill out of the
  // rectangle.
  if (!(format & DT_NOCLIP)) {
    const TRect box = TRect{rect->Left, rect->Top, rect->Right, rect->Bottom}.Offset(dc->Dx(), dc->Dy());
    ink.clip = ink.clip.Intersect(box);
    back.clip = ink.clip;
  }
  const bool opaque = dc->s.bkMode == OPAQUE;
  // Rows that can show anything, in logical coordinates (glyphs may reach a
  // little beyond their cell).
  const int64_t visibleTop = static_cast<int64_t>(ink.clip.Top) - ink.dy - 2 * lineHeight;
  const int64_t visibleBottom = static_cast<int64_t>(ink.clip.Bottom) - ink.dy + 2 * lineHeight;

  std::vector<size_t> underlined;
  for (size_t i = 0; i < lines.size() && !ink.Empty(); ++i) {
    const textlayout::Line& line = lines[i];
    const int64_t y = top + lineHeight * static_cast<int64_t>(i);
    // Lines run downwards, so once one starts below the visible range the rest do too. Lines above
    // it are merely skipped, which keeps long text cheap.
    if (y > visibleBottom) break;
    if (y + lineHeight < visibleTop) continue;
    int64_t x = rect->Left;
    if (format & DT_CENTER) {
      // A line wider than the rectangle gets a negative offset and sticks out on both sides: width
      // 140 in 0 to 100 starts at -20.
      x = rect->Left + (static_cast<int64_t>(rect->Right) - rect->Left - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->Right - line.width;
    }
    // Painted for the whole line before its runs, so tab gaps are covered and no run's background
    // can cut into a neighbour's glyphs. That is why the runs below are drawn without a background
    // option.
    if (opaque) {
      for (int64_t r = std::max(y, visibleTop); r < y + lineHeight && r < visibleBottom; ++r) {
        back.Span(ClampInt(r), ClampInt(x), ClampInt(x + line.width));
      }
    }
    for (const textlayout::Run& run : textlayout::Runs(s, advances, line, layout.tabStop)) {
      underlined.clear();
      for (size_t u : shown.underlined) {
        // DrawString receives a substring, so positions are made relative to it: index 7 in a run
        // from 5 to 9 becomes 2.
        if (u >= run.begin && u < run.end) underlined.push_back(u - run.begin);
      }
      fontcache::DrawOptions options;
      options.underlined = underlined;
      fontcache::DrawString(lf, s.substr(run.begin, run.end - run.begin), ink, ClampInt(x + run.x), ClampInt(y),
                            options);
    }
  }
  // Text laid out from the top returns its full height; centred or bottom-aligned text returns the
  // distance from the rectangle's top to the bottom of the line, 22 + 16 - 10 = 28 in the example
  // above.
  return SaturateLong(fromTop ? total : top + (lines.empty() ? 0 : lineHeight) - rect->Top);
}
