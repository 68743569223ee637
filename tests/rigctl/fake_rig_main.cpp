// A rig-control server on a fake receiver, for the test with hamlib's own
// client (real_client.sh): listens on 127.0.0.1 at a free port, writes the
// port to the file named by its first argument, and serves until stdin
// closes or the seconds of its second argument have passed.

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "FakeRigTarget.h"
#include "rigctl/RigServer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rigctl_fake_rig PORT_FILE SECONDS\n");
    return 2;
  }
  rigctl_test::FakeRigTarget target;
  rigctl::RigServerOptions options;
  options.port = 0;
  rigctl::RigServer server(target, options);
  try {
    server.Start();
  } catch (const rigctl::RigServerError& e) {
    std::fprintf(stderr, "rigctl_fake_rig: %s\n", e.what());
    return 1;
  }
  {
    const std::string tmp = std::string(argv[1]) + ".tmp";
    std::ofstream(tmp) << server.Port() << "\n";
    std::rename(tmp.c_str(), argv[1]);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd in{0, POLLIN, 0};
    if (poll(&in, 1, 100) > 0) {
      char buf[256];
      if (read(0, buf, sizeof buf) <= 0) break;
    }
  }
  server.Stop();
  return 0;
}
