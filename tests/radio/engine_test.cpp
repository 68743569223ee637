// The whole receiver on signals the tests make: recordings in every format
// written, played and heard (the audio read back from the written WAV), the
// carrier where the spectrum line says, the S-meter's steps, the processing
// thread with the controls moving, and the refusals.

#include "radio/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "LoopSource.h"
#include "ReadCalls.h"
#include "TestSignals.h"
#include "radio/IqFile.h"
#include "radio/WavReader.h"

namespace {

using namespace radio_test;
using radio::AgcSpeed;
using radio::Engine;
using radio::EngineOptions;
using radio::Mode;

std::string OutPath(const std::string& name) {
  std::filesystem::create_directories(ZD_TEST_OUT);
  return (std::filesystem::path(ZD_TEST_OUT) / name).string();
}

EngineOptions Quiet() {
  EngineOptions o;
  o.soundDevice = false;
  o.realTime = false;
  o.linesPerSecond = 20;
  o.spectrum.points = 640;
  o.spectrum.fftSize = 1024;
  return o;
}

// The point of the line with the highest level.
size_t Peak(const std::vector<float>& line) {
  return static_cast<size_t>(std::max_element(line.begin(), line.end()) - line.begin());
}

std::vector<float> TakeLine(const Engine& engine) {
  std::vector<float> line;
  radio::EngineState state;
  EXPECT_TRUE(engine.TakeLine(0, line, state));
  return line;
}

constexpr double kRate = 96000, kCenter = 7100000;

// What the receiver hears of `signal` (looped) in `mode`: the audio it
// writes to its WAV over `seconds`, read back.
std::vector<float> Hear(const std::vector<radio::Sample>& signal, Mode mode, double bandwidthHz, double tuneOffset,
                        double seconds, bool agc = true) {
  EngineOptions o = Quiet();
  // Named after the test: CTest runs the tests side by side.
  o.audioOutPath = OutPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".audio.wav");
  Engine engine(std::make_unique<LoopSource>(signal, kRate, kCenter), o);
  engine.SetMode(mode);
  engine.SetBandwidthHz(bandwidthHz);
  engine.SetTuningHz(kCenter + tuneOffset);
  engine.SetAgc(agc ? AgcSpeed::Medium : AgcSpeed::Off);
  engine.Process(static_cast<uint64_t>(kRate * seconds));
  engine.CloseAudioFile();
  return radio::ReadWav(o.audioOutPath).samples;
}

// Each format: an AM carrier 12 kHz above the centre, 1 kHz modulated, written
// as a recording, played through the receiver tuned to it, its audio written
// to a WAV and read back: the tone is 1 kHz and the carrier is where the
// spectrum line puts 12 kHz.
TEST(EngineTest, EveryFormatIsReadPlayedAndHeard) {
  struct Case {
    radio::IqFormat format;
    int bits;
    const char* name;
  } cases[] = {{radio::IqFormat::Wav, 8, "wav8.wav"},   {radio::IqFormat::Wav, 16, "wav16.wav"},
               {radio::IqFormat::Wav, 24, "wav24.wav"}, {radio::IqFormat::Wav, 32, "wavf32.wav"},
               {radio::IqFormat::Cu8, 8, "tone.cu8"},   {radio::IqFormat::Cs16, 16, "tone.cs16"},
               {radio::IqFormat::Cf32, 32, "tone.cf32"}};
  const auto signal = AmTone(kRate, 12000, 0.5, 0.8, 1000, static_cast<size_t>(kRate));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    radio::IqWriteOptions w;
    w.format = c.format;
    w.wavBits = c.bits;
    w.rate = kRate;
    w.centerHz = kCenter;
    const std::string path = OutPath(c.name);
    WriteIqFile(path, w, signal.data(), signal.size());

    radio::IqFileOptions r;
    r.path = path;
    r.rate = kRate;
    r.centerHz = kCenter;  // raw files have none of their own
    EngineOptions o = Quiet();
    o.audioOutPath = OutPath(std::string(c.name) + ".audio.wav");
    Engine engine(radio::OpenIqFile(r), o);
    EXPECT_DOUBLE_EQ(engine.SampleRate(), kRate);
    EXPECT_DOUBLE_EQ(engine.CenterHz(), kCenter);
    engine.SetMode(Mode::AM);
    engine.SetBandwidthHz(6000);
    engine.SetTuningHz(kCenter + 12000);
    engine.Process(static_cast<uint64_t>(kRate * 1.5));  // the file loops
    const std::vector<float> line = TakeLine(engine);
    const double expected = (12000.0 / kRate + 0.5) * 640;
    EXPECT_NEAR(static_cast<double>(Peak(line)), expected, 1.0);
    engine.CloseAudioFile();

    const radio::WavData audio = radio::ReadWav(o.audioOutPath);
    EXPECT_EQ(audio.sampleRate, 48000);
    ASSERT_EQ(audio.channels, 1);
    EXPECT_NEAR(static_cast<double>(audio.samples.size()), 1.5 * 48000, 48000 * 0.02);
    EXPECT_NEAR(DominantFrequency(audio.samples, 48000, 24000), 1000, 5);
    EXPECT_GT(Rms(audio.samples, 24000), 0.01);
  }
}

