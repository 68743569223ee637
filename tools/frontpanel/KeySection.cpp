/*
 * Creates the mode, bandwidth and wide FM keys or finds them on a form, then makes them work as
 * groups. Both constructors fill the same key lists and end in Hook, which installs the click
 * handlers and lights the starting keys. Mode clicks and the host's SetMode meet in ShowMode,
 * which keeps FMode and the lit keys in step; only a click goes on to a callback.
 */
#include "KeySection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "NamedControl.h"
#include "vcl/ExtCtrls.h"

namespace {
// Indexed by the mode's ordinal, so the order must follow bAM .. bDRM; the assertion checks only
// the count.
const char* const kModeKeyNames[] = {"AmKey", "EcssKey", "FmKey", "LsbKey", "UsbKey", "CwKey", "DrmKey"};
static_assert(std::size(kModeKeyNames) == modebutt::bDRM + 1);
const char* const kBandwidthCaptions[] = {"2.4k", "6k", "9k", "12k"};
static_assert(std::size(kBandwidthCaptions) == std::size(TKeySection::kBandwidths));
const char* const kBandwidthKeyNames[] = {"Bandwidth2k4Key", "Bandwidth6kKey", "Bandwidth9kKey", "Bandwidth12kKey"};
static_assert(std::size(kBandwidthKeyNames) == std::size(TKeySection::kBandwidths));
}  // namespace

TKeySection::TKeySection(TForm* form, TWinControl* parent, int left, int top) {
  for (int mode = modebutt::bAM; mode <= modebutt::bDRM; ++mode) {
    auto* key = new TModeButt(form);
    key->SetParent(parent);
    // The ordinal is also the column: with keys 51 wide and a gap of 4, DRM (6) starts at left +
    // 330.
    key->SetBounds(left + mode * (modebutt::kKeyWidth + kGap), top, modebutt::kKeyWidth, modebutt::kKeyHeight);
    key->SetMode(static_cast<modebutt::type>(mode));
    FModeKeys.push_back(key);
  }
  const int keyWidth = vobutt::FaceOf(vobutt::Medium)->width;
  for (size_t i = 0; i < std::size(kBandwidths); ++i) {
    auto* key = new TVoButt(form);
    key->SetParent(parent);
    key->SetBounds(left + static_cast<int>(i) * (keyWidth + kGap), top + modebutt::kKeyHeight + kGap, keyWidth,
                   vobutt::kKeyHeight);
    key->SetSize(vobutt::Medium);
    key->SetCaption(kBandwidthCaptions[i]);
    key->SetRadio(true);
    FBandwidthKeys.push_back(key);
  }
  // WFM under DRM, a small key on a panel of its own (see the header).
  const int smallWidth = vobutt::FaceOf(vobutt::Small)->width;
  auto* wfmPanel = new TPanel(form);
  wfmPanel->SetParent(parent);
  wfmPanel->SetBevelOuter(bvNone);
  wfmPanel->SetColor(parent->Color());
  // Starts at DRM's column and adds half the difference in widths, which centres the small key
  // under DRM.
  wfmPanel->SetBounds(left + modebutt::bDRM * (modebutt::kKeyWidth + kGap) + (modebutt::kKeyWidth - smallWidth) / 2,
                      top + modebutt::kKeyHeight + kGap, smallWidth, vobutt::kKeyHeight);
  FWideFmKey = new TVoButt(form);
  FWideFmKey->SetParent(wfmPanel);
  FWideFmKey->SetBounds(0, 0, smallWidth, vobutt::kKeyHeight);
  FWideFmKey->SetCaption("WFM");
  FWideFmKey->SetRadio(true);
  Hook();
}

TKeySection::TKeySection(TForm* form) {
  for (int mode = modebutt::bAM; mode <= modebutt::bDRM; ++mode)
    FModeKeys.push_back(frontpanel::NamedControl<TModeButt>(form, kModeKeyNames[mode], "TModeButt"));
  for (size_t i = 0; i < std::size(kBandwidths); ++i)
    FBandwidthKeys.push_back(frontpanel::NamedControl<TVoButt>(form, kBandwidthKeyNames[i], "TVoButt"));
  FWideFmKey = frontpanel::NamedControl<TVoButt>(form, "WfmKey", "TVoButt");
  Hook();
}

