#pragma once
// The receiver's tone control: a first-order tilt of the audio around 1 kHz,
// from bass to treble. At a setting of +N dB the treble is lifted by N dB
// and the bass lowered by N dB (a pole and a zero placed symmetrically about
// the turnover, which itself passes unchanged); 0 passes the audio as it is.
// Runs on the processing thread, in place and without allocation; a change
// of setting glides over the next block so that it does not click.

#include <cstddef>

namespace radio {

class ToneControl {
public:
  static constexpr double kTurnoverHz = 1000;
  static constexpr double kMaxDb = 10;

  explicit ToneControl(double sampleRate);
  // The treble's gain in dB, -kMaxDb (bass) .. +kMaxDb (treble), clamped; the
  // bass gets the opposite. A value that is not finite counts as 0 (flat).
  void SetToneDb(double db);
  double ToneDb() const { return FToneDb; }
  void Process(float* audio, size_t count);
  void Reset() { FLastIn = FLastOut = 0; }

private:
  // The filter's coefficients for a treble gain `g` (linear).
  void Design(double g);

  double FToneDb = 0;
  double FK;                      // tan(pi fc / fs): the turnover, prewarped
  double FGain = 1, FWanted = 1;  // the treble's linear gain now and wanted
  float FB0 = 1, FB1 = 0, FA1 = 0;
  float FLastIn = 0, FLastOut = 0;
};

}  // namespace radio
