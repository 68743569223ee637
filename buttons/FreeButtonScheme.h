#pragma once
// The free button's arithmetic, without pixels: the colour shifts every
// shade comes from, the eighteen colour schemes, the shades and offsets of
// each state, and where the caption and the glyph go on the face. The
// button's Paint draws from these numbers, and tests check them directly.
//
// Colours are direct colours 0x00BBGGRR. A shift moves each of the three
// channels by the same absolute step and clamps each to 0 … 255 on its own;
// the top byte of the input is ignored.

#include <cstdint>

#include "vcl/Types.h"

namespace freebutton {

// The look of the button.
enum TButtonState : int32_t {
  bsUp,    // at rest: face at (2, 2), two-line drop shadow
  bsDown,  // pressed (or latched by Down): face at (3, 3), no shadow
  bsOver,  // under the pointer: face at (0, 0), four-line drop shadow
};

// The nine places of the caption and of the glyph. The members run down each
// column first: left column (top, middle, bottom), centre, right.
enum TTextPosition : int32_t {
  tpTopLeft,
  tpMiddleLeft,
  tpBottomLeft,
  tpTopCenter,
  tpMiddleCenter,
  tpMiddleBottom,  // bottom centre
  tpTopRight,
  tpMiddleRight,
  tpBottomRight,
};
enum TGlyphPosition : int32_t {
  gpTopLeft,
  gpMiddleLeft,
  gpBottomLeft,
  gpTopCenter,
  gpMiddleCenter,
  gpMiddleBottom,  // bottom centre
  gpTopRight,
  gpMiddleRight,
  gpBottomRight,
};

// The colour schemes; ccNone means the button's DrawColor is the base colour.
enum TCustomColor : int32_t {
  ccLeather,
  ccOldGold,
  ccBuffedGold,
  ccBottleGreen,
  ccEmerald,
  ccGlass,
  ccNight,
  ccGirder,
  ccBrushedSteel,
  ccTwilight,
  ccSapphire,
  ccSky,
  ccRoyalPurple,
  ccShadows,
  ccPastels,
  ccRoyal,
  ccRuby,
  ccRose,
  ccNone,
};
constexpr int kSchemeCount = 18;  // ccLeather … ccRose

// The member names as forms write them, in ordinal order.
extern const char* const kButtonStateNames[3];
extern const char* const kTextPositionNames[9];
extern const char* const kGlyphPositionNames[9];
extern const char* const kCustomColorNames[19];
constexpr const auto& EnumMemberNames(TButtonState) { return kButtonStateNames; }
constexpr const auto& EnumMemberNames(TTextPosition) { return kTextPositionNames; }
constexpr const auto& EnumMemberNames(TGlyphPosition) { return kGlyphPositionNames; }
constexpr const auto& EnumMemberNames(TCustomColor) { return kCustomColorNames; }

// `color` with `amount` added to (lighten) or taken from (darken) each of
// red, green and blue, each clamped to 0 … 255; bits 24–31 of `color` are
// ignored. Any 32-bit amount gives a defined result.
TColor ShiftColor(TColor color, int32_t amount, bool lighten);

// Whether `color` names a system colour the button resolves when a colour
// property is assigned: 0xFF000000 … 0xFF000018 (indices 0 to 24).
bool IsResolvedSystemColor(TColor color);
// The system's current RGB value for such a colour; any other value as it is.
TColor ResolveColor(TColor color);

// The base colour of scheme `scheme` (ccLeather … ccRose). For ccNone, and
// for any ordinal outside the enumeration, there is no scheme: the result is
// `noScheme`.
TColor SchemeColor(TCustomColor scheme, TColor noScheme);
bool IsScheme(TCustomColor scheme);

// A real number truncated toward zero, as a 32-bit integer. NaN gives 0 and
// values beyond the 32-bit range saturate at its limits.
int32_t TruncToInt32(double value);

// Where the caption's top-left corner goes on a face of w × h for a caption
// tw × th. An ordinal outside the enumeration is placed as tpMiddleCenter.
//   column x: left 4; centre Trunc((w − 4) / 2 − tw / 2); right w − tw − 8
//   row y:    top 4;  middle Trunc(h / 2 − th / 2);        bottom h − th − 8
TPoint CaptionPlace(TTextPosition position, int w, int h, int tw, int th);
// Where the glyph's top-left corner goes on a face of w × h for a glyph
// gw × gh. An ordinal outside the enumeration is placed as gpTopCenter.
//   column x: left 4; centre Trunc(w / 2 − gw / 2); right w − gw − 8
//   row y:    top 4;  middle Trunc(h / 2 − gh / 2); bottom h − gh − 8
TPoint GlyphPlace(TGlyphPosition position, int w, int h, int gw, int gh);

// The shades and geometry of one state, from base colour C and light colour L.
struct TStateShades {
  TColor OuterOutline;      // P1
  TColor Fill;              // F
  TColor InnerOutline;      // P2
  TColor BevelTopLeft;      // P3
  TColor BevelBottomRight;  // P4
  TColor CaptionShadow;     // S
  TColor LampOutline;
  TColor LampOff;     // lamp fill while the lamp is off
  TColor LampOn;      // ... and while it is on
  TPoint FaceOffset;  // where the face goes in the button bitmap
  int ShadowLines;    // 2 (bsUp), 4 (bsOver) or 0 (bsDown)
};
// An ordinal outside TButtonState is treated as bsUp.
TStateShades StateShades(TButtonState state, TColor base, TColor light);

// The light colour: base + 20 when `autoLight`, else `lightColor`.
TColor LightColorFor(TColor base, bool autoLight, TColor lightColor);

// The pen colours of the drop-shadow lines, darkest (next to the face) first,
// for background colour bk: bsUp bk−100, bk−50; bsOver bk−100, bk−75, bk−50,
// bk−25.
struct TShadowShades {
  int Count;  // 0, 2 or 4
  TColor Line[4];
};
TShadowShades ShadowShades(TButtonState state, TColor bk);

// The lamp's three corners on a face of w × h: the right angle at
// (w − 8, h − 8), the legs `size` long, pointing up and left (a negative size
// points them down and right). For drawing, a leg longer than w + h + 16 is
// shortened to that: its far end and the hypotenuse then already lie outside
// the face, so nothing visible changes, and no coordinate can overflow.
struct TLampCorners {
  TPoint Corner, Top, Left;
};
TLampCorners LampCorners(int w, int h, int32_t size);

}  // namespace freebutton