void TKeySection::Hook() {
  for (int mode = modebutt::bAM; mode <= modebutt::bDRM; ++mode) {
    // The state changes before OnMode runs, so a callback that reads Mode() gets the new mode.
    FModeKeys[static_cast<size_t>(mode)]->OnClick = [this, mode](TObject*) {
      ShowMode(mode);
      if (OnMode) OnMode(mode);
    };
  }
  FWideFmKey->OnClick = [this](TObject*) {
    ShowMode(kWideFm);
    if (OnMode) OnMode(kWideFm);
  };
  for (size_t i = 0; i < FBandwidthKeys.size(); ++i) {
    FBandwidthKeys[i]->OnClick = [this, i](TObject*) {
      if (FMode == kWideFm) return;  // disabled there
      FBandwidth = kBandwidths[i];
      if (OnBandwidth) OnBandwidth(FBandwidth);
    };
  }
  // Runs for both constructors, so the starting selection replaces whatever key the layout had
  // down.
  ShowMode(FMode);
  SelectBandwidth(0);
}

void TKeySection::SetMode(int mode) {
  // ShowMode indexes FModeKeys without a check of its own, so a bad mode has to stop here.
  if (mode != kWideFm && ModeKey(mode) == nullptr) return;
  ShowMode(mode);
}

void TKeySection::ShowMode(int mode) {
  const bool wide = mode == kWideFm;
  FMode = mode;
  if (wide) {
    // Down := false on a mode key touches no other key: release each one.
    for (TModeButt* key : FModeKeys) key->SetDown(false);
  } else {
    FModeKeys[static_cast<size_t>(mode)]->SetDown(true);  // releases the other mode keys
  }
  FWideFmKey->SetDown(wide);
  for (TVoButt* key : FBandwidthKeys) {
    // Leaving wide FM enables these keys but lights none; that takes a click or SetBandwidth,
    // which must come after the mode change, as in wide FM it only stores the value.
    key->SetEnabled(!wide);
    if (wide) key->SetDown(false);
  }
}

void TKeySection::SetBandwidth(double hz) {
  // NaN would pass through clamp and fail each comparison below, selecting 2.4k by accident.
  if (std::isnan(hz)) return;
  if (FMode == kWideFm) {
    FBandwidth = hz;  // no key for it
    return;
  }
  // Within the keys' range first, so that infinities find the end keys.
  hz = std::clamp(hz, kBandwidths[0], kBandwidths[std::size(kBandwidths) - 1]);
  // The strict comparison leaves a tie with the lower key: 7000 Hz is nearest to 6k, and 7500,
  // midway between 6k and 9k, selects 6k too.
  size_t best = 0;
  for (size_t i = 1; i < std::size(kBandwidths); ++i)
    if (std::fabs(kBandwidths[i] - hz) < std::fabs(kBandwidths[best] - hz)) best = i;
  SelectBandwidth(best);
}

void TKeySection::SelectBandwidth(size_t index) {
  // A key button's Down touches no other key: set each one.
  for (size_t i = 0; i < FBandwidthKeys.size(); ++i) FBandwidthKeys[i]->SetDown(i == index);
  // Holds the key's value and not the one asked for: after SetBandwidth(7000) outside wide FM,
  // Bandwidth() returns 6000.
  FBandwidth = kBandwidths[index];
}

TModeButt* TKeySection::ModeKey(int mode) const {
  if (mode < modebutt::bAM || mode > modebutt::bDRM) return nullptr;
  return FModeKeys[static_cast<size_t>(mode)];
}

TVoButt* TKeySection::BandwidthKey(int index) const {
  if (index < 0 || index >= static_cast<int>(FBandwidthKeys.size())) return nullptr;
  return FBandwidthKeys[static_cast<size_t>(index)];
}
