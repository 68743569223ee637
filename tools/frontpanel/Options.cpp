/*
 * Reads the command line in a single pass and fills a FrontPanelOptions. ParseOptions steps an
 * ArgReader from option to option, and the reader's value methods move past the value they take,
 * so the next step lands on the next option. Ranges and names are checked on the spot; rules
 * between options wait for CheckTogether after the loop, so the order of the arguments does not
 * matter to them. A repeated option overwrites its earlier value. Errors leave as a UsageError.
 */
#include "Options.h"

#include <cmath>
#include <cstdlib>

#include "vcl/WindowHost.h"

const char* const kFrontPanelUsage =
    "usage: frontpanel [--headless] [--frames N] [--out DIR] [--lines N] [--seconds S] [--scale N]\n"
    "                  [--form FILE] [--layout] [--report-memory]\n"
    "                  [--iq FILE [--format wav|cu8|cs16|cf32] [--rate HZ] [--center HZ]\n"
    "                   | --device ARGS [--rate HZ] [--center HZ] [--gain DB]]\n"
    "                  [--tune HZ] [--mode AM|ECSS|FM|WFM|LSB|USB|CW|DRM] [--audio-out FILE.wav] [--no-sound]\n"
    "                  [--bandwidth HZ] [--agc fast|medium|slow|off] [--cw-pitch HZ] [--deemphasis US]\n"
    "                  [--calibrate DB] [--window NAME] [--average N] [--fft N] [--record-dir DIR]\n"
    "                  [--rigctl [PORT] [--rigctl-listen ADDR]] [--bookmarks FILE]\n"
    "  --form FILE      a form file that replaces the panel's own layout (FrontPanel.dfm)\n"
    "  --layout         prints where the displays and the mode keys are once the panel is shown\n"
    "  --record-dir DIR where Rec writes its recordings (made if need be; default: the current folder)\n"
    "  --rigctl [PORT]  rig control for logging and digital-mode programs (hamlib's NET rigctl,\n"
    "                   default port 4532) on 127.0.0.1, or on ADDR with --rigctl-listen\n"
    "  --bookmarks FILE the bookmark list (CSV: frequency_hz,mode,bandwidth_hz,name), read at the start;\n"
    "                   Add writes it back\n"
    "exit status: 0 it ran, 1 an input or output that cannot be used, 2 a bad command line\n";

namespace {

// Walks the arguments; each value is taken with the option it belongs to.
class ArgReader {
public:
  ArgReader(int argc, const char* const* argv) : FArgc(argc), FArgv(argv) {}

  // FAt starts at 0, the program's name, so the first call lands on the first real argument.
  // Option may be read only after a call that returned true.
  bool Next() { return ++FAt < FArgc; }
  std::string Option() const { return FArgv[FAt]; }

  // The option's value, which may not be missing or empty.
  std::string Value() {
    // Copied before FAt moves on, because Option would then return the value instead of the name
    // the messages need.
    const std::string option = Option();
    if (FAt + 1 >= FArgc) throw UsageError(option + " needs a value");
    // The text is taken even when it starts with a dash, so "--gain -10" works; it also means
    // "--iq --tune" takes "--tune" as the path.
    const std::string value = FArgv[++FAt];
    if (value.empty()) throw UsageError(option + " needs a value, not an empty one");
    return value;
  }

  // A real number (2400000, 2.4e6), finite and within lo .. hi.
  double Real(double lo, double hi) {
    const std::string option = Option();
    const std::string text = Value();
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "2.4e6" passes, "2.4M" stops at the M and is refused.
    // strtod also reads "nan" and "inf"; a NaN would pass both range comparisons, hence the
    // finiteness test.
    if (end == text.c_str() || *end || !std::isfinite(v) || v < lo || v > hi)
      throw UsageError(option + " out of range: " + text);
    return v;
  }

  // The next argument when it is a number (an optional value); else nothing
  // is taken.
  std::optional<long> OptionalNumber(long lo, long hi) {
    // Looks ahead without moving FAt. In "--rigctl --iq FILE" the text "--iq" is no number, so it
    // stays for the next step of the loop.
    if (FAt + 1 >= FArgc) return std::nullopt;
    const std::string text = FArgv[FAt + 1];
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end) return std::nullopt;
    // From here the argument counts as the option's value: "--rigctl 70000" is a range error, not
    // a missing port followed by an unknown argument.
    const std::string option = Option();
    ++FAt;
    if (v < lo || v > hi) throw UsageError(option + " out of range: " + text);
    return v;
  }

  // A whole decimal number within lo .. hi. "12.5" and "0x10" are refused for the characters left
  // over, and a number too big for a long comes back from strtol as the nearest limit, which the
  // callers' ranges exclude.
  long Number(long lo, long hi) {
    const std::string option = Option();
    const std::string text = Value();
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end || v < lo || v > hi) throw UsageError(option + " out of range: " + text);
    return v;
  }

private:
  int FArgc;
  const char* const* FArgv;
  int FAt = 0;
};

