// The free button's arithmetic without pixels: the colour shifts, the
// system-colour resolution, the eighteen schemes, the shades of each state,
// the drop-shadow shades, the lamp corners and the placement of caption and
// glyph.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "buttons/FreeButton.h"
#include "buttons/FreeButtonScheme.h"
#include "support/ControlTest.h"

namespace {

using freebutton::ShiftColor;
using zd_test::ColorText;

// Both limits serve as shift amounts, as sizes and as lamp legs, to push the arithmetic past what
// 32 bits can hold.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

// A TColor holds red in the low byte, then green, then blue, so the literals read as blue, green,
// red. For 0x000090C8 lightened by 40, red is 200 + 40 = 240 (0xF0), green 144 + 40 = 184 (0xB8)
// and blue 0 + 40 (0x28), which gives 0x0028B8F0. Each row runs through both the free function and
// the class's static method.
TEST(FreeButtonColor, ShiftExamples) {
  struct Case {
    TColor color;
    int32_t amount;
    bool lighten;
    TColor want;
  };
  const Case cases[] = {
      {0x00444444, 20, true, 0x00585858},    // the initial light colour
      {0x00F0F0F0, 100, false, 0x008C8C8C},  // the darkest shadow line on the button face
      {0x000090C8, 40, true, 0x0028B8F0},    // red 240, green 184, blue 0 + 40
      {0x000090C8, 40, false, 0x000068A0},   // blue clamps at 0
      {0x00F0F0F0, 50, false, 0x00BEBEBE},
      {0x00FFFFFF, 1, true, 0x00FFFFFF},  // every channel clamps at 255
      {0x00102030, 0, true, 0x00102030},
      {0x00102030, 0, false, 0x00102030},
      {0x00FF0080, 0x80, true, 0x00FF80FF},  // each channel clamps on its own
      {0x00FF0080, 0x80, false, 0x007F0000},
      {static_cast<TColor>(0xFF444444u), 20, true, 0x00585858},  // the top byte is ignored
      {static_cast<TColor>(0xFF00000Fu), 0, true, 0x0000000F},   // a system colour is only its low bits here
      {0x00102030, -16, true, 0x00001020},                       // a negative step goes the other way
      {0x00102030, -16, false, 0x00203040},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftColor(c.color, c.amount, c.lighten), c.want)
        << ColorText(c.color) << (c.lighten ? " + " : " - ") << c.amount;
    // The pixel tests in freebutton_test.cpp compute some expected colours with GetNewColor, so
    // they lean on this equality with ShiftColor.
    EXPECT_EQ(TFreeButton::GetNewColor(c.color, c.amount, c.lighten), c.want) << "the class method is the same";
  }
}

// Darkening by kMinInt means adding its negation, and that value does not fit in int32_t. The
// expected white therefore requires the shift to negate in a wider type or to handle the sign
// separately. With kMaxInt the sum itself leaves the 32-bit range unless it is widened.
TEST(FreeButtonColor, ExtremeAmountsSaturate) {
  for (TColor color : {0x00000000, 0x00FFFFFF, 0x00123456}) {
    EXPECT_EQ(ShiftColor(color, kMaxInt, true), 0x00FFFFFF);
    EXPECT_EQ(ShiftColor(color, kMaxInt, false), 0x00000000);
    EXPECT_EQ(ShiftColor(color, kMinInt, true), 0x00000000);
    EXPECT_EQ(ShiftColor(color, kMinInt, false), 0x00FFFFFF);
  }
}

