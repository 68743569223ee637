#pragma once
// The side band that ECSS hears: three radio key buttons, Both, Upper and
// Lower, on a panel of their own (SideBandPanel; no other key button may
// share it: a click releases every key button of its parent), shown only
// while the mode is ECSS. The section binds to them on the form by name:
// SideBandPanel (TPanel), SideBandBothKey, SideBandUpperKey,
// SideBandLowerKey (TVoButt).
//
// It starts at both, as the receiver does, and fires nothing until a key is
// clicked; SetSide shows the receiver's choice without firing. A click fires
// OnSide, also on the key that is already down. The controls belong to the
// form; the section must live as long as they do.

#include <functional>
#include <vector>

#include "buttons/VoButt.h"
#include "radio/Channel.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

class TSideBandSection {
public:
  // The choices left to right, as the keys read them.
  static constexpr radio::SideBand kSides[] = {radio::SideBand::Both, radio::SideBand::Upper, radio::SideBand::Lower};

  explicit TSideBandSection(TForm* form);
  TSideBandSection(const TSideBandSection&) = delete;
  TSideBandSection& operator=(const TSideBandSection&) = delete;

  std::function<void(radio::SideBand side)> OnSide;

  radio::SideBand Side() const { return FSide; }
  // Lights the key of `side` (a value outside the three is ignored).
  void SetSide(radio::SideBand side);
  // Shows the keys (in ECSS) or hides them (in every other mode).
  void Show(bool shown);
  bool Shown() const;
  TVoButt* Key(radio::SideBand side) const;  // null outside the three
  TPanel* Panel() const { return FPanel; }

private:
  TPanel* FPanel = nullptr;
  std::vector<TVoButt*> FKeys;
  radio::SideBand FSide = radio::SideBand::Both;
};
