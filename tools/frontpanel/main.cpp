// The receiver front panel demo.
//
//   frontpanel [--headless] [--frames N] [--out DIR] [--lines N] [--seconds S] [--scale N]
//              [--layout] [--report-memory]
//              [--iq FILE [--format wav|cu8|cs16|cf32] [--rate HZ] [--center HZ]
//               | --device ARGS [--rate HZ] [--center HZ] [--gain DB]]
//              [--tune HZ] [--mode AM|ECSS|FM|LSB|USB|CW|DRM] [--audio-out FILE.wav] [--no-sound]
//              [--calibrate DB] [--window NAME] [--average N] [--fft N]
//
// Without --iq or --device the panel shows a simulated band. --lines N sets
// the spectrum lines a second (1 .. 1000, default 25); without --iq and
// --device, --rate N means the same, as it always has.
//
// --iq FILE plays a recording in a loop at its real rate: a WAV of two
// channels (8/16/24-bit integer or 32-bit float; its rate from the header, the
// centre from the recorder's metadata or name), or a raw interleaved file
// (cu8, cs16, cf32, by --format or the extension) at --rate HZ. --center HZ
// sets (or, for a WAV, overrides) the band's centre. --device ARGS receives
// live through SoapySDR (when built in) at --rate (default 2.4 MHz),
// --center (default 100 MHz) and --gain (default 30 dB); the RF gain slider
// then sets the device's gain and tuning beyond the band's edge moves it.
// --tune and --mode set the start (default: the centre, AM). The audio goes
// to the sound device (unless --no-sound, or none is there) and with
// --audio-out to a 16-bit mono WAV at 48 kHz. --calibrate DB is added to the
// channel's dBFS to give the S-meter's dBm (S9 = -73 dBm; default -30,
// roughly an 8-bit dongle at a middle gain). The
// spectrum: --fft N points a frame (power of two, 64 .. 65536, default
// 4096), --window rect|hann|hamming|blackman|blackman-harris|flattop
// (default blackman-harris), --average N lines (1: none; default 2).
//
// Exit status: 0 when it ran; 2 for a usage error (unknown argument, a value
// out of range, an unknown format, mode or window); 1 when the input cannot
// be used (a missing, malformed or truncated file, no samples, a zero rate,
// no such device, an audio file that cannot be written). Every refusal says
// why on standard error, before any window or thread is started.
//
// --scale N (1 .. 4) shows every pixel of the panel as an N x N block in the
// window, for high-density screens; the headless run and its PNGs keep the
// panel's own size. --layout prints where the displays and the mode keys are
// (form pixels: x y width height) once the panel is shown, one per line:
//   layout spectrum X Y W H / layout waterfall X Y W H / layout key MODE X Y W H
// In a window when a display is there; with --headless (or without a
// display) it runs on the off-screen host, writes a PNG of the panel after
// every line to DIR (with --out; frame-NNNNN.png, NNNNN the line's number: a
// real receiver's lines that came within one tick are drawn together and the
// picture is named after the last) and stops after N lines (--frames,
// default 100; a real receiver may pass N by the lines of that last tick) or
// S seconds. It prints the process's CPU share of one core at the end.
// With --report-memory it prints the resident memory, the live GDI objects
// and device contexts and the bitmaps' pixel memory before the panel is made,
// once it has shown its first line, when it stops and after it is freed
// (lines "frontpanel: memory PHASE: rss_kib=... gdi_objects=... dcs=...
// bitmap_bytes=...", read by scripts/soak).

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>

#include "IqReceiver.h"
#include "Panel.h"
#include "radio/SoapySource.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"
#include "vcl/WindowHost.h"

