// Line layout of DrawTextA without fonts: prefixes, line breaks, word
// wrapping and tab stops over unit-width characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/TextLayout.h"

namespace {

using textlayout::BreakLines;
using textlayout::LayoutOptions;
using textlayout::StripPrefixes;

// Breaks text into lines, strips prefixes and places runs on plain strings in which each character
// is one unit wide, so the expected widths can be counted by hand. The wrapping cases go through
// LinesOf, which turns the ranges from BreakLines into strings and checks each line's stored width
// against a separate Width call with the same tab stop. Tab stops are also checked directly
// through Width and Runs. The prefix table needs no advances and compares the stripped text and
// its underlined positions.
std::vector<std::string> LinesOf(const std::string& text, const LayoutOptions& o) {
  const std::vector<int> advances(text.size(), 1);
  std::vector<std::string> out;
  for (const auto& line : BreakLines(text, advances, o)) {
    // The range is half open. Characters that fall between one line's end and the next line's
    // begin, such as line breaks and the spaces at a wrap, therefore vanish from the result.
    out.push_back(text.substr(line.begin, line.end - line.begin));
    EXPECT_EQ(line.width, textlayout::Width(text, advances, line.begin, line.end, o.tabStop));
  }
  return out;
}

// Since advances are one, maxWidth is a number of characters. It counts only when wordBreak is on
// and singleLine is off: "abc" with a limit of 1 stays whole in the OneLine case.
struct BreakCase {
  const char* name;
  std::string text;
  bool wordBreak;
  bool singleLine;
  int maxWidth;
  std::vector<std::string> lines;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class TextLineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextLineBreaks, Lines) {
  const BreakCase& c = GetParam();
  LayoutOptions o;
  o.wordBreak = c.wordBreak;
  o.singleLine = c.singleLine;
  o.maxWidth = c.maxWidth;
  EXPECT_EQ(LinesOf(c.text, o), c.lines);
}

// CR LF is one break but LF CR is two, hence the empty line in the middle of "ab\n\rcd". A break
// at the end of the text opens no further line, so "\n" gives one empty line and "" gives none. In
// "aa   bb" at width 4 two of the spaces would fit, yet the whole run goes. A width of zero or
// less still puts one character on each line, so wrapping moves on. The last argument names the
// cases, and gtest needs those names unique.
INSTANTIATE_TEST_SUITE_P(
    Table, TextLineBreaks,
    ::testing::Values(BreakCase{"Empty", "", false, false, 10, {}}, BreakCase{"EmptyWrapped", "", true, false, 10, {}},
                      BreakCase{"OneLine", "abc", false, false, 1, {"abc"}},
                      BreakCase{"LF", "ab\ncd", false, false, 10, {"ab", "cd"}},
                      BreakCase{"CR", "ab\rcd", false, false, 10, {"ab", "cd"}},
                      BreakCase{"CRLF", "ab\r\ncd", false, false, 10, {"ab", "cd"}},
                      BreakCase{"LFCR", "ab\n\rcd", false, false, 10, {"ab", "", "cd"}},
                      BreakCase{"BlankLine", "a\n\nb", false, false, 10, {"a", "", "b"}},
                      BreakCase{"TrailingBreak", "a\n", false, false, 10, {"a"}},
                      BreakCase{"OnlyBreak", "\n", false, false, 10, {""}},
                      BreakCase{"TwoBreaks", "\r\n\r\n", false, false, 10, {"", ""}},
                      BreakCase{"SingleLineKeepsBreaks", "ab\ncd", false, true, 10, {"ab\ncd"}},
                      BreakCase{"SingleLineIgnoresWordBreak", "aaa bbb", true, true, 3, {"aaa bbb"}},
                      BreakCase{"NoWrapWithoutWordBreak", "aaa bbb ccc", false, false, 3, {"aaa bbb ccc"}},
                      BreakCase{"WrapAtSpace", "aaa bbb ccc", true, false, 7, {"aaa bbb", "ccc"}},
                      BreakCase{"ExactFit", "aaa bbb", true, false, 7, {"aaa bbb"}},
                      BreakCase{"EveryWord", "aaa bbb", true, false, 3, {"aaa", "bbb"}},
                      BreakCase{"SpacesAtBreakDropped", "aa   bb", true, false, 3, {"aa", "bb"}},
                      BreakCase{"SpaceRunFitsPartly", "aa   bb", true, false, 4, {"aa", "bb"}},
                      BreakCase{"LeadingSpacesKept", "  aa", true, false, 10, {"  aa"}},
                      BreakCase{"LongWordBroken", "aaaaaaa", true, false, 3, {"aaa", "aaa", "a"}},
                      BreakCase{"LongWordAfterShort", "aa bbbbbbb", true, false, 5, {"aa", "bbbbb", "bb"}},
                      BreakCase{"ZeroWidthOneCharEach", "ab c", true, false, 0, {"a", "b", "c"}},
                      BreakCase{"NegativeWidth", "ab", true, false, -5, {"a", "b"}},
                      BreakCase{"WrapInEachParagraph", "aa bb\ncc dd", true, false, 2, {"aa", "bb", "cc", "dd"}},
                      BreakCase{"TrailingSpacesOfLastLineKept", "ab  ", true, false, 10, {"ab  "}}),
    [](const ::testing::TestParamInfo<BreakCase>& param) { return std::string(param.param.name); });

TEST(TextLayout, TabsMoveToTheNextStop) {
  const std::string text = "a\tbc\td";
  const std::vector<int> adv(text.size(), 1);
  // a at 0, tab to 4, bc at 4..6, tab to 8, d at 8.
  EXPECT_EQ(textlayout::Width(text, adv, 0, text.size(), 4), 9);
  // The text has six characters, so the width is 6 once tabs advance like the others.
  EXPECT_EQ(textlayout::Width(text, adv, 0, text.size(), 0), 6) << "without stops a tab is a character";
  const textlayout::Line line{0, text.size(), 9};
  const auto runs = textlayout::Runs(text, adv, line, 4);
  // Tabs belong to no run: they split the text at indices 1 and 4, which leaves [0,1), [2,4) and
  // [5,6).
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].begin, 0u);
  EXPECT_EQ(runs[0].x, 0);
  EXPECT_EQ(runs[1].begin, 2u);
  EXPECT_EQ(runs[1].end, 4u);
  EXPECT_EQ(runs[1].x, 4);
  EXPECT_EQ(runs[2].begin, 5u);
  EXPECT_EQ(runs[2].x, 8);
  // A tab right at a stop moves a whole stop on.
  EXPECT_EQ(textlayout::Width("abcd\tx", std::vector<int>(6, 1), 0, 6, 4), 9);
}

