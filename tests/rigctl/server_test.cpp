// The rig-control server over real sockets on loopback: several clients at
// once, clients that leave mid-line, flood or send garbage, the listening
// errors, and stopping with clients connected.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FakeRigTarget.h"
#include "TestClient.h"
#include "rigctl/LineBuffer.h"
#include "rigctl/RigProtocol.h"
#include "rigctl/RigServer.h"

namespace {

using namespace rigctl;
using rigctl_test::FakeRigTarget;
using rigctl_test::TestClient;

// Port 0 lets the system choose a free port, so tests running side by side do not collide. The
// number is known from Port() once Start has returned.
RigServerOptions AnyPort() {
  RigServerOptions o;
  o.port = 0;
  return o;
}

class RigServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    server.Start();
    ASSERT_NE(server.Port(), 0);
  }

  // The target stands before the server, which works on it: members are destroyed in reverse
  // order, so the server is gone before its target.
  FakeRigTarget target;
  RigServer server{target, AnyPort()};
};

TEST(RigServerOptions, DefaultIsLoopbackOnTheUsualPort) {
  const RigServerOptions o;
  EXPECT_EQ(o.address, "127.0.0.1");
  EXPECT_EQ(o.port, 4532);
}

TEST_F(RigServerTest, AnswersAClient) {
  TestClient client(server.Port());
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.Ask("f"), "7200000\n");
  EXPECT_EQ(client.Ask("F 7100000"), "RPRT 0\n");
  EXPECT_EQ(client.Ask("M USB 2400"), "RPRT 0\n");
  // The 2 is the number of reply lines to wait for: get_mode answers with the mode and the
  // passband on separate lines.
  EXPECT_EQ(client.Ask("m", 2), "USB\n2400\n");
  EXPECT_EQ(client.Ask("+f", 3), "get_freq:\nFrequency: 7100000\nRPRT 0\n");
  // Several commands in one write, answered in order; CR LF line ends too.
  ASSERT_TRUE(client.Send("f\r\nl STRENGTH\nv\n"));
  EXPECT_EQ(client.ReadLines(3), "7100000\n-12\nVFOA\n");
  EXPECT_DOUBLE_EQ(target.Frequency(), 7100000);
}

TEST_F(RigServerTest, ServesTwoClientsAtOnceEachWithItsOwnLine) {
  TestClient a(server.Port()), b(server.Port());
  ASSERT_TRUE(a.Connected() && b.Connected());
  // a's line is half sent while b is served.
  ASSERT_TRUE(a.Send("F 71"));
  EXPECT_EQ(b.Ask("f"), "7200000\n");
  EXPECT_EQ(b.Ask("M LSB 2700"), "RPRT 0\n");
  ASSERT_TRUE(a.Send("00000\n"));
  EXPECT_EQ(a.ReadLines(1), "RPRT 0\n");
  EXPECT_EQ(b.Ask("f"), "7100000\n");
  EXPECT_EQ(a.Ask("m", 2), "LSB\n2700\n");
}

TEST_F(RigServerTest, AClientLeavingMidCommandChangesNothing) {
  {
    TestClient leaving(server.Port());
    // Together with the "0" below this is "F 14000000", a valid command but for its newline. The
    // end of the connection must not count as a line end, or the frequency would change.
    ASSERT_TRUE(leaving.Send("F 1400000"));
    ASSERT_TRUE(leaving.Send("0"));
  }
  {
    // Leaves with a reply still owed and half a line after it.
    TestClient leaving(server.Port());
    ASSERT_TRUE(leaving.Send("\\dump_state\nM USB"));
  }
  // A new client shows that the server outlived both departures, and its answers show the state
  // the target began with.
  TestClient other(server.Port());
  EXPECT_EQ(other.Ask("f"), "7200000\n");
  EXPECT_EQ(other.Ask("m", 2), "AM\n8000\n");
  EXPECT_EQ(target.Changes(), 0);
}

TEST_F(RigServerTest, QuitClosesAndRunsNothingAfterIt) {
  TestClient client(server.Port());
  // The set command is in the same write as the quit, so the server may already hold it when it
  // handles "q". It must be thrown away, not run.
  ASSERT_TRUE(client.Send("f\nq\nF 7100000\n"));
  EXPECT_EQ(client.ReadLines(1), "7200000\n");
  EXPECT_TRUE(client.ClosedByServer());
  EXPECT_EQ(target.Changes(), 0);
  // Quit ends one connection, not the server: the next client is served.
  TestClient next(server.Port());
  EXPECT_EQ(next.Ask("f"), "7200000\n");
}

