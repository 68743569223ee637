// The front panel program on recordings the tests write: it plays each kind
// headless and writes what it heard, and refuses bad input with a message
// and its exit status before it starts anything.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSignals.h"
#include "radio/IqFile.h"

namespace {

using namespace radio_test;
namespace fs = std::filesystem;

// A folder of each test's own: CTest runs the tests side by side.
std::string OutPath(const std::string& name) {
  const fs::path folder =
      fs::path(ZD_TEST_OUT) / "cli" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(folder);
  return (folder / name).string();
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Result {
  int status;
  std::string out, err;
};

// Runs frontpanel with the arguments (each quoted), at most 60 s, with
// `environment` ("NAME=value ...") before it.
Result RunFrontpanel(const std::vector<std::string>& args, const std::string& environment = "") {
  std::string command = environment + " timeout 60 '" + std::string(ZD_FRONTPANEL) + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  const std::string out = OutPath("run.out"), err = OutPath("run.err");
  command += " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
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

}  // namespace
