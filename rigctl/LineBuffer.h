#pragma once
// Splits a client's byte stream into command lines. A line ends at '\n' (a
// '\r' before it is dropped). A line longer than the cap is not kept: its
// bytes are thrown away as they come, and when its '\n' arrives it is given
// as one overlong line, so that every line sent gets one reply and a client
// cannot make the buffer grow. Bytes after the last '\n' wait for more; a
// client that leaves with half a line sent has that half discarded with the
// buffer.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace rigctl {

constexpr std::size_t kMaxLineLength = 1024;

struct RigLine {
  std::string text;  // without the line end; empty when overlong
  bool overlong = false;
};

class LineBuffer {
public:
  explicit LineBuffer(std::size_t maxLength = kMaxLineLength) : maxLength_(maxLength) {}

  // Complete lines wait in the buffer until Next takes them: the caller
  // appends a bounded read at a time and takes every line after it.
  void Append(std::string_view bytes);
  // The next complete line, or nullopt until one has arrived.
  std::optional<RigLine> Next();
  // Bytes of the unfinished line held (0 while an overlong one is skipped).
  std::size_t Pending() const { return partial_.size(); }

private:
  void AddToLine(std::string_view bytes);

  std::size_t maxLength_;
  std::deque<RigLine> ready_;
  std::string partial_;
  bool skipping_ = false;  // inside an overlong line
};

}  // namespace rigctl
