/*
 * Turns the text of a script into a list of Command records, one for each line that still holds
 * something once its comment is gone. ParseScript cuts the text into numbered lines and passes
 * each to ParseLine, which splits it into words, picks a branch by the first word and fills in the
 * fields that command uses. Small helpers read numbers, buttons, modifiers and NAME.MEMBER pairs;
 * the ones that return false leave the wording of the error to their caller. The first bad line
 * throws a ScriptError with its line number, so a caller gets either the whole script or nothing.
 */
#include "Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

#include "rtl/SysUtils.h"

namespace {

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The line without its comment; a '#' inside quotes or a #nn character code
// right after a closing quote belongs to the value.
std::string StripComment(const std::string& line) {
  // A doubled quote inside a value flips this twice and so leaves the state as it was. With an
  // unclosed quote the rest of the line is kept.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\'') quoted = !quoted;
    if (c == '#' && !quoted) {
      // A digit before the '#' also counts, so chained codes stay whole: in 'a'#13#10 the second
      // '#' follows the 3 of 13. After a space, #13 starts a comment.
      const bool charCode = i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])) && i > 0 &&
                            (line[i - 1] == '\'' || std::isdigit(static_cast<unsigned char>(line[i - 1])));
      if (!charCode) return line.substr(0, i);
    }
  }
  return line;
}

// Accepts a decimal number only if it fills the whole string: "12x", "+5", " 5", an empty string
// and values too big for long long all fail. `out` may have been written even when the result is
// false, as with the 12 of "12x".
bool ParseInt(const std::string& s, long long& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

// A missing word, a non-number and a value outside ±1000000 all give the same error. The range
// check comes before the cast, so the result fits an int.
int Coordinate(const std::vector<std::string>& w, size_t i, int line) {
  long long v = 0;
  if (i >= w.size() || !ParseInt(w[i], v) || v < -1000000 || v > 1000000) {
    throw ScriptError(line, "'" + w[0] + "' expects integer coordinates X Y");
  }
  return static_cast<int>(v);
}

// Leaves `b` alone when the word is no button, so the caller can try it as a modifier next.
// Matching is case-sensitive.
bool ButtonWord(const std::string& s, TMouseButton& b) {
  if (s == "left")
    b = mbLeft;
  else if (s == "right")
    b = mbRight;
  else if (s == "middle")
    b = mbMiddle;
  else
    return false;
  return true;
}

// Adds to the set rather than replacing it, so several modifiers on one line combine.
bool ShiftWord(const std::string& s, TShiftState& shift) {
  if (s == "shift")
    shift.Include(ssShift);
  else if (s == "ctrl")
    shift.Include(ssCtrl);
  else if (s == "alt")
    shift.Include(ssAlt);
  else
    return false;
  return true;
}

// NAME.MEMBER
void Target(const std::string& word, Command& c, const std::string& op) {
  // The split is at the first dot: "A.B.C" gives name "A" and member "B.C".
  const size_t dot = word.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) {
    throw ScriptError(c.line, "'" + op + "' expects NAME.MEMBER, got '" + word + "'");
  }
  c.name = word.substr(0, dot);
  c.member = word.substr(dot + 1);
}

// Everything after the first `skip` words of the line, trimmed.
std::string Rest(const std::string& line, int skip) {
  // Walks the characters instead of joining words again, which keeps runs of spaces inside a
  // value. If the line has fewer words than `skip`, the result is empty.
  size_t i = 0;
  for (int k = 0; k < skip; ++k) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  return Trim(line.substr(i));
}

