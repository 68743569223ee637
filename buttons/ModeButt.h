#pragma once
// The mode key: a key for the receiver's operating mode.
//
// It shows one of seven picture pairs of the package module (a dark key with
// the mode's name and a lamp, lit while Down) and draws nothing else. Every
// paint sets the size back to 51 x 26 and loads the pair of Type afresh.
// The picture is copied to the screen as a transparent bitmap whose
// transparent colour is its bottom-left pixel, RGB (1, 1, 1) in every mode
// picture; those pixels keep what the screen showed (the key is csOpaque).
//
// Mode keys on one parent form a group: any Down := true, from a click on a
// radio key or from the host, releases every other TModeButt (or derived)
// key of that parent, whatever their RadioButton. Down := false touches no
// other key; a click on a key that is not a radio key changes nothing but
// fires OnClick. Other controls on the parent (key buttons included) and
// mode keys on other parents are never touched.

#include <array>
#include <cstdint>
#include <memory>

#include "buttons/PictureKey.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace modebutt {

// The seven modes (stored in 32 bits, ordinals 0 .. 6).
enum type : int32_t { bAM, bECSS, bFM, bLSB, bUSB, bCW, bDRM };
constexpr auto EnumMemberNames(type) { return std::array{"bAM", "bECSS", "bFM", "bLSB", "bUSB", "bCW", "bDRM"}; }

inline constexpr int kKeyWidth = 51;
inline constexpr int kKeyHeight = 26;

// The pictures of a mode: lit (Down) and unlit.
struct ModePictures {
  const char* on;
  const char* off;
};
// The pictures of `t`; null for a value outside bAM .. bDRM.
const ModePictures* PicturesOf(type t);

}  // namespace modebutt

class TModeButt : public TGraphicControl {
public:
  using enum modebutt::type;

  explicit TModeButt(TComponent* owner);
  ~TModeButt() override;

  // Published, in their declared order. The setters store without comparing.
  bool RadioButton() const { return FRadioButton; }
  void SetRadio(bool value);  // no repaint
  bool Down() const { return FDown; }
  // Stores; on true releases the other mode keys of the parent (last child
  // first); repaints this key at once.
  void SetDown(bool value);
  modebutt::type Type() const { return FType; }
  void SetMode(modebutt::type value);  // repaints at once with the new pictures

  // The pictures the last ResetBitmap loaded (the constructor runs one).
  TBitmap* BitmapOn() const { return FPictures.on.get(); }
  TBitmap* BitmapOff() const { return FPictures.off.get(); }

  static void Publish(ClassInfoBuilder<TModeButt>& c);

protected:
  void Paint() override;
  void Click() override;

private:
  void ResetBitmap();

  bool FRadioButton = true;
  bool FDown = false;
  modebutt::type FType = bUSB;
  picturekey::Pictures FPictures;
};
