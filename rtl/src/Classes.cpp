// String lists.

#include "rtl/Classes.h"

#include <utility>

// Keeps an ordered list of strings in one vector, and turns that list into text and back. Access
// by index first passes a single range check, which throws before the vector is touched. Text ends
// each line with a line feed, and SetText splits at line breaks to rebuild the list.
EStringListError::EStringListError(int index) : Exception("List index out of bounds (" + IntToStr(index) + ")") {}

void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw EStringListError(index);
}

int TStringList::Add(const std::string& s) {
  lines_.push_back(s);
  return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s) {
  // Count() + 1 lets the index equal the length: with 3 lines, index 3 appends and 4 throws.
  CheckIndex(index, Count() + 1);
  lines_.insert(lines_.begin() + index, s);
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  lines_.erase(lines_.begin() + index);
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return lines_[static_cast<std::size_t>(index)];
}

void TStringList::SetStrings(int index, const std::string& s) {
  CheckIndex(index, Count());
  lines_[static_cast<std::size_t>(index)] = s;
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(lines_[static_cast<std::size_t>(i)], s)) return i;
  return -1;
}

void TStringList::Assign(const TStringList& source) {
  if (&source != this) lines_ = source.lines_;
}

std::string TStringList::Text() const {
  std::size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + 1;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

void TStringList::SetText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text, start, i - start);
    // CR LF is one line break; a lone CR or a lone LF is one too.
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // Text after the last break is a line too, but a final break opens no empty one: "a\n\nb" gives
  // a, an empty line and b, while "a\n" gives just a.
  if (start < text.size()) lines.emplace_back(text, start, std::string::npos);
  lines_ = std::move(lines);
}
