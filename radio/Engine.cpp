/*
 * Drives a receiver one block at a time, on its own thread through Run or on the caller's through
 * Process. Controls store wishes through Want under FLock and raise FSettingsChanged;
 * ApplySettings copies them out before the next read, so the channel and source settings change
 * between blocks. Block then takes the samples through recording, gain, spectrum, channel and
 * tone, and calls Publish when a line's worth has passed. Published lines sit in a small numbered
 * ring that displays read by line number. FRecordLock guards the recorder apart from FLock; where
 * both are held, FRecordLock is taken first.
 */
#include "radio/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace radio {
namespace {
// Used ahead of std::clamp, which lets a NaN through because comparisons with it are false.
double Finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Runs in the constructor's initializer list. FRate is declared after FSource and before FCenter,
// so a null source throws here before CenterHz() is called on it.
double CheckedRate(const IqSource* source) {
  if (!source) throw std::invalid_argument("no source");
  const double rate = source->SampleRate();
  // Below 1 kS/s or beyond 1 GS/s no receiver samples (a header that says
  // so is wrong): refused before anything is made for the rate.
  CheckInputRate(rate);
  return rate;
}

// Samples read at a time: `seconds` of signal, at most 2^18 (a few MB of
// buffers however fast the source).
size_t BlockSamples(double rate, double seconds) {
  // At 2.4 MS/s and 0.005 s this gives 12000 samples; at 1 kS/s it gives 5, which the next line
  // raises to 16.
  const double n = rate * std::clamp(Finite(seconds, 0.005), 0.0001, 0.05);
  return static_cast<size_t>(std::clamp(n, 16.0, 262144.0));
}
}  // namespace

Engine::Engine(std::unique_ptr<IqSource> source, const EngineOptions& options)
    : FSource(std::move(source)),
      FOptions(options),
      FRate(CheckedRate(FSource.get())),
      FCenter(FSource->CenterHz()),
      FBlock(1),
      FSamplesPerLine(1),
      FSpectrum(options.spectrum) {
  // Checked before ForRate, which divides by this rate to get the samples in a line.
  if (!std::isfinite(options.linesPerSecond) || options.linesPerSecond < 0.1 || options.linesPerSecond > 1000)
    throw std::invalid_argument("lines a second must be 0.1 .. 1000");
  FOptions.calibrateDb = Finite(options.calibrateDb, 0);
  ForRate(FRate);
  const size_t points = static_cast<size_t>(options.spectrum.points);
  FLineWork.assign(points, -200.0f);
  // Filled with -200 dB so that a first line without a spectrum frame has a floor to repeat: it
  // copies slot 0, which no line has written yet.
  FPublishedLines.assign(points * kKeptLines, -200.0f);
  FWantedTuning = FCenter.load();
  FAppliedCenter = FCenter.load();
  if (!options.audioOutPath.empty())
    FAudioFile = std::make_unique<WavWriter>(options.audioOutPath, static_cast<int>(ChannelReceiver::kAudioRate), 1);
  if (options.soundDevice) {
    FAudio = AudioDevice::Open(static_cast<int>(ChannelReceiver::kAudioRate), 0.5, &FAudioNote);
    if (FAudio) FAudioNote = "sound: " + FAudio->Name();
  }
}

// The processing thread must not be running, since the buffers and the channel are replaced
// without a lock. FBlock comes first because the channel and both buffers are sized from it.
void Engine::ForRate(double rate) {
  FRate = rate;
  FBlock = BlockSamples(rate, FOptions.blockSeconds);
  // 2.4 MS/s at 25 lines a second gives 96000 samples a line; the minimum of 1 keeps Block's loop
  // that advances FUntilLine from running forever.
  FSamplesPerLine = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(rate / FOptions.linesPerSecond)));
  // Counted from FSamplesDone, which goes on across a rate change, so the first line at the new
  // rate is a full one.
  FUntilLine = FSamplesDone + FSamplesPerLine;
  FChannel.reset();  // the old one's memory goes first
  FChannel = std::make_unique<ChannelReceiver>(rate, FBlock);
  FInput.resize(FBlock);
  FAudioBlock.resize(FChannel->MaxAudio());
  FSpectrum.Reset();
  std::lock_guard<std::mutex> hold(FLock);
  FSettingsChanged = true;  // the new channel takes the settings at the next block
}

