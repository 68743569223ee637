// The band generator's command line: usage errors are one line with status
// 2, --help is its usage, and a recording it cannot write ends with a line
// naming the file and why, status 1, leaving nothing that claims to be a
// complete recording.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "radio/IqFile.h"

namespace {

using namespace radio_test;
namespace fs = std::filesystem;

// Runs the built generator as a separate program and judges it by what a user sees: exit status,
// the two output streams and the files left behind. Each test takes its paths from OutPath and
// starts the program through RunIqgen. The failure tests share one pattern: the status tells a bad
// command line from a failed write, and standard error must be a single line that starts with the
// program's name.
std::string OutPath(const std::string& name) { return TestPath("iqgen", name); }

ProgramResult RunIqgen(const std::vector<std::string>& args) {
  return RunProgram(ZD_IQGEN, args, fs::path(OutPath("run")).parent_path().string());
}

TEST(IqgenCliTest, WritesABandAndSaysWhatItWrote) {
  const std::string path = OutPath("band.wav");
  const ProgramResult r = RunIqgen({path, "--rate", "96000", "--seconds", "0.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the output begins with this text.
  EXPECT_EQ(r.out.rfind("iqgen: wrote " + path, 0), 0u) << r.out;
  EXPECT_EQ(radio::ReadWav(path).samples.size(), 2u * 48000);
}

TEST(IqgenCliTest, UsageErrorsAreOneLineAndHelpIsUsage) {
  const ProgramResult help = RunIqgen({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("usage: iqgen FILE", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  const std::string path = OutPath("never.cu8");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{}, "give the file to write"},
      {{""}, "give the file to write"},
      {{"--rate", "96000"}, "give the file to write"},
      {{path, "--bogus"}, "unknown argument --bogus"},
      {{path, "--rate"}, "--rate needs a value"},
      {{path, "--format", ""}, "--format needs a value, not an empty one"},
      {{path, "--format", "mp3"}, "unknown format mp3"},
      {{path, "--bits", "12"}, "--bits must be 8, 16, 24 or 32"},
      {{path, "--seconds", "1e9"}, "--seconds out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const ProgramResult r = RunIqgen(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind("iqgen: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    // The first three cases never name this path; in the other six it comes first, so a program
    // that opened its file before checking the later arguments would fail here.
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST(IqgenCliTest, AFileThatCannotBeWrittenIsStatus1) {
  const std::string file = OutPath("a-file");
  std::ofstream(file) << "x";
  // The device opens but refuses the data as if the disk were full; the second path cannot be
  // opened at all, because its parent is a regular file.
  const std::vector<std::string> paths = {"/dev/full", file + "/band.wav"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const ProgramResult r = RunIqgen({path, "--format", "wav", "--rate", "96000", "--seconds", "0.5"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("iqgen: " + path + ": ", 0), 0u) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
  }
  EXPECT_EQ(Slurp(file), "x");
}

// On a full file system the recording is cut short, its header declaring
// what was never written: it is removed. One that already existed and could
// not even be opened is left alone.
TEST(IqgenCliTest, APartialRecordingIsRemoved) {
  ScratchFileSystem nearlyFull(OutPath("nearly-full"), 512 << 10, false);
  if (!nearlyFull.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << nearlyFull.Why() << ")";
  nearlyFull.Fill(64 << 10);
  const std::string path = nearlyFull.Folder() + "/band.wav";
  // Two seconds are 192000 samples of two values, at least 384000 bytes even at one byte each.
  const ProgramResult r = RunIqgen({path, "--rate", "96000", "--seconds", "2"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.rfind("iqgen: " + path + ": ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("the disk is full"), std::string::npos) << r.err;
  EXPECT_EQ(LineCount(r.err), 1u) << r.err;
  EXPECT_FALSE(fs::exists(path));

  ScratchFileSystem readOnly(OutPath("read-only"), 64 << 10, false);
  // The first mount worked, so a failure here is an error and no reason to skip.
  ASSERT_TRUE(readOnly.Mounted()) << readOnly.Why();
  const std::string kept = readOnly.Folder() + "/kept.wav";
  // The temporary stream closes at the end of this statement; a file still open for writing would
  // make the read-only remount below fail as busy.
  std::ofstream(kept) << "earlier";
  ASSERT_EQ(::mount(nullptr, readOnly.Folder().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  const ProgramResult refused = RunIqgen({kept, "--rate", "96000", "--seconds", "0.5"});
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("the disk is read-only"), std::string::npos) << refused.err;
  EXPECT_EQ(Slurp(kept), "earlier");
}

}  // namespace
