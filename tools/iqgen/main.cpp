// Writes an IQ recording of a made-up band to try the receiver on:
//
//   iqgen FILE [--format wav|cu8|cs16|cf32] [--bits 8|16|24|32] [--rate HZ] [--center HZ] [--seconds S]
//
// Defaults: the format from the extension (cu8 when there is none known),
// 2.4 MS/s, centre 7.2 MHz, 4 s. The band, as offsets from the centre:
//   -600 kHz  AM, a slow scale of tones (strong)
//   -250 kHz  USB, two tones of 700 and 1900 Hz keyed as syllables
//    -20 kHz  CW, "CQ TEST" in Morse at 18 words a minute
//    +80 kHz  AM, 1 kHz at 60 %, fading slowly
//   +300 kHz  FM, a 800 Hz tone at 2.5 kHz deviation
//   +750 kHz  AM, weak, 400 Hz
// over a noise floor. The recording loops without a click at its end when
// S is a whole number of seconds.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "radio/IqFile.h"

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

constexpr const char* kUsage =
    "usage: iqgen FILE [--format wav|cu8|cs16|cf32] [--bits 8|16|24|32] [--rate HZ] [--center HZ] [--seconds S]\n"
    "exit status: 0 written, 1 the file cannot be written, 2 a bad command line\n";

// A bad command line: one line, status 2.
[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "iqgen: %s (try --help)\n", why.c_str());
  std::exit(2);
}

// The option's value, which may not be missing or empty.
const char* Value(int& i, int argc, char** argv) {
  if (i + 1 >= argc) Usage(std::string(argv[i]) + " needs a value");
  if (!*argv[i + 1]) Usage(std::string(argv[i]) + " needs a value, not an empty one");
  return argv[++i];
}

double Real(int& i, int argc, char** argv, double lo, double hi) {
  const char* text = Value(i, argc, argv);
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end || !std::isfinite(v) || v < lo || v > hi)
    Usage(std::string(argv[i - 1]) + " out of range: " + text);
  return v;
}

// A write that failed leaves a recording cut short, whose header may declare
// more than it holds: the file is removed rather than left to be played as
// if complete, when it is a regular file this run made or rewrote (one the
// write could not even open is left as it was).
struct FileStamp {
  bool exists = false;
  struct stat st {};
};
FileStamp Stamp(const std::string& path) {
  FileStamp f;
  f.exists = ::lstat(path.c_str(), &f.st) == 0;
  return f;
}
bool RemovePartial(const std::string& path, const FileStamp& before) {
  const FileStamp now = Stamp(path);
  if (!now.exists || !S_ISREG(now.st.st_mode)) return false;
  const bool rewritten = !before.exists || now.st.st_ino != before.st.st_ino || now.st.st_size != before.st.st_size ||
                         now.st.st_mtim.tv_sec != before.st.st_mtim.tv_sec ||
                         now.st.st_mtim.tv_nsec != before.st.st_mtim.tv_nsec;
  return rewritten && ::unlink(path.c_str()) == 0;
}

// Morse for "CQ TEST": 1 = dit, 3 = dah, 0 = gap between letters, 7 = word gap.
const int kMorse[] = {3, 1, 3, 1, 0, 3, 3, 1, 3, 7, 3, 0, 1, 0, 1, 1, 1, 0, 3, 7};