// Guards against a tab being counted by its advance of one: "a\tb c" would then be 5 wide and stay
// on one line within the limit of 6.
TEST(TextLayout, TabsCountWhenWrapping) {
  LayoutOptions o;
  o.wordBreak = true;
  o.tabStop = 4;
  o.maxWidth = 6;
  // "a<tab>b" is 5 wide, "c" would reach 7.
  EXPECT_EQ(LinesOf("a\tb c", o), (std::vector<std::string>{"a\tb", "c"}));
}

// The underlined indices refer to the stripped text, not the source: "E&xit" gives 1, the place of
// x in "Exit".
struct PrefixCase {
  std::string source;
  std::string text;
  std::vector<size_t> underlined;
};
// The quotes keep the case with an empty source visible in gtest's output.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << "\"" << c.source << "\""; }

class TextPrefixes : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(TextPrefixes, Strip) {
  const auto r = StripPrefixes(GetParam().source);
  EXPECT_EQ(r.text, GetParam().text);
  EXPECT_EQ(r.underlined, GetParam().underlined);
}

// Pairs are taken from the left: in "&&&x" the first two make a literal & at index 0, and the
// third marks x at index 1. A single & at the end has nothing to mark and is dropped.
INSTANTIATE_TEST_SUITE_P(Table, TextPrefixes,
                         ::testing::Values(PrefixCase{"", "", {}}, PrefixCase{"File", "File", {}},
                                           PrefixCase{"&File", "File", {0}}, PrefixCase{"E&xit", "Exit", {1}},
                                           PrefixCase{"a&&b", "a&b", {}}, PrefixCase{"&&&x", "&x", {1}},
                                           PrefixCase{"end&", "end", {}}, PrefixCase{"&", "", {}},
                                           PrefixCase{"&a&b", "ab", {0, 1}}, PrefixCase{"&&", "&", {}}));

}  // namespace
