#include "FreeButtonSection.h"

#include "NamedControl.h"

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

TFreeButtonSection::TFreeButtonSection(TForm* form, TWinControl* parent, int left, int top)
    : TFreeButtonSection(MakeKey(form, parent, left, top, ccEmerald, "Start"),
                         MakeKey(form, parent, left + kKeyWidth + kGap, top, ccRuby, "Rec")) {}

TFreeButtonSection::TFreeButtonSection(TForm* form)
    : TFreeButtonSection(frontpanel::NamedControl<TFreeButton>(form, "StartStopKey", "TFreeButton"),
                         frontpanel::NamedControl<TFreeButton>(form, "RecordKey", "TFreeButton")) {
  // The shadows fade into whatever the keys stand on.
  if (FStartStop->Parent() != nullptr) FStartStop->setBackColor(FStartStop->Parent()->Color());
  if (FRecord->Parent() != nullptr) FRecord->setBackColor(FRecord->Parent()->Color());
}

TFreeButtonSection::TFreeButtonSection(TFreeButton* startStop, TFreeButton* record)
    : FStartStop(startStop), FRecord(record) {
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
