// The receiver front panel demo.
//
//   frontpanel [--headless] [--frames N] [--out DIR] [--rate LINES_PER_SECOND] [--seconds S] [--scale N]
//              [--layout] [--report-memory]
//
// --scale N (1 .. 4) shows every pixel of the panel as an N x N block in the
// window, for high-density screens; the headless run and its PNGs keep the
// panel's own size. --layout prints where the displays and the mode keys are
// (form pixels: x y width height) once the panel is shown, one per line:
//   layout spectrum X Y W H / layout waterfall X Y W H / layout key MODE X Y W H
// In a window when a display is there; with --headless (or without a
// display) it runs on the off-screen host, writes a PNG of the panel after
// every line to DIR (with --out) and stops after N lines (--frames, default
// 100) or S seconds. It prints the process's CPU share of one core at the end.
// With --report-memory it prints the resident memory, the live GDI objects
// and device contexts and the bitmaps' pixel memory before the panel is made,
// once it has shown its first line, when it stops and after it is freed
// (lines "frontpanel: memory PHASE: rss_kib=... gdi_objects=... dcs=...
// bitmap_bytes=...", read by scripts/soak).

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "Panel.h"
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
            << "usage: frontpanel [--headless] [--frames N] [--out DIR] [--rate LINES_PER_SECOND] [--seconds S]"
               " [--scale N] [--layout] [--report-memory]\n";
  std::exit(2);
}

long Number(int& i, int argc, char** argv, long lo, long hi) {
  if (i + 1 >= argc) Usage(std::string(argv[i]) + " needs a value");
  char* end = nullptr;
  const long v = std::strtol(argv[++i], &end, 10);
  if (!end || *end || v < lo || v > hi) Usage(std::string(argv[i - 1]) + " out of range");
  return v;
}
}  // namespace

int main(int argc, char** argv) {
  bool headless = false, layout = false, reportMemory = false;
  long frames = -1, rate = 25, seconds = -1, scale = 1;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless")
      headless = true;
    else if (a == "--layout")
      layout = true;
    else if (a == "--frames")
      frames = Number(i, argc, argv, 1, 1000000);
    else if (a == "--rate")
      rate = Number(i, argc, argv, 1, 1000);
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
  auto panel = std::make_unique<TFrontPanel>(nullptr, static_cast<int>(rate));
  host->Show(panel.get());
  if (layout) {
    auto print = [](const std::string& what, TControl* c) {
      const TPoint o = c->ClientToScreen({0, 0});
      std::printf("layout %s %d %d %d %d\n", what.c_str(), o.X, o.Y, c->Width(), c->Height());
    };
    print("spectrum", panel->Spectrum());
    print("waterfall", panel->Waterfall());
    for (int mode = modebutt::bAM; mode <= modebutt::bDRM; ++mode) {
      print(std::string("key ") + SimulatedReceiver::ModeName(static_cast<SimulatedReceiver::Mode>(mode)),
            panel->Keys()->ModeKey(mode));
    }
    std::fflush(stdout);
  }
  const auto started = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };

  panel->OnLine = [&](long long line) {
    // The start is taken after two seconds of lines, once everything drawn
    // on first use exists (pictures and canvases that controls make then).
    if (reportMemory && line == std::max<long long>(1, 2 * rate)) ReportMemory("start");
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
    while (!Application.Terminated()) offscreen->Advance(20);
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
  panel.reset();
  if (reportMemory) ReportMemory("freed");
  return 0;
}
