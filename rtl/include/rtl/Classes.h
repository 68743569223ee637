#pragma once
// String lists.

#include <cstddef>
#include <string>
#include <vector>

#include "rtl/Events.h"
#include "rtl/SysUtils.h"

// Raised by a string list on an index outside its lines; the message reads
// "List index out of bounds (N)" with the offending index.
class EStringListError : public Exception {
public:
  explicit EStringListError(int index);
};

// An ordered list of lines, as controls keep their labels. Indices are
// 0-based; every index outside the list raises EStringListError.
//
// Text() joins the lines with "\n" and ends each line, the last one too,
// with "\n" ("a\nb\n"; an empty list gives ""). SetText() replaces the lines
// with those of a text whose lines may end in CR, LF or CR LF, mixed: "a\r\nb"
// and "a\nb\n" both give the lines "a" and "b"; a line break at the very end
// does not start another line, and "" gives no lines.
class TStringList : public TObject {
public:
  TStringList() = default;
  TStringList(const TStringList&) = default;
  TStringList& operator=(const TStringList&) = default;
  TStringList(TStringList&&) noexcept = default;
  TStringList& operator=(TStringList&&) noexcept = default;
  ~TStringList() override = default;

  int Count() const { return static_cast<int>(lines_.size()); }
  // Appends a line and returns its index.
  int Add(const std::string& s);
  // Inserts a line before line index; index Count() appends.
  void Insert(int index, const std::string& s);
  void Delete(int index);
  void Clear() { lines_.clear(); }

  const std::string& Strings(int index) const;
  void SetStrings(int index, const std::string& s);
  const std::string& operator[](int index) const { return Strings(index); }

  // The index of the first line equal to s without regard to ASCII case,
  // or -1.
  int IndexOf(const std::string& s) const;

  // Replaces the lines with copies of those of source (self-assignment
  // leaves the list as it is).
  void Assign(const TStringList& source);

  std::string Text() const;
  void SetText(const std::string& text);

  // Iteration over the lines, for range-for.
  std::vector<std::string>::const_iterator begin() const { return lines_.begin(); }
  std::vector<std::string>::const_iterator end() const { return lines_.end(); }

  friend bool operator==(const TStringList& a, const TStringList& b) { return a.lines_ == b.lines_; }

private:
  void CheckIndex(int index, int limit) const;
  std::vector<std::string> lines_;
};
