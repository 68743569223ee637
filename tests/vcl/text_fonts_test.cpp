// Font resolution, sizes and metrics of the font cache, seen through
// LOGFONTA requests and GetTextMetricsA.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>

#include "text/FontCache.h"
#include "text_support.h"

namespace {

using texttest::Basename;
using texttest::Font;

// The tables below expect these files by name, so a missing package shows up here with a hint on
// what to install. EXPECT_TRUE lets the loop go on and list each missing file.
TEST(TextFonts, ProjectFontsAreInstalled) {
  for (const char* f : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf",
                        "/usr/share/wine/fonts/ms_sans_serif.ttf", "/usr/share/wine/fonts/system.ttf"}) {
    EXPECT_TRUE(std::filesystem::exists(f)) << f << " is missing: install fonts-wine";
  }
}

// A font request and the face it should lead to. The file is given without its folder, and the two
// synthetic flags say whether bold or italic has to be imitated because the chosen file lacks that
// style.
struct ResolveCase {
  const char* name;
  int weight;
  bool italic;
  const char* file;
  bool syntheticBold;
  bool syntheticItalic;
};
void PrintTo(const ResolveCase& c, std::ostream* os) {
  *os << c.name << " " << c.weight << (c.italic ? " italic" : "");
}

class TextFaceResolution : public ::testing::TestWithParam<ResolveCase> {};

// Checks the choice of file and the imitated styles together, since a right file with a wrong flag
// would still draw the wrong weight or slant. The full path is printed on failure to show where
// the face was found.
TEST_P(TextFaceResolution, NameAndStyleGiveFile) {
  const ResolveCase& c = GetParam();
  const fontcache::FaceInfo info = fontcache::Describe(Font(c.name, -11, c.weight, c.italic));
  EXPECT_EQ(Basename(info.file), c.file) << info.file;
  EXPECT_EQ(info.syntheticBold, c.syntheticBold);
  EXPECT_EQ(info.syntheticItalic, c.syntheticItalic);
}

// The rows fix these rules: letter case in names is ignored; weights 0 and 400 take the regular
// file and 600 and 700 the bold one where there is one; a missing style is imitated, as for bold
// "MS Sans Serif" or italic "Tahoma"; and unknown or empty names fall back to the DejaVu Sans
// files, which have their own bold. "System" stays the same at 400 and 700, with no imitated bold.
INSTANTIATE_TEST_SUITE_P(Table, TextFaceResolution,
                         ::testing::Values(ResolveCase{"Tahoma", 400, false, "tahoma.ttf", false, false},
                                           ResolveCase{"Tahoma", 0, false, "tahoma.ttf", false, false},
                                           ResolveCase{"Tahoma", 700, false, "tahomabd.ttf", false, false},
                                           ResolveCase{"TAHOMA", 700, false, "tahomabd.ttf", false, false},
                                           ResolveCase{"tahoma", 600, false, "tahomabd.ttf", false, false},
                                           ResolveCase{"Tahoma", 400, true, "tahoma.ttf", false, true},
                                           ResolveCase{"Tahoma", 700, true, "tahomabd.ttf", false, true},
                                           ResolveCase{"MS Sans Serif", 400, false, "ms_sans_serif.ttf", false, false},
                                           ResolveCase{"ms sans serif", 700, false, "ms_sans_serif.ttf", true, false},
                                           ResolveCase{"MS Sans Serif", 400, true, "ms_sans_serif.ttf", false, true},
                                           ResolveCase{"MS Shell Dlg", 400, false, "ms_sans_serif.ttf", false, false},
                                           ResolveCase{"System", 700, false, "system.ttf", false, false},
                                           ResolveCase{"System", 400, false, "system.ttf", false, false},
                                           ResolveCase{"Small Fonts", 400, false, "small_fonts.ttf", false, false},
                                           ResolveCase{"Verdana", 400, false, "DejaVuSans.ttf", false, false},
                                           ResolveCase{"Verdana", 700, false, "DejaVuSans-Bold.ttf", false, false},
                                           ResolveCase{"Arial", 400, false, "DejaVuSans.ttf", false, false},
                                           ResolveCase{"arial", 400, true, "DejaVuSans-Oblique.ttf", false, false},
                                           ResolveCase{"Arial", 700, true, "DejaVuSans-BoldOblique.ttf", false, false},
                                           ResolveCase{"No Such Font", 400, false, "DejaVuSans.ttf", false, false},
                                           ResolveCase{"No Such Font", 700, false, "DejaVuSans-Bold.ttf", false, false},
                                           ResolveCase{"", 400, false, "DejaVuSans.ttf", false, false},
                                           ResolveCase{"DejaVu Sans Mono", 400, false, "DejaVuSansMono.ttf", false,
                                                       false}));