// A seeded comparison with the obvious per-channel definition.
TEST(FreeButtonColor, ShiftMatchesChannelArithmetic) {
  // The fixed seed makes a failing case number repeatable. The engine's sequence is set by the
  // standard but the distribution's is not, so another standard library may produce different
  // amounts for the same index.
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int32_t> amounts(-300, 300);
  for (int i = 0; i < 20000; ++i) {
    // The full 32 bits are random, so the ignored top byte varies too. The expected value is built
    // from the three low bytes alone, which means a top byte leaking through would fail here.
    const auto color = static_cast<TColor>(rng());
    const int32_t amount = amounts(rng);
    const bool lighten = (rng() & 1) != 0;
    auto channel = [&](int shift) {
      // With amounts up to 300 either way, v lies between -300 and 555, so even a channel that
      // starts at 0 or 255 can be pushed past the opposite end. In this small range negating the
      // amount cannot overflow.
      int v = static_cast<int>((static_cast<uint32_t>(color) >> shift) & 0xFF) + (lighten ? amount : -amount);
      return v < 0 ? 0 : v > 255 ? 255 : v;
    };
    const TColor want = channel(0) | channel(8) << 8 | channel(16) << 16;
    ASSERT_EQ(ShiftColor(color, amount, lighten), want)
        << "seed 20261224, case " << i << ": " << ColorText(color) << " " << amount << " " << lighten;
  }
}