// The modes on the same kind of signals, through the whole receiver: what
// each one must hear and what it must not.
TEST(EngineTest, ModesHearWhatTheyShould) {
  const size_t n = static_cast<size_t>(kRate);
  struct Case {
    const char* what;
    std::vector<radio::Sample> signal;
    Mode mode;
    double tuneOffset;
    double tone;  // Hz expected, 0 for silence
  } cases[] = {
      {"AM 1 kHz", AmTone(kRate, 20000, 0.3, 0.8, 1000, n), Mode::AM, 20000, 1000},
      {"FM 1 kHz", FmTone(kRate, -15000, 0.3, 2000, 1000, n), Mode::FM, -15000, 1000},
      {"ECSS on AM", AmTone(kRate, 5000, 0.3, 0.8, 1000, n), Mode::ECSS, 5000, 1000},
      {"USB hears a tone above", Tone(kRate, 10000 + 1500, 0.1, n), Mode::USB, 10000, 1500},
      {"LSB hears a tone below", Tone(kRate, 10000 - 1500, 0.1, n), Mode::LSB, 10000, 1500},
      {"CW beat note", Tone(kRate, 8000, 0.1, n), Mode::CW, 8000, 700},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> audio = Hear(c.signal, c.mode, 6000, c.tuneOffset, 1.0);
    EXPECT_NEAR(DominantFrequency(audio, 48000, 12000), c.tone, 5);
  }
}

// A tone above the tuning is heard in USB and not in LSB; below, the reverse.
// Without the AGC the other side band is more than 30 dB down; with it, over
// a noise floor as a real band has, the AGC lifts the noise but the tone
// stays out of the wrong side band's audio.
TEST(EngineTest, SidebandsKeepToTheirSide) {
  const size_t n = static_cast<size_t>(kRate / 2);
  for (const bool agc : {false, true}) {
    for (const double side : {+1.0, -1.0}) {
      SCOPED_TRACE(std::string(agc ? "AGC on, " : "AGC off, ") + (side > 0 ? "tone above" : "tone below"));
      auto signal = Tone(kRate, 1500 * side, 0.1, n);
      if (agc) AddNoise(signal, 1e-5);  // -50 dBFS a sample: about -66 dBFS in 2.4 kHz
      double rms[2], share[2], dominant[2];
      for (int k = 0; k < 2; ++k) {
        const std::vector<float> audio = Hear(signal, k == 0 ? Mode::USB : Mode::LSB, 2400, 0, 0.5, agc);
        rms[k] = Rms(audio, 12000);
        share[k] = ToneShare(audio, 48000, 1500, 12000);
        dominant[k] = DominantFrequency(audio, 48000, 12000);
      }
      const int heard = side > 0 ? 0 : 1, other = 1 - heard;
      EXPECT_GT(share[heard], 0.9);
      EXPECT_NEAR(dominant[heard], 1500, 5);
      if (agc) {
        // What is left is the noise the AGC lifted (40 Hz of the 2.4 kHz
        // band holds a few per cent of it), not the tone.
        EXPECT_LT(share[other], 0.1);
        EXPECT_GT(std::abs(dominant[other] - 1500), 30);
      } else {
        EXPECT_GT(rms[heard], 0.001);
        EXPECT_GT(20 * std::log10(rms[heard] / std::max(rms[other], 1e-12)), 30.0);
      }
    }
  }
}

