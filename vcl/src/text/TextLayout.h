#pragma once
// Line layout for DrawTextA, apart from fonts and pixels: accelerator
// prefixes, line breaks, word wrapping and tab stops over per-character
// advance widths.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace textlayout {

// Text with its '&' prefixes taken out: "&x" becomes an underlined x, "&&"
// one '&', a '&' at the very end is dropped.
struct PrefixedText {
  std::string text;
  std::vector<size_t> underlined;  // indices into text, ascending
};
PrefixedText StripPrefixes(std::string_view source);

struct Line {
  size_t begin = 0, end = 0;  // characters [begin, end) of the text
  int64_t width = 0;          // pixels, tabs expanded
};

struct LayoutOptions {
  bool singleLine = false;  // CR and LF are ordinary characters
  bool wordBreak = false;   // wrap at spaces to fit maxWidth
  int64_t maxWidth = 0;     // the line width for wrapping
  int tabStop = 0;          // > 0: a tab moves to the next multiple of this from the line start
};

// Splits text into lines. CR, LF and CRLF end a line (unless singleLine); a
// break at the very end of the text starts no further line, and empty text
// has no lines. With wordBreak a line ends before the word that would cross
// maxWidth, the spaces at the break belonging to neither line; a word that
// alone is wider than maxWidth is broken after the last character that fits
// (at least one character a line).
std::vector<Line> BreakLines(std::string_view text, std::span<const int> advances, const LayoutOptions& options);

// The runs of a line between tabs, each with its x offset from the line start.
// Without tab stops the whole line is one run.
struct Run {
  size_t begin = 0, end = 0;
  int64_t x = 0;
};
std::vector<Run> Runs(std::string_view text, std::span<const int> advances, const Line& line, int tabStop);

// Width of characters [begin, end) starting at the line start.
int64_t Width(std::string_view text, std::span<const int> advances, size_t begin, size_t end, int tabStop);

}  // namespace textlayout
