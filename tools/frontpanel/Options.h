#pragma once
// The front panel program's command line: what it asks for, read and checked
// for itself (ranges, names, options that need or exclude each other). What
// only the input can tell (a --tune inside the recording's band) is checked
// when the input is opened (OpenReceiver.h).

#include <optional>
#include <stdexcept>
#include <string>

#include "radio/Engine.h"

// A bad command line: one line that says why, exit status 2.
class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An input or output that cannot be used (missing, malformed, unwritable):
// one line that says why, exit status 1.
class InputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct FrontPanelOptions {
  bool help = false;
  bool headless = false, printLayout = false, reportMemory = false, sound = true;
  long frames = -1, seconds = -1;  // -1: not given
  long lines = 25;                 // spectrum lines a second
  long scale = 1;
  std::string out;         // the frames' folder; empty: none (or the default, decided by the host)
  std::string layoutPath;  // a form file in place of the panel's own layout; empty: the compiled-in one
  std::string iqPath, deviceArgs, audioOut;
  std::optional<int> rigctlPort;  // rig control's TCP port (0: any free one); none: no rig control
  std::string rigctlAddress;      // where it listens; empty: 127.0.0.1
  std::string recordDir;          // where Rec records; empty: the current folder
  std::string bookmarksPath;      // the bookmark list's file; empty: none
  std::optional<double> sampleRate, center, tune, gain;
  std::optional<radio::IqFormat> format;
  std::optional<radio::Mode> mode;
  std::optional<double> bandwidth, cwPitch, deemphasis;  // Hz, Hz, microseconds
  std::optional<radio::AgcSpeed> agc;
  radio::EngineOptions engine;  // spectrum, calibration; the rest is filled in when the input is opened

  bool Simulated() const { return iqPath.empty() && deviceArgs.empty(); }
};

// The usage text --help prints.
extern const char* const kFrontPanelUsage;

// Reads and checks the arguments; throws UsageError. With --help the rest is
// not checked.
FrontPanelOptions ParseOptions(int argc, const char* const* argv);
