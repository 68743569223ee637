/*
 * AddToLine collects the unfinished line under the cap, Append closes it at a '\n' and queues the
 * result, and Next hands queued lines out in order of arrival.
 */
#include "rigctl/LineBuffer.h"

namespace rigctl {

void LineBuffer::AddToLine(std::string_view bytes) {
  if (skipping_) return;
  // One byte over the cap is allowed for the '\r' of a line end.
  if (partial_.size() + bytes.size() > maxLength_ + 1) {
    partial_.clear();
    partial_.shrink_to_fit();
    skipping_ = true;
    return;
  }
  partial_.append(bytes);
}

void LineBuffer::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      AddToLine(bytes);
      return;
    }
    AddToLine(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    RigLine line;
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    // With a cap of 1024, AddToLine lets 1025 bytes through: 1024 plus '\r' fit after the pop
    // above, while 1025 without one are caught here.
    line.overlong = skipping_ || partial_.size() > maxLength_;
    if (!line.overlong) line.text = std::move(partial_);
    ready_.push_back(std::move(line));
    partial_.clear();
    skipping_ = false;
  }
}

std::optional<RigLine> LineBuffer::Next() {
  if (ready_.empty()) return std::nullopt;
  RigLine line = std::move(ready_.front());
  ready_.pop_front();
  return line;
}

}  // namespace rigctl