// The expected colours are read from GetSysColor while the test runs, so it checks the mapping
// from index to colour and not particular colour values. Index 24 is the last one resolved;
// 0xFF000019 below is index 25, and 0xFE000001 has a valid index but the wrong top byte.
TEST(FreeButtonColor, SystemColorsUpToIndex24AreResolved) {
  for (int index = 0; index <= 24; ++index) {
    const TColor sys = SystemColor(index);
    EXPECT_TRUE(freebutton::IsResolvedSystemColor(sys)) << index;
    EXPECT_EQ(TFreeButton::GetColor(sys), static_cast<TColor>(GetSysColor(index))) << index;
  }
  EXPECT_EQ(TFreeButton::GetColor(clBtnShadow), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
  // Beyond index 24, and everything that is not a system colour, stays as it is.
  for (TColor c : {static_cast<TColor>(0xFF000019u), static_cast<TColor>(0xFF0000FFu), static_cast<TColor>(0xFE000001u),
                   clNone, clDefault, clRed, clBlack, clWhite, 0x00444444}) {
    EXPECT_FALSE(freebutton::IsResolvedSystemColor(c)) << ColorText(c);
    EXPECT_EQ(TFreeButton::GetColor(c), c) << std::hex << c;
  }
}

TEST(FreeButtonScheme, TableOfEighteenSchemes) {
  // Each scheme's colour is written twice, as a literal and as separate channels, so that a
  // swapped byte shows up. For ccLeather, 0x002F454F has red 0x4F = 79, green 0x45 = 69 and blue
  // 0x2F = 47.
  struct Row {
    TCustomColor scheme;
    const char* name;
    TColor color;
    int r, g, b;
  };
  const Row rows[] = {
      {ccLeather, "ccLeather", 0x002F454F, 79, 69, 47},
      {ccOldGold, "ccOldGold", 0x00417787, 135, 119, 65},
      {ccBuffedGold, "ccBuffedGold", 0x000090C8, 200, 144, 0},
      {ccBottleGreen, "ccBottleGreen", 0x003C601E, 30, 96, 60},
      {ccEmerald, "ccEmerald", 0x00609830, 48, 152, 96},
      {ccGlass, "ccGlass", 0x008ECC5B, 91, 204, 142},
      {ccNight, "ccNight", 0x004F452F, 47, 69, 79},
      {ccGirder, "ccGirder", 0x006F6042, 66, 96, 111},
      {ccBrushedSteel, "ccBrushedSteel", 0x009D805E, 94, 128, 157},
      {ccTwilight, "ccTwilight", 0x00602C1E, 30, 44, 96},
      {ccSapphire, "ccSapphire", 0x00985030, 48, 80, 152},
      {ccSky, "ccSky", 0x00CC7E5B, 91, 126, 204},
      {ccRoyalPurple, "ccRoyalPurple", 0x004F2F45, 69, 47, 79},
      {ccShadows, "ccShadows", 0x006F4260, 96, 66, 111},
      {ccPastels, "ccPastels", 0x009D5E89, 137, 94, 157},
      {ccRoyal, "ccRoyal", 0x003C1E60, 96, 30, 60},
      {ccRuby, "ccRuby", 0x00603098, 152, 48, 96},
      {ccRose, "ccRose", 0x008E5BCC, 204, 91, 142},
  };
  // This has to be fatal, because the loop below indexes rows by kSchemeCount and would read past
  // the array if the count were larger.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(freebutton::kSchemeCount));
  for (int i = 0; i < freebutton::kSchemeCount; ++i) {
    const Row& row = rows[i];
    EXPECT_EQ(static_cast<int>(row.scheme), i) << row.name << ": ordinal";
    EXPECT_STREQ(freebutton::kCustomColorNames[i], row.name);
    // The fallback passed here is clRed, which is no row's colour. A scheme wrongly treated as
    // "none" would return it and fail the next comparison.
    const TColor c = freebutton::SchemeColor(row.scheme, clRed);
    EXPECT_EQ(c, row.color) << row.name;
    EXPECT_EQ(c, static_cast<TColor>(RGB(row.r, row.g, row.b))) << row.name << ": channels";
    EXPECT_TRUE(freebutton::IsScheme(row.scheme));
  }
  // ccNone comes directly after the last scheme, so its ordinal equals kSchemeCount and the name
  // table has one entry more than there are schemes. Loops that include "none" can therefore run
  // up to and including kSchemeCount.
  EXPECT_EQ(static_cast<int>(ccNone), 18);
  EXPECT_STREQ(freebutton::kCustomColorNames[18], "ccNone");
  // No scheme: the caller's colour.
  for (int ordinal : {18, 19, -1, 1000}) {
    const auto scheme = static_cast<TCustomColor>(ordinal);
    EXPECT_FALSE(freebutton::IsScheme(scheme)) << ordinal;
    EXPECT_EQ(freebutton::SchemeColor(scheme, 0x00123456), 0x00123456) << ordinal;
  }
}

TEST(FreeButtonScheme, EnumerationOrdinalsAndNames) {
  EXPECT_EQ(static_cast<int>(bsUp), 0);
  EXPECT_EQ(static_cast<int>(bsDown), 1);
  EXPECT_EQ(static_cast<int>(bsOver), 2);
  // Positions run column by column: left, centre, right, and from top to bottom within each.
  // Ordinal / 3 is thus the column and ordinal % 3 the row; 5 is the centre column's bottom place,
  // 8 the right column's.
  const TTextPosition tps[] = {tpTopLeft,      tpMiddleLeft, tpBottomLeft,  tpTopCenter,  tpMiddleCenter,
                               tpMiddleBottom, tpTopRight,   tpMiddleRight, tpBottomRight};
  const TGlyphPosition gps[] = {gpTopLeft,      gpMiddleLeft, gpBottomLeft,  gpTopCenter,  gpMiddleCenter,
                                gpMiddleBottom, gpTopRight,   gpMiddleRight, gpBottomRight};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(static_cast<int>(tps[i]), i);
    EXPECT_EQ(static_cast<int>(gps[i]), i);
    // Dropping the two-letter prefix leaves the bare place name, so this proves that one ordinal
    // means the same place for captions and glyphs.
    EXPECT_EQ(std::string(freebutton::kTextPositionNames[i]).substr(2),
              std::string(freebutton::kGlyphPositionNames[i]).substr(2));
  }
  EXPECT_STREQ(freebutton::kTextPositionNames[5], "tpMiddleBottom");
  EXPECT_STREQ(freebutton::kGlyphPositionNames[8], "gpBottomRight");
}