// A face name that fills the whole field, without a terminating zero inside it.
TEST(TextFonts, FaceNameWithoutTerminatorIsRead) {
  LOGFONTA lf = Font("", -11);
  // Overwrites every byte of the field, so the reader has to stop at LF_FACESIZE by itself. The
  // resulting name matches no font and ends in the usual fallback.
  std::memset(lf.lfFaceName, 'T', LF_FACESIZE);
  EXPECT_EQ(Basename(fontcache::Describe(lf).file), "DejaVuSans.ttf");
}

// A request followed by the values expected from GetTextMetricsA, named after the TEXTMETRICA
// fields. The height may be positive for a cell height or negative for a character height.
struct MetricsCase {
  const char* name;
  int height;
  int weight;
  int tmHeight, tmAscent, tmDescent, tmInternalLeading, tmAveCharWidth, tmMaxCharWidth, tmWeight;
};
void PrintTo(const MetricsCase& c, std::ostream* os) { *os << c.name << " " << c.height << " " << c.weight; }

class TextMetricsTable : public ::testing::TestWithParam<MetricsCase> {};

// The metrics of the fonts the controls use, from the font files as
// installed: scalable faces from the OS/2 win ascent and descent and
// xAvgCharWidth scaled to the em, bitmap faces from their strike.
TEST_P(TextMetricsTable, GetTextMetricsA) {
  const MetricsCase& c = GetParam();
  // Goes through a device context with the font selected, so the path from selection to
  // GetTextMetricsA is covered as well as the cache.
  texttest::Surface s(4, 4, Font(c.name, c.height, c.weight));
  const TEXTMETRICA tm = s.Metrics();
  EXPECT_EQ(tm.tmHeight, c.tmHeight);
  EXPECT_EQ(tm.tmAscent, c.tmAscent);
  EXPECT_EQ(tm.tmDescent, c.tmDescent);
  EXPECT_EQ(tm.tmInternalLeading, c.tmInternalLeading);
  EXPECT_EQ(tm.tmAveCharWidth, c.tmAveCharWidth);
  EXPECT_EQ(tm.tmMaxCharWidth, c.tmMaxCharWidth);
  EXPECT_EQ(tm.tmWeight, c.tmWeight);
  // This relation and the zero external leading hold for every row, so they are checked here and
  // need no columns.
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmExternalLeading, 0);
}

// Tahoma at -11 and at 13 gives the same row: an 11-pixel character plus 2 of internal leading
// makes a 13-pixel cell. Bold "MS Sans Serif" has no file of its own, and the imitated bold adds
// one pixel to both the average and the maximum width, 4 to 5 and 11 to 12. "System" reports
// weight 700 even when 400 is asked for.
INSTANTIATE_TEST_SUITE_P(Table, TextMetricsTable,
                         ::testing::Values(MetricsCase{"Tahoma", -11, 400, 13, 11, 2, 2, 7, 15, 400},
                                           MetricsCase{"Tahoma", -11, 700, 13, 11, 2, 2, 8, 16, 700},
                                           MetricsCase{"Tahoma", 13, 400, 13, 11, 2, 2, 7, 15, 400},
                                           MetricsCase{"System", 16, 700, 16, 13, 3, 0, 7, 15, 700},
                                           MetricsCase{"System", 16, 400, 16, 13, 3, 0, 7, 15, 700},
                                           MetricsCase{"MS Sans Serif", -11, 400, 13, 11, 2, 0, 4, 11, 400},
                                           MetricsCase{"MS Sans Serif", -11, 700, 13, 11, 2, 0, 5, 12, 700},
                                           MetricsCase{"Arial", -11, 400, 13, 10, 3, 2, 6, 15, 400},
                                           MetricsCase{"Arial", -11, 700, 13, 10, 3, 2, 6, 16, 700}));