// The S-meter reads the channel power: a carrier 6 dB stronger is one S unit
// higher (five readings of the meter's scale below S9), and the calibration
// moves dBFS to dBm.
TEST(EngineTest, SixDecibelsAreOneSUnit) {
  const auto carrier = Tone(kRate, 3000, 1.0, static_cast<size_t>(kRate / 10));
  auto source = std::make_unique<LoopSource>(carrier, kRate, kCenter);
  LoopSource* loop = source.get();
  EngineOptions o = Quiet();
  o.calibrateDb = -30;  // the default, given here because the test depends on it
  Engine engine(std::move(source), o);
  engine.SetMode(Mode::AM);
  engine.SetBandwidthHz(6000);
  engine.SetTuningHz(kCenter + 3000);
  struct Step {
    float amplitude;
    double dbfs;
  } steps[] = {{0.01f, -40.0}, {0.02f, -33.98}, {0.04f, -27.96}};
  double previous = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    loop->SetGain(steps[i].amplitude);
    engine.Process(static_cast<uint64_t>(kRate / 5));
    const radio::EngineState s = engine.State();
    EXPECT_NEAR(s.channelDbfs, steps[i].dbfs, 0.2) << i;
    EXPECT_NEAR(s.channelDbm, s.channelDbfs - 30, 1e-9);
    const double reading = 50.0 + (s.channelDbm + 73.0) * (10.0 / 12.0);  // below S9
    if (i > 0) {
      EXPECT_NEAR(reading - previous, 5.0, 0.2) << i;
    }
    previous = reading;
  }
}

TEST(EngineTest, ProcessingAllocatesNothing) {
  const auto signal = AmTone(kRate, 20000, 0.3, 0.8, 1000, static_cast<size_t>(kRate / 4));
  EngineOptions o = Quiet();
  o.audioOutPath = OutPath("noalloc.audio.wav");
  Engine engine(std::make_unique<LoopSource>(signal, kRate, kCenter), o);
  engine.SetTuningHz(kCenter + 20000);
  engine.Process(static_cast<uint64_t>(kRate / 2));  // filters made, buffers sized
  const long before = Allocations();
  engine.Process(static_cast<uint64_t>(kRate));
  EXPECT_EQ(Allocations() - before, 0);
  // A line taken into a vector of the right size allocates nothing either.
  std::vector<float> line(640);
  radio::EngineState state;
  const long beforeTake = Allocations();
  EXPECT_TRUE(engine.TakeLine(0, line, state));
  EXPECT_EQ(Allocations() - beforeTake, 0);
}

