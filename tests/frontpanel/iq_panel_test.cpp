// The panel on the real receiver: samples in memory through the engine's
// processing thread, the panel's thread taking the lines. A carrier stands
// where the panel draws its frequency, the S-meter climbs an S unit for 6 dB,
// the tuning and the mode reach the receiver, and stopping stops the thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "IqReceiver.h"
#include "Panel.h"
#include "radio/LoopSource.h"
#include "radio/TestSignals.h"
#include "radio/WavReader.h"
#include "vcl/Host.h"

namespace {

using radio_test::LoopSource;
constexpr double kRate = 192000, kCenter = 14200000;

struct IqPanelFixture : ::testing::Test {
  THeadlessHost host;
  std::unique_ptr<TFrontPanel> panel;
  IqReceiver* receiver = nullptr;
  LoopSource* source = nullptr;

  void Make(std::vector<radio::Sample> signal) {
    Make(std::make_unique<LoopSource>(std::move(signal), kRate, kCenter));
  }
  void Make(std::unique_ptr<LoopSource> loop) {
    source = loop.get();
    radio::EngineOptions o;
    o.soundDevice = false;
    o.linesPerSecond = 50;
    o.spectrum.points = TFrontPanel::kWaterfallWidth;
    o.spectrum.fftSize = 2048;
    auto iq = std::make_unique<IqReceiver>(std::make_unique<radio::Engine>(std::move(loop), o));
    receiver = iq.get();
    panel = std::make_unique<TFrontPanel>(nullptr, 50, std::move(iq));
    host.Show(panel.get());
    host.PaintPending();
  }
  void TearDown() override { panel.reset(); }

  // Runs the receiver until it has published `lines` more lines, the panel
  // taking them as its timer would.
  void Play(int lines) {
    panel->Start();
    const uint64_t until = receiver->Engine().State().lines + static_cast<uint64_t>(lines);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (receiver->Engine().State().lines < until && std::chrono::steady_clock::now() < deadline) {
      panel->NextLine();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    panel->Stop();
    panel->NextLine();
  }
  void ClickRec() {
    TFreeButton* rec = panel->Buttons()->RecordKey();
    const TPoint at = rec->ClientToScreen({rec->Width() / 2, rec->Height() / 2});
    host.Click(at.X, at.Y);
  }
  // A folder of the test's own for its recordings, empty.
  static std::string RecordFolder() {
    const std::filesystem::path folder = std::filesystem::path(ZD_TEST_OUT) / "frontpanel" /
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
  }
  // What the frequency ruler reads (kHz) at the display's left or right edge:
  // the ruler reaches past the display, at its scale.
  double RulerKhzAtDisplayEdge(bool right) const {
    const VexHScale* r = panel->FrequencyRuler();
    const int x = panel->Spectrum()->Left() + (right ? panel->Spectrum()->Width() : 0) - r->Left();
    return r->StartVal() + (r->StopVal() - r->StartVal()) * x / r->Width();
  }
};

TEST_F(IqPanelFixture, BandTitleAndRulersComeFromTheRecording) {
  Make(radio_test::Tone(kRate, 30000, 0.1, static_cast<size_t>(kRate / 10)));
  EXPECT_DOUBLE_EQ(panel->Receiver().StartHz(), kCenter - kRate / 2);
  EXPECT_DOUBLE_EQ(panel->Receiver().StopHz(), kCenter + kRate / 2);
  EXPECT_NEAR(RulerKhzAtDisplayEdge(false), (kCenter - kRate / 2) / 1000, 0.01);
  EXPECT_NEAR(RulerKhzAtDisplayEdge(true), (kCenter + kRate / 2) / 1000, 0.01);
  EXPECT_EQ(panel->LevelLow(), IqReceiver::kLevelLow);
  EXPECT_EQ(panel->LevelRuler()->StartVal(), IqReceiver::kLevelLow);
  EXPECT_STREQ(panel->Receiver().LevelUnit(), "dBFS");
}

TEST_F(IqPanelFixture, CarrierStandsWhereThePanelDrawsItsFrequency) {
  for (const double offset : {-60000.0, 0.0, 30000.0, 85000.0}) {
    SCOPED_TRACE(offset);
    Make(radio_test::Tone(kRate, offset, 0.1, static_cast<size_t>(kRate / 10)));
    Play(3);
    const std::vector<float>& line = panel->Receiver().Line();
    const auto peak = std::max_element(line.begin(), line.end()) - line.begin();
    EXPECT_NEAR(static_cast<double>(peak), panel->XOf(kCenter + offset), 1.0);
    EXPECT_NEAR(line[static_cast<size_t>(peak)], -20.0, 1.0);  // 0.1 of full scale: -20 dBFS
    panel.reset();
  }
}

TEST_F(IqPanelFixture, SixDecibelsMoveTheSMeterOneSUnit) {
  Make(radio_test::Tone(kRate, 10000, 1.0, static_cast<size_t>(kRate / 10)));
  panel->Tune(kCenter + 10000);
  double previous = 0;
  for (const float amplitude : {0.0005f, 0.001f, 0.002f}) {  // -96, -90, -84 dBm
    source->SetGain(amplitude);
    Play(5);
    const double reading = PanelReceiver::ToMeterReading(panel->Receiver().LevelAtTuning());
    if (amplitude > 0.0005f) {
      EXPECT_NEAR(reading - previous, 5.0, 0.25) << amplitude;  // 5 readings an S unit below S9
    }
    previous = reading;
  }
}

TEST_F(IqPanelFixture, KeysAndTuningReachTheReceiver) {
  Make(radio_test::Tone(kRate, 10000, 0.1, static_cast<size_t>(kRate / 10)));
  panel->Keys()->OnMode(static_cast<int>(radio::Mode::USB));
  EXPECT_EQ(panel->Receiver().GetMode(), radio::Mode::USB);
  panel->Tune(kCenter + 12345);
  EXPECT_DOUBLE_EQ(receiver->Engine().TuningHz(), panel->Receiver().Tuning());
  // A file's band cannot move: a tuning beyond it stops at its edge.
  panel->Tune(kCenter + kRate);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), kCenter + kRate / 2);
  Play(2);
  EXPECT_FALSE(receiver->Engine().Running());
}