// No font is selected here, so the values must equal the "System" rows of the metrics table:
// height 16, weight 700 and average width 7.
TEST(TextFonts, FreshDcHoldsTheSystemFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICA tm;
  // The structure is not initialised beforehand, so its fields may only be read once the call has
  // succeeded.
  ASSERT_EQ(GetTextMetricsA(dc, &tm), 1);
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, 700);
  EXPECT_EQ(tm.tmAveCharWidth, 7);
  DeleteDC(dc);
}

TEST(TextFonts, StyleFlagsReachTheMetrics) {
  texttest::Surface s(4, 4, Font("Tahoma", -11, 400, true, true, true));
  const TEXTMETRICA tm = s.Metrics();
  // The flags are compared with zero and not with 1, because any value other than zero means that
  // the style is set.
  EXPECT_NE(tm.tmItalic, 0);
  EXPECT_NE(tm.tmUnderlined, 0);
  EXPECT_NE(tm.tmStruckOut, 0);
  // Selecting a plain font on the same surface shows that the flags follow the current font and do
  // not stay behind from the last one.
  s.Select(Font("Tahoma", -11));
  const TEXTMETRICA plain = s.Metrics();
  EXPECT_EQ(plain.tmItalic, 0);
  EXPECT_EQ(plain.tmUnderlined, 0);
  EXPECT_EQ(plain.tmStruckOut, 0);
  // The meaning of this bit is the reverse of its Windows name, TMPF_FIXED_PITCH: it is set for
  // variable pitch and clear for fixed pitch.
  EXPECT_EQ(plain.tmPitchAndFamily & 0x01, 0x01) << "Tahoma is variable pitch";
}

// A requested height with the em and cell sizes it should give. Rows leave out the value that is
// not the point of the case, for example the exact em once the cell height has been capped.
struct SizeCase {
  const char* name;
  int lfHeight;
  int em;      // expected em pixels, 0: not checked
  int height;  // expected cell height, 0: not checked
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name << " " << c.lfHeight; }

class TextSizeRules : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TextSizeRules, HeightSelectsPixelSize) {
  const SizeCase& c = GetParam();
  const LOGFONTA lf = Font(c.name, c.lfHeight);
  const fontcache::FontMetrics m = fontcache::GetMetrics(lf);
  if (c.em) {
    EXPECT_EQ(m.emPixels, c.em);
  }
  if (c.height) {
    EXPECT_EQ(m.height, c.height);
  }
  // Holds for every row, including those that skip one of the two sizes, so a cap or a choice of
  // strike may not leave the three values out of step.
  EXPECT_EQ(m.internalLeading, m.height - m.emPixels);
}

// Scalable faces follow the request: a cell of 26 gives an em of 22, in the same proportion as 13
// and 11. Bitmap faces can only pick a strike, so "System" at 17 takes 16, and 400 takes 18, its
// largest. INT_MIN is included because it has no positive counterpart in an int, so simply
// changing its sign would overflow.
INSTANTIATE_TEST_SUITE_P(Table, TextSizeRules,
                         ::testing::Values(SizeCase{"Tahoma", 0, 11, 13},    // the 8-point default
                                           SizeCase{"Tahoma", -11, 11, 13},  // character height
                                           SizeCase{"Tahoma", 13, 11, 13},   // cell height
                                           SizeCase{"Tahoma", 26, 22, 26},   // a positive height is the cell exactly
                                           SizeCase{"Tahoma", -1, 1, 0}, SizeCase{"Tahoma", 1, 1, 1},
                                           SizeCase{"Tahoma", -5000, 2048, 0},  // capped
                                           SizeCase{"Tahoma", INT_MIN, 2048, 0},
                                           SizeCase{"Tahoma", INT_MAX, 0, 2048},  // the cell is capped
                                           SizeCase{"System", -11, 16, 16},       // strikes 16 and 18: the smallest
                                           SizeCase{"System", 16, 16, 16},
                                           SizeCase{"System", 17, 16, 16},  // the largest not above the request
                                           SizeCase{"System", 18, 18, 18}, SizeCase{"System", 400, 18, 18},
                                           SizeCase{"MS Sans Serif", -16, 16, 0},
                                           SizeCase{"MS Sans Serif", 20, 20, 20}));

