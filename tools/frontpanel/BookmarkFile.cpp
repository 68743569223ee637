/*
 * Turns a bookmark list into CSV text and back, and moves that text to and from disk. Read passes
 * the file's text to Parse, which works line by line: SplitFields undoes the quoting, ParseNumber
 * and radio::ParseMode convert the fields, and the first bad line throws, so that a caller gets a
 * complete list or none. Write goes the other way through Format, which prints numbers with
 * NumberText and names with Quoted. No state is kept between calls.
 */
#include "BookmarkFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "rtl/Files.h"

namespace bookmarks {
namespace {

// The fields of one line, as CSV splits them; false with `why` set when the
// line's quoting is broken.
bool SplitFields(const std::string& line, std::vector<std::string>& fields, std::string& why) {
  // One empty field is there from the start, so that fields.back() is valid on the first pass.
  fields.assign(1, {});
  size_t i = 0;
  while (i <= line.size()) {
    std::string& field = fields.back();
    if (i < line.size() && line[i] == '"') {
      // A quoted field: up to the closing quote, "" standing for one quote.
      for (++i;; ++i) {
        if (i >= line.size()) {
          why = "a quoted field is not closed";
          return false;
        }
        if (line[i] == '"') {
          // A doubled quote adds one quote and the field goes on: "a""b" gives a"b. A single one
          // closes the field.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        field += line[i];
      }
      if (i < line.size() && line[i] != ',') {
        why = "text after a quoted field's closing quote";
        return false;
      }
    } else {
      for (; i < line.size() && line[i] != ','; ++i) {
        if (line[i] == '"') {
          why = "a quote inside a field that is not quoted";
          return false;
        }
        field += line[i];
      }
    }
    if (i >= line.size()) break;
    ++i;  // the comma
    fields.emplace_back();
    if (i == line.size()) break;  // a trailing comma: an empty last field
  }
  return true;
}

bool ParseNumber(const std::string& text, double& value) {
  // strtod skips leading white space by itself, so a field such as " 7100" has to be refused here.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // The number must reach the end of the text, which refuses "7k"; isfinite refuses "inf", "nan"
  // and an overflow such as 1e999.
  return end == text.c_str() + text.size() && std::isfinite(value);
}

std::string Quoted(const std::string& field) {
  // A name that begins with a space is quoted too, although SplitFields would read it back without
  // the quotes.
  if (field.find_first_of(",\"") == std::string::npos && (field.empty() || field.front() != ' ')) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string NumberText(double v) {
  char buf[40];
  // Fifteen digits print whole hertz up to kMaxFrequencyHz without an exponent: 7131400 stays
  // "7131400".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

std::vector<Bookmark> Parse(const std::string& text, const std::string& fileName) {
  std::vector<Bookmark> list;
  bool headerSeen = false;
  size_t lineNumber = 0;
  size_t at = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank lines are skipped, so that the number in a message is the line's place
    // in the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto refuse = [&](const std::string& why) {
      return std::runtime_error(fileName + ":" + std::to_string(lineNumber) + ": " + why);
    };
    // This stands before the header test, so blank lines may also precede the header.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') throw refuse("a control character in the line");
    if (!headerSeen) {
      if (line != kHeader) throw refuse(std::string("expected the header line ") + kHeader);
      headerSeen = true;
      continue;
    }
    std::vector<std::string> fields;
    std::string why;
    if (!SplitFields(line, fields, why)) throw refuse(why);
    if (fields.size() != 4)
      throw refuse("expected 4 fields (frequency_hz,mode,bandwidth_hz,name), found " + std::to_string(fields.size()));
    Bookmark b;
    // ParseNumber runs first, so the range is tested only on a value that was read.
    if (!ParseNumber(fields[0], b.frequencyHz) || b.frequencyHz <= 0 || b.frequencyHz > kMaxFrequencyHz)
      throw refuse("frequency_hz is not a frequency in Hz (1 .. 1e12): " + fields[0]);
    const std::optional<radio::Mode> mode = radio::ParseMode(fields[1]);
    if (!mode) throw refuse("unknown mode " + fields[1] + " (AM, ECSS, FM, LSB, USB, CW, DRM or WFM)");
    b.mode = *mode;
    // An empty field leaves bandwidthHz at its default of 0, the mode's customary width.
    if (!fields[2].empty()) {
      if (!ParseNumber(fields[2], b.bandwidthHz) ||
          (b.bandwidthHz != 0 && (b.bandwidthHz < kMinBandwidthHz || b.bandwidthHz > kMaxBandwidthHz)))
        throw refuse("bandwidth_hz is not 0 or a width of 100 .. 250000 Hz: " + fields[2]);
    }
    b.name = fields[3];
    list.push_back(std::move(b));
  }
  return list;
}

std::string Format(const std::vector<Bookmark>& list) {
  std::string text = std::string(kHeader) + "\n";
  for (const Bookmark& b : list) {
    text += NumberText(b.frequencyHz) + "," + radio::ModeName(b.mode) + "," + NumberText(b.bandwidthHz) + "," +
            Quoted(b.name) + "\n";
  }
  return text;
}

std::vector<Bookmark> Read(const std::string& path) {
  // EFileError (a std::runtime_error) names the file and why.
  return Parse(ReadWholeFile(path, kMaxFileBytes, "bookmarks"), path);
}

void Write(const std::string& path, const std::vector<Bookmark>& list) {
  // EFileError (a std::runtime_error) names the file and why; the list keeps
  // what it held, its permissions, and a link to it stays a link.
  ReplaceFile(path, Format(list));
}

}  // namespace bookmarks