namespace {
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void ReportMemory(const char* phase) {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  std::printf("frontpanel: memory %s: rss_kib=%ld gdi_objects=%zu dcs=%zu bitmap_bytes=%lld\n", phase,
              resident * (sysconf(_SC_PAGESIZE) / 1024), GdiObjectCount(), GdiDcCount(),
              static_cast<long long>(BitmapMemoryInUse()));
  std::fflush(stdout);
}

[[noreturn]] void Usage(const std::string& why) {
  std::cerr << "frontpanel: " << why << "\n"
            << "usage: frontpanel [--headless] [--frames N] [--out DIR] [--lines N] [--seconds S]"
               " [--scale N] [--layout] [--report-memory]\n"
               "                  [--iq FILE [--format wav|cu8|cs16|cf32] [--rate HZ] [--center HZ]"
               " | --device ARGS [--rate HZ] [--center HZ] [--gain DB]]\n"
               "                  [--tune HZ] [--mode AM|ECSS|FM|LSB|USB|CW|DRM] [--audio-out FILE.wav]"
               " [--no-sound]\n"
               "                  [--calibrate DB] [--window NAME] [--average N] [--fft N]\n";
  std::exit(2);
}

// The input cannot be used: status 1.
[[noreturn]] void Refuse(const std::string& why) {
  std::cerr << "frontpanel: " << why << "\n";
  std::exit(1);
}

const char* Value(int& i, int argc, char** argv) {
  if (i + 1 >= argc) Usage(std::string(argv[i]) + " needs a value");
  return argv[++i];
}

// A real number (2400000, 2.4e6), finite and within lo .. hi.
double Real(int& i, int argc, char** argv, double lo, double hi) {
  const char* text = Value(i, argc, argv);
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end || !std::isfinite(v) || v < lo || v > hi)
    Usage(std::string(argv[i - 1]) + " out of range: " + text);
  return v;
}

long Number(int& i, int argc, char** argv, long lo, long hi) {
  const char* text = Value(i, argc, argv);
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || v < lo || v > hi) Usage(std::string(argv[i - 1]) + " out of range");
  return v;
}
}  // namespace

