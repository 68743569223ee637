// The front panel program on recordings the tests write: it plays each kind
// headless and writes what it heard, and refuses bad input with a message
// and its exit status before it starts anything.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestSignals.h"
#include "radio/IqFile.h"

namespace {

using namespace radio_test;
namespace fs = std::filesystem;

std::string OutPath(const std::string& name) { return TestPath("cli", name); }

using Result = ProgramResult;

// Runs frontpanel with the arguments, with `environment` ("NAME=value ...")
// before it.
Result RunFrontpanel(const std::vector<std::string>& args, const std::string& environment = "") {
  return RunProgram(ZD_FRONTPANEL, args, fs::path(OutPath("run")).parent_path().string(), environment);
}

constexpr double kRate = 96000, kCenter = 7100000;

std::string WriteRecording(const std::string& name, radio::IqFormat format, int bits, bool withCentre) {
  const auto signal = AmTone(kRate, 12000, 0.5, 0.8, 1000, static_cast<size_t>(kRate / 2));
  radio::IqWriteOptions w;
  w.format = format;
  w.wavBits = bits;
  w.rate = kRate;
  if (withCentre) w.centerHz = kCenter;
  const std::string path = OutPath(name);
  WriteIqFile(path, w, signal.data(), signal.size());
  return path;
}

TEST(FrontpanelCliTest, PlaysRecordingsHeadlessAndWritesTheAudio) {
  struct Case {
    const char* name;
    radio::IqFormat format;
    int bits;
    std::vector<std::string> extra;  // what the file does not say itself
  } cases[] = {
      {"cli.wav", radio::IqFormat::Wav, 16, {}},
      {"cli.cu8", radio::IqFormat::Cu8, 8, {"--rate", "96000", "--center", "7100000"}},
      {"cli.cs16", radio::IqFormat::Cs16, 16, {"--rate", "96e3", "--center", "7.1e6"}},
      {"cli-f32.dat", radio::IqFormat::Cf32, 32, {"--format", "cf32", "--rate", "96000", "--center", "7100000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteRecording(c.name, c.format, c.bits, c.format == radio::IqFormat::Wav);
    const std::string audio = OutPath(std::string(c.name) + ".audio.wav");
    std::vector<std::string> args = {"--headless", "--iq", path,      "--tune", "7112000",    "--mode",      "AM",
                                     "--frames",   "15",   "--lines", "25",     "--no-sound", "--audio-out", audio};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunFrontpanel(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("frontpanel: playing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frontpanel: received"), std::string::npos) << r.out;
    const radio::WavData heard = radio::ReadWav(audio);
    ASSERT_GT(heard.samples.size(), 12000u);
    EXPECT_NEAR(DominantFrequency(heard.samples, 48000, 6000), 1000, 8);
  }
}

// Wide FM from the command line: the panel's WFM key takes --mode WFM, and
// a broadcast station's tone is heard.
TEST(FrontpanelCliTest, PlaysWideFmFromTheCommandLine) {
  constexpr double kWideRate = 480000;
  const auto signal = FmTone(kWideRate, 100000, 0.5, 50000, 1000, static_cast<size_t>(kWideRate / 2));
  radio::IqWriteOptions w;
  w.format = radio::IqFormat::Wav;
  w.wavBits = 16;
  w.rate = kWideRate;
  w.centerHz = 98000000;
  const std::string path = OutPath("wfm.wav"), audio = OutPath("wfm.audio.wav");
  WriteIqFile(path, w, signal.data(), signal.size());
  const Result r = RunFrontpanel({"--headless", "--iq", path, "--tune", "98100000", "--mode", "WFM", "--frames", "15",
                                  "--lines", "25", "--no-sound", "--audio-out", audio});
  ASSERT_EQ(r.status, 0) << r.err;
  const radio::WavData heard = radio::ReadWav(audio);
  ASSERT_GT(heard.samples.size(), 12000u);
  EXPECT_NEAR(DominantFrequency(heard.samples, 48000, 6000), 1000, 8);
}

// The sound device: SDL's dummy driver takes the audio at its real rate, as
// a sound card would, so the device's thread and its ring run for real.
TEST(FrontpanelCliTest, PlaysToTheSoundDevice) {
  const std::string path = WriteRecording("sound.wav", radio::IqFormat::Wav, 16, true);
  const Result r = RunFrontpanel({"--headless", "--iq", path, "--tune", "7112000", "--frames", "20", "--lines", "25"},
                                 "SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("frontpanel: sound: dummy"), std::string::npos) << r.out;
}

TEST(FrontpanelCliTest, RefusesBadInputWithAMessageAndStatus) {
  const std::string good = WriteRecording("good.cu8", radio::IqFormat::Cu8, 8, false);
  const std::string empty = OutPath("empty.cu8");
  std::ofstream(empty).close();
  const std::string odd = OutPath("odd.cu8");
  std::ofstream(odd) << "abc";  // one and a half samples
  const std::string wav = WriteRecording("cut.wav", radio::IqFormat::Wav, 16, true);
  const std::string cut = OutPath("cut-short.wav");
  fs::copy_file(wav, cut, fs::copy_options::overwrite_existing);
  fs::resize_file(cut, fs::file_size(cut) / 2);
  const std::string unknown = OutPath("good.xyz");
  fs::copy_file(good, unknown, fs::copy_options::overwrite_existing);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {"missing file", {"--iq", OutPath("nothing-here.cu8"), "--rate", "96000"}, 1, "nothing-here.cu8"},
      {"empty file", {"--iq", empty, "--rate", "96000"}, 1, "no samples"},
      {"truncated raw", {"--iq", odd, "--rate", "96000"}, 1, "truncated"},
      {"truncated WAV", {"--iq", cut}, 1, "truncated"},
      {"unknown extension", {"--iq", unknown, "--rate", "96000"}, 1, "format"},
      {"zero rate", {"--iq", good, "--rate", "0"}, 1, "rate"},
      {"no rate", {"--iq", good}, 1, "rate"},
      {"unknown format", {"--iq", good, "--format", "mp3", "--rate", "96000"}, 2, "unknown format"},
      {"unknown mode", {"--iq", good, "--rate", "96000", "--mode", "SAM"}, 2, "unknown mode"},
      {"tuning off the band", {"--iq", good, "--rate", "96000", "--tune", "5000000"}, 2, "outside the band"},
      {"both inputs", {"--iq", good, "--device", "driver=none"}, 2, "exclude"},
      {"no such device", {"--device", "driver=no-such-driver"}, 1, "device"},
      {"audio file that cannot be made",
       {"--iq", good, "--rate", "96000", "--audio-out", "/nonexistent-folder/a.wav"},
       1,
       "nonexistent-folder"},
      {"a rate no receiver has", {"--iq", good, "--rate", "100"}, 1, "cannot be received"},
      {"rate beyond any device", {"--iq", good, "--rate", "2e9"}, 2, "out of range"},
      {"NaN centre", {"--iq", good, "--rate", "96000", "--center", "nan"}, 2, "out of range"},
      {"IQ options without input", {"--mode", "AM"}, 2, "need --iq"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless", "--frames", "2", "--no-sound"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunFrontpanel(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind("frontpanel: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Refused before anything ran: no line was made.
    EXPECT_EQ(r.out.find("lines in"), std::string::npos) << r.out;
  }
}

// Every usage error is one line on standard error, status 2; --help is not
// one.
TEST(FrontpanelCliTest, UsageErrorsAreOneLineAndHelpIsUsage) {
  const Result help = RunFrontpanel({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("usage: frontpanel", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--form FILE"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--record-dir DIR"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  const std::string good = WriteRecording("good.cu8", radio::IqFormat::Cu8, 8, false);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown argument --bogus"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "many"}, "--frames out of range"},
      {{"--iq", ""}, "--iq needs a value, not an empty one"},
      {{"--device", ""}, "--device needs a value, not an empty one"},
      {{"--form", ""}, "--form needs a value, not an empty one"},
      {{"--out", ""}, "--out needs a value, not an empty one"},
      {{"--iq", good, "--rate", "96000", "--audio-out", ""}, "--audio-out needs a value, not an empty one"},
      {{"--mode", "AM"}, "need --iq"},
      {{"--rigctl-listen", "127.0.0.1"}, "--rigctl-listen needs --rigctl"},
      {{"--iq", good, "--rate", "96000", "--agc", "quick"}, "unknown AGC speed quick"},
      {{"--iq", good, "--rate", "96000", "--bandwidth", "5"}, "--bandwidth out of range"},
      {{"--agc", "fast"}, "need --iq"},
      {{"--rigctl", "70000"}, "--rigctl out of range"},
      {{"--record-dir", "rec"}, "--record-dir needs --iq or --device"},
      {{"--iq", good, "--rate", "96000", "--record-dir", ""}, "--record-dir needs a value, not an empty one"},
      {{"--iq", good, "--rate", "96000", "--mode", "NFM"}, "unknown mode NFM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = {"--headless", "--frames", "2", "--no-sound"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunFrontpanel(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind("frontpanel: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    EXPECT_EQ(r.out.find("lines in"), std::string::npos) << r.out;
  }
}

// Inputs are opened without blocking and only regular files are read: a
// FIFO with no writer or an endless device is refused at once (a hang would
// end as the run's timeout, status 124), and a layout past the size cap.
TEST(FrontpanelCliTest, RefusesInputsThatAreNotRegularFiles) {
  const std::string fifo = OutPath("no-writer.fifo");
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = OutPath("a-folder");
  fs::create_directories(folder);
  const std::string huge = OutPath("huge.dfm");
  std::ofstream(huge).close();
  fs::resize_file(huge, (64u << 20) + 1);  // sparse: nothing is written
  struct Case {
    const char* option;
    std::string path;
    const char* says;
  } cases[] = {
      {"--iq", fifo, "not a regular file"},
      {"--iq", "/dev/zero", "not a regular file"},
      {"--iq", folder, "directory"},
      {"--form", fifo, "not a regular file"},
      {"--form", "/dev/zero", "not a regular file"},
      {"--form", huge, "larger than 64 MiB"},
      {"--form", OutPath("none.dfm"), "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.path);
    std::vector<std::string> args = {"--headless", "--frames", "2", "--no-sound", c.option, c.path};
    if (std::string(c.option) == "--iq") args.insert(args.end(), {"--rate", "96000"});
    const Result r = RunFrontpanel(args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("frontpanel: " + c.path + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
  }
}

// --audio-out naming the recording, by its name or through a link, is
// refused before either is opened: the recording is left as it was.
TEST(FrontpanelCliTest, RefusesAnAudioFileThatIsTheRecording) {
  const std::string recording = WriteRecording("same.wav", radio::IqFormat::Wav, 16, true);
  const std::string before = Slurp(recording);
  const std::string link = OutPath("link.wav");
  fs::remove(link);
  fs::create_symlink(recording, link);
  for (const std::string& audio : {recording, link}) {
    SCOPED_TRACE(audio);
    const Result r =
        RunFrontpanel({"--headless", "--frames", "2", "--no-sound", "--iq", recording, "--audio-out", audio});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("--audio-out " + audio + " is the --iq file"), std::string::npos) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    EXPECT_EQ(Slurp(recording), before);
  }
}

// A file the run cannot write ends it with a line that names the file and
// why, status 1, and no hang: /dev/full, and a folder that cannot be made
// because a regular file stands where a folder is needed.
// --form reads another form: a control moved there stands where the form
// puts it; a malformed form is refused with its place, status 1.
TEST(FrontpanelCliTest, LayoutFromAnotherForm) {
  const fs::path own = fs::path(__FILE__).parent_path() / "../../tools/frontpanel/FrontPanel.dfm";
  std::ifstream in(own);
  ASSERT_TRUE(in) << own;
  std::stringstream text;
  text << in.rdbuf();
  std::string form = text.str();
  const std::string from = "  object Waterfall: TWFall\n    Left = 56\n    Top = 142\n";
  const size_t at = form.find(from);
  ASSERT_NE(at, std::string::npos) << "the panel's form no longer starts the waterfall that way";
  form.replace(at, from.size(), "  object Waterfall: TWFall\n    Left = 56\n    Top = 150\n");
  const std::string moved = OutPath("moved.dfm"), broken = OutPath("broken.dfm");
  std::ofstream(moved) << form;
  std::ofstream(broken) << "object FrontPanel: TForm\n  Width = \n";

  const Result own_ = RunFrontpanel({"--headless", "--frames", "2", "--layout"});
  ASSERT_EQ(own_.status, 0) << own_.err;
  EXPECT_NE(own_.out.find("layout waterfall 56 142 "), std::string::npos) << own_.out;
  const Result r = RunFrontpanel({"--headless", "--frames", "2", "--layout", "--form", moved});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("layout waterfall 56 150 "), std::string::npos) << r.out;

  const Result bad = RunFrontpanel({"--headless", "--frames", "2", "--form", broken});
  EXPECT_EQ(bad.status, 1) << bad.err;
  EXPECT_NE(bad.err.find(broken + ":3:1: expected a value"), std::string::npos) << bad.err;
  EXPECT_EQ(LineCount(bad.err), 1u) << bad.err;
}

TEST(FrontpanelCliTest, FailedWritesEndTheRunWithStatus1) {
  const std::string good = WriteRecording("good.wav", radio::IqFormat::Wav, 16, true);
  const std::string file = OutPath("a-file");
  std::ofstream(file) << "x";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string names, says;
    bool window = false;  // in a window (SDL's dummy driver) rather than off screen
  } cases[] = {
      {"audio to /dev/full", {"--iq", good, "--audio-out", "/dev/full"}, "/dev/full", "the disk is full"},
      {"audio to /dev/full in a window",
       {"--iq", good, "--audio-out", "/dev/full"},
       "/dev/full",
       "the disk is full",
       true},
      {"frames under a file", {"--out", file + "/frames"}, file + "/frames", "cannot make the folder"},
      {"recordings under a file",
       {"--iq", good, "--record-dir", file + "/rec"},
       file + "/rec",
       "cannot make the folder"},
      {"audio under a file",
       {"--iq", good, "--audio-out", file + "/a.wav"},
       file + "/a.wav",
       "a part of its path is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--frames", "250", "--no-sound"};
    if (!c.window) args.push_back("--headless");
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunFrontpanel(args, c.window ? "SDL_VIDEODRIVER=dummy" : "");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("frontpanel: " + c.names, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    EXPECT_EQ(r.out.find("250 lines in"), std::string::npos) << r.out;  // it stopped at the failure
  }
}

// On a file system that refuses the writes for real (read-only, or full):
// the frames' folder and its pictures, the default folder in a read-only
// working folder, and the audio file, whose header then declares no more
// than the file holds.
TEST(FrontpanelCliTest, FailedWritesOnARealFileSystem) {
  ScratchFileSystem readOnly(OutPath("read-only"), 1 << 20, true);
  if (!readOnly.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << readOnly.Why() << ")";
  ScratchFileSystem full(OutPath("full"), 512 << 10, false);
  ASSERT_TRUE(full.Mounted()) << full.Why();
  full.Fill(0);
  ScratchFileSystem nearlyFull(OutPath("nearly-full"), 512 << 10, false);
  ASSERT_TRUE(nearlyFull.Mounted()) << nearlyFull.Why();
  nearlyFull.Fill(64 << 10);
  const std::string good = WriteRecording("good.wav", radio::IqFormat::Wav, 16, true);
  const std::string ro = readOnly.Folder(), audio = nearlyFull.Folder() + "/heard.wav";
  const std::string noDisplay = "cd '" + ro + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string prefix, names, says;
  } cases[] = {
      {"frames to a read-only folder",
       {"--headless", "--out", ro},
       "",
       ro + "/frame-00001.png",
       "Read-only file system"},
      {"frames folder on a read-only file system",
       {"--headless", "--out", ro + "/sub"},
       "",
       ro + "/sub",
       "Read-only file system"},
      {"default frames folder in a read-only working folder", {}, noDisplay, "out/frontpanel", "Read-only file system"},
      {"frames to a full file system",
       {"--headless", "--out", full.Folder()},
       "",
       full.Folder() + "/frame-00001.png",
       "No space left on device"},
      {"audio to a full file system",
       {"--headless", "--iq", good, "--audio-out", audio},
       "",
       audio,
       "the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--frames", "250", "--no-sound"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunFrontpanel(args, c.prefix);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("frontpanel: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(LineCount(r.err), 1u) << r.err;
    // It stopped at the failure, well before its 250 lines.
    EXPECT_EQ(r.out.find("250 lines in"), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(full.Folder() + "/frame-00001.png"));
  // The audio up to the failure reads, and its header claims nothing more.
  const radio::WavData heard = radio::ReadWav(audio);
  EXPECT_GT(heard.samples.size(), 0u);
  EXPECT_LE(44 + 2 * heard.samples.size(), fs::file_size(audio));
}

}  // namespace
