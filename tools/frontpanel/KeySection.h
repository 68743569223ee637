#pragma once
// The front panel's keys: the seven mode keys (AM, ECSS, FM, LSB, USB, CW,
// DRM) in a row and a wide FM key (WFM), which together act as one group,
// and under them the bandwidth keys (2.4k, 6k, 9k, 12k) as radio key
// buttons. The section binds to them on the form by name: AmKey, EcssKey,
// FmKey, LsbKey, UsbKey, CwKey, DrmKey (TModeButt), WfmKey (TVoButt) and
// Bandwidth2k4Key, Bandwidth6kKey, Bandwidth9kKey, Bandwidth12kKey
// (TVoButt); a key's name decides what it selects. The mode and bandwidth
// keys share one parent (the layout puts a panel there): a mode key releases
// only mode keys, a key button only key buttons, so the groups never
// disturb each other. Nothing else should be put on that parent that is a
// key of either class, or it joins the group. The package has no mode key
// for wide FM, so WFM is a key button on a parent of its own (WfmKeyPanel,
// inside the key panel); the section joins it to the mode group: WFM
// releases the mode keys, a mode key releases WFM.
//
// In wide FM (200 kHz) no bandwidth key applies: they are disabled and none
// is lit; the other modes enable them again.
//
// The section starts with USB and 2.4k selected and fires nothing until a
// key is clicked; the host reads Mode() and Bandwidth() to start the
// receiver in step. A click fires OnMode or OnBandwidth, also on the key
// that is already down. The controls belong to the form; the section must
// live as long as they do, since their handlers call it.

#include <functional>
#include <vector>

#include "buttons/ModeButt.h"
#include "buttons/VoButt.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

class TKeySection {
public:
  // The bandwidths offered, in Hz, left to right.
  static constexpr double kBandwidths[] = {2400, 6000, 9000, 12000};
  static constexpr int kGap = 4;
  static constexpr int kWidth = 7 * (modebutt::kKeyWidth + kGap) - kGap;            // 381
  static constexpr int kHeight = modebutt::kKeyHeight + kGap + vobutt::kKeyHeight;  // 52

  // Wide FM's mode, after the mode keys' bAM .. bDRM (radio::Mode's order).
  static constexpr int kWideFm = modebutt::bDRM + 1;

  // Creates the keys, owned by `form`, on `parent` from (left, top): WFM
  // under DRM, on a panel of its own.
  TKeySection(TForm* form, TWinControl* parent, int left, int top);
  // Binds to the keys on the form by name.
  explicit TKeySection(TForm* form);
  TKeySection(const TKeySection&) = delete;
  TKeySection& operator=(const TKeySection&) = delete;

  int Width() const { return kWidth; }
  int Height() const { return kHeight; }

  // The mode is the ordinal of the mode key's Type (modebutt::bAM .. bDRM),
  // or kWideFm.
  std::function<void(int mode)> OnMode;
  std::function<void(double hz)> OnBandwidth;

  int Mode() const { return FMode; }
  double Bandwidth() const { return FBandwidth; }
  // Shows the receiver's state without firing anything: the mode key of
  // `mode` (ignored outside bAM .. kWideFm), and the bandwidth key nearest
  // to `hz` (NaN is ignored; values beyond the range select the end keys;
  // in wide FM none is lit).
  void SetMode(int mode);
  void SetBandwidth(double hz);

  TModeButt* ModeKey(int mode) const;  // null outside bAM .. bDRM
  TVoButt* WideFmKey() const { return FWideFmKey; }
  TVoButt* BandwidthKey(int index) const;  // null outside 0 .. 3

private:
  void Hook();
  void SelectBandwidth(size_t index);
  // Lights the key of `mode` and releases the others of the group; the
  // bandwidth keys follow (disabled in wide FM).
  void ShowMode(int mode);

  std::vector<TModeButt*> FModeKeys;
  std::vector<TVoButt*> FBandwidthKeys;
  TVoButt* FWideFmKey = nullptr;
  int FMode = modebutt::bUSB;
  double FBandwidth = kBandwidths[0];
};