// For a positive height the limit applies to the cell, so the em has to come out at or below it
// and must still be usable, not zero.
TEST(TextFonts, HugeCellHeightIsCappedAndUsable) {
  const fontcache::FontMetrics m = fontcache::GetMetrics(Font("Tahoma", INT_MAX));
  EXPECT_EQ(m.height, fontcache::kMaxPixelSize);
  EXPECT_GT(m.emPixels, 0);
  EXPECT_LE(m.emPixels, fontcache::kMaxPixelSize);
}

// lfWidth: 0 or the face's own average keep the natural aspect; other values
// scale the glyphs horizontally to that average width.
TEST(TextFonts, WidthEqualToOwnAverageKeepsTheAspect) {
  for (const char* face : {"Tahoma", "MS Sans Serif", "Arial"}) {
    for (int weight : {400, 700}) {
      SCOPED_TRACE(std::string(face) + " " + std::to_string(weight));
      const LOGFONTA natural = Font(face, -11, weight);
      // The average is fed back as the requested width, which must then act like a width of 0.
      // Weight 700 matters for "MS Sans Serif": its imitated bold has an average of 5 and not 4,
      // and asking for that 5 must not stretch the glyphs.
      const int avg = fontcache::GetMetrics(natural).aveCharWidth;
      const LOGFONTA same = Font(face, -11, weight, false, false, false, avg);
      EXPECT_EQ(fontcache::MeasureString(same, "Receiver 14.200"),
                fontcache::MeasureString(natural, "Receiver 14.200"));
      EXPECT_EQ(fontcache::GetMetrics(same).aveCharWidth, avg);
      // An equal pixel width shows that no horizontal scaling was chosen at all, not merely that
      // the rounded advances happen to agree.
      EXPECT_EQ(fontcache::Describe(same).pixelWidth, fontcache::Describe(natural).pixelWidth);
    }
  }
}

TEST(TextFonts, WidthScalesHorizontally) {
  for (const char* face : {"Tahoma", "MS Sans Serif"}) {
    SCOPED_TRACE(face);
    const LOGFONTA natural = Font(face, -11);
    const int avg = fontcache::GetMetrics(natural).aveCharWidth;
    const LOGFONTA wide = Font(face, -11, 400, false, false, false, 2 * avg);
    // The sign of the width is ignored: with an average of 7, a request for -14 must measure the
    // same as one for 14.
    const LOGFONTA negative = Font(face, -11, 400, false, false, false, -2 * avg);
    const fontcache::FontMetrics m = fontcache::GetMetrics(wide);
    EXPECT_EQ(m.aveCharWidth, 2 * avg);
    EXPECT_EQ(m.height, fontcache::GetMetrics(natural).height) << "the width leaves the height alone";
    const double ratio = static_cast<double>(fontcache::MeasureString(wide, "Receiver 14.200")) /
                         static_cast<double>(fontcache::MeasureString(natural, "Receiver 14.200"));
    // Advances are whole pixels, so rounding each character keeps the total from being exactly
    // double. The tolerance allows for that.
    EXPECT_NEAR(ratio, 2.0, 0.25);
    EXPECT_EQ(fontcache::MeasureString(negative, "abc"), fontcache::MeasureString(wide, "abc"));
  }
}