// Converting a double outside the int32_t range is undefined in C++, so huge values and infinities
// must be clamped before the cast and NaN needs its own answer, 0. The fractional cases tell
// truncation from flooring: -0.5 gives 0, where a floor would give -1.
TEST(FreeButtonScheme, RoundNumberTruncatesTowardZero) {
  struct Case {
    double x;
    int32_t want;
  };
  const Case cases[] = {
      {17.5, 17},
      {7.5, 7},
      {-12.5, -12},
      {-0.5, 0},
      {-1.999, -1},
      {0.0, 0},
      {1e300, kMaxInt},
      {-1e300, kMinInt},
      {2147483647.9, kMaxInt},
      {-2147483648.9, kMinInt},
      {std::numeric_limits<double>::infinity(), kMaxInt},
      {-std::numeric_limits<double>::infinity(), kMinInt},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TFreeButton::RoundNumber(c.x), c.want) << c.x;
}

// The face of the initial button is 79 x 27.
TEST(FreeButtonPlacement, WorkedExamples) {
  // The caption's x is (79 - 4) / 2 - 40 / 2 = 17.5, cut to 17, and its y is 13.5 - 6 = 7.5, cut
  // to 7. The glyph's x is 39.5 - 8 = 31.5, cut to 31, and its y is the fixed top margin of 4.
  EXPECT_EQ(freebutton::CaptionPlace(tpMiddleCenter, 79, 27, 40, 12), TPoint(17, 7));
  EXPECT_EQ(freebutton::GlyphPlace(gpTopCenter, 79, 27, 16, 16), TPoint(31, 4));
}

// Near edges use a margin of 4, whatever the size of the item. Far edges subtract the item's size
// and a further 8, and centred places subtract half the item from the middle. One ordinal picks
// the place for both items, so each row pins two results.
TEST(FreeButtonPlacement, AllNinePositions) {
  // Caption 40 x 12, glyph 16 x 16 on the 79 x 27 face.
  struct Case {
    int ordinal;
    TPoint caption, glyph;
  };
  const Case cases[] = {
      {0, {4, 4}, {4, 4}},    // top left
      {1, {4, 7}, {4, 5}},    // middle left: Trunc(13.5 − 6), Trunc(13.5 − 8)
      {2, {4, 7}, {4, 3}},    // bottom left: 27 − 12 − 8, 27 − 16 − 8
      {3, {17, 4}, {31, 4}},  // top centre: Trunc(37.5 − 20), Trunc(39.5 − 8)
      {4, {17, 7}, {31, 5}},  // middle centre
      {5, {17, 7}, {31, 3}},  // bottom centre
      {6, {31, 4}, {55, 4}},  // top right: 79 − 40 − 8, 79 − 16 − 8
      {7, {31, 7}, {55, 5}},  // middle right
      {8, {31, 7}, {55, 3}},  // bottom right
  };
  for (const Case& c : cases) {
    EXPECT_EQ(freebutton::CaptionPlace(static_cast<TTextPosition>(c.ordinal), 79, 27, 40, 12), c.caption)
        << freebutton::kTextPositionNames[c.ordinal];
    EXPECT_EQ(freebutton::GlyphPlace(static_cast<TGlyphPosition>(c.ordinal), 79, 27, 16, 16), c.glyph)
        << freebutton::kGlyphPositionNames[c.ordinal];
  }
}

TEST(FreeButtonPlacement, CentresUseTheirOwnAxes) {
  // The centred caption sits on (w − 4) / 2, the centred glyph on w / 2; the
  // middle row uses h / 2 for both. Odd and even sizes show the halves.
  EXPECT_EQ(freebutton::CaptionPlace(tpMiddleCenter, 80, 28, 40, 12), TPoint(18, 8));  // 38 − 20, 14 − 6
  EXPECT_EQ(freebutton::GlyphPlace(gpMiddleCenter, 80, 28, 16, 16), TPoint(32, 6));    // 40 − 8, 14 − 8
  // Halves have to be kept until the final truncation: 38 - 20.5 = 17.5 becomes 17, while halving
  // 41 as an integer first would give 38 - 20 = 18.
  EXPECT_EQ(freebutton::CaptionPlace(tpMiddleCenter, 80, 28, 41, 13), TPoint(17, 7));  // Trunc(17.5), Trunc(7.5)
  EXPECT_EQ(freebutton::GlyphPlace(gpMiddleCenter, 81, 29, 15, 15), TPoint(33, 7));    // Trunc(33), Trunc(7)
}

