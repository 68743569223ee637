#include "IqReceiver.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
  if (fresh) FLastLine = number;
  if (FState.failed && FProblem.empty()) FProblem = "stopped: " + FEngine->Error();
  return fresh;
}

void IqReceiver::SetTuning(double hz) {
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
  FEngine->SetToneDb(Tone());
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
  const double level = (FState.audioDb - kAudioLowDb) / (kAudioHighDb - kAudioLowDb) * 100;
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
  const size_t to = static_cast<size_t>(std::clamp(static_cast<long>(at) + steps, 0L, last));
  if (rates[to] == now) return false;
  FEngine->SetSampleRate(rates[to]);
  return FEngine->SampleRate() != now;
}