// The processing thread plays a file at its rate while the controls move from
// another thread; stopping waits for it. (The pace is only bounded loosely
// from above: a busy machine may play slower, never faster.)
TEST(EngineTest, ThreadPlaysAtTheFilesRateWhileControlsMove) {
  const auto signal = AmTone(kRate, 20000, 0.3, 0.8, 1000, static_cast<size_t>(kRate / 4));
  EngineOptions o = Quiet();
  o.realTime = true;
  Engine engine(std::make_unique<LoopSource>(signal, kRate, kCenter), o);
  const auto started = std::chrono::steady_clock::now();
  engine.Start();
  EXPECT_TRUE(engine.Running());
  std::vector<float> line;
  radio::EngineState state;
  uint64_t last = 0;
  for (int i = 0; i < 40; ++i) {
    engine.SetTuningHz(kCenter + 100.0 * i);
    engine.SetMode(static_cast<Mode>(i % 7));
    engine.SetBandwidthHz(i % 2 ? 2400 : 9000);
    engine.SetSquelchDbm(i % 3 ? -200 : -20);
    engine.SetVolume(0.01 * i);
    engine.SetRfGainDb(i % 5);
    if (engine.TakeLine(last, line, state)) last = state.lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A busy machine may not have run the thread long enough for a line yet.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (last == 0 && std::chrono::steady_clock::now() < limit) {
    if (engine.TakeLine(last, line, state)) last = state.lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  engine.Stop();
  EXPECT_FALSE(engine.Running());
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const radio::EngineState end = engine.State();
  EXPECT_GT(end.samples, 0u);
  EXPECT_LE(static_cast<double>(end.samples), kRate * (elapsed + 0.05) + 4096);
  EXPECT_GT(last, 0u);
}

// A display that fell behind takes the lines it missed, oldest first, as
// far back as the engine keeps them; the state is always the newest.
TEST(EngineTest, KeepsTheLastLinesForADisplayThatFellBehind) {
  const auto signal = Tone(kRate, 3000, 0.1, static_cast<size_t>(kRate / 10));
  Engine engine(std::make_unique<LoopSource>(signal, kRate, kCenter), Quiet());  // 20 lines a second
  std::vector<float> line;
  radio::EngineState state;
  uint64_t number = 0;
  EXPECT_FALSE(engine.TakeNextLine(0, line, state, &number));
  engine.Process(static_cast<uint64_t>(kRate / 20 * 3));
  ASSERT_TRUE(engine.TakeNextLine(0, line, state, &number));
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(state.lines, 3u);
  EXPECT_EQ(line.size(), 640u);
  ASSERT_TRUE(engine.TakeNextLine(2, line, state, &number));
  EXPECT_EQ(number, 3u);
  EXPECT_FALSE(engine.TakeNextLine(3, line, state, &number));
  engine.Process(static_cast<uint64_t>(kRate / 20 * 17));
  ASSERT_TRUE(engine.TakeNextLine(3, line, state, &number));
  EXPECT_EQ(number, 20 - Engine::kKeptLines + 1);
  EXPECT_EQ(state.lines, 20u);
}

// A recording of a single sample plays at its rate like a long one: a
// second of signal through the engine goes to the file a few times (once a
// reader's buffer), not once a sample, and every sample and line is there.
TEST(EngineTest, AOneSampleFilePlaysAtItsRate) {
  if (radio_test::ReadCalls() < 0) GTEST_SKIP() << "the system does not count reads here";
  const std::string path = OutPath("one_sample.cu8");
  const radio::Sample one[1] = {{0.25f, -0.25f}};
  radio::IqWriteOptions w;
  w.format = radio::IqFormat::Cu8;
  radio::WriteIqFile(path, w, one, 1);
  radio::IqFileOptions f;
  f.path = path;
  f.rate = 240000;
  Engine engine(radio::OpenIqFile(f), Quiet());  // 20 lines a second
  const long long before = radio_test::ReadCalls();
  engine.Process(240000);
  EXPECT_LE(radio_test::ReadCalls() - before, 20);
  EXPECT_EQ(engine.State().samples, 240000u);
  EXPECT_EQ(engine.State().lines, 20u);
  EXPECT_FALSE(engine.State().failed);
}

TEST(EngineTest, RefusesWhatItCannotUse) {
  const auto signal = Tone(kRate, 0, 0.1, 1000);
  EXPECT_THROW(Engine(std::make_unique<LoopSource>(signal, 0.0), Quiet()), std::invalid_argument);
  EXPECT_THROW(Engine(std::make_unique<LoopSource>(signal, std::nan("")), Quiet()), std::invalid_argument);
  EXPECT_THROW(Engine(nullptr, Quiet()), std::invalid_argument);
  EXPECT_THROW(Engine(std::make_unique<LoopSource>(signal, 4e9), Quiet()), std::invalid_argument);
  EXPECT_THROW(Engine(std::make_unique<LoopSource>(signal, 500), Quiet()), std::invalid_argument);
  // Too slow and too fast are refused in the same words as the channel's.
  for (double rate : {500.0, 4e9}) {
    auto refusal = [](auto make) {
      try {
        make();
      } catch (const std::invalid_argument& e) {
        return std::string(e.what());
      }
      return std::string("taken");
    };
    const std::string engineSays = refusal([&] { Engine(std::make_unique<LoopSource>(signal, rate), Quiet()); });
    EXPECT_EQ(engineSays, refusal([&] { radio::ChannelReceiver(rate, 1024); }));
    EXPECT_NE(engineSays.find("is outside 1 kS/s .. 1 GS/s"), std::string::npos) << engineSays;
  }
  EngineOptions o = Quiet();
  o.audioOutPath = "/nonexistent-folder/audio.wav";
  EXPECT_THROW(Engine(std::make_unique<LoopSource>(signal, kRate), o), radio::SourceError);
  o = Quiet();
  o.linesPerSecond = 0;
  EXPECT_THROW(Engine(std::make_unique<LoopSource>(signal, kRate), o), std::invalid_argument);
}

// The RF gain of a file scales its samples: full scale clips, and the
// overload shows.
TEST(EngineTest, GainThatReachesFullScaleClips) {
  const auto signal = Tone(kRate, 3000, 0.3, static_cast<size_t>(kRate / 10));
  Engine engine(std::make_unique<LoopSource>(signal, kRate, kCenter), Quiet());
  engine.Process(static_cast<uint64_t>(kRate / 10));
  EXPECT_FALSE(engine.State().clipping);
  engine.SetRfGainDb(20);
  engine.Process(static_cast<uint64_t>(kRate / 10));
  EXPECT_TRUE(engine.State().clipping);
}

}  // namespace