// Whether the CW key is down at time t (a dit of 1.2 / wpm s).
bool KeyDown(double t, double wpm) {
  const double dit = 1.2 / wpm;
  double at = 0, total = 0;
  for (int e : kMorse) total += (e == 0 ? 2 : e == 7 ? 6 : e + 1) * dit;
  t = std::fmod(t, total);
  for (int e : kMorse) {
    const double on = (e == 0 || e == 7) ? 0 : e * dit;
    const double length = (e == 0 ? 2 : e == 7 ? 6 : e + 1) * dit;
    if (t < at + length) return t < at + on;
    at += length;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (argc < 2 || !*argv[1] || argv[1][0] == '-') Usage("give the file to write first");
  const std::string path = argv[1];
  radio::IqWriteOptions o;
  o.rate = 2400000;
  o.centerHz = 7200000;
  double seconds = 4;
  bool formatGiven = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--format") {
      const std::string name = Value(i, argc, argv);
      const auto f = radio::ParseIqFormat(name);
      if (!f) Usage("unknown format " + name + " (wav, cu8, cs16 or cf32)");
      o.format = *f;
      formatGiven = true;
    } else if (a == "--bits") {
      const double bits = Real(i, argc, argv, 8, 32);
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) Usage("--bits must be 8, 16, 24 or 32");
      o.wavBits = static_cast<int>(bits);
    } else if (a == "--rate") {
      o.rate = Real(i, argc, argv, 48000, 20e6);
    } else if (a == "--center") {
      o.centerHz = Real(i, argc, argv, 0, 1e11);
    } else if (a == "--seconds") {
      seconds = Real(i, argc, argv, 0.1, 60);
    } else {
      Usage("unknown argument " + a);
    }
  }
  if (!formatGiven) {
    const std::string ext = path.size() > 4 ? path.substr(path.rfind('.') + 1) : "";
    o.format = radio::ParseIqFormat(ext).value_or(radio::IqFormat::Cu8);
  }

  const double rate = o.rate;
  const size_t n = static_cast<size_t>(std::llround(rate * seconds));
  std::vector<radio::Sample> s(n);
  std::mt19937 random(11);
  std::normal_distribution<float> noise(0.0f, 0.004f);
  // Stations beyond the band are left out.
  auto inBand = [&](double offset) { return std::abs(offset) < rate * 0.45; };
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    std::complex<double> x(noise(random), noise(random));
    auto carrier = [&](double offset, double amplitude, double phase = 0) {
      if (inBand(offset)) x += std::polar(amplitude, kTwoPi * offset * t + phase);
    };
    // AM, a scale of tones a quarter second each.
    {
      const double notes[] = {440, 494, 523, 587, 659, 587, 523, 494};
      const double f = notes[static_cast<size_t>(t * 4) % std::size(notes)];
      carrier(-600e3, 0.12 * (1 + 0.7 * std::sin(kTwoPi * f * t)));
    }
    // USB: two tones above the suppressed carrier, in syllables.
    {
      const double envelope = std::pow(std::sin(kTwoPi * 1.5 * t), 2);
      carrier(-250e3 + 700, 0.03 * envelope);
      carrier(-250e3 + 1900, 0.02 * envelope);
    }
    if (KeyDown(t, 18)) carrier(-20e3, 0.02);
    carrier(80e3, 0.05 * (0.6 + 0.4 * std::sin(kTwoPi * 0.25 * t)) * (1 + 0.6 * std::sin(kTwoPi * 1000 * t)));
    if (inBand(300e3)) x += std::polar(0.04, kTwoPi * 300e3 * t - 2500.0 / 800.0 * std::cos(kTwoPi * 800 * t));
    carrier(750e3, 0.004 * (1 + 0.5 * std::sin(kTwoPi * 400 * t)));
    s[i] = {static_cast<float>(x.real()), static_cast<float>(x.imag())};
  }
  const FileStamp before = Stamp(path);
  try {
    radio::WriteIqFile(path, o, s.data(), s.size());
  } catch (const radio::SourceError& e) {
    const bool removed = RemovePartial(path, before);
    std::fprintf(stderr, "iqgen: %s%s\n", e.what(), removed ? " (the partial file is removed)" : "");
    return 1;
  }
  std::printf("iqgen: wrote %s: %s, %.3f MS/s, centre %.3f MHz, %.1f s\n", path.c_str(), radio::IqFormatName(o.format),
              rate / 1e6, *o.centerHz / 1e6, seconds);
  return 0;
}
