// libFuzzer target for the form reader: any text is either read into
// components or refused with an EFormError; a form that is read writes out
// text that reads back and writes out the same again. Any other exception,
// a crash, a leak or a hang is a finding.
//
//   build/fuzz/bin/fuzz_form -max_total_time=60 -dict=fuzz/form.dict fuzz/corpus/form

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "rtl/Classes.h"
#include "vcl/Streaming.h"

namespace {

enum TFuzzMode { fmOff, fmSlow, fmFast };
enum TFuzzFlag { ffA, ffB, ffC };
using TFuzzFlags = TSet<TFuzzFlag>;

// A container with a property of every kind.
class TFuzzPanel : public TCustomControl {
public:
  explicit TFuzzPanel(TComponent* owner) : TCustomControl(owner) {}
  float Level() const { return FLevel; }
  void SetLevel(float v) { FLevel = v; }
  double Ratio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  int8_t Small() const { return FSmall; }
  void SetSmall(int8_t v) { FSmall = v; }
  int64_t Big() const { return FBig; }
  void SetBig(int64_t v) { FBig = v; }
  TColor Tint() const { return FTint; }
  void SetTint(TColor v) { FTint = v; }
  TFuzzMode Mode() const { return FMode; }
  void SetMode(TFuzzMode v) { FMode = v; }
  TFuzzFlags Flags() const { return FFlags; }
  void SetFlags(TFuzzFlags v) { FFlags = v; }
  std::string Text() const { return FText; }
  void SetText(const std::string& v) { FText = v; }
  TStringList* Lines() const { return &FLines; }
  void SetLines(const TStringList* v) { FLines.Assign(*v); }
  std::vector<uint8_t> Blob() const { return FBlob; }
  void SetBlob(const std::vector<uint8_t>& v) { FBlob = v; }
  bool Flag() const { return FFlag; }
  void SetFlag(bool v) { FFlag = v; }
  TNotifyEvent OnChange;
  TMouseEvent OnPress;

  static void Publish(ClassInfoBuilder<TFuzzPanel>& c) {
    PublishStandard(c, {"Caption", "Color", "Font", "ParentColor", "ParentFont", "Visible", "OnClick"});
    c.Prop("Level", &TFuzzPanel::Level, &TFuzzPanel::SetLevel, 0.0f);
    c.Prop("Ratio", &TFuzzPanel::Ratio, &TFuzzPanel::SetRatio);
    c.Prop("Small", &TFuzzPanel::Small, &TFuzzPanel::SetSmall, 0);
    c.Prop("Big", &TFuzzPanel::Big, &TFuzzPanel::SetBig);
    c.Color("Tint", &TFuzzPanel::Tint, &TFuzzPanel::SetTint, clBlack);
    c.Enum("Mode", &TFuzzPanel::Mode, &TFuzzPanel::SetMode, {"fmOff", "fmSlow", "fmFast"}, fmOff);
    c.Set("Flags", &TFuzzPanel::Flags, &TFuzzPanel::SetFlags, {"ffA", "ffB", "ffC"}, TFuzzFlags{});
    c.Prop("Text", &TFuzzPanel::Text, &TFuzzPanel::SetText);
    c.Prop("Lines", &TFuzzPanel::Lines, &TFuzzPanel::SetLines);
    c.Prop("Blob", &TFuzzPanel::Blob, &TFuzzPanel::SetBlob);
    c.Prop("Flag", &TFuzzPanel::Flag, &TFuzzPanel::SetFlag, false);
    c.Event("OnChange", &TFuzzPanel::OnChange);
    c.Event("OnPress", &TFuzzPanel::OnPress);
  }

private:
  float FLevel = 0;
  double FRatio = 0;
  int8_t FSmall = 0;
  int64_t FBig = 0;
  TColor FTint = clBlack;
  TFuzzMode FMode = fmOff;
  TFuzzFlags FFlags;
  std::string FText;
  mutable TStringList FLines;
  std::vector<uint8_t> FBlob;
  bool FFlag = false;
};

// A component that is not a control.
class TFuzzItem : public TComponent {
public:
  explicit TFuzzItem(TComponent* owner) : TComponent(owner) {}
  unsigned Count() const { return FCount; }
  void SetCount(unsigned v) { FCount = v; }
  static void Publish(ClassInfoBuilder<TFuzzItem>& c) { c.Prop("Count", &TFuzzItem::Count, &TFuzzItem::SetCount, 0u); }

private:
  unsigned FCount = 0;
};

void Setup() {
  static bool done = [] {
    RegisterPlatformClasses();
    RegisterComponentClass<TFuzzPanel, TCustomControl>("TFuzzPanel");
    RegisterComponentClass<TFuzzItem, TComponent>("TFuzzItem");
    // A form owns a surface of Width x Height pixels, up to the bitmap limit
    // of 2^28 pixels (1 GiB): a valid form, but one that stalls the fuzzer
    // for seconds. Forms are read in the streaming tests instead.
    UnregisterClass("TForm");
    return true;
  }();
  (void)done;
}

bool Resolve(TComponent* component, const PropInfo& event, const std::string& name) {
  if (name.rfind("Known", 0) != 0) return false;
  event.BindEvent(component, [](const EventCall&) {});
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  if (size == 0) return 0;
  // The first byte chooses the options; the rest is the form.
  ReadFormOptions options;
  options.ResolveEvent = Resolve;
  options.AcceptUnknownHandlers = (data[0] & 1) != 0;
  options.Designing = (data[0] & 2) != 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::unique_ptr<TComponent> root;
  try {
    root.reset(ReadForm(text, "fuzz.dfm", options));
  } catch (const EFormError&) {
    return 0;
  }
  // What was read writes out, reads back and writes out the same.
  std::string once = WriteForm(root.get());
  options.AcceptUnknownHandlers = true;
  std::unique_ptr<TComponent> again(ReadForm(once, "once.dfm", options));
  std::string twice = WriteForm(again.get());
  if (once != twice) std::abort();
  return 0;
}