TEST(FreeButtonPlacement, LargerThanTheFaceGoesNegativeTowardZero) {
  // A caption 100 wide on the 79-wide face: Trunc(37.5 − 50) = −12, right 79 − 100 − 8.
  EXPECT_EQ(freebutton::CaptionPlace(tpMiddleCenter, 79, 27, 100, 40), TPoint(-12, -6));  // Trunc(13.5 − 20)
  EXPECT_EQ(freebutton::CaptionPlace(tpBottomRight, 79, 27, 100, 40), TPoint(-29, -21));
  EXPECT_EQ(freebutton::CaptionPlace(tpTopLeft, 79, 27, 100, 40), TPoint(4, 4));
  EXPECT_EQ(freebutton::GlyphPlace(gpMiddleCenter, 79, 27, 200, 101), TPoint(-60, -37));  // Trunc(−60.5), Trunc(−37)
  EXPECT_EQ(freebutton::GlyphPlace(gpBottomRight, 79, 27, 200, 100), TPoint(-129, -81));
  // Extreme sizes saturate instead of overflowing.
  EXPECT_EQ(freebutton::CaptionPlace(tpBottomRight, kMinInt, kMinInt, kMaxInt, kMaxInt), TPoint(kMinInt, kMinInt));
  // 2147483647 + 2147483648 - 8 is far above the int32_t range, so the result is clamped to
  // kMaxInt.
  EXPECT_EQ(freebutton::GlyphPlace(gpBottomRight, kMaxInt, kMaxInt, kMinInt, kMinInt), TPoint(kMaxInt, kMaxInt));
  // Here the centre formula gives 1073741823.5 + 1073741824 = 2147483647.5, which truncates to
  // exactly kMaxInt without needing the clamp.
  EXPECT_EQ(freebutton::GlyphPlace(gpMiddleCenter, kMaxInt, kMaxInt, kMinInt, kMinInt), TPoint(kMaxInt, kMaxInt));
}

// The fallback differs between the two: an unknown caption position acts as middle centre, an
// unknown glyph position as top centre. Those are also the values a new button starts with.
// Ordinal 9 is the first one past the end.
TEST(FreeButtonPlacement, OrdinalsOutsideTheEnumerationTakeTheInitialPlace) {
  for (int ordinal : {-1, 9, 1000}) {
    EXPECT_EQ(freebutton::CaptionPlace(static_cast<TTextPosition>(ordinal), 79, 27, 40, 12),
              freebutton::CaptionPlace(tpMiddleCenter, 79, 27, 40, 12));
    EXPECT_EQ(freebutton::GlyphPlace(static_cast<TGlyphPosition>(ordinal), 79, 27, 16, 16),
              freebutton::GlyphPlace(gpTopCenter, 79, 27, 16, 16));
  }
}

