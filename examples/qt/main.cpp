// The package's controls inside a Qt 6 program.
//
// A Qt window holds a FormWidget (FormWidget.h), which shows a form of the
// package's controls through the embedded host, and a Qt label under it.
// The form (Panel.h): an S-meter, a slide bar setting the meter's mean
// level, and a row of mode keys (a radio group). A QTimer feeds the meter
// its readings; a worker thread hands one call over to the user-interface
// thread through the host, as a receiver's threads do.
//
//   qt_example [--rate HZ] [--quit-after MS]
//     --rate HZ        S-meter readings a second, 1 .. 1000 (default 60)
//     --quit-after MS  ends the run after MS milliseconds (exit status 0)
// Closing the window ends the run. Lines on standard output:
//   qt: WxH (platform NAME)      the form's size once shown, Qt's platform
//   key NAME X Y W H             where each mode key is, in window pixels
//   slider X Y W H               where the slide bar is, in window pixels
//   mode NAME down|up            a mode key was clicked; its state after
//   level N                      the slide bar moved to N
//   size WxH                     the form followed the widget to a new size
//   cursor arrow|hand|none|picture|other   the cursor the controls asked for
//   handed over in X ms          the worker's hand-over ran
//   frames N                     paint events of the form at the end
// Exit status 2: bad arguments.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "FormWidget.h"
#include "Panel.h"
#include "rtl/Kernel.h"
#include "rtl/Threads.h"

namespace {

struct Options {
  int rate = 60;
  long quitAfterMs = 0;  // 0: run until the window closes
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    char* end = nullptr;
    if (a == "--rate" && hasValue) {
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || v < 1 || v > 1000) return false;
      o.rate = static_cast<int>(v);
    } else if (a == "--quit-after" && hasValue) {
      o.quitAfterMs = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || o.quitAfterMs < 1 || o.quitAfterMs > std::numeric_limits<int>::max()) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Hands one call over to the user-interface thread a little after the start.
class THandOverWorker : public TThread {
public:
  THandOverWorker() : TThread(true) {}
  ~THandOverWorker() override { TerminateAndWait(); }
  THandOverWorker(const THandOverWorker&) = delete;
  THandOverWorker& operator=(const THandOverWorker&) = delete;

protected:
  void Execute() override {
    for (int i = 0; i < 30 && !Terminated(); ++i) Sleep(10);
    if (Terminated()) return;
    const auto asked = std::chrono::steady_clock::now();
    Synchronize([asked] {
      const auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
      std::printf("handed over in %lld ms\n", static_cast<long long>(waited.count()));
      std::fflush(stdout);
    });
  }
};

const char* CursorName(Qt::CursorShape shape) {
  switch (shape) {
    case Qt::ArrowCursor: return "arrow";
    case Qt::PointingHandCursor: return "hand";
    case Qt::BlankCursor: return "none";
    case Qt::BitmapCursor: return "picture";
    default: return "other";
  }
}

void Say(const char* format, auto... values) {
  std::printf(format, values...);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes Qt's own options (-platform ...) first
  Options opt;
  if (!ParseOptions(argc, argv, opt)) {
    std::fprintf(stderr, "usage: qt_example [--rate HZ (1 .. 1000)] [--quit-after MS]\n");
    return 2;
  }

  QWidget window;
  window.setWindowTitle("Qt embedded controls");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* view = new FormWidget;  // the host first: the form's controls are made on it
  auto* status = new QLabel;
  layout->addWidget(view, 1);
  layout->addWidget(status);

  uint64_t frames = 0;
  {
    Panel panel;
    std::string mode = "USB";
    auto showStatus = [&] {
      status->setText(QString("%1, level %2").arg(mode.c_str()).arg(panel.Level()->Position()));
    };
    panel.OnMode = [&](TModeButt* key) {
      mode = Panel::ModeName(key->Type());
      Say("mode %s %s\n", mode.c_str(), key->Down() ? "down" : "up");
      showStatus();
    };
    panel.OnLevel = [&](int level) {
      Say("level %d\n", level);
      showStatus();
    };
    showStatus();
    view->OnFormResized = [](int w, int h) { Say("size %dx%d\n", w, h); };
    view->OnCursorShown = [](const QCursor& c) { Say("cursor %s\n", CursorName(c.shape())); };
    view->SetForm(panel.Form());

    // The readings: a swing of 2 s around the slide bar's level, `rate` a
    // second on the widget's clock (reading n at n * 1000 / rate ms, so
    // that a rate that does not divide 1000 keeps its average).
    QTimer readings;
    readings.setSingleShot(true);
    readings.setTimerType(Qt::PreciseTimer);
    uint64_t readingCount = 0;
    const uint64_t firstReadingMs = view->NowMs();
    QObject::connect(&readings, &QTimer::timeout, [&] {
      panel.Meter()->SetFPosition(panel.Reading(static_cast<double>(view->NowMs() % 2000) / 2000.0));
      view->Refresh();
      const uint64_t next = firstReadingMs + ++readingCount * 1000 / static_cast<uint64_t>(opt.rate);
      const uint64_t now = view->NowMs();
      readings.start(next > now ? static_cast<int>(next - now) : 0);
    });
    readings.start(0);

    window.show();
    Say("qt: %dx%d (platform %s)\n", panel.Form()->Width(), panel.Form()->Height(),
        QGuiApplication::platformName().toUtf8().constData());
    for (TModeButt* k : panel.Keys()) {
      const QPoint at = view->mapTo(&window, QPoint(k->Left(), k->Top()));
      Say("key %s %d %d %d %d\n", Panel::ModeName(k->Type()), at.x(), at.y(), k->Width(), k->Height());
    }
    const TSlideBar* bar = panel.Level();
    const QPoint barAt = view->mapTo(&window, QPoint(bar->Left(), bar->Top()));
    Say("slider %d %d %d %d\n", barAt.x(), barAt.y(), bar->Width(), bar->Height());
    if (opt.quitAfterMs > 0) QTimer::singleShot(static_cast<int>(opt.quitAfterMs), &app, &QApplication::quit);

    THandOverWorker worker;
    worker.Resume();
    app.exec();
    readings.stop();
    worker.TerminateAndWait();
    frames = view->FramesPainted();
    view->SetForm(nullptr);
  }
  Say("frames %llu\n", static_cast<unsigned long long>(frames));
  return 0;
}
