#pragma once
// The tuning step: a row of key buttons, one for each step (10 Hz, 100 Hz,
// 1 kHz, 5 kHz, 9 kHz, 10 kHz, 100 kHz), the chosen one lit. The readout's
// Up and Down keys step the tuning by it, Page Up and Page Down by ten of it.
//
// The section binds to its keys on the form by name: Step10HzKey,
// Step100HzKey, Step1kHzKey, Step5kHzKey, Step9kHzKey, Step10kHzKey and
// Step100kHzKey (TVoButt), on a parent of their own (a key button releases
// the key buttons beside it). It starts at 1 kHz.

#include <array>
#include <vector>

#include "buttons/VoButt.h"
#include "vcl/Forms.h"

class TTuningStepSection {
public:
  static constexpr std::array<double, 7> kSteps = {10, 100, 1000, 5000, 9000, 10000, 100000};
  static constexpr double kStartStep = 1000;

  explicit TTuningStepSection(TForm* form);
  TTuningStepSection(const TTuningStepSection&) = delete;
  TTuningStepSection& operator=(const TTuningStepSection&) = delete;

  double Step() const { return FStep; }
  // Chooses the offered step nearest to `hz` (NaN is ignored).
  void SetStep(double hz);
  TVoButt* Key(size_t index) const { return index < FKeys.size() ? FKeys[index] : nullptr; }

  // `hz` moved by `steps` tuning steps on the step's grid, so that steps
  // land on round frequencies: off the grid, the first step goes to the
  // grid's next point in its direction (7131.4 kHz, 1 kHz up: 7132 kHz).
  static double Stepped(double hz, double step, int steps);

private:
  void Select(size_t index);
  std::vector<TVoButt*> FKeys;
  double FStep = kStartStep;
};