TEST_F(RigServerTest, OverlongLinesAndGarbageGetErrorsAndTheConnectionStays) {
  TestClient client(server.Port());
  ASSERT_TRUE(client.Send(std::string(100000, 'F') + "\n"));
  EXPECT_EQ(client.ReadLines(1), "RPRT -8\n");
  // The 11 bytes are nine of command, the NUL and the newline. Read as a C string, the line would
  // look like a valid set command and change the target.
  ASSERT_TRUE(client.Send(std::string("F 7100000\0\n", 11)));
  EXPECT_EQ(client.ReadLines(1), "RPRT -8\n");
  EXPECT_EQ(client.Ask("\x01\x02\xff"), "RPRT -8\n");
  // Two bytes over the cap. The answer is -8 and not the -1 of a bad number, so the length is
  // judged before the command is parsed.
  EXPECT_EQ(client.Ask("F " + std::string(kMaxLineLength, '1')), "RPRT -8\n");
  EXPECT_EQ(client.Ask("f"), "7200000\n");
  EXPECT_EQ(target.Changes(), 0);
}

TEST_F(RigServerTest, AClientThatDoesNotReadIsDroppedAndTheOthersAreServed) {
  TestClient other(server.Port());
  TestClient flooder(server.Port(), 4096);
  ASSERT_TRUE(other.Connected() && flooder.Connected());
  // Each short line asks for a long reply; the flooder reads none of them.
  // The server holds at most kMaxQueuedReply for it beyond what the sockets
  // buffer (a few MiB on loopback), so it is dropped long before it has sent
  // the 8 MiB of commands this loop allows (which would ask for ~300 MiB).
  std::string burst;
  // Each line is 12 bytes, so one burst offers 12,000 bytes to the socket.
  for (int i = 0; i < 1000; ++i) burst += "\\dump_state\n";
  constexpr std::size_t kSendLimit = 8u << 20;
  std::size_t sent = 0;
  bool dropped = false;
  const auto deadline = std::chrono::steady_clock::now() + 3 * rigctl_test::kWait;
  while (!dropped && sent < kSendLimit && std::chrono::steady_clock::now() < deadline) {
    pollfd p{flooder.Fd(), POLLOUT, 0};
    if (poll(&p, 1, 100) > 0) {
      // The server closing its end can show here as an error or hang-up before any send fails.
      if (p.revents & (POLLERR | POLLHUP)) {
        dropped = true;
        break;
      }
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
      // would end the test program. MSG_DONTWAIT keeps a full socket from blocking the loop. A
      // partial send may cut a line, and the next burst then starts in the middle of it; that only
      // yields an unknown command among the others.
      const ssize_t n = send(flooder.Fd(), burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent += static_cast<std::size_t>(n);
      // A full buffer or an interrupted call is no sign of a drop; what remains, such as a reset
      // or a broken pipe, means the server has closed the connection.
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) dropped = true;
    }
    // The other client is answered all the while.
    ASSERT_EQ(other.Ask("f"), "7200000\n");
  }
  EXPECT_TRUE(dropped) << "sent " << sent << " bytes of commands";
  EXPECT_EQ(other.Ask("F 7100000"), "RPRT 0\n");
}

TEST_F(RigServerTest, ManyCommandsInOneWriteGetEveryReplyInOrder) {
  TestClient client(server.Port());
  // A protocol object of its own on the same target gives the text the server should send, before
  // the client has sent anything.
  const std::string dump = RigProtocol(target).Handle("\\dump_state").text;
  // Replies up to the cap are held whatever the sockets take meanwhile.
  std::string burst, expected;
  for (int i = 0; i < 100; ++i) {
    burst += "\\dump_state\nf\n";
    expected += dump + "7200000\n";
  }
  // The premise of the test: above this cap the server may drop a client that is slow to read, and
  // the missing replies would say nothing about order.
  ASSERT_LT(expected.size(), RigServer::kMaxQueuedReply);
  // The extended "+v" at the end has a reply that none of the plain ones contains, so it marks
  // where reading can stop.
  ASSERT_TRUE(client.Send(burst + "+v\n"));
  EXPECT_EQ(client.ReadUntil("get_vfo:\nVFO: VFOA\nRPRT 0\n"), expected + "get_vfo:\nVFO: VFOA\nRPRT 0\n");
}