bool Engine::SetSampleRate(double hz) {
  if (!FSource->Live() || !std::isfinite(hz) || hz <= 0) return false;
  const bool running = Running();
  Stop();
  const bool taken = FSource->SetSampleRate(hz);
  // The rate is read back rather than taken from hz, so the chain follows what the source reports
  // even when it refused or chose another rate.
  const double rate = FSource->SampleRate();
  if (std::isfinite(rate) && rate > 0 && rate != FRate) {
    StopRecording();  // a WAV has one rate: the recording ends here
    ForRate(rate);
  }
  if (running) Start();
  return taken;
}

// The thread is joined first: it writes to both the recorder and the audio file, and destroying a
// joinable std::thread ends the program.
Engine::~Engine() {
  Stop();
  StopRecording();
  CloseAudioFile();
}

void Engine::StartRecording(const std::string& iqPath, const std::string& audioPath, const wav::AuxiTime& start) {
  StopRecording();
  // Both files are made here, so that a refusal is the caller's at once.
  auto recorder = std::make_unique<Recorder>();
  recorder->band = std::make_unique<IqWavWriter>(iqPath, FRate, FCenter.load(), start, FBlock);
  try {
    recorder->audio = std::make_unique<WavWriter>(audioPath, static_cast<int>(ChannelReceiver::kAudioRate), 1);
  } catch (const SourceError&) {
    // Closed before the removal, as some systems do not delete a file that is still open.
    recorder->band->Close();
    std::error_code ignored;
    std::filesystem::remove(iqPath, ignored);  // the file made just now
    throw;
  }
  {
    std::lock_guard<std::mutex> hold(FLock);
    FRecordingError.clear();
    // The flags are set before the recorder is handed over. The other way round, a write failing
    // at once in the processing thread could have its error wiped by this block.
    FPublished.recording = true;
    FPublished.recordingFailed = false;
  }
  std::lock_guard<std::mutex> hold(FRecordLock);
  FRecorder = std::move(recorder);
}

bool Engine::StopRecording() {
  std::unique_ptr<Recorder> recorder;
  {
    std::lock_guard<std::mutex> hold(FRecordLock);
    // Once moved out, the processing thread finds no recorder at its next look, so this thread
    // alone owns the files and can close them at leisure.
    recorder = std::move(FRecorder);
  }
  // The files are completed outside the lock the processing thread takes
  // every block.
  const bool band = !recorder || recorder->band->Close(), audio = !recorder || recorder->audio->Close();
  std::lock_guard<std::mutex> hold(FLock);
  FPublished.recording = false;
  if (!band || !audio) {
    FRecordingError = !band ? recorder->band->Error() : recorder->audio->Error();
    FPublished.recordingFailed = true;
  }
  // An error from a write that failed earlier is still held here, so the answer is false even when
  // the recorder was already gone.
  return FRecordingError.empty();
}

bool Engine::Recording() const {
  std::lock_guard<std::mutex> hold(FRecordLock);
  return FRecorder != nullptr;
}

std::string Engine::RecordingError() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FRecordingError;
}

// Resetting FRecorder makes Block skip the audio write after a failed band write, and the
// processing goes on without a recording.
void Engine::RecordingFailed(std::string why) {
  FRecorder->band->Close();
  FRecorder->audio->Close();
  FRecorder.reset();
  std::lock_guard<std::mutex> hold(FLock);
  FRecordingError = std::move(why);
  FPublished.recording = false;
  FPublished.recordingFailed = true;
}

void Engine::Start() {
  // A thread that ended by itself, after a lost source or a failed audio file, is still joinable
  // and counts as running until Stop joins it.
  if (Running()) return;
  FStop = false;
  FThread = std::thread(&Engine::Run, this);
}

void Engine::Stop() {
  if (!Running()) return;
  FStop = true;
  FThread.join();
}