// The options that need or exclude each other, once all are read.
void CheckTogether(FrontPanelOptions& o, bool linesGiven) {
  if (!o.rigctlAddress.empty() && !o.rigctlPort) throw UsageError("--rigctl-listen needs --rigctl");
  if (!o.iqPath.empty() && !o.deviceArgs.empty()) throw UsageError("--iq and --device exclude each other");
  // With a recording or a device the remaining rules do not apply, and --rate keeps its meaning as
  // a sample rate.
  if (!o.Simulated()) return;
  if (o.sampleRate) {
    // The simulated band's line rate, as --rate has always meant there.
    const double rate = *o.sampleRate;
    // Lines a second must be a whole number from 1 to 1000: 50 passes, 25.5 does not.
    if (rate < 1 || rate > 1000 || rate != std::floor(rate)) throw UsageError("--rate out of range");
    // An explicit --lines wins over --rate, whichever came first on the command line.
    if (!linesGiven) o.lines = static_cast<long>(rate);
  }
  // The optionals are tested for being given, not for their value, so "--center 0" is refused here
  // too.
  if (o.center || o.tune || o.gain || o.format || o.mode || !o.audioOut.empty() || o.agc || o.cwPitch || o.deemphasis)
    throw UsageError(
        "--center, --tune, --gain, --format, --mode, --agc, --cw-pitch, --deemphasis and --audio-out need --iq or "
        "--device");
  if (!o.recordDir.empty()) throw UsageError("--record-dir needs --iq or --device");
}

}  // namespace

FrontPanelOptions ParseOptions(int argc, const char* const* argv) {
  FrontPanelOptions o;
  bool linesGiven = false;
  ArgReader args(argc, argv);
  while (args.Next()) {
    const std::string a = args.Option();
    if (a == "--help" || a == "-h") {
      o.help = true;
      // Arguments after --help are not looked at, but a bad one before it has already thrown.
      return o;
    } else if (a == "--rigctl") {
      // The port may be left out, which gives 4532. Setting the optional is what asks for rig
      // control, so a port of 0 still counts as given.
      o.rigctlPort = static_cast<int>(args.OptionalNumber(0, 65535).value_or(4532));
    } else if (a == "--rigctl-listen") {
      o.rigctlAddress = args.Value();
    } else if (a == "--iq") {
      o.iqPath = args.Value();
    } else if (a == "--device") {
      o.deviceArgs = args.Value();
    } else if (a == "--format") {
      const std::string name = args.Value();
      o.format = radio::ParseIqFormat(name);
      if (!o.format) throw UsageError("unknown format " + name + " (wav, cu8, cs16 or cf32)");
    } else if (a == "--center") {
      o.center = args.Real(0, 1e12);
    } else if (a == "--tune") {
      o.tune = args.Real(0, 1e12);
    } else if (a == "--gain") {
      o.gain = args.Real(-100, 100);
    } else if (a == "--calibrate") {
      o.engine.calibrateDb = args.Real(-300, 300);
    } else if (a == "--bandwidth") {
      o.bandwidth = args.Real(100, 48000);
    } else if (a == "--cw-pitch") {
      o.cwPitch = args.Real(0, 5000);
    } else if (a == "--deemphasis") {
      o.deemphasis = args.Real(0, 1000);
    } else if (a == "--agc") {
      const std::string name = args.Value();
      o.agc = radio::ParseAgcSpeed(name);
      if (!o.agc) throw UsageError("unknown AGC speed " + name + " (fast, medium, slow or off)");
    } else if (a == "--mode") {
      const std::string name = args.Value();
      o.mode = radio::ParseMode(name);
      if (!o.mode) throw UsageError("unknown mode " + name + " (AM, ECSS, FM, WFM, LSB, USB, CW or DRM)");
    } else if (a == "--window") {
      const std::string name = args.Value();
      const auto window = radio::ParseWindow(name);
      if (!window)
        throw UsageError("unknown window " + name + " (rect, hann, hamming, blackman, blackman-harris, flattop)");
      o.engine.spectrum.window = *window;
    } else if (a == "--average") {
      // N becomes the weight 1/N: "--average 4" gives 0.25. The lower limit of 1 keeps the weight
      // at 1 or less and rules out a division by zero.
      o.engine.spectrum.averaging = static_cast<float>(1.0 / args.Real(1, 1000));
    } else if (a == "--fft") {
      const long n = args.Number(64, 65536);
      // n & (n - 1) clears the lowest set bit, so only a power of two leaves 0: 1024 & 1023 is 0,
      // while 1000 & 999 is 992. The range has already excluded 0, which would pass.
      if ((n & (n - 1)) != 0) throw UsageError("--fft must be a power of two");
      o.engine.spectrum.fftSize = static_cast<int>(n);
    } else if (a == "--audio-out") {
      o.audioOut = args.Value();
    } else if (a == "--bookmarks") {
      o.bookmarksPath = args.Value();
    } else if (a == "--record-dir") {
      o.recordDir = args.Value();
    } else if (a == "--no-sound") {
      o.sound = false;
    } else if (a == "--lines") {
      o.lines = args.Number(1, 1000);
      // Remembered separately because lines has a default of 25, so its value alone cannot tell
      // whether the option was given.
      linesGiven = true;
    } else if (a == "--rate") {
      // The sample rate of a recording or a device; the line rate of the
      // simulated band (decided once every argument is read).
      o.sampleRate = args.Real(0, 1e9);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--form") {
      o.layoutPath = args.Value();
    } else if (a == "--layout") {
      o.printLayout = true;
    } else if (a == "--frames") {
      o.frames = args.Number(1, 1000000);
    } else if (a == "--seconds") {
      o.seconds = args.Number(1, 86400);
    } else if (a == "--scale") {
      o.scale = args.Number(1, TWindowHost::kMaxScale);
    } else if (a == "--report-memory") {
      o.reportMemory = true;
    } else if (a == "--out") {
      o.out = args.Value();
    } else {
      throw UsageError("unknown argument " + a);
    }
  }
  CheckTogether(o, linesGiven);
  return o;
}
