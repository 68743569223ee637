/*
 * Maps modes to protocol names and back; ParseRigMode compares against RigModeName, so the
 * spellings are kept in one place.
 */
#include "rigctl/RigTarget.h"

namespace rigctl {

const char* RigModeName(RigMode mode) {
  switch (mode) {
    case RigMode::AM: return "AM";
    case RigMode::FM: return "FM";
    case RigMode::WFM: return "WFM";
    case RigMode::USB: return "USB";
    case RigMode::LSB: return "LSB";
    case RigMode::CW: return "CW";
    case RigMode::SAM: return "SAM";
  }
  return "AM";
}

std::optional<RigMode> ParseRigMode(std::string_view name) {
  // A mode left out of this list would not parse, even with a name above.
  for (RigMode m : {RigMode::AM, RigMode::FM, RigMode::WFM, RigMode::USB, RigMode::LSB, RigMode::CW, RigMode::SAM})
    if (name == RigModeName(m)) return m;
  return std::nullopt;
}

}  // namespace rigctl
