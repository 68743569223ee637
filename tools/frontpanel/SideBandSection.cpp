/*
 * Ties three key buttons to the side-band choices by position: index i means the same side in
 * kKeyNames, kSides and FKeys, so the three must keep one order.
 */
#include "SideBandSection.h"

#include <cstddef>
#include <iterator>

#include "NamedControl.h"

namespace {
const char* const kKeyNames[] = {"SideBandBothKey", "SideBandUpperKey", "SideBandLowerKey"};
static_assert(std::size(kKeyNames) == std::size(TSideBandSection::kSides));
}  // namespace

TSideBandSection::TSideBandSection(TForm* form)
    : FPanel(frontpanel::NamedControl<TPanel>(form, "SideBandPanel", "TPanel")) {
  for (size_t i = 0; i < std::size(kSides); ++i) {
    TVoButt* key = frontpanel::NamedControl<TVoButt>(form, kKeyNames[i], "TVoButt");
    // The choice is stored before OnSide fires, so a handler that reads Side() gets the new one.
    key->OnClick = [this, i](TObject*) {
      FSide = kSides[i];
      if (OnSide) OnSide(FSide);
    };
    FKeys.push_back(key);
  }
  SetSide(FSide);
}

void TSideBandSection::SetSide(radio::SideBand side) {
  // Without this return, a side that has no key would release all three keys and still be stored
  // in FSide.
  if (Key(side) == nullptr) return;
  FSide = side;
  // A key button's Down touches no other key: set each one.
  for (size_t i = 0; i < FKeys.size(); ++i) FKeys[i]->SetDown(kSides[i] == side);
}

void TSideBandSection::Show(bool shown) { FPanel->SetVisible(shown); }
bool TSideBandSection::Shown() const { return FPanel->Visible(); }

TVoButt* TSideBandSection::Key(radio::SideBand side) const {
  for (size_t i = 0; i < FKeys.size(); ++i)
    if (kSides[i] == side) return FKeys[i];
  return nullptr;
}
