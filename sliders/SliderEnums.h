/*
 * Pairs each slider enumeration with an EnumMemberNames overload. The argument's type alone
 * selects the overload, and the returned array holds each member's name at its ordinal.
 */
#pragma once
// The enumerations of both sliders (TSlideBar and TNakedSlider), with the
// member names forms and scripts use.

#include <array>
#include <cstdint>

namespace sliders {

enum TBarStyle : int32_t { bsLowered, bsRaised };
constexpr auto EnumMemberNames(TBarStyle) { return std::array{"bsLowered", "bsRaised"}; }

enum TOrientation : int32_t { orVertical, orHorizontal };
constexpr auto EnumMemberNames(TOrientation) { return std::array{"orVertical", "orHorizontal"}; }

// The ordinals index kThumbs in SliderModel.cpp, so adding or moving a member means changing that
// table, kThumbStyleCount, the swap ordinals and the names below.
enum TThumbStyle : int32_t {
  tsBar1,
  tsBar2,
  tsBar3,
  tsBar4,
  tsCircle1,
  tsSquare1,
  tsDiamond1,
  tsDiamond2,
  tsDiamond3,
  tsDiamond4,
  tsStdDown,
  tsStdUp,
  tsStdVBar,
  tsStdUpDown,
  tsStdLeft,
  tsStdRight,
  tsStdHBar,
  stStdLeftRight,
};
constexpr auto EnumMemberNames(TThumbStyle) {
  return std::array{"tsBar1",     "tsBar2",      "tsBar3",     "tsBar4",     "tsCircle1", "tsSquare1",
                    "tsDiamond1", "tsDiamond2",  "tsDiamond3", "tsDiamond4", "tsStdDown", "tsStdUp",
                    "tsStdVBar",  "tsStdUpDown", "tsStdLeft",  "tsStdRight", "tsStdHBar", "stStdLeftRight"};
}

}  // namespace sliders
