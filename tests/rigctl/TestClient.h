#pragma once
// A raw TCP client for the server tests. Every wait is bounded (kWait); a
// test that waits longer fails instead of hanging.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace rigctl_test {

constexpr std::chrono::seconds kWait{10};

class TestClient {
public:
  // receiveBuffer > 0 shrinks the socket's receive buffer before connecting.
  explicit TestClient(std::uint16_t port, int receiveBuffer = 0) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~TestClient() { Close(); }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool Connected() const { return connected_; }
  int Fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Reads until what was received ends with `end`; returns all of it (short
  // of `end` when the wait ran out or the server closed).
  std::string ReadUntil(std::string_view end) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!received_.ends_with(end)) {
      if (!ReadSome(deadline)) break;
    }
    std::string out;
    out.swap(received_);
    return out;
  }

  // One reply of `lines` lines.
  std::string ReadLines(int lines) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    for (;;) {
      int count = 0;
      for (char c : received_) count += c == '\n';
      if (count >= lines || !ReadSome(deadline)) break;
    }
    std::string out;
    out.swap(received_);
    return out;
  }

  // Sends a line and reads a reply of `lines` lines.
  std::string Ask(const std::string& line, int lines = 1) {
    if (!Send(line + "\n")) return "<send failed>";
    return ReadLines(lines);
  }

  // True when the server closes the connection within the wait (what it
  // still sends is read and thrown away).
  bool ClosedByServer() {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (ReadSome(deadline)) received_.clear();
    return closed_;
  }

private:
  // False on a timeout or when the connection ended.
  bool ReadSome(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return false;
    char buf[65536];
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    received_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string received_;
};

}  // namespace rigctl_test