// Nothing here locks the audio file, so the processing thread must be stopped first, as the
// destructor does.
bool Engine::CloseAudioFile() {
  if (!FAudioFile) return true;
  if (!FAudioFile->Close()) AudioFileFailed();
  return !FAudioFileFailed;
}

void Engine::AudioFileFailed() {
  // Only the first failure is kept; later calls leave its text in place.
  if (FAudioFileFailed) return;
  FAudioFileFailed = true;
  std::lock_guard<std::mutex> hold(FLock);
  FAudioFileError = FAudioFile->Error();
  FError = FAudioFileError;
  FPublished.failed = true;
}

std::string Engine::AudioFileError() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FAudioFileError;
}

template <typename Change>
void Engine::Want(Change change) {
  std::lock_guard<std::mutex> hold(FLock);
  change();
  FSettingsChanged = true;
}

void Engine::SetTuningHz(double hz) {
  // A value that is not finite is ignored and the old tuning stays.
  if (std::isfinite(hz)) Want([&] { FWantedTuning = hz; });
}
void Engine::SetMode(Mode mode) {
  Want([&] { FWanted.mode = mode; });
}
void Engine::SetCwPitchHz(double hz) {
  Want([&] { FWanted.cwPitchHz = hz; });
}
void Engine::SetDeemphasisUs(double us) {
  Want([&] { FWanted.deemphasisUs = us; });
}
void Engine::SetEcssSideBand(SideBand side) {
  Want([&] { FWanted.ecssSideBand = side; });
}
void Engine::SetBandwidthHz(double hz) {
  // Passed on unchecked, because ChannelReceiver::Configure clamps it to what the mode allows.
  Want([&] { FWanted.bandwidthHz = hz; });
}
void Engine::SetSquelchDbm(double dbm) {
  // The channel compares in dBFS: with a calibration of -30, a squelch of -90 dBm becomes -60
  // dBFS.
  Want([&] { FWanted.squelchDbfs = Finite(dbm, -200) - FOptions.calibrateDb; });
}
void Engine::SetNoiseSquelchDb(double db) {
  Want([&] { FWanted.noiseSquelchDb = db; });
}
void Engine::SetVolume(double zeroToOne) {
  Want([&] { FWanted.volume = static_cast<float>(std::clamp(Finite(zeroToOne, 0.5), 0.0, 1.0)); });
}
void Engine::SetAgc(AgcSpeed speed) {
  Want([&] { FWanted.agc = speed; });
}
void Engine::SetToneDb(double db) {
  Want([&] { FWantedToneDb = std::clamp(Finite(db, 0), -ToneControl::kMaxDb, ToneControl::kMaxDb); });
}
double Engine::ToneDb() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FWantedToneDb;
}
void Engine::SetRfGainDb(double db) {
  Want([&] { FWantedGainDb = std::clamp(Finite(db, 0), -60.0, 60.0); });
}
bool Engine::SetCenterHz(double hz) {
  if (!FSource->Live() || !std::isfinite(hz) || hz < 0) return false;
  // CenterHz() gives the new value at once, but the device is retuned by ApplySettings before a
  // later block.
  Want([&] { FCenter = hz; });
  return true;
}

double Engine::TuningHz() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FWantedTuning;
}

std::string Engine::Error() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FError;
}

std::ptrdiff_t Engine::Slot(uint64_t number) const {
  return static_cast<std::ptrdiff_t>((number % kKeptLines) * FLineWork.size());
}

void Engine::CopyLine(uint64_t number, std::vector<float>& line) const {
  const auto first = FPublishedLines.begin() + Slot(number);
  line.assign(first, first + static_cast<std::ptrdiff_t>(FLineWork.size()));  // no allocation once sized
}

bool Engine::TakeLine(uint64_t afterLine, std::vector<float>& line, EngineState& state) const {
  std::lock_guard<std::mutex> hold(FLock);
  // Line numbers start at 1, so an afterLine of 0 asks for whatever has come; when nothing is new,
  // line and state are left untouched.
  if (FPublished.lines <= afterLine) return false;
  CopyLine(FPublished.lines, line);
  state = FPublished;
  return true;
}