// The waterfall's colours follow the noise floor: the same band 30 dB
// weaker (a lower gain, another recording) still shows a dark floor and a
// bright carrier, not a black picture.
TEST_F(IqPanelFixture, WaterfallColoursFollowTheNoiseFloor) {
  for (const float gain : {1.0f, 0.03f}) {
    SCOPED_TRACE(gain);
    auto band = radio_test::Tone(kRate, 30000, 0.1, static_cast<size_t>(kRate / 10));
    radio_test::AddNoise(band, 1e-6);
    for (auto& x : band) x *= gain;
    Make(band);
    Play(40);
    host.PaintPending();
    const TPoint top = panel->Waterfall()->ClientToScreen({0, 0});
    const int carrier = static_cast<int>(panel->XOf(kCenter + 30000));
    auto brightness = [&](int x) {
      const TColor c = host.Surface()->GetPixelColor(top.X + x, top.Y);  // the newest line
      return GetRValue(c) + GetGValue(c) + GetBValue(c);
    };
    EXPECT_LT(brightness(100), 100) << "the floor is dark";
    EXPECT_GT(brightness(carrier), 300) << "the carrier is bright";
    panel.reset();
  }
}

// On a device the band follows the panel: tuning past its edge moves it
// there, Ctrl+wheel steps its width through the device's rates while the
// receiver goes on (the same audio file, more lines).
TEST_F(IqPanelFixture, DeviceBandFollowsTuningAndCtrlWheel) {
  auto tone = radio_test::Tone(kRate, 10000, 0.1, static_cast<size_t>(kRate / 10));
  auto loop = std::make_unique<LoopSource>(tone, kRate, kCenter);
  loop->ActAsDevice({96000, kRate, 384000});
  Make(std::move(loop));
  ASSERT_TRUE(panel->Receiver().CanMoveBand());

  panel->Tune(kCenter + kRate);  // beyond the upper edge
  EXPECT_DOUBLE_EQ(receiver->Engine().CenterHz(), kCenter + kRate);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), kCenter + kRate);
  EXPECT_NEAR(RulerKhzAtDisplayEdge(false), (kCenter + kRate / 2) / 1000, 0.01);

  Play(2);
  panel->Start();
  const TPoint at = panel->Waterfall()->ClientToScreen({100, 20});
  host.MouseWheel(at.X, at.Y, WHEEL_DELTA, TShiftState{ssCtrl});
  EXPECT_DOUBLE_EQ(receiver->Engine().SampleRate(), 384000);
  EXPECT_DOUBLE_EQ(panel->Receiver().StopHz() - panel->Receiver().StartHz(), 384000);
  EXPECT_TRUE(receiver->Engine().Running());
  host.MouseWheel(at.X, at.Y, 5 * WHEEL_DELTA, TShiftState{ssCtrl});  // already the widest
  EXPECT_DOUBLE_EQ(receiver->Engine().SampleRate(), 384000);
  host.MouseWheel(at.X, at.Y, -2 * WHEEL_DELTA, TShiftState{ssCtrl});
  EXPECT_DOUBLE_EQ(receiver->Engine().SampleRate(), 96000);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), panel->Receiver().StartHz() + 48000) << "kept within the band";
  const uint64_t lines = receiver->Engine().State().lines;
  Play(3);
  EXPECT_GE(receiver->Engine().State().lines, lines + 3);
}

