#include "rigctl/RigProtocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace rigctl {

namespace {

// A value of a reply: "Name: value" in extended responses, the value alone
// otherwise; a record without a name is written as it is in both.
struct Record {
  std::string name;
  std::string value;
};

struct Call {
  std::span<const std::string_view> args;
  bool extended = false;
  std::vector<Record> records;
};

using Handler = RigError (*)(RigTarget&, Call&);

struct Command {
  char shortName;  // 0: long form only
  const char* longName;
  std::size_t argCount;
  bool isSet;  // answers "RPRT 0" on success in the default protocol
  Handler run;
};

// hamlib's mode bits (rmode_t) and the level bit of STRENGTH.
std::uint64_t ModeBit(RigMode mode) {
  switch (mode) {
    case RigMode::AM: return 1u << 0;
    case RigMode::CW: return 1u << 1;
    case RigMode::USB: return 1u << 2;
    case RigMode::LSB: return 1u << 3;
    case RigMode::FM: return 1u << 5;
    case RigMode::WFM: return 1u << 6;
    case RigMode::SAM: return 1u << 16;
  }
  return 0;
}
constexpr std::uint64_t kLevelStrength = 1u << 30;
constexpr unsigned kVfoA = 1u << 0;
constexpr unsigned kAntenna1 = 1u << 0;
constexpr int kProtocolVersion = 1;
constexpr int kModelNetRigctl = 2;
constexpr int kItuRegion = 1;

// Names the protocol has that this receiver does not offer: refused as not
// available rather than as unknown.
constexpr std::string_view kOtherModes[] = {"CWR",     "RTTY",    "RTTYR", "AMS", "PKTLSB", "PKTUSB", "PKTFM",
                                            "ECSSUSB", "ECSSLSB", "FAX",   "SAL", "SAH",    "DSB"};
constexpr std::string_view kOurVfos[] = {"VFOA", "currVFO", "VFO", "Main"};
constexpr std::string_view kOtherVfos[] = {"VFOB", "VFOC", "MEM", "Sub", "TX", "RX"};

template <std::size_t N>
bool OneOf(std::string_view s, const std::string_view (&names)[N]) {
  for (std::string_view n : names)
    if (s == n) return true;
  return false;
}

std::string Hex(std::uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string Hz(double hz) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.0f", hz);
  return buf;
}

bool ParseFrequency(std::string_view s, double& hz) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), hz);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(hz) && hz >= 0;
}

