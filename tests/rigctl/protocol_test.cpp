// The rig-control protocol on a fake receiver, without sockets: every
// command in its short and long forms, the extended responses, the error
// codes, and lines that are not commands.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "FakeRigTarget.h"
#include "rigctl/RigProtocol.h"

namespace {

using namespace rigctl;
using rigctl_test::FakeRigTarget;

struct LineCase {
  std::string line;
  std::string reply;
};

class RigProtocolTest : public ::testing::Test {
protected:
  std::string Send(const std::string& line) { return protocol.Handle(line).text; }

  FakeRigTarget target;
  RigProtocol protocol{target};
};

TEST_F(RigProtocolTest, GetsAnswerTheStateInEveryForm) {
  const LineCase cases[] = {
      {"f", "7200000\n"},
      {"\\get_freq", "7200000\n"},
      {"m", "AM\n8000\n"},
      {"\\get_mode", "AM\n8000\n"},
      {"l STRENGTH", "-12\n"},
      {"\\get_level STRENGTH", "-12\n"},
      {"v", "VFOA\n"},
      {"\\get_vfo", "VFOA\n"},
      {"\\chk_vfo", "0\n"},
      {"\\get_powerstat", "1\n"},
      {"\\get_lock_mode", "0\n"},
      // Blanks around and between the words do not matter.
      {"   f  ", "7200000\n"},
      {"\tl\t STRENGTH ", "-12\n"},
      // Extended responses: the long name, "Name: value" records, the result.
      {"+f", "get_freq:\nFrequency: 7200000\nRPRT 0\n"},
      {"+\\get_freq", "get_freq:\nFrequency: 7200000\nRPRT 0\n"},
      {"+m", "get_mode:\nMode: AM\nPassband: 8000\nRPRT 0\n"},
      {";m", "get_mode:;Mode: AM;Passband: 8000;RPRT 0\n"},
      {"|\\get_mode", "get_mode:|Mode: AM|Passband: 8000|RPRT 0\n"},
      {",m", "get_mode:,Mode: AM,Passband: 8000,RPRT 0\n"},
      {"+l STRENGTH", "get_level: STRENGTH\nLevel Value: -12\nRPRT 0\n"},
      {"+v", "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
      {"+\\chk_vfo", "chk_vfo:\nCHKVFO 0\nRPRT 0\n"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(Send(c.line), c.reply) << "line: " << c.line;
  EXPECT_EQ(target.Changes(), 0);
}

TEST_F(RigProtocolTest, SetsChangeTheTargetAndReportSuccess) {
  struct SetCase {
    std::string line;
    std::string reply;
    double frequency;
    RigMode mode;
    int passband;
  };
  // Applied in order: each row's state follows from the rows above it.
  const SetCase cases[] = {
      {"F 7100000", "RPRT 0\n", 7100000, RigMode::AM, 8000},
      {"\\set_freq 14.25e6", "RPRT 0\n", 14250000, RigMode::AM, 8000},
      {"F 9999999.6", "RPRT 0\n", 9999999.6, RigMode::AM, 8000},
      {"M USB 2400", "RPRT 0\n", 9999999.6, RigMode::USB, 2400},
      {"M LSB -1", "RPRT 0\n", 9999999.6, RigMode::LSB, 2400},  // width unchanged
      {"M CW 0", "RPRT 0\n", 9999999.6, RigMode::CW, 500},      // the mode's normal width
      {"\\set_mode SAM 9000", "RPRT 0\n", 9999999.6, RigMode::SAM, 9000},
      {"M FM +12000", "RPRT 0\n", 9999999.6, RigMode::FM, 12000},
      {"+F 7100000", "set_freq: 7100000\nRPRT 0\n", 7100000, RigMode::FM, 12000},
      {"|M AM 6000", "set_mode: AM 6000|RPRT 0\n", 7100000, RigMode::AM, 6000},
  };
  for (const SetCase& c : cases) {
    EXPECT_EQ(Send(c.line), c.reply) << "line: " << c.line;
    EXPECT_DOUBLE_EQ(target.Frequency(), c.frequency) << "line: " << c.line;
    EXPECT_EQ(target.Mode().mode, c.mode) << "line: " << c.line;
    EXPECT_EQ(target.Mode().passbandHz, c.passband) << "line: " << c.line;
  }
  EXPECT_EQ(Send("f"), "7100000\n");
  Send("F 9999999.6");
  EXPECT_EQ(Send("f"), "10000000\n");  // whole hertz
}

TEST_F(RigProtocolTest, TheOneVfoIsSelectedUnderEachOfItsNames) {
  for (const char* line : {"V VFOA", "V currVFO", "V VFO", "\\set_vfo Main"}) EXPECT_EQ(Send(line), "RPRT 0\n") << line;
  EXPECT_EQ(Send("+V VFOA"), "set_vfo: VFOA\nRPRT 0\n");
  EXPECT_EQ(target.Changes(), 0);
}

TEST_F(RigProtocolTest, RefusalsReportHamlibErrorsAndChangeNothing) {
  const LineCase cases[] = {
      // -1: a bad or missing argument, an unknown name, a target's range.
      {"F", "RPRT -1\n"},
      {"F abc", "RPRT -1\n"},
      {"F 7100000 5", "RPRT -1\n"},
      {"F -5", "RPRT -1\n"},
      {"F nan", "RPRT -1\n"},
      {"F inf", "RPRT -1\n"},
      {"F 1e400", "RPRT -1\n"},
      {"F 0x10", "RPRT -1\n"},
      {"F 7.1MHz", "RPRT -1\n"},
      {"F 1", "RPRT -1\n"},         // below the receiver's range
      {"F 40000000", "RPRT -1\n"},  // above it
      {"\\set_freq", "RPRT -1\n"},
      {"f 7100000", "RPRT -1\n"},
      {"M", "RPRT -1\n"},
      {"M USB", "RPRT -1\n"},
      {"M usb 2400", "RPRT -1\n"},
      {"M XYZ 2400", "RPRT -1\n"},
      {"M USB -2", "RPRT -1\n"},
      {"M USB 2400.5", "RPRT -1\n"},
      {"M USB 99999999999", "RPRT -1\n"},
      {"M USB 99999", "RPRT -1\n"},  // wider than the receiver takes
      {"M USB 2400 1", "RPRT -1\n"},
      {"l", "RPRT -1\n"},
      {"l STRENGTH STRENGTH", "RPRT -1\n"},
      {"V", "RPRT -1\n"},
      {"V XYZ", "RPRT -1\n"},
      // -11: what the protocol can name but this receiver lacks.
      {"M RTTY 0", "RPRT -11\n"},
      {"M PKTUSB 2400", "RPRT -11\n"},
      {"M WFM 0", "RPRT -11\n"},  // refused by the target
      {"l AF", "RPRT -11\n"},
      {"l RAWSTR", "RPRT -11\n"},
      {"V VFOB", "RPRT -11\n"},
      {"V Sub", "RPRT -11\n"},
      // -4: commands this server does not have.
      {"x", "RPRT -4\n"},
      {"fx", "RPRT -4\n"},
      {"ff", "RPRT -4\n"},
      {"S 1 VFOB", "RPRT -4\n"},
      {"L AF 0.5", "RPRT -4\n"},
      {"\\get_freqq", "RPRT -4\n"},
      {"\\", "RPRT -4\n"},
      {"\\set_split_vfo 1 VFOB", "RPRT -4\n"},
      {"+", "RPRT -4\n"},
      {"+x", "RPRT -4\n"},
      {"!", "RPRT -4\n"},
      // Extended responses of a refusal: the header, then the error.
      {"+F 1", "set_freq: 1\nRPRT -1\n"},
      {";M WFM 0", "set_mode: WFM 0;RPRT -11\n"},
      {"+l AF", "get_level: AF\nRPRT -11\n"},
      {"+f 1", "get_freq: 1\nRPRT -1\n"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(Send(c.line), c.reply) << "line: " << c.line;
    EXPECT_EQ(target.Changes(), 0) << "line: " << c.line;
  }
  EXPECT_DOUBLE_EQ(target.Frequency(), 7200000);
  EXPECT_EQ(target.Mode().mode, RigMode::AM);
  EXPECT_EQ(target.Mode().passbandHz, 8000);
}

TEST_F(RigProtocolTest, LinesThatAreNotTextAreProtocolErrors) {
  using namespace std::string_literals;
  const std::string lines[] = {
      "f\0"s,
      "\0"s,
      "\0f"s,
      "F 7100000\0"s,
      "F 7\0"
      "100000"s,
      "f\x01",
      "\x1b[A",
      "F 7100000\r",
      "\x7f",
      "\x80"
      "f",
      "M USB 2400\xff",
      "\xc3\xa9",
  };
  for (const std::string& line : lines) {
    const RigReply reply = protocol.Handle(line);
    EXPECT_EQ(reply.text, "RPRT -8\n");
    EXPECT_FALSE(reply.close);
  }
  EXPECT_EQ(RigProtocol::OverlongReply(), "RPRT -8\n");
  EXPECT_EQ(target.Changes(), 0);
}

TEST_F(RigProtocolTest, EmptyLinesGetNoReply) {
  for (const char* line : {"", " ", "\t\t"}) {
    const RigReply reply = protocol.Handle(line);
    EXPECT_EQ(reply.text, "");
    EXPECT_FALSE(reply.close);
  }
}

TEST_F(RigProtocolTest, QuitClosesWithoutReply) {
  for (const char* line : {"q", "Q", "\\quit", "+q", " q "}) {
    const RigReply reply = protocol.Handle(line);
    EXPECT_TRUE(reply.close) << line;
    EXPECT_EQ(reply.text, "") << line;
  }
  EXPECT_FALSE(protocol.Handle("qq").close);
}

TEST_F(RigProtocolTest, StrengthIsWholeDecibelsAboutS9) {
  struct StrengthCase {
    double db;
    std::string reply;
  };
  const StrengthCase cases[] = {
      {0, "0\n"},       {-54, "-54\n"},
      {20.4, "20\n"},   {3.6, "4\n"},
      {-0.4, "0\n"},    {-6.5, "-7\n"},
      {-1e9, "-999\n"},  // clamped far outside any signal
      {1e300, "999\n"}, {std::numeric_limits<double>::quiet_NaN(), "RPRT -9\n"},
  };
  for (const StrengthCase& c : cases) {
    target.SetStrength(c.db);
    EXPECT_EQ(Send("l STRENGTH"), c.reply) << c.db;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(RigProtocolTest, DumpStateDescribesTheReceiverInTheClientsOrder) {
  const std::vector<std::string> lines = Lines(Send("\\dump_state"));
  ASSERT_GE(lines.size(), 25u);
  EXPECT_EQ(lines[0], "1");  // protocol version
  EXPECT_EQ(lines[1], "2");  // NET rigctl
  EXPECT_EQ(lines[2], "1");  // ITU region
  // Receive range: 100 kHz .. 30 MHz in AM CW USB LSB FM SAM, VFO A, antenna 1.
  EXPECT_EQ(lines[3], "100000 30000000 0x1002f -1 -1 0x1 0x1");
  EXPECT_EQ(lines[4], "0 0 0 0 0 0 0");
  EXPECT_EQ(lines[5], "0 0 0 0 0 0 0");  // no transmit range
  EXPECT_EQ(lines[6], "0x1002f 10");     // tuning step
  EXPECT_EQ(lines[7], "0 0");
  // A filter of each mode's normal width, in the target's order.
  const std::vector<std::string> filters(lines.begin() + 8, lines.begin() + 14);
  EXPECT_EQ(filters,
            (std::vector<std::string>{"0x1 8000", "0x10000 8000", "0x20 16000", "0x4 2700", "0x8 2700", "0x2 500"}));
  EXPECT_EQ(lines[14], "0 0");
  // RIT, XIT, IF shift, announcements, preamplifiers, attenuators.
  for (std::size_t i = 15; i < 21; ++i) EXPECT_EQ(lines[i], "0") << i;
  // Functions got and set, levels got (STRENGTH alone) and set, parameters.
  EXPECT_EQ(lines[21], "0x0");
  EXPECT_EQ(lines[22], "0x0");
  EXPECT_EQ(lines[23], "0x40000000");
  EXPECT_EQ(lines[24], "0x0");
  EXPECT_EQ(lines[25], "0x0");
  EXPECT_EQ(lines[26], "0x0");
  for (std::size_t i = 27; i + 1 < lines.size(); ++i) EXPECT_NE(lines[i].find('='), std::string::npos) << lines[i];
  EXPECT_EQ(lines.back(), "done");

  // Extended: the same records between the header and the result.
  std::vector<std::string> extended = Lines(Send("+\\dump_state"));
  ASSERT_EQ(extended.size(), lines.size() + 2);
  EXPECT_EQ(extended.front(), "dump_state:");
  EXPECT_EQ(extended.back(), "RPRT 0");
  EXPECT_EQ(std::vector<std::string>(extended.begin() + 1, extended.end() - 1), lines);
}

// A target that offers no mode or an empty range still gives a state the
// client can read: the lists are empty, their end lines are there.
class EmptyTarget : public FakeRigTarget {
public:
  RigCapabilities Capabilities() override { return {}; }
};

TEST(RigProtocolEmptyTarget, DumpStateKeepsItsShape) {
  EmptyTarget target;
  RigProtocol protocol(target);
  const std::vector<std::string> lines = Lines(protocol.Handle("\\dump_state").text);
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[3], "0 0 0 0 0 0 0");
  EXPECT_EQ(lines[4], "0 0 0 0 0 0 0");
  EXPECT_EQ(lines[5], "0 0");
  EXPECT_EQ(lines[6], "0 0");
  EXPECT_EQ(lines.back(), "done");
}

TEST(RigModeNames, RoundTripAndRefuseOthers) {
  for (RigMode m : {RigMode::AM, RigMode::FM, RigMode::WFM, RigMode::USB, RigMode::LSB, RigMode::CW, RigMode::SAM})
    EXPECT_EQ(ParseRigMode(RigModeName(m)), m);
  EXPECT_STREQ(RigModeName(RigMode::SAM), "SAM");
  for (const char* name : {"", "am", "ECSS", "AMS", "USB "}) EXPECT_FALSE(ParseRigMode(name)) << name;
}

}  // namespace
