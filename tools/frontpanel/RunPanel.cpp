#include "RunPanel.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BookmarkFile.h"
#include "IqReceiver.h"
#include "OpenReceiver.h"
#include "Panel.h"
#include "PanelRigTarget.h"
#include "rigctl/RigServer.h"
#include "vcl/ExtCtrls.h"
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

void PrintLayout(TFrontPanel& panel) {
  auto print = [](const std::string& what, TControl* c) {
    const TPoint o = c->ClientToScreen({0, 0});
    std::printf("layout %s %d %d %d %d\n", what.c_str(), o.X, o.Y, c->Width(), c->Height());
  };
  print("spectrum", panel.Spectrum());
  print("waterfall", panel.Waterfall());
  for (int key = modebutt::bAM; key <= modebutt::bDRM; ++key) {
    print(std::string("key ") + PanelReceiver::ModeName(static_cast<PanelReceiver::Mode>(key)),
          panel.Keys()->ModeKey(key));
  }
  print("key WFM", panel.Keys()->WideFmKey());
  print("readout", panel.Readout());
  print("bookmarks", panel.Bookmarks()->List());
  print("bookmark-add", panel.Bookmarks()->AddKey());
  std::fflush(stdout);
}
}  // namespace

int RunPanel(const FrontPanelOptions& o, std::unique_ptr<PanelReceiver> receiver) {
  // The bookmarks, before any window: a bad list is one line, status 1.
  std::vector<Bookmark> bookmarkList;
  if (!o.bookmarksPath.empty()) {
    try {
      bookmarkList = bookmarks::Read(o.bookmarksPath);
    } catch (const std::exception& e) {
      std::cerr << "frontpanel: " << e.what() << "\n";
      return 1;
    }
  }
  std::string why;
  std::unique_ptr<THost> host = CreateBestHost(o.headless, &why);
  auto* offscreen = dynamic_cast<THeadlessHost*>(host.get());
  if (auto* window = dynamic_cast<TWindowHost*>(host.get())) window->SetScale(static_cast<int>(o.scale));
  if (offscreen && !o.headless) std::cout << "frontpanel: running headless: " << why << "\n";
  long frames = o.frames;
  if (offscreen && frames < 0 && o.seconds < 0) frames = 100;
  std::string out = o.out;
  if (offscreen && !o.headless && out.empty()) {
    // Nothing to show the panel on: keep its pictures instead.
    out = "out/frontpanel";
    try {
      MakeFolder(out);
    } catch (const InputError& e) {
      std::cerr << "frontpanel: " << e.what() << "\n";
      return 1;
    }
    std::cout << "frontpanel: writing the frames to " << out << "/\n";
  }

  if (o.reportMemory) ReportMemory("before");
  auto* iq = dynamic_cast<IqReceiver*>(receiver.get());
  // The layout: the compiled-in form, or --form's. A malformed form is
  // refused with its FILE:LINE:COLUMN, a missing control by its name.
  std::unique_ptr<TFrontPanel> panel;
  try {
    panel = std::make_unique<TFrontPanel>(nullptr, static_cast<int>(o.lines), std::move(receiver), o.layoutPath);
  } catch (const std::exception& e) {
    std::cerr << "frontpanel: " << e.what() << "\n";
    return 1;
  }
  // A width given on the command line, as the bandwidth keys would set it
  // (the nearest key lights; the receiver takes the width exactly).
  if (o.bandwidth) panel->SelectBandwidth(*o.bandwidth);
  panel->Bookmarks()->SetBookmarks(std::move(bookmarkList), o.bookmarksPath);
  host->Show(panel.get());
  // Rig control: the server's thread meets the panel in its target, which
  // the panel serves on every line.
  std::unique_ptr<PanelRigTarget> rigTarget;
  std::unique_ptr<rigctl::RigServer> rigServer;
  if (o.rigctlPort) {
    rigTarget = std::make_unique<PanelRigTarget>(*panel);
    rigctl::RigServerOptions listen;
    listen.port = static_cast<uint16_t>(*o.rigctlPort);
    if (!o.rigctlAddress.empty()) listen.address = o.rigctlAddress;
    rigServer = std::make_unique<rigctl::RigServer>(*rigTarget, listen);
    try {
      rigServer->Start();
    } catch (const std::exception& e) {
      std::cerr << "frontpanel: " << e.what() << "\n";
      return 1;
    }
    std::printf("frontpanel: rig control on %s:%u\n", listen.address.c_str(), static_cast<unsigned>(rigServer->Port()));
    std::fflush(stdout);
  }
  if (o.printLayout) PrintLayout(*panel);
  const auto started = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };

  // A frame that cannot be written ends the run (the lines come on this
  // thread, handed over by the panel's timer, whose worker an escaping
  // exception would end without a word).
  std::string writeError;
  bool startReported = false;
  panel->OnLine = [&](long long line) {
    if (rigTarget) rigTarget->Serve();
    // The start is taken after two seconds of lines, once everything drawn
    // on first use exists (pictures and canvases that controls make then).
    // Lines that come together may skip a number: the first at or past it.
    if (o.reportMemory && !startReported && line >= std::max<long long>(1, 2 * o.lines)) {
      startReported = true;
      ReportMemory("start");
    }
    if (!out.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%05lld.png", line);
      try {
        errno = 0;
        host->SavePng((std::filesystem::path(out) / name).string());
      } catch (const std::exception& e) {
        // The PNG writer names the file but may give a write's failure
        // without its cause ("Write Error"): errno still holds it.
        const int cause = errno;
        writeError = e.what();
        if (cause != 0 && writeError.find(std::strerror(cause)) == std::string::npos)
          writeError += std::string(": ") + std::strerror(cause);
        panel->Stop();
        Application.Terminate();
        return;
      }
    }
    if ((frames > 0 && line >= frames) || (o.seconds > 0 && elapsed() >= static_cast<double>(o.seconds))) {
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
    // So does a recording that can no longer be written (in a window the
    // panel shows it and the run goes on).
    while (!Application.Terminated() && panel->Receiver().Problem().empty() &&
           (iq == nullptr || iq->RecordingProblem().empty()))
      offscreen->Advance(20);
  } else {
    // A lost device is shown on the panel and the run goes on; audio that
    // can no longer be written ends it, as off screen.
    TTimer watch(nullptr);
    watch.SetInterval(100);
    watch.SetEnabled(iq != nullptr);
    watch.OnTimer = [&](TObject*) {
      if (!iq->Engine().AudioFileError().empty()) Application.Terminate();
    };
    Application.SetMainForm(panel.get());
    Application.Run();
  }
  if (rigServer) rigServer->Stop();
  panel->Stop();
  if (o.reportMemory) ReportMemory("end");
  const double wall = elapsed();
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("frontpanel: %lld lines in %.2f s (%.1f lines/s), CPU %.1f%% of one core\n", panel->Lines(), wall,
              static_cast<double>(panel->Lines()) / wall, 100.0 * cpu / wall);
  int status = 0;
  if (!writeError.empty()) {
    std::fprintf(stderr, "frontpanel: %s\n", writeError.c_str());
    status = 1;
  }
  if (iq) {
    const radio::EngineState state = iq->Engine().State();
    std::printf("frontpanel: received %llu samples (%.2f s of signal)\n",
                static_cast<unsigned long long>(state.samples),
                static_cast<double>(state.samples) / iq->Engine().SampleRate());
    // A recording still running is completed, and one that failed is said.
    if (iq->Recording()) iq->SetRecording(false);
    if (!iq->RecordingProblem().empty()) {
      std::fprintf(stderr, "frontpanel: %s\n", iq->RecordingProblem().c_str());
      status = 1;
    }
    // The audio file is completed here, so that a failure to is reported.
    const bool audioWritten = iq->Engine().CloseAudioFile();
    if (!audioWritten) {
      std::fprintf(stderr, "frontpanel: %s\n", iq->Engine().AudioFileError().c_str());
      status = 1;
    } else if (!iq->Problem().empty()) {
      std::fprintf(stderr, "frontpanel: the input %s\n", iq->Problem().c_str());
      status = 1;
    }
  }
  std::fflush(stdout);
  panel.reset();
  if (o.reportMemory) ReportMemory("freed");
  return status;
}
