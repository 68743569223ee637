#pragma once
// The receiver: a source, the band's spectrum and the tuned channel, run on
// a processing thread of its own. The thread reads blocks of samples (a file
// at its real rate, a device at its own), applies the RF gain, feeds the
// spectrum and the channel, and hands the audio to the sound device and the
// audio file; every `1 / linesPerSecond` of signal it publishes a spectrum
// line and the channel's state. The user-interface thread only sets what the
// controls say and takes what is published: the two meet in a few fields
// under one short lock, and nothing is allocated per block.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "radio/AudioDevice.h"
#include "radio/Channel.h"
#include "radio/IqFile.h"
#include "radio/IqSource.h"
#include "radio/IqWavWriter.h"
#include "radio/Spectrum.h"
#include "radio/ToneControl.h"

namespace radio {

struct EngineOptions {
  SpectrumOptions spectrum;
  double linesPerSecond = 25;  // spectrum lines a second of signal (0.1 .. 1000)
  // dBm = dBFS + calibrateDb. The default suits an 8-bit dongle at a middle
  // gain roughly (its noise floor then reads a few S units); a receiver
  // measured against a signal generator gives its own figure.
  double calibrateDb = -30;
  bool realTime = true;         // a file plays at its rate; false: as fast as it goes
  std::string audioOutPath;     // a WAV of the audio, when not empty
  bool soundDevice = true;      // play to the sound device when there is one
  double blockSeconds = 0.005;  // samples read at a time (0.1 .. 50 ms, 16 .. 2^18 samples)
};

// What the panel shows after a line.
struct EngineState {
  uint64_t lines = 0;    // lines published so far
  uint64_t samples = 0;  // input samples processed
  double channelDbfs = -200, channelDbm = -200;
  bool squelchOpen = false;
  double audioDb = -200;         // the audio's level: RMS re a full-scale sine, dB
  bool clipping = false;         // an input sample reached full scale (after the RF gain)
  double phaseDegrees = 0;       // the channel's phase
  double audioFill = 0;          // the sound device's buffer, 0 .. 1 (0 without one)
  bool failed = false;           // the source stopped (a device was lost) or the audio file failed: see Error()
  bool recording = false;        // a recording is being written
  bool recordingFailed = false;  // a write to the recording failed and it stopped: see RecordingError()
};

class Engine {
public:
  // Throws std::invalid_argument for bad options or a source's rate outside
  // 1 kS/s .. 1 GS/s (CheckInputRate), and SourceError when the audio file
  // cannot be made.
  // The thread starts with Start().
  Engine(std::unique_ptr<IqSource> source, const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void Start();
  void Stop();  // waits for the thread; the audio file stays open
  bool Running() const { return FThread.joinable(); }

  // --- set by the user-interface thread, taken at the next block
  void SetTuningHz(double hz);  // absolute; kept within the band
  void SetMode(Mode mode);
  void SetBandwidthHz(double hz);
  void SetSquelchDbm(double dbm);
  // FM's and WFM's noise squelch (ChannelSettings::noiseSquelchDb): 0 or
  // above is open (off, as at the start).
  void SetNoiseSquelchDb(double db);
  void SetVolume(double zeroToOne);
  void SetRfGainDb(double db);          // a device's gain; a file's samples are scaled
  void SetAgc(AgcSpeed speed);          // medium at the start
  void SetCwPitchHz(double hz);         // the CW beat note (700 Hz at the start)
  void SetDeemphasisUs(double us);      // wide FM's (50 us at the start; 0: none)
  void SetEcssSideBand(SideBand side);  // both at the start
  // The audio's tilt around 1 kHz (ToneControl): the treble's gain in dB,
  // -10 (bass) .. +10 (treble), the bass the opposite; 0 is flat.
  void SetToneDb(double db);
  double ToneDb() const;
  // A device is retuned; a file's band stays where it is (false).
  bool SetCenterHz(double hz);
  // A device's rates, and a change of rate: the processing thread stops, the
  // channel is made anew for the new rate and the thread goes on. The audio
  // file and the sound device stay as they are; a recording is completed
  // (its WAV has one rate). False for a file, or when
  // the device refuses the rate (it then keeps its own).
  std::vector<double> SampleRates() const { return FSource->SampleRates(); }
  bool SetSampleRate(double hz);

  double SampleRate() const { return FRate; }
  bool Live() const { return FSource->Live(); }
  double CenterHz() const { return FCenter.load(); }
  double TuningHz() const;
  const EngineOptions& Options() const { return FOptions; }
  std::string Describe() const { return FSource->Describe(); }
  bool SoundDevice() const { return FAudio != nullptr; }
  const std::string& SoundNote() const { return FAudioNote; }
  std::string Error() const;

  // The newest line (dBFS per point) and state, when a line has come since
  // `afterLine`: copies into line (resized once to the points) and returns
  // true; false when there is nothing new.
  bool TakeLine(uint64_t afterLine, std::vector<float>& line, EngineState& state) const;
  // The oldest line after `afterLine` that is still kept (the last
  // kKeptLines are), so that a display whose ticks drift against the lines
  // can catch up rather than skip one: copies it into line and its number
  // into *number and returns true; false when nothing came after afterLine.
  // The state is the newest either way.
  static constexpr uint64_t kKeptLines = 8;
  bool TakeNextLine(uint64_t afterLine, std::vector<float>& line, EngineState& state, uint64_t* number) const;
  EngineState State() const;

  // Processes `samples` input samples on the calling thread, as fast as it
  // goes (tests and benchmarks; not while Running).
  void Process(uint64_t samples);
  // Closes the audio file (also done by the destructor). False when a write
  // to it failed, now or while running: AudioFileError() says why.
  bool CloseAudioFile();
  // "PATH: cannot write: why" once a write to the audio file has failed (the
  // processing then stops, as for a lost source); empty before.
  std::string AudioFileError() const;

  // Records from the next block on, until StopRecording: the band as an IQ
  // WAV at `iqPath` (16-bit, the samples as read, before a file's RF gain;
  // its auxi chunk says the centre and `start`) and the audio as a WAV at
  // `audioPath` (as the sound device gets it). A recording already running
  // is completed first. Throws SourceError when a file cannot be made; then
  // nothing records and neither file is left behind. The processing thread writes the blocks as they come.
  void StartRecording(const std::string& iqPath, const std::string& audioPath, const wav::AuxiTime& start);
  // Stops and completes the files: false when a write failed, now or while
  // recording (RecordingError() says why). True when nothing recorded.
  bool StopRecording();
  bool Recording() const;
  // "PATH: cannot write: why" once a write to the last recording failed (it
  // then stopped, the processing going on); empty after a start.
  std::string RecordingError() const;

private:
  struct Recorder {
    std::unique_ptr<IqWavWriter> band;
    std::unique_ptr<WavWriter> audio;
  };
  void Run();
  // Under FRecordLock: completes the recording after a failed write.
  void RecordingFailed(std::string why);  // by value: it may be the recorder's own text
  // Sizes everything that depends on the rate (at making, and after a change).
  void ForRate(double rate);
  void Block(size_t n);
  void ApplySettings();
  // Changes what the controls want, under the lock, for the next block.
  template <typename Change>
  void Want(Change change);
  void Publish();
  void AudioFileFailed();                                          // records the audio file's error, once
  std::ptrdiff_t Slot(uint64_t number) const;                      // where line `number` is kept in FPublishedLines
  void CopyLine(uint64_t number, std::vector<float>& line) const;  // under FLock

  std::unique_ptr<IqSource> FSource;
  EngineOptions FOptions;
  double FRate;
  std::atomic<double> FCenter;
  size_t FBlock;
  uint64_t FSamplesPerLine;

  // Processing-thread side.
  SpectrumAnalyzer FSpectrum;
  std::unique_ptr<ChannelReceiver> FChannel;
  ToneControl FTone{ChannelReceiver::kAudioRate};
  std::unique_ptr<AudioDevice> FAudio;
  std::string FAudioNote;
  std::unique_ptr<WavWriter> FAudioFile;
  // The recording: written by the processing thread a block at a time,
  // started and stopped by the user-interface thread.
  mutable std::mutex FRecordLock;
  std::unique_ptr<Recorder> FRecorder;
  std::string FRecordingError;  // under FLock
  std::vector<Sample> FInput;
  std::vector<float> FAudioBlock;
  std::vector<float> FLineWork;
  uint64_t FSamplesDone = 0, FUntilLine;
  uint64_t FLines = 0;
  bool FClipped = false;
  bool FAudioFileFailed = false;
  double FAudioPower = 0;  // sum of squares over the line
  uint64_t FAudioCount = 0;
  float FInputGain = 1;
  double FAppliedCenter;

  // Shared with the user-interface thread (under FLock).
  mutable std::mutex FLock;
  ChannelSettings FWanted;
  double FWantedTuning;
  double FWantedGainDb = 0;
  double FWantedToneDb = 0;
  bool FSettingsChanged = true;
  std::vector<float> FPublishedLines;  // the last kKeptLines lines: line n at slot n % kKeptLines
  EngineState FPublished;
  std::string FError;
  std::string FAudioFileError;

  std::thread FThread;
  std::atomic<bool> FStop{false};
};

}  // namespace radio