// Relies on "MS Sans Serif" having no bold file, so weight 700 is imitated. Each character, the
// space included, then advances by exactly one more pixel than in the regular face.
TEST(TextFonts, SyntheticBoldWidensEachAdvance) {
  const LOGFONTA regular = Font("MS Sans Serif", -11);
  const LOGFONTA bold = Font("MS Sans Serif", -11, 700);
  std::vector<int> a, b;
  fontcache::MeasureString(regular, "Wide m", &a);
  fontcache::MeasureString(bold, "Wide m", &b);
  // The loop reads both lists by the same index, so it may only run once their lengths are known
  // to be equal.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i], a[i] + 1) << "character " << i;
}

TEST(TextFonts, AdvancesAddUp) {
  for (const char* face : {"Tahoma", "System", "Arial"}) {
    const LOGFONTA lf = Font(face, -11);
    // The last two characters are single bytes above 0x7F, which are negative where char is
    // signed. They check that such bytes are looked up properly and that each byte gets one
    // advance.
    const std::string text = "Frequency: 14.200 MHz \x80 \xE9";
    std::vector<int> adv;
    const int64_t total = fontcache::MeasureString(lf, text, &adv);
    ASSERT_EQ(adv.size(), text.size());
    int64_t sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      sum += adv[i];
      // A character measured alone must be as wide as inside the string, so neighbours have no
      // influence and there is no kerning. Code that adds up single widths, such as the
      // hand-placed text in the drawing tests, depends on this.
      EXPECT_EQ(adv[i], fontcache::MeasureString(lf, text.substr(i, 1)));
    }
    EXPECT_EQ(total, sum) << face;
  }
}

// Only the bytes from 0x80 to 0x9F differ from their Unicode values. The samples take both ends of
// that block, an undefined byte that maps to itself, and the first and last byte of the range
// above, where code and byte are equal.
TEST(TextFonts, Cp1252Mapping) {
  EXPECT_EQ(fontcache::Cp1252ToUnicode('A'), U'A');
  EXPECT_EQ(fontcache::Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(fontcache::Cp1252ToUnicode(0x85), U'\u2026');
  EXPECT_EQ(fontcache::Cp1252ToUnicode(0x96), U'\u2013');
  EXPECT_EQ(fontcache::Cp1252ToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(fontcache::Cp1252ToUnicode(0x81), char32_t{0x81});  // undefined in the code page
  EXPECT_EQ(fontcache::Cp1252ToUnicode(0xA0), char32_t{0xA0});
  EXPECT_EQ(fontcache::Cp1252ToUnicode(0xFF), char32_t{0xFF});
}

// Asking for many sizes keeps the number of open faces bounded, and a face
// made again after being dropped measures as before.
TEST(TextFonts, FaceCacheStaysBounded) {
  const LOGFONTA first = Font("Tahoma", -11);
  const int64_t before = fontcache::MeasureString(first, "bounded");
  // Asks for twice as many different heights as the cache may hold, so it cannot keep them all and
  // has to drop faces along the way.
  for (int h = 1; h <= static_cast<int>(fontcache::kMaxFaces) * 2; ++h) {
    fontcache::MeasureString(Font("Arial", -h), "x");
  }
  const fontcache::CacheStats stats = fontcache::Stats();
  // An upper limit and not an exact count, because the test depends on the bound alone and not on
  // which faces are open at this moment.
  EXPECT_LE(stats.faces, fontcache::kMaxFaces);
  EXPECT_EQ(fontcache::MeasureString(first, "bounded"), before);
}

// Asks for the largest character height in a bold italic style. The wide letter has to measure
// more than 1000 pixels, which shows that the advance really grows with the size and is not cut
// off or reported as zero.
TEST(TextFonts, LargestSizeMeasures) {
  const LOGFONTA lf = Font("Arial", -fontcache::kMaxPixelSize, 700, true);
  const fontcache::FontMetrics m = fontcache::GetMetrics(lf);
  EXPECT_EQ(m.emPixels, fontcache::kMaxPixelSize);
  EXPECT_GT(fontcache::MeasureString(lf, "W"), 1000);
}

}  // namespace