int main(int argc, char** argv) {
  bool headless = false, layout = false, reportMemory = false, sound = true;
  long frames = -1, lines = -1, seconds = -1, scale = 1;
  std::string out, iqPath, deviceArgs, audioOut;
  std::optional<double> sampleRate, center, tune, gain;
  std::optional<radio::IqFormat> format;
  std::optional<radio::Mode> mode;
  radio::EngineOptions engineOptions;
  engineOptions.spectrum.points = TFrontPanel::kWaterfallWidth;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--iq")
      iqPath = Value(i, argc, argv);
    else if (a == "--device")
      deviceArgs = Value(i, argc, argv);
    else if (a == "--format") {
      const std::string name = Value(i, argc, argv);
      format = radio::ParseIqFormat(name);
      if (!format) Usage("unknown format " + name + " (wav, cu8, cs16 or cf32)");
    } else if (a == "--center")
      center = Real(i, argc, argv, 0, 1e12);
    else if (a == "--tune")
      tune = Real(i, argc, argv, 0, 1e12);
    else if (a == "--gain")
      gain = Real(i, argc, argv, -100, 100);
    else if (a == "--calibrate")
      engineOptions.calibrateDb = Real(i, argc, argv, -300, 300);
    else if (a == "--mode") {
      const std::string name = Value(i, argc, argv);
      mode = radio::ParseMode(name);
      if (!mode) Usage("unknown mode " + name + " (AM, ECSS, FM, LSB, USB, CW or DRM)");
    } else if (a == "--window") {
      const std::string name = Value(i, argc, argv);
      const auto window = radio::ParseWindow(name);
      if (!window) Usage("unknown window " + name + " (rect, hann, hamming, blackman, blackman-harris, flattop)");
      engineOptions.spectrum.window = *window;
    } else if (a == "--average")
      engineOptions.spectrum.averaging = static_cast<float>(1.0 / Real(i, argc, argv, 1, 1000));
    else if (a == "--fft") {
      const long n = Number(i, argc, argv, 64, 65536);
      if ((n & (n - 1)) != 0) Usage("--fft must be a power of two");
      engineOptions.spectrum.fftSize = static_cast<int>(n);
    } else if (a == "--audio-out")
      audioOut = Value(i, argc, argv);
    else if (a == "--no-sound")
      sound = false;
    else if (a == "--lines")
      lines = Number(i, argc, argv, 1, 1000);
    else if (a == "--rate") {
      // The sample rate of a recording or a device; the line rate of the
      // simulated band (decided below, once every argument is read).
      sampleRate = Real(i, argc, argv, 0, 1e9);
    } else if (a == "--headless")
      headless = true;
    else if (a == "--layout")
      layout = true;
    else if (a == "--frames")
      frames = Number(i, argc, argv, 1, 1000000);
    else if (a == "--seconds")
      seconds = Number(i, argc, argv, 1, 86400);
    else if (a == "--scale")
      scale = Number(i, argc, argv, 1, TWindowHost::kMaxScale);
    else if (a == "--report-memory")
      reportMemory = true;
    else if (a == "--out") {
      if (i + 1 >= argc) Usage("--out needs a folder");
      out = argv[++i];
    } else
      Usage("unknown argument " + a);
  }
  const bool simulated = iqPath.empty() && deviceArgs.empty();
  if (!iqPath.empty() && !deviceArgs.empty()) Usage("--iq and --device exclude each other");
  if (simulated) {
    if (sampleRate) {
      if (*sampleRate < 1 || *sampleRate > 1000 || *sampleRate != std::floor(*sampleRate)) Usage("--rate out of range");
      if (lines < 0) lines = static_cast<long>(*sampleRate);
    }
    if (center || tune || gain || format || mode || !audioOut.empty())
      Usage("--center, --tune, --gain, --format, --mode and --audio-out need --iq or --device");
  }
  if (lines < 0) lines = 25;

  // The input is opened, and refused, before anything starts.
  std::unique_ptr<PanelReceiver> receiver;
  if (!simulated) {
    try {
      std::unique_ptr<radio::IqSource> source;
      if (!iqPath.empty()) {
        radio::IqFileOptions file;
        file.path = iqPath;
        file.format = format;
        file.rate = sampleRate.value_or(0);
        file.centerHz = center;
        source = radio::OpenIqFile(file);
        if (sampleRate && source->SampleRate() != *sampleRate)
          std::cout << "frontpanel: the recording states its own rate, " << std::fixed << std::setprecision(0)
                    << source->SampleRate() << " samples a second: --rate " << *sampleRate << " is not used\n";
      } else {
        radio::SoapyOptions device;
        device.args = deviceArgs;
        if (sampleRate) device.rate = *sampleRate;
        if (center) device.centerHz = *center;
        if (gain) device.gainDb = *gain;
        source = radio::OpenSoapySource(device);
      }
      const double start = source->CenterHz() - source->SampleRate() / 2;
      const double stop = source->CenterHz() + source->SampleRate() / 2;
      if (tune && (*tune < start || *tune > stop)) {
        char band[96];
        std::snprintf(band, sizeof band, "--tune %.0f lies outside the band %.0f .. %.0f Hz", *tune, start, stop);
        Usage(band);
      }
      engineOptions.linesPerSecond = static_cast<double>(lines);
      engineOptions.audioOutPath = audioOut;
      engineOptions.soundDevice = sound;
      auto engine = std::make_unique<radio::Engine>(std::move(source), engineOptions);
      if (sound) {
        std::cout << "frontpanel: " << engine->SoundNote()
                  << (engine->SoundDevice() || audioOut.empty() ? "" : "; audio to the file only") << "\n";
      }
      std::cout << "frontpanel: playing " << engine->Describe() << "\n";
      auto iq = std::make_unique<IqReceiver>(std::move(engine));
      if (tune) iq->SetTuning(*tune);
      if (mode) iq->SetMode(*mode);
      receiver = std::move(iq);
    } catch (const radio::SourceError& e) {
      Refuse(e.what());
    } catch (const std::invalid_argument& e) {
      // The options were checked above: what is left is the input's own
      // (a recording at a rate no receiver has, say).
      Refuse((iqPath.empty() ? deviceArgs : iqPath) + ": cannot be received: " + e.what());
    }
  }

  std::string why;
  std::unique_ptr<THost> host = CreateBestHost(headless, &why);
  auto* offscreen = dynamic_cast<THeadlessHost*>(host.get());
  if (auto* window = dynamic_cast<TWindowHost*>(host.get())) window->SetScale(static_cast<int>(scale));
  if (offscreen && !headless) std::cout << "frontpanel: running headless: " << why << "\n";
  if (offscreen && frames < 0 && seconds < 0) frames = 100;
  if (offscreen && !headless && out.empty()) {
    // Nothing to show the panel on: keep its pictures instead.
    out = "out/frontpanel";
    std::cout << "frontpanel: writing the frames to " << out << "/\n";
  }
  if (!out.empty()) std::filesystem::create_directories(out);

  if (reportMemory) ReportMemory("before");
  auto panel = std::make_unique<TFrontPanel>(nullptr, static_cast<int>(lines), std::move(receiver));
  host->Show(panel.get());
  if (layout) {
    auto print = [](const std::string& what, TControl* c) {
      const TPoint o = c->ClientToScreen({0, 0});
      std::printf("layout %s %d %d %d %d\n", what.c_str(), o.X, o.Y, c->Width(), c->Height());
    };
    print("spectrum", panel->Spectrum());
    print("waterfall", panel->Waterfall());
    for (int key = modebutt::bAM; key <= modebutt::bDRM; ++key) {
      print(std::string("key ") + PanelReceiver::ModeName(static_cast<PanelReceiver::Mode>(key)),
            panel->Keys()->ModeKey(key));
    }
    std::fflush(stdout);
  }
  const auto started = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };

  panel->OnLine = [&](long long line) {
    // The start is taken after two seconds of lines, once everything drawn
    // on first use exists (pictures and canvases that controls make then).
    if (reportMemory && line == std::max<long long>(1, 2 * lines)) ReportMemory("start");
    if (!out.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%05lld.png", line);
      host->SavePng((std::filesystem::path(out) / name).string());
    }
    if ((frames > 0 && line >= frames) || (seconds > 0 && elapsed() >= static_cast<double>(seconds))) {
      panel->Stop();  // exactly N lines: a tick still on its way makes none
      Application.Terminate();
    }
  };
  panel->Start();
  if (offscreen) {
    // The off-screen clock runs in real time, so that the lines (a worker
    // thread's ticks), the form's own timers (the LED's blinking, the
    // meter's redraw count) and the painting all happen as in the window.
    offscreen->SetRealTimeThreads(true);
    // A receiver whose input has failed makes no more lines: the run ends.
    while (!Application.Terminated() && panel->Receiver().Problem().empty()) offscreen->Advance(20);
  } else {
    Application.SetMainForm(panel.get());
    Application.Run();
  }
  panel->Stop();
  if (reportMemory) ReportMemory("end");
  const double wall = elapsed();
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("frontpanel: %lld lines in %.2f s (%.1f lines/s), CPU %.1f%% of one core\n", panel->Lines(), wall,
              static_cast<double>(panel->Lines()) / wall, 100.0 * cpu / wall);
  int status = 0;
  if (auto* iq = dynamic_cast<IqReceiver*>(&panel->Receiver())) {
    const radio::EngineState state = iq->Engine().State();
    std::printf("frontpanel: received %llu samples (%.2f s of signal)\n",
                static_cast<unsigned long long>(state.samples),
                static_cast<double>(state.samples) / iq->Engine().SampleRate());
    if (!iq->Problem().empty()) {
      std::fprintf(stderr, "frontpanel: the input %s\n", iq->Problem().c_str());
      status = 1;
    }
  }
  std::fflush(stdout);
  panel.reset();
  if (reportMemory) ReportMemory("freed");
  return status;
}
