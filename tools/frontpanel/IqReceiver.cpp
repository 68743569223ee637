/*
 * Passes the panel's settings to a radio engine and brings back its spectrum lines and readings.
 * The setters hand each value on to the engine, while the panel's getters answer from copies kept
 * on its own side. Step fetches the newest line and state, and the meters and the backlog show
 * what the last Step left. Recording is switched here too, and its failures become a text for the
 * panel.
 */
#include "IqReceiver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

// The engine must not be null. FEngine is declared first in the class and so is initialised before
// FLine and FTuning, which read from it. The body then sends the starting mode, bandwidth, volume
// and squelch, so that the engine agrees with the getters.
IqReceiver::IqReceiver(std::unique_ptr<radio::Engine> engine)
    : FEngine(std::move(engine)),
      FLine(static_cast<size_t>(FEngine->Options().spectrum.points), static_cast<float>(kLevelLow)),
      FTuning(FEngine->TuningHz()) {
  FEngine->SetMode(FMode);
  FEngine->SetBandwidthHz(FBandwidth);
  FEngine->SetVolume(FVolume / 100);
  FEngine->SetSquelchDbm(FSquelch);
}

bool IqReceiver::Step() {
  uint64_t number = 0;
  const bool fresh = FEngine->TakeNextLine(FLastLine, FLine, FState, &number);
  // Moves on only with a new line, since Backlog counts from the last line taken.
  if (fresh) FLastLine = number;
  if (FState.failed && FProblem.empty()) FProblem = "stopped: " + FEngine->Error();
  // The text set below keeps this from running again on later steps; SetRecording(true) clears it
  // for the next recording.
  if (FState.recordingFailed && FRecordingProblem.empty()) {
    FEngine->StopRecording();  // completes the files as far as they were written
    FRecordingProblem = "recording stopped: " + FEngine->RecordingError();
  }
  return fresh;
}

void IqReceiver::SetTuning(double hz) {
  // NaN and infinities are dropped before either copy changes, so FTuning and the engine stay in
  // step.
  if (!std::isfinite(hz)) return;
  FTuning = hz;
  FEngine->SetTuningHz(hz);
}
void IqReceiver::SetBandwidth(double hz) {
  FBandwidth = hz;
  FEngine->SetBandwidthHz(hz);
}
void IqReceiver::SetMode(Mode mode) {
  FMode = mode;
  FEngine->SetMode(mode);
}
void IqReceiver::SetRfGain(double db) {
  FRfGain = db;
  FEngine->SetRfGainDb(db);
}
void IqReceiver::SetTone(double db) {
  PanelReceiver::SetTone(db);
  // Sends Tone() and not db, so the engine gets the value as the base class holds it.
  FEngine->SetToneDb(Tone());
}
void IqReceiver::SetAgc(radio::AgcSpeed speed) {
  PanelReceiver::SetAgc(speed);
  FEngine->SetAgc(speed);
}
void IqReceiver::SetEcssSideBand(radio::SideBand side) {
  PanelReceiver::SetEcssSideBand(side);
  FEngine->SetEcssSideBand(side);
}
void IqReceiver::SetNoiseSquelch(double db) {
  PanelReceiver::SetNoiseSquelch(db);
  FEngine->SetNoiseSquelchDb(db);
}
void IqReceiver::SetVolume(double percent) {
  FVolume = percent;
  FEngine->SetVolume(percent / 100);
}
void IqReceiver::SetSquelch(double dbm) {
  FSquelch = dbm;
  FEngine->SetSquelchDbm(dbm);
}

double IqReceiver::AudioLevel() const {
  // Maps -42 .. 6 dB linearly onto 0 .. 100: -18 dB gives 24 / 48 * 100 = 50.
  const double level = (FState.audioDb - kAudioLowDb) / (kAudioHighDb - kAudioLowDb) * 100;
  // NaN is replaced first because clamp would let it through.
  return std::clamp(std::isnan(level) ? 0.0 : level, 0.0, 100.0);
}