bool Engine::TakeNextLine(uint64_t afterLine, std::vector<float>& line, EngineState& state, uint64_t* number) const {
  std::lock_guard<std::mutex> hold(FLock);
  state = FPublished;
  if (FPublished.lines <= afterLine) return false;
  const uint64_t oldest = FPublished.lines >= kKeptLines ? FPublished.lines - kKeptLines + 1 : 1;
  *number = std::max(afterLine + 1, oldest);
  CopyLine(*number, line);
  return true;
}

EngineState Engine::State() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FPublished;
}

void Engine::ApplySettings() {
  ChannelSettings settings;
  double tuning, gainDb, toneDb;
  {
    std::lock_guard<std::mutex> hold(FLock);
    if (!FSettingsChanged) return;
    // Cleared under the lock together with the copy: a change made after this raises the flag
    // again and is taken at the next block.
    FSettingsChanged = false;
    settings = FWanted;
    tuning = FWantedTuning;
    gainDb = FWantedGainDb;
    toneDb = FWantedToneDb;
  }
  FTone.SetToneDb(toneDb);
  const double center = FCenter.load();
  // Compared with the centre last accepted, so other settings do not retune the device. After a
  // refusal FAppliedCenter stays, and the retuning is tried again with the next change of any
  // setting.
  if (center != FAppliedCenter && FSource->SetCenterHz(center)) {
    FAppliedCenter = center;
    FSpectrum.Reset();
  }
  // Measured from the accepted centre, since that is where the samples lie: a tuning of 7.1 MHz in
  // a band centred on 7.0 MHz gives 100 kHz.
  settings.offsetHz = tuning - FAppliedCenter;  // kept within the band by the channel
  FChannel->Configure(settings);
  if (FSource->Live()) {
    FSource->SetGainDb(gainDb);
    // The device applies the gain itself, so the samples are not scaled a second time.
    FInputGain = 1;
  } else {
    // A gain in dB becomes an amplitude factor: 20 dB gives 10, -20 dB gives 0.1.
    FInputGain = static_cast<float>(std::pow(10.0, gainDb / 20));
  }
}

void Engine::Block(size_t n) {
  Sample* x = FInput.data();
  // The band is recorded as it came in.
  std::unique_lock<std::mutex> recording(FRecordLock);
  if (FRecorder && !FRecorder->band->Write(x, n)) RecordingFailed(FRecorder->band->Error());
  // Released during the signal processing, so that starting or stopping a recording waits for a
  // file write at most.
  recording.unlock();
  // The RF gain (a file's), and whether the front end clipped: a component
  // at full scale.
  constexpr float kFull = 0.99f;
  float peak = 0;
  // A gain of exactly 1 leaves the samples as they came; otherwise they are limited to full scale,
  // and a limited one has a peak of 1 and counts as clipped.
  if (FInputGain != 1) {
    for (size_t i = 0; i < n; ++i) {
      const float re = std::clamp(x[i].real() * FInputGain, -1.0f, 1.0f);
      const float im = std::clamp(x[i].imag() * FInputGain, -1.0f, 1.0f);
      x[i] = {re, im};
      peak = std::max({peak, std::abs(re), std::abs(im)});
    }
  } else {
    for (size_t i = 0; i < n; ++i) peak = std::max({peak, std::abs(x[i].real()), std::abs(x[i].imag())});
  }
  // Held until Publish clears it, so one clipped block marks the whole line.
  FClipped = FClipped || peak >= kFull;

  FSpectrum.Push(x, n);
  const size_t audio = FChannel->Process(x, n, FAudioBlock.data());
  FTone.Process(FAudioBlock.data(), audio);
  double power = 0;
  for (size_t i = 0; i < audio; ++i) power += static_cast<double>(FAudioBlock[i]) * FAudioBlock[i];
  FAudioPower += power;
  FAudioCount += audio;
  if (FAudio) FAudio->Play(FAudioBlock.data(), audio);
  if (FAudioFile && !FAudioFile->Write(FAudioBlock.data(), audio)) AudioFileFailed();
  recording.lock();
  if (FRecorder && !FRecorder->audio->Write(FAudioBlock.data(), audio)) RecordingFailed(FRecorder->audio->Error());
  recording.unlock();

  FSamplesDone += n;
  if (FSamplesDone >= FUntilLine) {
    Publish();
    // One line a block at most: a line rate above the block rate gives lines
    // of a block each.
    while (FUntilLine <= FSamplesDone) FUntilLine += FSamplesPerLine;
  }
}

