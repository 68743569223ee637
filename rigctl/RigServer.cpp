/*
 * Start prepares the listening socket and a wake pipe on the caller's thread, then Run takes over
 * on its own. A round of Run waits in poll, lets Serve turn received bytes into queued replies and
 * Flush send them, drops dead clients and last accepts new ones. The client list is local to Run,
 * so it needs no lock. Stop signals the thread only through the pipe and closes the descriptors
 * after joining it.
 */
#include "rigctl/RigServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <vector>

#include "rigctl/LineBuffer.h"
#include "rigctl/RigProtocol.h"

namespace rigctl {

namespace {

// Does not own its descriptor: Run closes fd when it removes a dead client or when it ends.
struct Client {
  int fd = -1;
  LineBuffer lines;
  std::string queued;    // replies not yet sent
  bool closing = false;  // send what is queued, then close
  bool dead = false;
};

bool SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::string ListenError(const RigServerOptions& o, const char* what) {
  return "cannot listen on " + o.address + ":" + std::to_string(o.port) + ": " + what;
}

// Sends what the socket takes now; false when the client is gone.
bool Flush(Client& c) {
  while (!c.queued.empty()) {
    const ssize_t n = send(c.fd, c.queued.data(), c.queued.size(), MSG_NOSIGNAL);
    if (n > 0) {
      c.queued.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full socket buffer is no failure: the rest stays queued and Run asks poll for POLLOUT.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

// Reads one bounded chunk and answers every complete line in it.
void Serve(Client& c, RigProtocol& protocol) {
  char buf[RigServer::kReadChunk];
  const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    c.dead = true;
    return;
  }
  if (n < 0) return;
  c.lines.Append(std::string_view(buf, static_cast<std::size_t>(n)));
  while (std::optional<RigLine> line = c.lines.Next()) {
    if (c.closing) continue;  // nothing after a quit runs
    if (line->overlong) {
      c.queued += RigProtocol::OverlongReply();
      continue;
    }
    RigReply reply = protocol.Handle(line->text);
    c.queued += reply.text;
    if (reply.close) c.closing = true;
  }
}

}  // namespace

RigServer::RigServer(RigTarget& target, RigServerOptions options) : target_(target), options_(std::move(options)) {}

RigServer::~RigServer() { Stop(); }

void RigServer::Start() {
  if (thread_.joinable()) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(options_.port);
  if (inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1)
    throw RigServerError(ListenError(options_, "not a numeric IPv4 address"));

  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw RigServerError(ListenError(options_, std::strerror(errno)));
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
      !SetNonBlocking(fd)) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    close(fd);
    throw RigServerError(ListenError(options_, std::strerror(error)));
  }
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  // With port 0 the system picks the port, so the real one is read back before the thread starts.
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
  port_ = ntohs(bound.sin_port);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int error = errno;
    close(fd);
    throw RigServerError(ListenError(options_, std::strerror(error)));
  }
  // The members are set only once nothing but the thread's start can fail, and before it, since
  // Run reads them.
  listenFd_ = fd;
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  thread_ = std::thread([this] { Run(); });
}

void RigServer::Stop() {
  if (!thread_.joinable()) return;
  const char byte = 1;
  while (write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
  }
  // Run uses these descriptors until it returns, so the join must come before the closes.
  thread_.join();
  close(listenFd_);
  close(wakeRead_);
  close(wakeWrite_);
  listenFd_ = wakeRead_ = wakeWrite_ = -1;
}

void RigServer::Run() {
  RigProtocol protocol(target_);
  std::list<Client> clients;
  std::vector<pollfd> fds;
  // Out of descriptors: the pending connection stays readable, so accepting
  // rests for a moment instead of spinning.
  bool acceptResting = false;
  for (;;) {
    fds.clear();
    fds.push_back({wakeRead_, POLLIN, 0});
    fds.push_back({listenFd_, static_cast<short>(acceptResting ? 0 : POLLIN), 0});
    for (const Client& c : clients) {
      // A closing client is no longer read, but poll still reports POLLHUP and POLLERR, which were
      // not asked for.
      short events = c.closing ? 0 : POLLIN;
      if (!c.queued.empty()) events |= POLLOUT;
      fds.push_back({c.fd, events, 0});
    }
    if (poll(fds.data(), fds.size(), acceptResting ? 100 : -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    acceptResting = false;

    // Slots 0 and 1 are the wake pipe and the listener; clients follow in list order. Removing or
    // accepting clients must therefore wait until this loop has matched them to their slots.
    std::size_t i = 2;
    for (Client& c : clients) {
      const short revents = fds[i++].revents;
      if (revents & (POLLIN | POLLHUP | POLLERR)) {
        if (revents & POLLIN)
          Serve(c, protocol);
        else
          c.dead = true;
      }
      // Tried right after Serve, so a reply need not wait for another poll round.
      if (!c.dead && !Flush(c)) c.dead = true;
      // What the socket did not take waits here; a client that lets it
      // grow past the cap does not read its replies.
      if (c.queued.size() > kMaxQueuedReply) c.dead = true;
      if (!c.dead && c.closing && c.queued.empty()) c.dead = true;
    }
    clients.remove_if([](const Client& c) {
      if (c.dead) close(c.fd);
      return c.dead;
    });

    if (fds[1].revents & POLLIN) {
      for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
          acceptResting = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
          break;
        }
        // Accepted and then closed, because a connection left pending would keep the listener
        // readable and poll returning at once.
        if (clients.size() >= kMaxClients) {
          close(fd);
          continue;
        }
        const int on = 1;
        // Sends short replies at once instead of holding them back to be merged with later data.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        clients.emplace_back();
        clients.back().fd = fd;
      }
    }
  }
  // Replies still queued at this point are not sent.
  for (const Client& c : clients) close(c.fd);
}

}  // namespace rigctl