void IqReceiver::SetRunning(bool running) { running ? FEngine->Start() : FEngine->Stop(); }

bool IqReceiver::CanMoveBand() const { return FEngine->Live(); }

void IqReceiver::MoveBand(double hz) { FEngine->SetCenterHz(hz); }

bool IqReceiver::StepBandWidth(int steps) {
  const std::vector<double> rates = FEngine->SampleRates();
  if (rates.empty() || steps == 0) return false;
  // From the offered rate nearest to the present one.
  const double now = FEngine->SampleRate();
  size_t at = 0;
  for (size_t i = 1; i < rates.size(); ++i)
    if (std::abs(rates[i] - now) < std::abs(rates[at] - now)) at = i;
  const long last = static_cast<long>(rates.size()) - 1;
  // Stops at the ends of the list: from index 1 of 4 rates, 10 steps up lead to index 3.
  const size_t to = static_cast<size_t>(std::clamp(static_cast<long>(at) + steps, 0L, last));
  if (rates[to] == now) return false;
  FEngine->SetSampleRate(rates[to]);
  // Asks the engine again, so a rate it did not change is reported as false.
  return FEngine->SampleRate() != now;
}

std::string IqReceiver::RecordingStem(const std::string& folder, double centerHz, const std::tm& utc) {
  char stem[64];
  // A tm counts years from 1900 and months from 0. The clamp keeps the centre to 13 digits, so the
  // stem needs at most 33 characters for a four-digit year.
  std::snprintf(stem, sizeof stem, "%04d-%02d-%02d_%02d%02d%02d_%.0fHz", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, std::clamp(centerHz, 0.0, 1e12));
  const std::filesystem::path base = std::filesystem::path(folder) / stem;
  std::string candidate = base.string();
  std::error_code error;
  // A stem is free only if neither file of the pair exists. With an error code, exists returns
  // false on failure instead of throwing, which ends the search.
  for (int n = 2; std::filesystem::exists(candidate + "_iq.wav", error) ||
                  std::filesystem::exists(candidate + "_audio.wav", error);
       ++n)
    candidate = base.string() + "_" + std::to_string(n);
  return candidate;
}

bool IqReceiver::SetRecording(bool on) {
  if (!on) {
    // A reason that Step has already noted is kept.
    if (!FEngine->StopRecording() && FRecordingProblem.empty())
      FRecordingProblem = "recording failed: " + FEngine->RecordingError();
    return true;
  }
  FRecordingProblem.clear();
  using Clock = std::chrono::system_clock;
  const Clock::time_point now = Clock::now();
  const std::time_t seconds = Clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  radio::wav::AuxiTime start;
  start.year = static_cast<uint16_t>(utc.tm_year + 1900);
  start.month = static_cast<uint16_t>(utc.tm_mon + 1);
  start.dayOfWeek = static_cast<uint16_t>(utc.tm_wday);
  start.day = static_cast<uint16_t>(utc.tm_mday);
  start.hour = static_cast<uint16_t>(utc.tm_hour);
  start.minute = static_cast<uint16_t>(utc.tm_min);
  start.second = static_cast<uint16_t>(utc.tm_sec);
  // Taken from the same clock reading as the seconds, so the two cannot fall in different seconds.
  start.milliseconds = static_cast<uint16_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  const std::string stem = RecordingStem(FRecordFolder, FEngine->CenterHz(), utc);
  try {
    FEngine->StartRecording(stem + "_iq.wav", stem + "_audio.wav", start);
  } catch (const std::exception& e) {
    FRecordingProblem = std::string("cannot record: ") + e.what();
    return false;
  }
  // Set only after a successful start; a failed one leaves the previous recording's paths.
  FRecordingIq = stem + "_iq.wav";
  FRecordingAudio = stem + "_audio.wav";
  return true;
}
