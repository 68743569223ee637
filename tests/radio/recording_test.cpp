// Recordings of the band and its audio as the receiver writes them while it
// runs: the streaming IQ writer agrees byte for byte with WriteIqFile and
// carries the centre and the start time; a recording plays back to the same
// spectrum and the same audio; recording allocates nothing per block; and a
// failed write stops the recording, not the receiver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "LoopSource.h"
#include "ProgramRun.h"
#include "QuietEngine.h"
#include "TestSignals.h"
#include "radio/Engine.h"
#include "radio/FileAccess.h"
#include "radio/IqFile.h"
#include "radio/IqWavWriter.h"
#include "radio/WavFormat.h"
#include "radio/WavReader.h"

namespace {

using namespace radio_test;
namespace fs = std::filesystem;

constexpr double kRate = 96000, kCenter = 7100000;

std::string OutPath(const std::string& name) { return TestPath("recording", name); }

radio::EngineOptions Quiet(const std::string& audioOut) { return QuietEngineOptions(audioOut); }

radio::wav::AuxiTime SomeStart() {
  radio::wav::AuxiTime t;
  t.year = 2027, t.month = 1, t.dayOfWeek = 6, t.day = 2, t.hour = 17, t.minute = 30, t.second = 12;
  t.milliseconds = 345;
  return t;
}

radio::wav::WavInfo Parse(const std::string& path) {
  uint64_t size = 0;
  radio::files::FilePtr file = radio::files::OpenForReading(path, size);
  return radio::wav::ParseWav(path, file.get(), size, 2);
}

TEST(IqWavWriter, AgreesWithWriteIqFileAndCarriesCentreAndStart) {
  std::vector<radio::Sample> band = Tone(kRate, 12000, 0.5, 10000);
  band[7] = {1.5f, -2.0f};  // clipped alike
  radio::IqWriteOptions whole;
  whole.rate = kRate;
  whole.centerHz = kCenter;
  WriteIqFile(OutPath("whole.wav"), whole, band.data(), band.size());
  {
    radio::IqWavWriter streamed(OutPath("streamed.wav"), kRate, kCenter, {}, 1000);
    // Blocks of several sizes, one beyond the buffer's.
    size_t at = 0;
    for (size_t n : {1u, 999u, 2500u, 6500u}) {
      ASSERT_TRUE(streamed.Write(band.data() + at, n));
      at += n;
    }
    EXPECT_EQ(streamed.SamplesWritten(), band.size());
    EXPECT_TRUE(streamed.Close());
  }
  EXPECT_EQ(Slurp(OutPath("streamed.wav")), Slurp(OutPath("whole.wav")));

  {
    radio::IqWavWriter dated(OutPath("dated.wav"), kRate, kCenter, SomeStart(), 4096);
    ASSERT_TRUE(dated.Write(band.data(), band.size()));
  }  // the destructor completes it
  const radio::wav::WavInfo info = Parse(OutPath("dated.wav"));
  EXPECT_EQ(info.auxiStart, SomeStart());
  EXPECT_EQ(info.auxiCenterHz, kCenter);
  EXPECT_EQ(info.dataBytes, 4 * band.size());
  const auto source = radio::OpenIqFile({.path = OutPath("dated.wav")});
  EXPECT_EQ(source->CenterHz(), kCenter);
  EXPECT_EQ(source->SampleRate(), kRate);
  // A file written by WriteIqFile has no start.
  EXPECT_FALSE(Parse(OutPath("whole.wav")).auxiStart.Known());
}

TEST(IqWavWriter, RefusesWhatAWavCannotHoldAndReportsAFailedWrite) {
  EXPECT_THROW(radio::IqWavWriter(OutPath("bad.wav"), 0, kCenter, {}, 16), radio::SourceError);
  EXPECT_THROW(radio::IqWavWriter(OutPath("no-folder/x.wav"), kRate, kCenter, {}, 16), radio::SourceError);
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  radio::IqWavWriter full("/dev/full", kRate, kCenter, {}, 4096);
  const std::vector<radio::Sample> block(4096, radio::Sample{0.1f, 0.1f});
  bool ok = true;
  for (int i = 0; i < 20 && ok; ++i) ok = full.Write(block.data(), block.size());
  EXPECT_FALSE(ok);
  EXPECT_EQ(full.Error(), "/dev/full: cannot write: the disk is full");
  EXPECT_FALSE(full.Close());
}

// What the receiver makes of a band: the line's peak and level, and the
// audio's tone and level.
struct Heard {
  size_t peak = 0;
  float peakDb = -200;
  double toneHz = 0, audioDb = -200;
};

Heard Listen(std::unique_ptr<radio::IqSource> source, const std::string& audioOut) {
  radio::Engine engine(std::move(source), Quiet(audioOut));
  engine.SetMode(radio::Mode::AM);
  engine.SetTuningHz(kCenter + 12000);
  engine.SetAgc(radio::AgcSpeed::Off);
  engine.Process(static_cast<uint64_t>(kRate));
  std::vector<float> line;
  radio::EngineState state;
  EXPECT_TRUE(engine.TakeLine(0, line, state));
  engine.CloseAudioFile();
  const std::vector<float> audio = radio::ReadWav(audioOut).samples;
  Heard h;
  h.peak = static_cast<size_t>(std::max_element(line.begin(), line.end()) - line.begin());
  h.peakDb = line[h.peak];
  h.toneHz = DominantFrequency(audio, 48000, 12000);
  h.audioDb = 20 * std::log10(Rms(audio, 12000));
  return h;
}

TEST(EngineRecording, PlaysBackToTheSameSpectrumAndAudio) {
  const auto band = AmTone(kRate, 12000, 0.3, 0.8, 1000, static_cast<size_t>(kRate / 2));
  radio::Engine engine(std::make_unique<LoopSource>(band, kRate, kCenter), Quiet(OutPath("live.wav")));
  engine.SetMode(radio::Mode::AM);
  engine.SetTuningHz(kCenter + 12000);
  engine.SetAgc(radio::AgcSpeed::Off);
  engine.SetRfGainDb(-6);  // a file's RF gain scales what is heard, not what is recorded
  engine.StartRecording(OutPath("band_iq.wav"), OutPath("band_audio.wav"), SomeStart());
  EXPECT_TRUE(engine.Recording());
  EXPECT_TRUE(engine.State().recording);
  engine.Process(static_cast<uint64_t>(2 * kRate));
  EXPECT_TRUE(engine.StopRecording());
  EXPECT_FALSE(engine.Recording());
  EXPECT_FALSE(engine.State().recording);
  EXPECT_EQ(engine.RecordingError(), "");

  const auto recorded = radio::OpenIqFile({.path = OutPath("band_iq.wav")});
  EXPECT_EQ(recorded->CenterHz(), kCenter);
  EXPECT_EQ(recorded->SampleRate(), kRate);
  EXPECT_EQ(Parse(OutPath("band_iq.wav")).dataBytes, static_cast<uint64_t>(4 * 2 * kRate));
  const Heard original = Listen(std::make_unique<LoopSource>(band, kRate, kCenter), OutPath("original.wav"));
  const Heard replayed = Listen(radio::OpenIqFile({.path = OutPath("band_iq.wav")}), OutPath("replayed.wav"));
  EXPECT_EQ(replayed.peak, original.peak);
  EXPECT_NEAR(replayed.peakDb, original.peakDb, 0.5);
  EXPECT_NEAR(replayed.toneHz, 1000, 5);
  EXPECT_NEAR(replayed.audioDb, original.audioDb, 0.5);

  // The recorded audio is what was heard: 6 dB below the band's own at -6 dB of gain.
  const std::vector<float> audio = radio::ReadWav(OutPath("band_audio.wav")).samples;
  EXPECT_NEAR(static_cast<double>(audio.size()), 2 * 48000, 480);
  EXPECT_NEAR(DominantFrequency(audio, 48000, 12000), 1000, 5);
  EXPECT_NEAR(20 * std::log10(Rms(audio, 12000)), original.audioDb - 6, 1);
}

TEST(EngineRecording, AllocatesNothingPerBlock) {
  const auto band = AmTone(kRate, 12000, 0.3, 0.8, 1000, static_cast<size_t>(kRate / 4));
  radio::Engine engine(std::make_unique<LoopSource>(band, kRate, kCenter), Quiet(""));
  engine.StartRecording(OutPath("noalloc_iq.wav"), OutPath("noalloc_audio.wav"), {});
  engine.Process(static_cast<uint64_t>(kRate / 2));  // the first blocks size the audio writer's buffer
  const long before = Allocations();
  engine.Process(static_cast<uint64_t>(kRate));
  EXPECT_EQ(Allocations() - before, 0);
}

TEST(EngineRecording, AFailedWriteStopsTheRecordingNotTheReceiver) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const auto band = AmTone(kRate, 12000, 0.3, 0.8, 1000, static_cast<size_t>(kRate / 4));
  for (const bool bandFails : {true, false}) {
    SCOPED_TRACE(bandFails ? "the band's file" : "the audio's file");
    radio::Engine engine(std::make_unique<LoopSource>(band, kRate, kCenter), Quiet(""));
    engine.StartRecording(bandFails ? "/dev/full" : OutPath("iq.wav"), bandFails ? OutPath("audio.wav") : "/dev/full",
                          {});
    engine.Process(static_cast<uint64_t>(4 * kRate));
    const radio::EngineState state = engine.State();
    EXPECT_TRUE(state.recordingFailed);
    EXPECT_FALSE(state.recording);
    EXPECT_FALSE(engine.Recording());
    EXPECT_FALSE(state.failed) << "the receiver goes on";
    EXPECT_EQ(state.samples, static_cast<uint64_t>(4 * kRate));
    EXPECT_EQ(engine.RecordingError(), "/dev/full: cannot write: the disk is full");
    EXPECT_FALSE(engine.StopRecording());
    // One that cannot be made leaves no file behind and records nothing.
    EXPECT_THROW(engine.StartRecording(OutPath("half_iq.wav"), OutPath("missing/half_audio.wav"), {}),
                 radio::SourceError);
    EXPECT_FALSE(fs::exists(OutPath("half_iq.wav")));
    EXPECT_FALSE(engine.Recording());
    // A new recording starts clean.
    engine.StartRecording(OutPath("again_iq.wav"), OutPath("again_audio.wav"), {});
    EXPECT_EQ(engine.RecordingError(), "");
    EXPECT_FALSE(engine.State().recordingFailed);
    engine.Process(static_cast<uint64_t>(kRate / 10));
    EXPECT_TRUE(engine.StopRecording());
  }
}

}  // namespace