TEST_F(RigServerTest, ClientsPastTheLimitAreClosedTheOthersKeepTheirs) {
  std::vector<std::unique_ptr<TestClient>> clients;
  for (std::size_t i = 0; i < RigServer::kMaxClients; ++i) {
    clients.push_back(std::make_unique<TestClient>(server.Port()));
    // An answer proves that the server itself has accepted this client. Connecting alone does not,
    // since the system completes connections that still wait in the listen queue.
    ASSERT_EQ(clients.back()->Ask("v"), "VFOA\n") << i;
  }
  TestClient extra(server.Port());
  // The connection may well succeed at first, for the same reason, so the test looks for its
  // closing and not for a failed connect.
  EXPECT_TRUE(extra.ClosedByServer());
  for (auto& c : clients) EXPECT_EQ(c->Ask("f"), "7200000\n");
  clients.pop_back();
  // A place is free again once one has left (its close may take a moment
  // to be seen: asked until the wait runs out).
  const auto deadline = std::chrono::steady_clock::now() + rigctl_test::kWait;
  std::string reply;
  while (reply != "VFOA\n" && std::chrono::steady_clock::now() < deadline) {
    // Each attempt is destroyed at the end of its round, so a refused one does not stand in the
    // way of the next.
    TestClient late(server.Port());
    reply = late.Ask("v");
  }
  EXPECT_EQ(reply, "VFOA\n");
}

// Random lines: bytes of every value but '\n', soups of the protocol's own
// words, and set commands with arguments from values near the valid ones, so
// that many lines come close to being valid and some are.
class RandomLines {
public:
  // The same seed gives the same lines again with the same standard library, so a failing line can
  // be reproduced.
  explicit RandomLines(unsigned seed) : random_(seed) {}

  std::string Next() {
    for (;;) {
      // Kinds 2 and 3 both go to Near, so about half of the lines are set-like commands and a
      // quarter each are bytes and soup.
      const std::size_t kind = Pick(4);
      std::string line = kind == 0 ? Bytes() : kind == 1 ? Soup() : Near();
      // A quit would close the connection and end the run, so such a line is drawn again.
      if (!IsQuit(line)) return line;
    }
  }

private:
  // The bounds are inclusive, so the result is 0 to n - 1. n must be at least 1: for 0 the upper
  // bound would wrap round to the largest value.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  std::string Bytes() {
    // One line in eight has 1000 to 1199 bytes, the others 0 to 23. Empty lines are thus among
    // them, and they get no reply of their own.
    std::string s(Pick(8) == 0 ? 1000 + Pick(200) : Pick(24), ' ');
    for (char& c : s) {
      do c = static_cast<char>(Pick(256));
      while (c == '\n');
    }
    return s;
  }

  std::string Soup() {
    // The last entry needs its explicit length of 1, as a view made from the bare literal would be
    // empty and no NUL would reach the soup.
    static const std::string_view words[] = {"f",
                                             "F",
                                             "m",
                                             "M",
                                             "l",
                                             "v",
                                             "V",
                                             "\\get_freq",
                                             "\\set_freq",
                                             "\\set_mode",
                                             "\\dump_state",
                                             "\\chk_vfo",
                                             "STRENGTH",
                                             "AF",
                                             "USB",
                                             "LSB",
                                             "SAM",
                                             "WFM",
                                             "RTTY",
                                             "usb",
                                             "VFOA",
                                             "VFOB",
                                             "7100000",
                                             "1",
                                             "-1",
                                             "0",
                                             "2400",
                                             "1e400",
                                             "nan",
                                             "99999",
                                             "14.25e6",
                                             "-7",
                                             "x",
                                             "\\",
                                             "+",
                                             ";",
                                             "\t",
                                             "\r",
                                             std::string_view("\0", 1)};
    std::string s;
    // One line in three starts with a prefix that asks for an extended response. The index is 0 to
    // 3, so the literal's closing NUL is never picked.
    if (Pick(3) == 0) s += "+;|,"[Pick(4)];
    const std::size_t n = 1 + Pick(4);
    for (std::size_t i = 0; i < n; ++i) {
      // One gap in eight has no blank, which runs two words together: "f" and "f" become the
      // unknown command "ff".
      if (i > 0) s += Pick(8) == 0 ? "" : " ";
      s += words[Pick(std::size(words))];
    }
    return s;
  }

  // A set command with about the right arguments, valid or just not.
  std::string Near() {
    static const std::string_view commands[] = {"F", "\\set_freq", "M", "\\set_mode", "V", "l"};
    // Values for different commands are mixed on purpose: "F 14.25e6" is accepted, "F 5e7" is
    // above the range, and "F USB" is no number.
    static const std::string_view values[] = {"7100000", "14.25e6", "150000", "29999999", "1", "5e7",   "USB",
                                              "SAM",     "CW",      "WFM",    "2400",     "0", "-1",    "20001",
                                              "VFOA",    "Main",    "VFOB",   "STRENGTH", "x", "1e400", "3000.5"};
    std::string s;
    if (Pick(4) == 0) s += "+;|,"[Pick(4)];
    s += commands[Pick(std::size(commands))];
    // Zero to three arguments: F takes one and M takes two, so both get too few as well as too
    // many.
    const std::size_t n = Pick(4);
    for (std::size_t i = 0; i < n; ++i) {
      s += ' ';
      s += values[Pick(std::size(values))];
    }
    return s;
  }

  // Finds the command word as the protocol sees it: blanks are skipped, then one prefix character,
  // and the word runs to the next blank. " +q" gives "q", and "q x" counts as a quit too, since
  // arguments are not looked at.
  static bool IsQuit(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i != std::string::npos && std::string_view("+;|,").find(line[i]) != std::string_view::npos) ++i;
    const std::size_t end = line.find_first_of(" \t", i);
    // For a line of blanks i is npos, and for a lone "+" it is the line's length; both give an
    // empty word here, before substr could be called with a position past the end.
    const std::string word = i >= line.size() ? "" : line.substr(i, end == std::string::npos ? end : end - i);
    return word == "q" || word == "Q" || word == "\\quit";
  }

  std::mt19937 random_;
};

