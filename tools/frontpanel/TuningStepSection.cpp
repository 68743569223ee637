#include "TuningStepSection.h"

#include <cmath>
#include <iterator>

#include "NamedControl.h"

namespace {
const char* const kStepKeyNames[] = {"Step10HzKey", "Step100HzKey", "Step1kHzKey",  "Step5kHzKey",
                                     "Step9kHzKey", "Step10kHzKey", "Step100kHzKey"};
static_assert(std::size(kStepKeyNames) == TTuningStepSection::kSteps.size());
}  // namespace

TTuningStepSection::TTuningStepSection(TForm* form) {
  for (size_t i = 0; i < kSteps.size(); ++i) {
    TVoButt* key = frontpanel::NamedControl<TVoButt>(form, kStepKeyNames[i], "TVoButt");
    key->OnClick = [this, i](TObject*) { Select(i); };
    FKeys.push_back(key);
  }
  SetStep(kStartStep);
}

void TTuningStepSection::SetStep(double hz) {
  if (std::isnan(hz)) return;
  size_t best = 0;
  for (size_t i = 1; i < kSteps.size(); ++i)
    if (std::fabs(kSteps[i] - hz) < std::fabs(kSteps[best] - hz)) best = i;
  Select(best);
}

void TTuningStepSection::Select(size_t index) {
  // A key button's Down touches no other key: set each one.
  for (size_t i = 0; i < FKeys.size(); ++i) FKeys[i]->SetDown(i == index);
  FStep = kSteps[index];
}

double TTuningStepSection::Stepped(double hz, double step, int steps) {
  // Off the grid, the first step goes to the grid's next point that way.
  double q = hz / step;
  if (std::fabs(q - std::round(q)) < 1e-9) q = std::round(q);
  return ((steps > 0 ? std::floor(q) : std::ceil(q)) + steps) * step;
}