using freebutton::TButtonState;
using freebutton::TCustomColor;
using freebutton::TGlyphPosition;
using freebutton::TTextPosition;

using freebutton::bsDown;
using freebutton::bsOver;
using freebutton::bsUp;

using freebutton::tpBottomLeft;
using freebutton::tpBottomRight;
using freebutton::tpMiddleBottom;
using freebutton::tpMiddleCenter;
using freebutton::tpMiddleLeft;
using freebutton::tpMiddleRight;
using freebutton::tpTopCenter;
using freebutton::tpTopLeft;
using freebutton::tpTopRight;

using freebutton::gpBottomLeft;
using freebutton::gpBottomRight;
using freebutton::gpMiddleBottom;
using freebutton::gpMiddleCenter;
using freebutton::gpMiddleLeft;
using freebutton::gpMiddleRight;
using freebutton::gpTopCenter;
using freebutton::gpTopLeft;
using freebutton::gpTopRight;

using freebutton::ccBottleGreen;
using freebutton::ccBrushedSteel;
using freebutton::ccBuffedGold;
using freebutton::ccEmerald;
using freebutton::ccGirder;
using freebutton::ccGlass;
using freebutton::ccLeather;
using freebutton::ccNight;
using freebutton::ccNone;
using freebutton::ccOldGold;
using freebutton::ccPastels;
using freebutton::ccRose;
using freebutton::ccRoyal;
using freebutton::ccRoyalPurple;
using freebutton::ccRuby;
using freebutton::ccSapphire;
using freebutton::ccShadows;
using freebutton::ccSky;
using freebutton::ccTwilight;
