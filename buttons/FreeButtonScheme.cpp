// The free button's colour arithmetic, schemes, shades and placement.

#include "buttons/FreeButtonScheme.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace freebutton {

// Computes the button's colours and positions without drawing and without keeping state between
// calls. A base colour comes from SchemeColor or from the caller, LightColorFor gives the light
// colour, and StateShades turns the two into one state's shades through ShiftColor; ShadowShades
// does the same from the background colour. CaptionPlace and GlyphPlace split a position ordinal
// into column and row, then let Axis place each. ResolveColor alone asks the system for a value.
const char* const kButtonStateNames[3] = {"bsUp", "bsDown", "bsOver"};
// The index is the enumeration's ordinal, so a member added or moved there must be added or moved
// here too.
const char* const kTextPositionNames[9] = {"tpTopLeft",   "tpMiddleLeft",   "tpBottomLeft",
                                           "tpTopCenter", "tpMiddleCenter", "tpMiddleBottom",
                                           "tpTopRight",  "tpMiddleRight",  "tpBottomRight"};
const char* const kGlyphPositionNames[9] = {"gpTopLeft",   "gpMiddleLeft",   "gpBottomLeft",
                                            "gpTopCenter", "gpMiddleCenter", "gpMiddleBottom",
                                            "gpTopRight",  "gpMiddleRight",  "gpBottomRight"};
// One name more than kSchemes has colours: ccNone is named but has no entry there.
const char* const kCustomColorNames[19] = {"ccLeather",  "ccOldGold", "ccBuffedGold",  "ccBottleGreen",  "ccEmerald",
                                           "ccGlass",    "ccNight",   "ccGirder",      "ccBrushedSteel", "ccTwilight",
                                           "ccSapphire", "ccSky",     "ccRoyalPurple", "ccShadows",      "ccPastels",
                                           "ccRoyal",    "ccRuby",    "ccRose",        "ccNone"};

namespace {

// Indexed by ordinal. Red is the lowest byte, so 0x002F454F is red 0x4F, green 0x45, blue 0x2F.
constexpr TColor kSchemes[kSchemeCount] = {
    0x002F454F,  // ccLeather
    0x00417787,  // ccOldGold
    0x000090C8,  // ccBuffedGold
    0x003C601E,  // ccBottleGreen
    0x00609830,  // ccEmerald
    0x008ECC5B,  // ccGlass
    0x004F452F,  // ccNight
    0x006F6042,  // ccGirder
    0x009D805E,  // ccBrushedSteel
    0x00602C1E,  // ccTwilight
    0x00985030,  // ccSapphire
    0x00CC7E5B,  // ccSky
    0x004F2F45,  // ccRoyalPurple
    0x006F4260,  // ccShadows
    0x009D5E89,  // ccPastels
    0x003C1E60,  // ccRoyal
    0x00603098,  // ccRuby
    0x008E5BCC,  // ccRose
};

// 250 + 20 gives 255 and 10 − 40 gives 0; the 64-bit sum cannot overflow before the clamp.
int64_t ShiftChannel(uint32_t channel, int64_t delta) {
  return std::clamp<int64_t>(static_cast<int64_t>(channel) + delta, 0, 255);
}

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of
// a position ordinal: the enumerations run down each column first.
struct Cell {
  int column, row;
};
// Ordinal 5 gives column 1, row 2: the bottom centre. The fallback is not checked again, so it
// must itself lie in 0 to 8.
Cell CellOf(int32_t ordinal, int32_t fallback) {
  if (ordinal < 0 || ordinal > 8) ordinal = fallback;
  return {ordinal / 3, ordinal % 3};
}

}  // namespace

TColor ShiftColor(TColor color, int32_t amount, bool lighten) {
  const auto c = static_cast<uint32_t>(color);
  // Widened before negating, because the negative of the lowest 32-bit integer does not fit in 32
  // bits.
  const int64_t delta = lighten ? int64_t{amount} : -int64_t{amount};
  const int64_t r = ShiftChannel(c & 0xFF, delta);
  const int64_t g = ShiftChannel((c >> 8) & 0xFF, delta);
  const int64_t b = ShiftChannel((c >> 16) & 0xFF, delta);
  // Each channel is within 0 to 255 by now, so none carries into the next and the top byte comes
  // out 0.
  return static_cast<TColor>(r + g * 256 + b * 65536);
}

bool IsResolvedSystemColor(TColor color) {
  const auto c = static_cast<uint32_t>(color);
  return c >= 0xFF000000u && c <= 0xFF000018u;
}

