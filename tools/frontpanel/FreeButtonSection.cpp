#include "FreeButtonSection.h"

namespace {
TFreeButton* MakeKey(TForm* form, TWinControl* parent, int left, int top, TCustomColor scheme, const char* caption) {
  auto* key = new TFreeButton(form);
  key->SetParent(parent);
  key->SetBounds(left, top, TFreeButtonSection::kKeyWidth, TFreeButtonSection::kKeyHeight);
  key->setCustomColor(scheme);
  key->setCaption(caption);
  key->setBackColor(parent->Color());
  return key;
}
}  // namespace

TFreeButtonSection::TFreeButtonSection(TForm* form, TWinControl* parent, int left, int top) {
  FStartStop = MakeKey(form, parent, left, top, ccEmerald, "Start");
  FRecord = MakeKey(form, parent, left + kKeyWidth + kGap, top, ccRuby, "Rec");
  FStartStop->OnClick = TNotifyEvent(this, &TFreeButtonSection::StartStopClick);
  FRecord->OnClick = TNotifyEvent(this, &TFreeButtonSection::RecordClick);
  FStartStop->OnMouseUp = TMouseEvent(this, &TFreeButtonSection::KeyMouseUp);
  FRecord->OnMouseUp = TMouseEvent(this, &TFreeButtonSection::KeyMouseUp);
}

void TFreeButtonSection::SetRunning(bool running) {
  FRunning = running;
  FStartStop->setLightOn(running);
  ShowRunning();
}

void TFreeButtonSection::SetRecording(bool on) {
  FRecording = on;
  FRecord->setLightOn(on);
}

void TFreeButtonSection::SetBackColor(TColor color) {
  FStartStop->setBackColor(color);
  FRecord->setBackColor(color);
}

void TFreeButtonSection::ShowRunning() { FStartStop->setCaption(FRunning ? "Stop" : "Start"); }

void TFreeButtonSection::StartStopClick(TObject*) {
  FRunning = !FRunning;
  ShowRunning();
  if (OnStartStop) OnStartStop(FRunning);
}

void TFreeButtonSection::RecordClick(TObject*) {
  FRecording = !FRecording;
  if (OnRecord) OnRecord(FRecording);
}

// Every left release toggles a key's lamp after the release's own
// processing (click and mouse-up), also a release outside that is no click.
// Here, in that processing, each lamp is set to the opposite of its state,
// so that the toggle leaves it showing the state.
void TFreeButtonSection::KeyMouseUp(TObject* sender, TMouseButton button, TShiftState, int, int) {
  if (button != mbLeft) return;
  if (sender == FStartStop) FStartStop->setLightOn(!FRunning);
  if (sender == FRecord) FRecord->setLightOn(!FRecording);
}