struct Snapshot {
  double frequency;
  RigModeSetting mode;
  int changes;
};

// Copies the values, so that the state before a line can still be compared once the server has
// changed the target.
Snapshot Take(FakeRigTarget& t) { return {t.Frequency(), t.Mode(), t.Changes()}; }

TEST_F(RigServerTest, TenThousandRandomLinesChangeStateOnlyWhenAccepted) {
  TestClient client(server.Port());
  TestClient other(server.Port());
  RandomLines lines(20270102);
  // Each line is followed by a marker whose reply ends what the line got.
  const std::string marker = "get_vfo:\nVFO: VFOA\nRPRT 0\n";
  int refused = 0, accepted = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string line = lines.Next();
    const Snapshot before = Take(target);
    // The marker goes out in the same write, because some lines, such as blank ones, get no reply
    // and waiting for one would run into the time limit.
    ASSERT_TRUE(client.Send(line + "\n+v\n")) << i;
    std::string reply = client.ReadUntil(marker);
    ASSERT_TRUE(reply.ends_with(marker)) << "line " << i << " got no reply: " << testing::PrintToString(line);
    // What is left is the reply to the random line alone, which may be empty.
    reply.resize(reply.size() - marker.size());
    const Snapshot after = Take(target);
    const bool changed = after.changes != before.changes;
    // Searched for anywhere, since an extended refusal has a header before its code, as in
    // "set_mode: WFM 0;RPRT -11".
    if (reply.find("RPRT -") != std::string::npos) {
      ++refused;
      EXPECT_FALSE(changed) << testing::PrintToString(line);
      EXPECT_EQ(after.frequency, before.frequency) << testing::PrintToString(line);
      EXPECT_EQ(after.mode.mode, before.mode.mode) << testing::PrintToString(line);
      EXPECT_EQ(after.mode.passbandHz, before.mode.passbandHz) << testing::PrintToString(line);
    }
    // Lines that only read, or that select the one VFO, succeed without a change and are counted
    // on neither side.
    if (changed) {
      ++accepted;
      EXPECT_TRUE(reply.ends_with("RPRT 0\n")) << testing::PrintToString(line) << " -> " << reply;
    }
    // In 20 of the rounds, the first included, the second client must see the state the first one
    // left. The frequency is rounded because the protocol reports whole hertz.
    if (i % 500 == 0) {
      ASSERT_EQ(other.Ask("+f", 3),
                "get_freq:\nFrequency: " + std::to_string(std::lround(target.Frequency())) + "\nRPRT 0\n");
    }
  }
  // The generator reaches both sides of the protocol.
  EXPECT_GT(refused, 1000);
  EXPECT_GT(accepted, 10);
}