TColor ResolveColor(TColor color) {
  if (!IsResolvedSystemColor(color)) return color;
  // The index is the offset from 0xFF000000, so 0xFF00000F asks for system colour 15.
  return static_cast<TColor>(GetSysColor(static_cast<int>(static_cast<uint32_t>(color) - 0xFF000000u)));
}

bool IsScheme(TCustomColor scheme) { return scheme >= 0 && scheme < kSchemeCount; }

TColor SchemeColor(TCustomColor scheme, TColor noScheme) { return IsScheme(scheme) ? kSchemes[scheme] : noScheme; }

int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  // Both limits are tested before the cast, since converting a double outside the integer's range
  // is undefined.
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);  // truncates toward zero
}

namespace {

// One axis of a placement: the near margin 4, the far margin 8, and the
// centre at `centre` − size / 2. Computed in 64 bits, so no size overflows.
int32_t Axis(int band, double centre, int64_t extent, int64_t size) {
  switch (band) {
    case 0: return 4;
    // Truncation is toward zero: centre 50 with size 25 gives 37, centre 10 with size 25 gives −2.
    case 1: return TruncToInt32(centre - static_cast<double>(size) / 2);
    default: {
      // Extent 100 with size 30 gives 62; a size above extent − 8 gives a negative position.
      const int64_t v = extent - size - 8;
      return static_cast<int32_t>(
          std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
  }
}

}  // namespace

TPoint CaptionPlace(TTextPosition position, int w, int h, int tw, int th) {
  // With w = 100 and tw = 40 the centred caption starts at 48 − 20 = 28, where a glyph of that
  // width starts at 30.
  const Cell cell = CellOf(position, tpMiddleCenter);
  // The centred caption is centred between the two margins, on (w − 4) / 2.
  return {Axis(cell.column, (static_cast<double>(w) - 4) / 2, w, tw),
          Axis(cell.row, static_cast<double>(h) / 2, h, th)};
}

TPoint GlyphPlace(TGlyphPosition position, int w, int h, int gw, int gh) {
  const Cell cell = CellOf(position, gpTopCenter);
  return {Axis(cell.column, static_cast<double>(w) / 2, w, gw), Axis(cell.row, static_cast<double>(h) / 2, h, gh)};
}

TColor LightColorFor(TColor base, bool autoLight, TColor lightColor) {
  return autoLight ? ShiftColor(base, 20, true) : lightColor;
}

TStateShades StateShades(TButtonState state, TColor base, TColor light) {
  // The sign of n picks the direction: C(-25) darkens by 25, C(15) lightens by 15.
  auto C = [base](int n) { return ShiftColor(base, n < 0 ? -n : n, n >= 0); };
  auto L = [light](int n) { return ShiftColor(light, n < 0 ? -n : n, n >= 0); };
  switch (state) {
    // These values fill TStateShades by position, so their order must follow its fields.
    case bsOver: return {C(55), C(15), C(5), C(45), C(-5), C(-25), L(-60), L(-20), L(20), {0, 0}, 4};
    // The two bevel shades are those of bsOver swapped, which puts the light edge at the bottom
    // right.
    case bsDown: return {C(55), C(15), C(5), C(-5), C(45), C(-40), L(-60), L(-20), L(20), {3, 3}, 0};
    case bsUp:
    default: return {C(40), C(0), C(-40), C(30), C(-30), C(-40), L(-80), L(-40), L(0), {2, 2}, 2};
  }
}

TShadowShades ShadowShades(TButtonState state, TColor bk) {
  auto B = [bk](int n) { return ShiftColor(bk, n, false); };
  switch (state) {
    case bsOver: return {4, {B(100), B(75), B(50), B(25)}};
    case bsDown: return {0, {0, 0, 0, 0}};
    case bsUp:
    // Entries from Count onward are filler 0, which would draw as black, so a reader must stop at
    // Count.
    default: return {2, {B(100), B(50), 0, 0}};
  }
}

TLampCorners LampCorners(int w, int h, int32_t size) {
  // A 75 × 25 face gives a limit of 116; negative dimensions count as 0, which keeps the limit
  // positive and the clamp bounds in order.
  const int64_t limit = int64_t{std::max(w, 0)} + int64_t{std::max(h, 0)} + 16;
  const auto s = static_cast<int>(std::clamp<int64_t>(size, -limit, limit));
  const int x = w - 8, y = h - 8;
  // A 100 × 50 face with size 10 gives (92, 42), (92, 32) and (82, 42).
  return {{x, y}, {x, y - s}, {x - s, y}};
}

}  // namespace freebutton
