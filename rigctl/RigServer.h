#pragma once
// A TCP server of the rig-control protocol (RigProtocol.h): one thread that
// waits on every socket at once with poll(), listening on one address and
// port (default 127.0.0.1:4532, loopback only unless told otherwise).
//
// Each client has its own line buffer (LineBuffer.h) and reply queue, and
// its commands run in the order they came. A client that does not read its
// replies (the queue past kMaxQueuedReply bytes) is dropped rather than
// waited for; one that sends garbage gets error replies; one that leaves in
// the middle of a line has that line discarded. None of that changes what
// the others see. Clients past kMaxClients are closed as they connect.
//
// The target is called on the server's thread only (see RigTarget.h).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

#include "rigctl/RigTarget.h"

namespace rigctl {

struct RigServerOptions {
  std::string address = "127.0.0.1";  // a numeric IPv4 address
  std::uint16_t port = 4532;          // 0: any free port (see Port())
};

// Start's refusal: "cannot listen on 127.0.0.1:4532: Address already in use".
class RigServerError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class RigServer {
public:
  static constexpr std::size_t kMaxClients = 32;
  static constexpr std::size_t kMaxQueuedReply = 64 * 1024;
  static constexpr std::size_t kReadChunk = 4096;

  RigServer(RigTarget& target, RigServerOptions options = {});
  ~RigServer();  // stops
  RigServer(const RigServer&) = delete;
  RigServer& operator=(const RigServer&) = delete;

  // Binds, listens and starts the thread; throws RigServerError when the
  // address cannot be used. Once started, Start does nothing.
  void Start();
  // Ends the thread (promptly: it is woken through a pipe) and closes every
  // connection. Safe to call more than once.
  void Stop();
  bool Running() const { return thread_.joinable(); }
  // The port listened on (the one chosen when the options asked for 0).
  std::uint16_t Port() const { return port_; }

private:
  void Run();

  RigTarget& target_;
  RigServerOptions options_;
  std::uint16_t port_ = 0;
  int listenFd_ = -1;
  int wakeRead_ = -1, wakeWrite_ = -1;
  std::thread thread_;
};

}  // namespace rigctl
