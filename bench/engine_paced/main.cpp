// The receiver alone at real time: a recording played through the engine at
// its own rate, with the sound device when there is one, and a spectrum line
// taken every 1 / lines-per-second as the front panel takes them, with no
// panel to show them. The yardstick for the panel's own cost
// (bench/panel_cpu.sh measures this program's CPU from outside).
//   zd_engine_paced FILE.cu8 RATE CENTER SECONDS [LINES_PER_SECOND] [TUNE_HZ]
// Prints the lines taken and its own CPU share of one core.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "radio/Engine.h"
#include "radio/IqFile.h"

namespace {
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: zd_engine_paced FILE.cu8 RATE CENTER SECONDS [LINES_PER_SECOND] [TUNE_HZ]\n");
    return 2;
  }
  try {
    radio::IqFileOptions file;
    file.path = argv[1];
    file.rate = std::atof(argv[2]);
    file.centerHz = std::atof(argv[3]);
    const double seconds = std::atof(argv[4]);
    radio::EngineOptions o;
    o.linesPerSecond = argc > 5 ? std::atof(argv[5]) : 60;
    o.spectrum.points = 640;  // the panel's waterfall width
    o.realTime = true;
    o.soundDevice = true;
    radio::Engine engine(radio::OpenIqFile(file), o);
    engine.SetMode(radio::Mode::AM);
    engine.SetBandwidthHz(radio::DefaultBandwidthHz(radio::Mode::AM));
    if (argc > 6) engine.SetTuningHz(std::atof(argv[6]));
    std::printf("zd_engine_paced: %s\n", engine.SoundNote().c_str());
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(1.0 / o.linesPerSecond);
    const auto started = Clock::now();
    const double cpuStart = CpuSeconds();
    engine.Start();
    std::vector<float> line;
    radio::EngineState state;
    uint64_t last = 0, taken = 0;
    auto next = started;
    while (Clock::now() - started < std::chrono::duration<double>(seconds)) {
      next += std::chrono::duration_cast<Clock::duration>(period);
      std::this_thread::sleep_until(next);
      uint64_t number = 0;
      while (engine.TakeNextLine(last, line, state, &number)) {
        last = number;
        ++taken;
      }
      if (state.failed) {
        std::fprintf(stderr, "zd_engine_paced: %s\n", engine.Error().c_str());
        return 1;
      }
    }
    engine.Stop();
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("zd_engine_paced: %llu lines in %.2f s, CPU %.1f%% of one core\n",
                static_cast<unsigned long long>(taken), wall, 100 * (CpuSeconds() - cpuStart) / wall);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zd_engine_paced: %s\n", e.what());
    return 1;
  }
}
