#pragma once
// The panel's bookmarks on disk: a CSV file with a header line and one
// bookmark a line,
//
//   frequency_hz,mode,bandwidth_hz,name
//   7131400,LSB,2700,"Net, evenings"
//
// mode as the panel names modes (AM, ECSS, FM, LSB, USB, CW, DRM, WFM, any
// case); bandwidth_hz 0 or empty for the mode's customary width; a field
// holding a comma or a quote is quoted, its quotes doubled, as CSV does (a
// field never holds a line break). Blank lines are skipped; LF and CR LF
// both end a line; a UTF-8 byte order mark before the header is skipped. A
// file that breaks these rules is refused whole with "FILE:LINE: why"
// (nothing of it is used); an empty file holds no bookmarks. Writing goes
// to a temporary file beside the list, which then replaces it by a rename,
// so that a failed write leaves the old file as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "radio/Channel.h"

struct Bookmark {
  double frequencyHz = 0;
  radio::Mode mode = radio::Mode::AM;
  double bandwidthHz = 0;  // 0: the mode's customary width
  std::string name;
  bool operator==(const Bookmark&) const = default;
};

namespace bookmarks {

inline constexpr const char* kHeader = "frequency_hz,mode,bandwidth_hz,name";
// A list larger than this is refused before it is read.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;
// The frequencies and widths a bookmark may hold.
inline constexpr double kMaxFrequencyHz = 1e12;
inline constexpr double kMinBandwidthHz = 100, kMaxBandwidthHz = 250000;

// Reads the text of a list; `fileName` names it in the messages. Throws
// std::runtime_error "FILE:LINE: why" on the first bad line.
std::vector<Bookmark> Parse(const std::string& text, const std::string& fileName);
// The text of a list, header first (what Parse reads back).
std::string Format(const std::vector<Bookmark>& list);

// Reads the list in `path` (a missing file, one that is not a regular file
// or is larger than kMaxFileBytes is refused naming it). Throws
// std::runtime_error.
std::vector<Bookmark> Read(const std::string& path);
// Writes the list to `path` through a temporary file beside it and a
// rename (ReplaceFile: a link is followed, the file keeps its permissions).
// Throws std::runtime_error naming the file and why; the file then keeps
// what it held.
void Write(const std::string& path, const std::vector<Bookmark>& list);

}  // namespace bookmarks
