// Audio files whose writes fail: the writer says which file and why, Close
// reports it, and the header declares no more data than the file holds; the
// engine records the failure where the program reads it and its processing
// thread stops, as for a lost source.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LoopSource.h"
#include "ProgramRun.h"
#include "QuietEngine.h"
#include "TestSignals.h"
#include "radio/Engine.h"
#include "radio/IqFile.h"

namespace {

using namespace radio_test;
namespace fs = std::filesystem;

std::string OutPath(const std::string& name) { return TestPath("audio_file_failure", name); }

radio::EngineOptions Quiet(const std::string& audioOut) { return QuietEngineOptions(audioOut); }

std::unique_ptr<LoopSource> Band() {
  return std::make_unique<LoopSource>(AmTone(96000, 12000, 0.5, 0.8, 1000, 48000), 96000, 7100000);
}

TEST(AudioFileFailure, WriterOnAFullFileSystemKeepsItsHeaderTrue) {
  ScratchFileSystem nearlyFull(OutPath("nearly-full"), 512 << 10, false);
  if (!nearlyFull.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << nearlyFull.Why() << ")";
  nearlyFull.Fill(64 << 10);
  const std::string path = nearlyFull.Folder() + "/heard.wav";
  radio::WavWriter writer(path, 48000, 1);
  EXPECT_EQ(writer.Error(), "");
  const std::vector<float> block(4800, 0.25f);
  bool ok = true;
  for (int i = 0; i < 100 && ok; ++i) ok = writer.Write(block.data(), block.size());
  ASSERT_FALSE(ok) << "64 KiB took 100 blocks of audio";
  EXPECT_EQ(writer.Error(), path + ": cannot write: the disk is full");
  EXPECT_FALSE(writer.Close());
  EXPECT_FALSE(writer.Close());                       // still false, and nothing more is done
  const radio::WavData heard = radio::ReadWav(path);  // refuses a header that declares too much
  EXPECT_GT(heard.samples.size(), 0u);
  EXPECT_LT(heard.samples.size(), writer.FramesWritten());
  EXPECT_LE(44 + 2 * heard.samples.size(), fs::file_size(path));
}

TEST(AudioFileFailure, EngineRecordsTheFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  {
    radio::Engine engine(Band(), Quiet("/dev/full"));
    engine.Process(96000);
    EXPECT_TRUE(engine.State().failed);
    EXPECT_EQ(engine.AudioFileError(), "/dev/full: cannot write: the disk is full");
    EXPECT_EQ(engine.Error(), engine.AudioFileError());
    EXPECT_FALSE(engine.CloseAudioFile());
  }
  // On its thread: the processing stops by itself.
  radio::Engine engine(Band(), Quiet("/dev/full"));
  engine.Start();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!engine.State().failed && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(engine.State().failed);
  const uint64_t samples = engine.State().samples;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(engine.State().samples, samples);
  engine.Stop();
  EXPECT_NE(engine.AudioFileError().find("/dev/full"), std::string::npos);
  EXPECT_FALSE(engine.CloseAudioFile());
}

TEST(AudioFileFailure, AFileWrittenWholeClosesTrue) {
  const std::string path = OutPath("whole.wav");
  radio::Engine engine(Band(), Quiet(path));
  engine.Process(96000);
  EXPECT_FALSE(engine.State().failed);
  EXPECT_TRUE(engine.CloseAudioFile());
  EXPECT_EQ(engine.AudioFileError(), "");
  EXPECT_NEAR(static_cast<double>(radio::ReadWav(path).samples.size()), 48000, 480);  // one second of audio
}

}  // namespace