// The shades of the worked example: base 0x444444, light 0x585858.
TEST(FreeButtonShades, WorkedExampleInEachState) {
  struct Case {
    TButtonState state;
    freebutton::TStateShades want;
  };
  // Measured against the base 0x44, the resting outlines are +40 and -40, the bevels +30 and -30
  // and the lamp's outline -60. Under the pointer the fill rises by 15 and the outer outline by
  // 55. Pressing keeps those two but swaps the bevel shades, so that the face looks sunken. The
  // final pair and number are the face's offset and the count of shadow lines.
  const Case cases[] = {
      {bsUp,
       {0x006C6C6C,
        0x00444444,
        0x001C1C1C,
        0x00626262,
        0x00262626,
        0x001C1C1C,
        0x00080808,
        0x00303030,
        0x00585858,
        {2, 2},
        2}},
      {bsOver,
       {0x007B7B7B,
        0x00535353,
        0x00494949,
        0x00717171,
        0x003F3F3F,
        0x002B2B2B,
        0x001C1C1C,
        0x00444444,
        0x006C6C6C,
        {0, 0},
        4}},
      {bsDown,
       {0x007B7B7B,
        0x00535353,
        0x00494949,
        0x003F3F3F,
        0x00717171,
        0x001C1C1C,
        0x001C1C1C,
        0x00444444,
        0x006C6C6C,
        {3, 3},
        0}},
  };
  // The last argument is the colour to use when the lamp is not automatic. It is red here so that
  // using it by mistake would show.
  const TColor light = freebutton::LightColorFor(0x00444444, true, clRed);
  EXPECT_EQ(light, 0x00585858);
  for (const Case& c : cases) {
    const freebutton::TStateShades s = freebutton::StateShades(c.state, 0x00444444, light);
    const char* name = freebutton::kButtonStateNames[c.state];
    EXPECT_EQ(s.OuterOutline, c.want.OuterOutline) << name;
    EXPECT_EQ(s.Fill, c.want.Fill) << name;
    EXPECT_EQ(s.InnerOutline, c.want.InnerOutline) << name;
    EXPECT_EQ(s.BevelTopLeft, c.want.BevelTopLeft) << name;
    EXPECT_EQ(s.BevelBottomRight, c.want.BevelBottomRight) << name;
    EXPECT_EQ(s.CaptionShadow, c.want.CaptionShadow) << name;
    EXPECT_EQ(s.LampOutline, c.want.LampOutline) << name;
    EXPECT_EQ(s.LampOff, c.want.LampOff) << name;
    EXPECT_EQ(s.LampOn, c.want.LampOn) << name;
    EXPECT_EQ(s.FaceOffset, c.want.FaceOffset) << name;
    EXPECT_EQ(s.ShadowLines, c.want.ShadowLines) << name;
  }
  // Anything else looks like bsUp.
  EXPECT_EQ(freebutton::StateShades(static_cast<TButtonState>(7), 0x00444444, light).Fill, 0x00444444);
}

// The third case clamps: 0xF0 + 20 = 260, which exceeds 255, so each channel becomes 0xFF.
TEST(FreeButtonShades, LightColourFollowsTheBaseOnlyWhenAutomatic) {
  EXPECT_EQ(freebutton::LightColorFor(0x00444444, true, 0x0088FF88), 0x00585858);
  EXPECT_EQ(freebutton::LightColorFor(0x00444444, false, 0x0088FF88), 0x0088FF88);
  EXPECT_EQ(freebutton::LightColorFor(0x00F0F0F0, true, 0x0088FF88), 0x00FFFFFF);
}

// Buffed gold has blue 0: every darker shade keeps it at 0, every lighter
// one raises it by its amount.
TEST(FreeButtonShades, BuffedGoldKeepsBlueAtZeroInDarkerShades) {
  const TColor gold = freebutton::SchemeColor(ccBuffedGold, 0);
  const TColor light = freebutton::LightColorFor(gold, true, 0);
  // Only blue is examined, since it is the channel that starts at 0. A 0 below proves the clamp
  // but cannot reveal the amount subtracted, whereas a positive value is the amount added to the
  // base itself.
  auto blue = [](TColor c) { return GetBValue(static_cast<COLORREF>(c)); };
  EXPECT_EQ(blue(light), 20);
  const freebutton::TStateShades up = freebutton::StateShades(bsUp, gold, light);
  EXPECT_EQ(blue(up.OuterOutline), 40);
  EXPECT_EQ(blue(up.Fill), 0);
  EXPECT_EQ(blue(up.InnerOutline), 0);
  EXPECT_EQ(blue(up.BevelTopLeft), 30);
  EXPECT_EQ(blue(up.BevelBottomRight), 0);
  EXPECT_EQ(blue(up.CaptionShadow), 0);
  EXPECT_EQ(blue(up.LampOutline), 0);
  EXPECT_EQ(blue(up.LampOff), 0);
  EXPECT_EQ(blue(up.LampOn), 20);
  const freebutton::TStateShades over = freebutton::StateShades(bsOver, gold, light);
  EXPECT_EQ(blue(over.OuterOutline), 55);
  EXPECT_EQ(blue(over.Fill), 15);
  EXPECT_EQ(blue(over.InnerOutline), 5);
  EXPECT_EQ(blue(over.BevelTopLeft), 45);
  EXPECT_EQ(blue(over.BevelBottomRight), 0);
  EXPECT_EQ(blue(over.CaptionShadow), 0);
  EXPECT_EQ(blue(over.LampOn), 40);
}