// The line must hold at least one word, because w[0] is read unchecked; ParseScript skips the
// empty ones.
Command ParseLine(const std::string& raw, int line) {
  const std::string text = StripComment(raw);
  const std::vector<std::string> w = Words(text);
  Command c{};
  c.line = line;
  const std::string& op = w[0];
  // `n` counts the command word too, so noMore(3) allows "move X Y" and rejects a fourth word.
  auto noMore = [&](size_t n) {
    if (w.size() > n) throw ScriptError(line, "unexpected '" + w[n] + "' after '" + op + "'");
  };
  if (op == "click" || op == "down" || op == "up") {
    c.op = op == "click" ? Op::Click : op == "down" ? Op::Down : Op::Up;
    c.x = Coordinate(w, 1, line);
    c.y = Coordinate(w, 2, line);
    // Buttons and modifiers may come in any order; if several buttons are given, the last one
    // wins.
    for (size_t i = 3; i < w.size(); ++i) {
      if (!ButtonWord(w[i], c.button) && !ShiftWord(w[i], c.shift)) {
        throw ScriptError(line, "unknown button or modifier '" + w[i] + "' (left, right, middle, shift, ctrl, alt)");
      }
    }
  } else if (op == "move" || op == "dblclick") {
    c.op = op == "move" ? Op::Move : Op::DblClick;
    c.x = Coordinate(w, 1, line);
    c.y = Coordinate(w, 2, line);
    noMore(3);
  } else if (op == "key") {
    c.op = Op::Key;
    if (w.size() < 2) throw ScriptError(line, "'key' expects a key name such as VK_UP or a code");
    const int code = VirtualKeyCode(w[1]);
    if (code < 0) throw ScriptError(line, "unknown key '" + w[1] + "'");
    c.key = static_cast<unsigned>(code);
    for (size_t i = 2; i < w.size(); ++i) {
      if (!ShiftWord(w[i], c.shift)) throw ScriptError(line, "unknown modifier '" + w[i] + "' (shift, ctrl, alt)");
    }
  } else if (op == "drag") {
    c.op = Op::Drag;
    if (w.size() < 8 || w[4] != "to") throw ScriptError(line, "'drag' expects NAME X Y to NAME X Y");
    c.name = w[1];
    c.x = Coordinate(w, 2, line);
    c.y = Coordinate(w, 3, line);
    // The target's name travels in `text`, as `name` already holds the source.
    c.text = w[5];
    c.x2 = Coordinate(w, 6, line);
    c.y2 = Coordinate(w, 7, line);
    for (size_t i = 8; i < w.size(); ++i) {
      if (!ShiftWord(w[i], c.shift)) throw ScriptError(line, "unknown modifier '" + w[i] + "' (shift, ctrl, alt)");
    }
  } else if (op == "accept") {
    c.op = Op::Accept;
    if (w.size() != 3 || (w[2] != "yes" && w[2] != "no")) throw ScriptError(line, "'accept' expects NAME yes|no");
    c.name = w[1];
    c.count = w[2] == "yes" ? 1 : 0;
  } else if (op == "wait") {
    c.op = Op::Wait;
    if (w.size() < 2 || !ParseInt(w[1], c.ms) || c.ms < 0 || c.ms > 3600000) {
      throw ScriptError(line, "'wait' expects milliseconds from 0 to 3600000");
    }
    noMore(2);
  } else if (op == "waitfor") {
    c.op = Op::WaitFor;
    if (w.size() < 3) throw ScriptError(line, "'waitfor' expects NAME.EVENT N [TIMEOUT_MS]");
    Target(w[1], c, op);
    if (!ParseInt(w[2], c.count) || c.count < 1 || c.count > 1000000) {
      throw ScriptError(line, "'waitfor' expects a count from 1 to 1000000");
    }
    // Stands when the optional third argument is absent.
    c.ms = 10000;
    if (w.size() > 3 && (!ParseInt(w[3], c.ms) || c.ms < 0 || c.ms > 3600000)) {
      throw ScriptError(line, "'waitfor' expects a time-out in milliseconds from 0 to 3600000");
    }
    noMore(4);
  } else if (op == "set") {
    c.op = Op::Set;
    if (w.size() < 3) throw ScriptError(line, "'set' expects NAME.PROP VALUE");
    Target(w[1], c, op);
    // Cut from the line without its comment, so a trailing comment never ends up in the value.
    c.text = Rest(text, 2);
  } else if (op == "get") {
    c.op = Op::Get;
    if (w.size() < 2) throw ScriptError(line, "'get' expects NAME.PROP");
    Target(w[1], c, op);
    noMore(2);
  } else if (op == "call") {
    c.op = Op::Call;
    if (w.size() < 2) throw ScriptError(line, "'call' expects NAME.METHOD [ARGS]");
    Target(w[1], c, op);
    c.text = Rest(text, 2);
  } else if (op == "resize") {
    c.op = Op::Resize;
    if (w.size() != 4) throw ScriptError(line, "'resize' expects NAME W H");
    c.name = w[1];
    long long wv = 0, hv = 0;
    if (!ParseInt(w[2], wv) || !ParseInt(w[3], hv) || wv < 0 || hv < 0 || wv > 16384 || hv > 16384) {
      throw ScriptError(line, "'resize' expects a width and a height from 0 to 16384");
    }
    // Width and height travel in the coordinate fields.
    c.x = static_cast<int>(wv);
    c.y = static_cast<int>(hv);
  } else if (op == "png" || op == "dump") {
    c.op = op == "png" ? Op::Png : Op::Dump;
    // Takes the rest of the line, so a file name may contain spaces.
    c.text = Rest(text, 1);
    if (c.text.empty()) throw ScriptError(line, "'" + op + "' expects a file name");
  } else {
    throw ScriptError(line, "unknown command '" + op + "'");
  }
  return c;
}

}  // namespace