bool ParseInt(std::string_view s, int& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

RigError GetFrequency(RigTarget& target, Call& call) {
  const double hz = target.Frequency();
  if (!std::isfinite(hz)) return RigError::Rejected;
  call.records.push_back({"Frequency", Hz(hz)});
  return RigError::Ok;
}

RigError SetFrequency(RigTarget& target, Call& call) {
  double hz = 0;
  if (!ParseFrequency(call.args[0], hz)) return RigError::InvalidParameter;
  return target.SetFrequency(hz);
}

RigError GetMode(RigTarget& target, Call& call) {
  const RigModeSetting setting = target.Mode();
  call.records.push_back({"Mode", RigModeName(setting.mode)});
  call.records.push_back({"Passband", std::to_string(setting.passbandHz)});
  return RigError::Ok;
}

RigError SetMode(RigTarget& target, Call& call) {
  const std::optional<RigMode> mode = ParseRigMode(call.args[0]);
  int passband = 0;
  if (!ParseInt(call.args[1], passband) || passband < kPassbandUnchanged) return RigError::InvalidParameter;
  if (!mode) return OneOf(call.args[0], kOtherModes) ? RigError::NotAvailable : RigError::InvalidParameter;
  return target.SetMode(*mode, passband);
}

RigError GetLevel(RigTarget& target, Call& call) {
  if (call.args[0] != "STRENGTH") return RigError::NotAvailable;
  const double db = target.StrengthDb();
  if (!std::isfinite(db)) return RigError::Rejected;
  // Clamped far outside any signal so that the integer cannot overflow.
  call.records.push_back({"Level Value", std::to_string(static_cast<int>(std::lround(std::clamp(db, -999.0, 999.0))))});
  return RigError::Ok;
}

RigError GetVfo(RigTarget&, Call& call) {
  call.records.push_back({"VFO", "VFOA"});
  return RigError::Ok;
}

RigError SetVfo(RigTarget&, Call& call) {
  if (OneOf(call.args[0], kOurVfos)) return RigError::Ok;
  return OneOf(call.args[0], kOtherVfos) ? RigError::NotAvailable : RigError::InvalidParameter;
}

// The client asks both before it sets anything: the receiver is on, and its
// mode is not locked (a client that hears otherwise does not set the mode).
RigError GetPowerStatus(RigTarget&, Call& call) {
  call.records.push_back({"Power Status", "1"});
  return RigError::Ok;
}

RigError GetLockMode(RigTarget&, Call& call) {
  call.records.push_back({"Locked", "0"});
  return RigError::Ok;
}

RigError CheckVfo(RigTarget&, Call& call) {
  call.records.push_back({"", call.extended ? "CHKVFO 0" : "0"});
  return RigError::Ok;
}

// The client's picture of the receiver, in the order hamlib's NET rigctl
// backend reads it: protocol version, model, ITU region; receive ranges
// (start end modes low_power high_power vfo antenna), then transmit ranges,
// each list ended by a line of zeros; tuning steps and filters (modes
// width), each ended by "0 0"; max RIT, XIT and IF shift; announcements;
// preamplifier and attenuator lists; the function, level and parameter
// bits the rig gets and sets; then, from protocol version 1, settings as
// name=value up to "done".
RigError DumpState(RigTarget& target, Call& call) {
  const RigCapabilities caps = target.Capabilities();
  std::uint64_t allModes = 0;
  for (const RigModeInfo& m : caps.modes) allModes |= ModeBit(m.mode);
  std::vector<std::string> lines;
  lines.push_back(std::to_string(kProtocolVersion));
  lines.push_back(std::to_string(kModelNetRigctl));
  lines.push_back(std::to_string(kItuRegion));
  if (allModes != 0 && caps.maxFrequencyHz > caps.minFrequencyHz)
    lines.push_back(Hz(caps.minFrequencyHz) + " " + Hz(caps.maxFrequencyHz) + " " + Hex(allModes) + " -1 -1 " +
                    Hex(kVfoA) + " " + Hex(kAntenna1));
  lines.push_back("0 0 0 0 0 0 0");
  lines.push_back("0 0 0 0 0 0 0");  // no transmitter
  if (allModes != 0) lines.push_back(Hex(allModes) + " " + std::to_string(std::max(1, caps.tuningStepHz)));
  lines.push_back("0 0");
  for (const RigModeInfo& m : caps.modes)
    if (m.normalPassbandHz > 0) lines.push_back(Hex(ModeBit(m.mode)) + " " + std::to_string(m.normalPassbandHz));
  lines.push_back("0 0");
  lines.push_back("0");                  // max RIT
  lines.push_back("0");                  // max XIT
  lines.push_back("0");                  // max IF shift
  lines.push_back("0");                  // announcements
  lines.push_back("0");                  // preamplifiers
  lines.push_back("0");                  // attenuators
  lines.push_back("0x0");                // functions got
  lines.push_back("0x0");                // functions set
  lines.push_back(Hex(kLevelStrength));  // levels got
  lines.push_back("0x0");                // levels set
  lines.push_back("0x0");                // parameters got
  lines.push_back("0x0");                // parameters set
  lines.push_back("vfo_ops=0x0");
  lines.push_back("ptt_type=0x0");
  lines.push_back("targetable_vfo=0x0");
  lines.push_back("has_set_vfo=0");
  lines.push_back("has_get_vfo=1");
  lines.push_back("has_set_freq=1");
  lines.push_back("has_get_freq=1");
  lines.push_back("has_set_conf=0");
  lines.push_back("has_get_conf=0");
  lines.push_back("has_power2mW=0");
  lines.push_back("has_mW2power=0");
  lines.push_back("timeout=0");
  lines.push_back("done");
  for (std::string& l : lines) call.records.push_back({"", std::move(l)});
  return RigError::Ok;
}

constexpr Command kCommands[] = {
    {'f', "get_freq", 0, false, GetFrequency},   {'F', "set_freq", 1, true, SetFrequency},
    {'m', "get_mode", 0, false, GetMode},        {'M', "set_mode", 2, true, SetMode},
    {'l', "get_level", 1, false, GetLevel},      {'v', "get_vfo", 0, false, GetVfo},
    {'V', "set_vfo", 1, true, SetVfo},           {0, "chk_vfo", 0, false, CheckVfo},
    {0, "dump_state", 0, false, DumpState},      {0, "get_powerstat", 0, false, GetPowerStatus},
    {0, "get_lock_mode", 0, false, GetLockMode},
};

const Command* FindCommand(std::string_view name) {
  if (name.size() > 1 && name.front() == '\\') {
    name.remove_prefix(1);
    for (const Command& c : kCommands)
      if (name == c.longName) return &c;
    return nullptr;
  }
  if (name.size() == 1)
    for (const Command& c : kCommands)
      if (c.shortName != 0 && name.front() == c.shortName) return &c;
  return nullptr;
}

bool IsQuit(std::string_view name) { return name == "q" || name == "Q" || name == "\\quit"; }

bool IsText(std::string_view line) {
  for (char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c > 0x7e) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::string Report(RigError e) { return "RPRT " + std::to_string(static_cast<int>(e)) + "\n"; }

bool IsExtendedPrefix(char c) { return c == '+' || c == ';' || c == '|' || c == ','; }

}  // namespace

std::string RigProtocol::OverlongReply() { return Report(RigError::Protocol); }

RigReply RigProtocol::Handle(std::string_view line) {
  if (!IsText(line)) return {Report(RigError::Protocol)};
  std::size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  line.remove_prefix(first);
  if (line.empty()) return {};

  bool extended = false;
  char separator = '\n';
  if (IsExtendedPrefix(line.front())) {
    extended = true;
    separator = line.front();
    if (separator == '+') separator = '\n';
    line.remove_prefix(1);
  }
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.empty()) return {Report(RigError::NotImplemented)};
  if (IsQuit(words[0])) return {"", true};

  const Command* command = FindCommand(words[0]);
  if (!command) return {Report(RigError::NotImplemented)};
  const std::span<const std::string_view> args(words.data() + 1, words.size() - 1);

  Call call;
  call.args = args;
  call.extended = extended;
  const RigError result = args.size() == command->argCount ? command->run(target_, call) : RigError::InvalidParameter;

  std::string out;
  if (extended) {
    out += command->longName;
    out += ':';
    for (std::string_view a : args) {
      out += ' ';
      out += a;
    }
    out += separator;
    if (result == RigError::Ok)
      for (const Record& r : call.records) {
        if (!r.name.empty()) out += r.name + ": ";
        out += r.value;
        out += separator;
      }
    out += Report(result);
    return {out};
  }
  if (result != RigError::Ok) return {Report(result)};
  if (command->isSet) return {Report(RigError::Ok)};
  for (const Record& r : call.records) out += r.value + "\n";
  return {out};
}

}  // namespace rigctl