// From 0xF0 = 240 the lines darken by 100 and 50 at rest, giving 140 (0x8C) and 190 (0xBE). Under
// the pointer the steps are 100, 75, 50 and 25. Line[0] is the darkest, and the count is asserted
// first because only that many lines are meaningful.
TEST(FreeButtonShades, DropShadowLines) {
  const freebutton::TShadowShades up = freebutton::ShadowShades(bsUp, 0x00F0F0F0);
  ASSERT_EQ(up.Count, 2);
  EXPECT_EQ(up.Line[0], 0x008C8C8C);
  EXPECT_EQ(up.Line[1], 0x00BEBEBE);
  const freebutton::TShadowShades over = freebutton::ShadowShades(bsOver, 0x00F0F0F0);
  ASSERT_EQ(over.Count, 4);
  EXPECT_EQ(over.Line[0], 0x008C8C8C);
  EXPECT_EQ(over.Line[1], 0x00A5A5A5);
  EXPECT_EQ(over.Line[2], 0x00BEBEBE);
  EXPECT_EQ(over.Line[3], 0x00D7D7D7);
  EXPECT_EQ(freebutton::ShadowShades(bsDown, 0x00F0F0F0).Count, 0);
  // A dark background clamps at black.
  EXPECT_EQ(freebutton::ShadowShades(bsUp, 0x00203040).Line[0], 0x00000000);
}

// The right angle sits 8 in from the face's right and bottom, at (71, 19) here, and both legs run
// from it by the lamp size. Lengths are cut to width + height + 16 = 122 in either direction,
// which keeps 19 - size from overflowing at the int limits. The face's far corner is only 71 + 19
// = 90 steps away, so a leg of 122 already covers everything it could.
TEST(FreeButtonLamp, Corners) {
  struct Case {
    int w, h;
    int32_t size;
    freebutton::TLampCorners want;
  };
  const int limit = 79 + 27 + 16;
  const Case cases[] = {
      {79, 27, 8, {{71, 19}, {71, 11}, {63, 19}}},   // the worked example
      {79, 27, 0, {{71, 19}, {71, 19}, {71, 19}}},   // degenerate
      {79, 27, -5, {{71, 19}, {71, 24}, {76, 19}}},  // inverted: down and right
      {79, 27, limit, {{71, 19}, {71, 19 - limit}, {71 - limit, 19}}},
      {79, 27, kMaxInt, {{71, 19}, {71, 19 - limit}, {71 - limit, 19}}},  // shortened
      {79, 27, kMinInt, {{71, 19}, {71, 19 + limit}, {71 + limit, 19}}},
  };
  for (const Case& c : cases) {
    const freebutton::TLampCorners got = freebutton::LampCorners(c.w, c.h, c.size);
    EXPECT_EQ(got.Corner, c.want.Corner) << c.size;
    EXPECT_EQ(got.Top, c.want.Top) << c.size;
    EXPECT_EQ(got.Left, c.want.Left) << c.size;
  }
}

}  // namespace
