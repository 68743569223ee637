// Line layout for DrawTextA; see TextLayout.h.

#include "text/TextLayout.h"

#include <algorithm>

namespace textlayout {
namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// The width of character i when it starts at x.
int64_t CharWidth(std::string_view text, std::span<const int> advances, size_t i, int64_t x, int tabStop) {
  // A tab already on a stop still moves a full stop, so its width is at least 1: with tabStop 40,
  // x = 50 gives 30 and x = 40 gives 40.
  if (tabStop > 0 && text[i] == '\t') return (x / tabStop + 1) * tabStop - x;
  return advances[i];
}

size_t SkipSpaces(std::string_view text, size_t i, size_t end) {
  while (i < end && text[i] == ' ') ++i;
  return i;
}

// Greedy fill that restarts x at 0 for each line, so tabs are measured from the wrapped line's own
// start. With advances of 10 and maxWidth 40, "ab cd" overflows at 'd' and goes back to the gap at
// 2, giving [0, 2) and [3, 5).
void WrapParagraph(std::string_view text, std::span<const int> advances, size_t begin, size_t end,
                   const LayoutOptions& o, std::vector<Line>& out) {
  // An empty paragraph still yields a line, which keeps blank lines in the result.
  if (begin == end) {
    out.push_back({begin, end, 0});
    return;
  }
  size_t start = begin;
  while (start < end) {
    int64_t x = 0;
    size_t i = start;
    size_t wordGap = std::string_view::npos;  // first space after the last word that fitted
    bool broke = false;
    while (i < end) {
      const int64_t w = CharWidth(text, advances, i, x, o.tabStop);
      // The i > start test lets one character through however narrow maxWidth is; without it the
      // loop would never advance.
      if (x + w > o.maxWidth && i > start) {
        size_t lineEnd, next;
        if (text[i] == ' ') {
          lineEnd = i;
          while (lineEnd > start && text[lineEnd - 1] == ' ') --lineEnd;
          next = SkipSpaces(text, i, end);
        } else if (wordGap != std::string_view::npos) {
          lineEnd = wordGap;
          next = SkipSpaces(text, wordGap, end);
        } else {
          lineEnd = i;  // one word fills the line: break inside it
          next = i;
        }
        // The width is measured again because x may include trailing spaces or part of the word
        // that moves down.
        out.push_back({start, lineEnd, Width(text, advances, start, lineEnd, o.tabStop)});
        start = next;
        broke = true;
        break;
      }
      // Only the first space of a group counts, so lineEnd excludes the whole gap. Leading spaces
      // set no gap.
      if (text[i] == ' ' && i > start && text[i - 1] != ' ') wordGap = i;
      x += w;
      ++i;
    }
    if (!broke) {
      // Unlike a wrapped line, the last one keeps its trailing spaces, and x counts them.
      out.push_back({start, end, x});
      start = end;
    }
  }
}

}  // namespace

PrefixedText StripPrefixes(std::string_view source) {
  PrefixedText r;
  r.text.reserve(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c != '&') {
      r.text += c;
      continue;
    }
    if (i + 1 == source.size()) break;  // a lone '&' at the end
    ++i;
    // The size before appending is the index the next character gets: "a&bc" becomes "abc" with 1
    // underlined.
    if (source[i] != '&') r.underlined.push_back(r.text.size());
    r.text += source[i];
  }
  return r;
}

int64_t Width(std::string_view text, std::span<const int> advances, size_t begin, size_t end, int tabStop) {
  int64_t x = 0;
  for (size_t i = begin; i < end; ++i) x += CharWidth(text, advances, i, x, tabStop);
  return x;
}

std::vector<Line> BreakLines(std::string_view text, std::span<const int> advances, const LayoutOptions& o) {
  std::vector<Line> lines;
  // Clamping to the shorter input keeps every index valid in both.
  const size_t n = std::min(text.size(), advances.size());
  text = text.substr(0, n);
  if (n == 0) return lines;
  if (o.singleLine) {
    lines.push_back({0, n, Width(text, advances, 0, n, o.tabStop)});
    return lines;
  }
  size_t p = 0;
  for (;;) {
    size_t e = p;
    while (e < n && !IsBreak(text[e])) ++e;
    if (o.wordBreak) {
      WrapParagraph(text, advances, p, e, o, lines);
    } else {
      lines.push_back({p, e, Width(text, advances, p, e, o.tabStop)});
    }
    if (e == n) break;
    size_t next = e + 1;
    if (text[e] == '\r' && next < n && text[next] == '\n') ++next;
    // So "a\n" gives one line, and "a\n\n" gives two, the second empty.
    if (next == n) break;  // a break at the end starts no further line
    p = next;
  }
  return lines;
}

std::vector<Run> Runs(std::string_view text, std::span<const int> advances, const Line& line, int tabStop) {
  std::vector<Run> runs;
  if (tabStop <= 0) {
    if (line.end > line.begin) runs.push_back({line.begin, line.end, 0});
    return runs;
  }
  int64_t x = 0;
  size_t runStart = line.begin;
  int64_t runX = 0;
  for (size_t i = line.begin; i < line.end; ++i) {
    if (text[i] == '\t') {
      // Adjacent tabs produce no empty run. With advances of 6 and tabStop 40, "a\tb" gives runs
      // at x = 0 and x = 40.
      if (i > runStart) runs.push_back({runStart, i, runX});
      x += CharWidth(text, advances, i, x, tabStop);
      runStart = i + 1;
      runX = x;
    } else {
      x += advances[i];
    }
  }
  if (line.end > runStart) runs.push_back({runStart, line.end, runX});
  return runs;
}

}  // namespace textlayout
