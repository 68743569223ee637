// The rig-control server: round trips a second from one client over
// loopback (a command sent, its whole reply read, then the next), for a get
// (f) and a set (F); and the protocol alone, without sockets.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "rigctl/RigProtocol.h"
#include "rigctl/RigServer.h"

namespace {

using namespace rigctl;

// Times the rig-control server over a real loopback socket, and its protocol handler by direct
// calls. RoundTrips() starts a server on an in-memory target, opens one connection and repeats a
// single command through RoundTrip(), which blocks until the reply ends. BM_RigctlProtocolLine()
// hands its lines straight to a RigProtocol instead. BenchTarget answers from two plain fields, so
// the target itself adds next to nothing to the timings.
class BenchTarget : public RigTarget {
public:
  RigCapabilities Capabilities() override { return {100e3, 30e6, 10, {{RigMode::AM, 8000}, {RigMode::USB, 2700}}}; }
  double Frequency() override { return frequency_; }
  RigError SetFrequency(double hz) override {
    frequency_ = hz;
    return RigError::Ok;
  }
  RigModeSetting Mode() override { return mode_; }
  RigError SetMode(RigMode mode, int passbandHz) override {
    mode_ = {mode, passbandHz};
    return RigError::Ok;
  }
  double StrengthDb() override { return -12; }

private:
  double frequency_ = 7100000;
  RigModeSetting mode_{RigMode::AM, 8000};
};

int Connect(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  const int on = 1;
  // Without this, Nagle's algorithm could hold back a small command while earlier data is
  // unacknowledged, and that delay would enter the timing.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// Sends the line and reads until the reply's one line has come.
bool RoundTrip(int fd, std::string_view line) {
  if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return false;
  char buf[256];
  for (;;) {
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    // A reply split over several reads keeps the loop going. Only the last byte received is
    // tested, so a reply of several lines could end the loop early and leave its rest for the next
    // call.
    if (buf[n - 1] == '\n') return true;
  }
}

void RoundTrips(benchmark::State& state, std::string_view line) {
  BenchTarget target;
  RigServerOptions options;
  // Port 0 asks the system for a free port, so Connect() needs the number from Port() after
  // Start().
  options.port = 0;
  RigServer server(target, options);
  server.Start();
  const int fd = Connect(server.Port());
  if (fd < 0) {
    state.SkipWithError("cannot connect to the server");
    return;
  }
  for (auto _ : state) {
    if (!RoundTrip(fd, line)) {
      state.SkipWithError("the server did not answer");
      break;
    }
  }
  close(fd);
  state.SetItemsProcessed(state.iterations());
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RigctlGetFreqRoundTrip(benchmark::State& state) { RoundTrips(state, "f\n"); }
void BM_RigctlSetFreqRoundTrip(benchmark::State& state) { RoundTrips(state, "F 7100000\n"); }
// Wall time includes the wait in recv() for the server's reply, which this thread's processor time
// would leave out.
BENCHMARK(BM_RigctlGetFreqRoundTrip)->UseRealTime();
BENCHMARK(BM_RigctlSetFreqRoundTrip)->UseRealTime();

void BM_RigctlProtocolLine(benchmark::State& state) {
  BenchTarget target;
  RigProtocol protocol(target);
  const char* const lines[] = {"f", "F 7100000", "m", "M USB 2400", "l STRENGTH", "+f"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(protocol.Handle(lines[i]));
    // Cycles through the six lines, so the rate is an average over this mix of gets and sets.
    i = (i + 1) % std::size(lines);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RigctlProtocolLine);

}  // namespace