// A device that stops sending: the processing thread ends, the panel says
// why in its tuning line and makes no more lines.
TEST_F(IqPanelFixture, LostInputIsShown) {
  Make(radio_test::Tone(kRate, 10000, 0.1, static_cast<size_t>(kRate / 10)));
  source->FailAfter(static_cast<uint64_t>(kRate / 5));
  panel->Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (panel->Receiver().Problem().empty() && std::chrono::steady_clock::now() < deadline) {
    panel->NextLine();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(panel->Receiver().Problem(), "stopped: unplugged");
  const long long lines = panel->Lines();
  panel->NextLine();
  EXPECT_EQ(panel->Lines(), lines);
  panel->Stop();
}

}  // namespace

namespace {

// Rec records while it is on: the lamp shows it, the band and its audio go
// to files named by the time and the band's centre, and the recording plays
// back to the carrier where the panel saw it and the tone it heard.
TEST_F(IqPanelFixture, RecRecordsTheBandAndItsAudio) {
  Make(radio_test::AmTone(kRate, 30000, 0.3, 0.8, 1000, static_cast<size_t>(kRate / 10)));
  const std::string folder = RecordFolder();
  receiver->SetRecordFolder(folder);
  panel->Tune(kCenter + 30000);
  ClickRec();
  EXPECT_TRUE(panel->Recording());
  EXPECT_TRUE(panel->Buttons()->RecordKey()->LightOn());
  const std::string iq = receiver->RecordingIqPath(), audio = receiver->RecordingAudioPath();
  const std::string name = std::filesystem::path(iq).filename().string();
  EXPECT_EQ(std::filesystem::path(iq).parent_path(), std::filesystem::path(folder));
  EXPECT_NE(name.find("_14200000Hz_"), std::string::npos) << name;
  EXPECT_EQ(name.substr(name.size() - 7), "_iq.wav") << name;
  EXPECT_EQ(audio.substr(0, audio.size() - 10), iq.substr(0, iq.size() - 7)) << audio;
  Play(25);
  const std::vector<float> seen = panel->Receiver().Line();
  ClickRec();
  EXPECT_FALSE(panel->Recording());
  EXPECT_FALSE(panel->Buttons()->RecordKey()->LightOn());
  EXPECT_EQ(receiver->RecordingProblem(), "");

  // The recording through the receiver again: the same band, the same tone.
  radio::EngineOptions o;
  o.soundDevice = false;
  o.realTime = false;
  o.spectrum.points = TFrontPanel::kWaterfallWidth;
  o.spectrum.fftSize = 2048;
  o.audioOutPath = folder + "/replayed.wav";
  radio::Engine replay(radio::OpenIqFile({.path = iq}), o);
  EXPECT_EQ(replay.CenterHz(), kCenter);
  EXPECT_EQ(replay.SampleRate(), kRate);
  replay.SetTuningHz(kCenter + 30000);
  replay.Process(static_cast<uint64_t>(kRate / 2));
  std::vector<float> line;
  radio::EngineState state;
  ASSERT_TRUE(replay.TakeLine(0, line, state));
  auto peak = [](const std::vector<float>& l) { return std::max_element(l.begin(), l.end()) - l.begin(); };
  EXPECT_EQ(peak(line), peak(seen));
  EXPECT_NEAR(line[static_cast<size_t>(peak(line))], seen[static_cast<size_t>(peak(seen))], 1.0);
  replay.CloseAudioFile();
  for (const std::string& heard : {audio, o.audioOutPath}) {
    SCOPED_TRACE(heard);
    const std::vector<float> samples = radio::ReadWav(heard).samples;
    ASSERT_GT(samples.size(), 9600u);
    EXPECT_NEAR(radio_test::DominantFrequency(samples, 48000, 4800), 1000, 10);
  }
}

// A recording that cannot be made leaves the lamp dark and says why, as the
// simulated band does, which has nothing to record.
TEST_F(IqPanelFixture, RecThatCannotRecordSaysWhy) {
  Make(radio_test::Tone(kRate, 30000, 0.1, static_cast<size_t>(kRate / 10)));
  receiver->SetRecordFolder(RecordFolder() + "/missing");
  ClickRec();
  EXPECT_FALSE(panel->Recording());
  EXPECT_FALSE(panel->Buttons()->RecordKey()->LightOn());
  EXPECT_NE(panel->TuningText().find("cannot record:"), std::string::npos) << panel->TuningText();
  EXPECT_NE(panel->TuningText().find("/missing/"), std::string::npos) << panel->TuningText();
}

TEST_F(IqPanelFixture, ToneSliderSetsTheReceiversTone) {
  Make(radio_test::Tone(kRate, 30000, 0.1, static_cast<size_t>(kRate / 10)));
  EXPECT_EQ(receiver->Engine().ToneDb(), 0) << "flat in the middle";
  for (int tone : {-10, 4, 10}) {
    panel->Sliders()->SetTone(tone);
    EXPECT_EQ(receiver->Engine().ToneDb(), tone);
    EXPECT_EQ(panel->Receiver().Tone(), tone);
  }
}

TEST(SimulatedPanel, RecSaysTheBandIsNotRecorded) {
  THeadlessHost host;
  TFrontPanel panel(nullptr, 60);
  host.Show(&panel);
  TFreeButton* rec = panel.Buttons()->RecordKey();
  const TPoint at = rec->ClientToScreen({rec->Width() / 2, rec->Height() / 2});
  host.Click(at.X, at.Y);
  EXPECT_FALSE(panel.Recording());
  EXPECT_FALSE(rec->LightOn());
  EXPECT_NE(panel.TuningText().find("not recorded"), std::string::npos) << panel.TuningText();
}

TEST_F(IqPanelFixture, WideFmOnABandTooNarrowForItSaysItIsHeardAsFm) {
  // 50 kS/s holds no wide FM channel: the channel hears it as narrow FM.
  Make(std::make_unique<LoopSource>(radio_test::Tone(50000, 5000, 0.1, 5000), 50000, kCenter));
  panel->SelectMode(PanelReceiver::Mode::WFM);
  EXPECT_NE(panel->TuningText().find("WFM (band too narrow: heard as FM)"), std::string::npos) << panel->TuningText();
  Make(radio_test::Tone(kRate, 30000, 0.1, static_cast<size_t>(kRate / 10)));  // 192 kS/s holds it
  panel->SelectMode(PanelReceiver::Mode::WFM);
  EXPECT_EQ(panel->TuningText().find("too narrow"), std::string::npos) << panel->TuningText();
}

}  // namespace