// Tries the name table, then function keys, VK_ plus one letter or digit, a bare letter, and last
// a plain code from 0 to 255; returns -1 if nothing fits. Case does not matter. A bare digit is a
// code, not a key: "5" gives 5, while "VK_5" gives 53.
int VirtualKeyCode(const std::string& name) {
  static const std::map<std::string, int> kKeys = {
      {"VK_BACK", 8},  {"VK_TAB", 9},     {"VK_RETURN", 13}, {"VK_SHIFT", 16}, {"VK_CONTROL", 17},
      {"VK_MENU", 18}, {"VK_ESCAPE", 27}, {"VK_SPACE", 32},  {"VK_PRIOR", 33}, {"VK_NEXT", 34},
      {"VK_END", 35},  {"VK_HOME", 36},   {"VK_LEFT", 37},   {"VK_UP", 38},    {"VK_RIGHT", 39},
      {"VK_DOWN", 40}, {"VK_INSERT", 45}, {"VK_DELETE", 46}, {"VK_ADD", 107},  {"VK_SUBTRACT", 109},
  };
  const std::string upper = UpperCase(name);
  if (auto it = kKeys.find(upper); it != kKeys.end()) return it->second;
  if (upper.size() > 4 && upper.compare(0, 4, "VK_F") == 0) {
    long long n = 0;
    // VK_F1 is 112, so VK_F5 gives 111 + 5 = 116. A bare "VK_F" is too short for this branch and
    // becomes the letter F below.
    if (ParseInt(upper.substr(4), n) && n >= 1 && n <= 24) return static_cast<int>(111 + n);
  }
  if (upper.size() == 4 && upper.compare(0, 3, "VK_") == 0 && std::isalnum(static_cast<unsigned char>(upper[3]))) {
    return upper[3];
  }
  if (upper.size() == 1 && std::isalpha(static_cast<unsigned char>(upper[0]))) return upper[0];
  long long code = 0;
  if (ParseInt(name, code) && code >= 0 && code <= 255) return static_cast<int>(code);
  return -1;
}

std::vector<Command> ParseScript(const std::string& source) {
  std::vector<Command> out;
  int line = 0;
  // Lines end in LF, CR LF or a lone CR (old Mac files), as forms accept.
  for (size_t pos = 0; pos < source.size();) {
    // The last line may lack a terminator; the search then finds nothing and the minimum picks the
    // end of the text.
    const size_t end = std::min(source.find_first_of("\r\n", pos), source.size());
    const std::string raw = source.substr(pos, end - pos);
    pos = end;
    // CR LF must be taken as one break, or each such line would count twice and error messages
    // would name the wrong line.
    if (pos < source.size()) pos += source.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    // Counted before the skip below, so blank and comment lines keep the numbering in step with
    // the text.
    ++line;
    const std::string t = Trim(StripComment(raw));
    if (t.empty()) continue;
    out.push_back(ParseLine(raw, line));
  }
  return out;
}
