// Framing of a client's byte stream into lines: line ends, lines split
// across reads, the cap on a line's length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rigctl/LineBuffer.h"

namespace {

using rigctl::LineBuffer;
using rigctl::RigLine;

// Every line ready, overlong ones as "<overlong>".
std::vector<std::string> Drain(LineBuffer& buffer) {
  std::vector<std::string> out;
  while (std::optional<RigLine> line = buffer.Next()) out.push_back(line->overlong ? "<overlong>" : line->text);
  return out;
}

using Lines = std::vector<std::string>;

TEST(LineBuffer, SplitsAtNewlinesAndDropsTheCarriageReturn) {
  LineBuffer buffer;
  // One carriage return before the newline belongs to the line end, so "m\r\r\n" keeps its first
  // one as text. The lone "\n" gives a line with empty text.
  buffer.Append("f\nF 7100000\r\n\nm\r\r\n");
  EXPECT_EQ(Drain(buffer), (Lines{"f", "F 7100000", "", "m\r"}));
  EXPECT_EQ(buffer.Pending(), 0u);
}

TEST(LineBuffer, ALineCutAcrossReadsWaitsForItsEnd) {
  LineBuffer buffer;
  buffer.Append("F 71");
  EXPECT_TRUE(Drain(buffer).empty());
  // Pending counts the bytes that have no line end yet: 4 for "F 71", and later 1 for the "m"
  // after the newline.
  EXPECT_EQ(buffer.Pending(), 4u);
  buffer.Append("00000");
  EXPECT_TRUE(Drain(buffer).empty());
  buffer.Append("\nm");
  EXPECT_EQ(Drain(buffer), (Lines{"F 7100000"}));
  EXPECT_EQ(buffer.Pending(), 1u);
  // Byte by byte.
  LineBuffer bytes;
  for (char c : std::string("f\nl STRENGTH\n")) bytes.Append(std::string(1, c));
  EXPECT_EQ(Drain(bytes), (Lines{"f", "l STRENGTH"}));
}

TEST(LineBuffer, LinesAtTheCapAreKeptLongerOnesAreOneOverlongLine) {
  const std::string atCap(16, 'a');
  LineBuffer buffer(16);
  // The cap leaves out the line end: 16 letters and "\r" are 17 bytes before the newline, yet the
  // line is kept, while a 17th letter makes it overlong.
  buffer.Append(atCap + "\n" + atCap + "\r\n" + atCap + "b\nf\n");
  EXPECT_EQ(Drain(buffer), (Lines{atCap, atCap, "<overlong>", "f"}));
}

TEST(LineBuffer, AnOverlongLineIsDiscardedAsItComes) {
  LineBuffer buffer(16);
  for (int i = 0; i < 1000; ++i) {
    buffer.Append(std::string(1000, 'x'));
    // The cap and one byte more, which could still be the carriage return of a line that just
    // fits.
    EXPECT_LE(buffer.Pending(), 17u);
  }
  // An overlong line is handed out at its newline, not when it passes the cap.
  EXPECT_TRUE(Drain(buffer).empty());
  buffer.Append("yyy\nf\n");
  EXPECT_EQ(Drain(buffer), (Lines{"<overlong>", "f"}));
  // Over the cap in pieces that are each under it.
  buffer.Append("0123456789");
  buffer.Append("0123456789\nm\n");
  EXPECT_EQ(Drain(buffer), (Lines{"<overlong>", "m"}));
}

TEST(LineBuffer, KeepsNulBytesForTheProtocolToRefuse) {
  LineBuffer buffer;
  // The length is given because a plain C string would end at the NUL.
  buffer.Append(std::string("f\0x\n", 4));
  const std::optional<RigLine> line = buffer.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, std::string("f\0x", 3));
}

}  // namespace