void Engine::Publish() {
  const bool haveLine = FSpectrum.TakeLine(FLineWork.data());
  // No audio in the line gives 0, which reads as -200 dB. A sine of amplitude 0.5 has a mean
  // square of 0.125, doubled to 0.25, or about -6 dB.
  const double meanSquare = FAudioCount ? FAudioPower / static_cast<double>(FAudioCount) : 0;
  std::lock_guard<std::mutex> hold(FLock);
  // A line with no frame of its own (a line rate above the frame rate)
  // repeats the one before.
  const auto lines = FPublishedLines.begin();
  // Raised before the copy, so the new line takes the slot of the oldest and the one before it is
  // still there to repeat.
  ++FLines;
  if (haveLine)
    std::copy(FLineWork.begin(), FLineWork.end(), lines + Slot(FLines));
  else
    std::copy_n(lines + Slot(FLines - 1), FLineWork.size(), lines + Slot(FLines));
  EngineState& s = FPublished;
  s.lines = FLines;
  s.samples = FSamplesDone;
  s.channelDbfs = FChannel->PowerDbfs();
  s.channelDbm = s.channelDbfs + FOptions.calibrateDb;
  s.squelchOpen = FChannel->SquelchOpen();
  // A full-scale sine has a mean square of 1/2.
  s.audioDb = meanSquare > 0 ? 10 * std::log10(meanSquare * 2) : -200;
  s.clipping = FClipped;
  s.phaseDegrees = FChannel->PhaseDegrees();
  s.audioFill = FAudio ? FAudio->Fill() : 0;
  FClipped = false;
  FAudioPower = 0;
  FAudioCount = 0;
}

// Uses the same unlocked buffers as Run. It does not pace itself, and a source that gives nothing
// ends it early without setting an error.
void Engine::Process(uint64_t samples) {
  while (samples > 0) {
    ApplySettings();
    const size_t want = static_cast<size_t>(std::min<uint64_t>(samples, FBlock));
    const size_t got = FSource->Read(FInput.data(), want);
    if (got == 0) break;
    Block(got);
    samples -= got;
  }
}

void Engine::Run() {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  // Samples done before this start are left out of the timing; otherwise a restarted file would
  // wait for all the time it had already played.
  uint64_t startSamples = FSamplesDone;
  while (!FStop.load(std::memory_order_relaxed)) {
    ApplySettings();
    const size_t got = FSource->Read(FInput.data(), FBlock);
    if (got == 0) {
      std::lock_guard<std::mutex> hold(FLock);
      FError = FSource->Error().empty() ? "the source stopped" : FSource->Error();
      FPublished.failed = true;
      return;
    }
    Block(got);
    if (FAudioFileFailed) return;  // the audio would be lost: the run ends, as for a lost source
    if (FOptions.realTime && !FSource->Live()) {
      // A file plays at its rate: each block waits for its time. A thread
      // that fell far behind (the machine was busy) starts the clock again
      // rather than rushing to catch up.
      const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                   static_cast<double>(FSamplesDone - startSamples) / FRate));
      // The due time comes from the total since the start, not from the last block, so small sleep
      // errors do not add up: 12000 samples at 2.4 MS/s are due 5 ms after it.
      const auto now = Clock::now();
      // A lag of up to 500 ms is made up by running blocks without sleeping; beyond that the clock
      // starts again here.
      if (now - due > std::chrono::milliseconds(500)) {
        start = now;
        startSamples = FSamplesDone;
      } else if (due > now) {
        std::this_thread::sleep_until(due);
      }
    }
  }
}

}  // namespace radio