TEST(RigServerListen, ABusyPortIsAClearError) {
  FakeRigTarget target;
  RigServer first(target, AnyPort());
  first.Start();
  RigServerOptions same;
  // The port the system gave the first server is now in use, so the second one's Start must fail.
  same.port = first.Port();
  RigServer second(target, same);
  try {
    second.Start();
    FAIL() << "a second server listened on the same port";
  } catch (const RigServerError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot listen on 127.0.0.1:" + std::to_string(first.Port()) + ": Address already in use");
  }
  // The failed Start leaves the second server stopped and the first one still answering on its
  // port.
  EXPECT_FALSE(second.Running());
  TestClient client(first.Port());
  EXPECT_EQ(client.Ask("f"), "7200000\n");
}

TEST(RigServerListen, AnAddressThatIsNotOneIsAClearError) {
  FakeRigTarget target;
  // The address must be numeric IPv4: a host name is not looked up, 256 does not fit an octet, and
  // "::1" is IPv6.
  for (const char* address : {"localhost", "", "127.0.0.256", "::1"}) {
    RigServerOptions o;
    o.address = address;
    o.port = 0;
    RigServer server(target, o);
    try {
      server.Start();
      // Unlike FAIL, this does not return from the test, so the remaining addresses are still
      // tried.
      ADD_FAILURE() << address;
    } catch (const RigServerError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot listen on " + std::string(address) + ":0: not a numeric IPv4 address");
    }
  }
  RigServerOptions foreign;
  foreign.address = "192.0.2.1";  // documentation range: no interface has it
  foreign.port = 0;
  RigServer server(target, foreign);
  // This address is well formed, so it passes the numeric check and the failure comes from the
  // attempt to listen on it.
  EXPECT_THROW(server.Start(), RigServerError);
}

TEST(RigServerStop, EndsWithClientsConnectedAndClosesThem) {
  FakeRigTarget target;
  // Held by pointer so that the destructor can be run at a chosen point below, while the target
  // still exists.
  auto server = std::make_unique<RigServer>(target, AnyPort());
  server->Start();
  server->Start();  // a second Start does nothing
  TestClient idle(server->Port());
  TestClient halfLine(server->Port());
  // The answer shows that this client is being served when Stop comes; the other one has a command
  // without its end.
  ASSERT_EQ(idle.Ask("f"), "7200000\n");
  ASSERT_TRUE(halfLine.Send("F 71"));
  server->Stop();
  EXPECT_FALSE(server->Running());
  EXPECT_TRUE(idle.ClosedByServer());
  EXPECT_TRUE(halfLine.ClosedByServer());
  server->Stop();  // again: nothing to do
  server.reset();  // the destructor after Stop
  // The half line "F 71" was not run as a command when its connection was closed.
  EXPECT_EQ(target.Changes(), 0);
  // Started again after a stop, on a port of its own.
  RigServer again(target, AnyPort());
  again.Start();
  TestClient client(again.Port());
  EXPECT_EQ(client.Ask("f"), "7200000\n");
}

TEST(LockedRigTarget, ForwardsEveryCallUnderTheMutex) {
  FakeRigTarget inner;
  // The mutex and the inner target are declared before the wrapper and the server that use them,
  // so they are destroyed after both.
  std::mutex mutex;
  LockedRigTarget locked(inner, mutex);
  RigServer server(locked, AnyPort());
  server.Start();
  TestClient client(server.Port());
  EXPECT_EQ(client.Ask("F 7100000"), "RPRT 0\n");
  {
    // While the user-interface side holds the mutex, the server waits.
    std::unique_lock hold(mutex);
    ASSERT_TRUE(client.Send("M USB 2400\n"));
    // The inner target is read directly here, which is free of a race because this thread holds
    // the mutex that the server's calls must take.
    EXPECT_EQ(inner.Mode().mode, RigMode::AM);
  }
  // Read after the block has released the mutex: waiting for this reply inside it would hold up
  // the very call that produces it.
  EXPECT_EQ(client.ReadLines(1), "RPRT 0\n");
  EXPECT_EQ(client.Ask("m", 2), "USB\n2400\n");
  EXPECT_EQ(client.Ask("l STRENGTH"), "-12\n");
  EXPECT_EQ(client.Ask("\\dump_state", 40).substr(0, 6), "1\n2\n1\n");
  EXPECT_DOUBLE_EQ(inner.Frequency(), 7100000);
}

}  // namespace
