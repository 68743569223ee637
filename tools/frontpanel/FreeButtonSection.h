#pragma once
// The panel's transport keys: a start/stop key and a record key, both free
// buttons whose lamps show whether the receiver runs and whether it records.
// Start/stop is green (ccEmerald) and reads "Start" while stopped and "Stop"
// while running; record is red (ccRuby).
//
// A click on a key switches its state and calls its hook with the new
// state. A press dragged off a key and released outside is no click: the
// state stays, and so does the lamp (the section keeps each lamp in step
// with its state, also when the receiver changes the state through
// SetRunning or SetRecording, which call no hook).

#include <functional>

#include "buttons/FreeButton.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

class TFreeButtonSection {
public:
  static constexpr int kKeyWidth = 83, kKeyHeight = 31, kGap = 8;
  static constexpr int kWidth = 2 * kKeyWidth + kGap, kHeight = kKeyHeight;

  // Creates the two keys, owned by `form`, on `parent` with the section's
  // top-left corner at (left, top); the section occupies kWidth x kHeight.
  TFreeButtonSection(TForm* form, TWinControl* parent, int left, int top);
  // Binds to the keys on the form named StartStopKey and RecordKey (TFreeButton).
  explicit TFreeButtonSection(TForm* form);
  TFreeButtonSection(const TFreeButtonSection&) = delete;
  TFreeButtonSection& operator=(const TFreeButtonSection&) = delete;

  std::function<void(bool running)> OnStartStop;
  std::function<void(bool on)> OnRecord;

  bool Running() const { return FRunning; }
  bool Recording() const { return FRecording; }
  // The receiver's own changes: lamp and caption follow, no hook is called.
  void SetRunning(bool running);
  void SetRecording(bool on);
  // The background the keys' shadows fade into (the colour under the section).
  void SetBackColor(TColor color);

  TFreeButton* StartStopKey() const { return FStartStop; }
  TFreeButton* RecordKey() const { return FRecord; }

private:
  TFreeButtonSection(TFreeButton* startStop, TFreeButton* record);
  void StartStopClick(TObject* sender);
  void RecordClick(TObject* sender);
  void KeyMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void ShowRunning();

  TFreeButton* FStartStop = nullptr;
  TFreeButton* FRecord = nullptr;
  bool FRunning = false;
  bool FRecording = false;
};
