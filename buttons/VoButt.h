#pragma once
// The key button: a picture key of fixed size with a caption.
//
// The face is a picture of the package module, lit (blue) while Down and
// dark while not; the caption is written over it in an 8-point bold
// "Tahoma" whose colour follows Down as well. Four sizes exist: three blue
// keys 39, 59 and 118 pixels wide and a grey bar 135 pixels wide, all 22
// pixels high. The size belongs to Size alone: every paint sets Width and
// Height again and loads both pictures afresh from the module, so a size
// given from outside is undone by the next paint.
//
// The key is drawn off-screen and copied to the screen as a transparent
// bitmap whose transparent colour is its bottom-left pixel: for the blue
// faces that is the pure black of their rounded corners, for the grey bar a
// pixel of the five blank rows under its 17-row picture, which start white.
// Those pixels keep what the screen showed before (the key is csOpaque, so
// nothing is erased beneath it by the key's own repaint); caption pixels of
// that colour are left out too, so black captions vanish on the blue keys
// and white ones (the lit default) on the grey bar: give a grey key another
// FontColorON.
//
// A click never toggles a key. A click on a radio key puts it down and
// releases every other TVoButt (or derived) key of the same parent, whatever
// their RadioButton; the host's Down assignments touch no other key.
//
// Decided here:
// - Caption holds any length and reads back unchanged; the drawing uses its
//   first 255 bytes (kCaptionLimit), centred on the length of what is drawn.
// - A key whose area is empty (0 x 0, as a key made in code starts) takes the
//   size of its Size when it is asked to repaint, and when it is put on a
//   parent, so that it becomes visible at all: a control without an area
//   is never painted, and it is the paint that sizes a key.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "buttons/PictureKey.h"
#include "rtl/TypInfo.h"
#include "vcl/Controls.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"

namespace vobutt {

// The four sizes (stored in 32 bits, ordinals 0 .. 3).
enum size : int32_t { Small, Medium, Big, Grey };
constexpr auto EnumMemberNames(size) { return std::array{"Small", "Medium", "Big", "Grey"}; }

inline constexpr int kKeyHeight = 22;
// The caption is drawn from a buffer of 256 bytes: at most 255 of them.
inline constexpr int kCaptionLimit = 255;

// What a size looks like: the key's width, its two pictures and where the
// caption goes (x offset added to the centred position, and y).
struct KeyFace {
  int width;
  const char* pictureOn;
  const char* pictureOff;
  int captionDx;
  int captionY;
};

// The face of `s`; null for a value outside Small .. Grey.
const KeyFace* FaceOf(size s);

// The caption's left edge: (width − n × aveCharWidth) / 2 rounded down (so a
// caption wider than the key starts left of it), plus the size's offset.
// Sizes outside the table add nothing. Computed in 64 bits and kept within
// the int range.
int CaptionX(int width, int n, int aveCharWidth, size s);
// The caption's top: 1 for Grey, 6 otherwise.
int CaptionY(size s);

// A GDI font made from a height and a width in tenths of a point at the
// resolution of `dc`: the logical pixels per inch when `resolution` is not 0,
// else the physical resolution (pixels over millimetres). Attribute bits: 1
// bold, 2 italic, 4 underline, 8 strike-out. The face name is cut to the
// 31 characters the font's name field holds (null: no name). With a width,
// the font is made twice: first at its own aspect, to measure its average
// character width, then with that width scaled by width / height. A height
// that comes to 0 pixels leaves the font at its own aspect (no division by
// zero). The state of `dc` is restored; the caller owns the font.
HFONT myCreateFont(HDC dc, const char* face, int height, int width, int attributes, int resolution);

}  // namespace vobutt

class TVoButt : public TGraphicControl {
public:
  using enum vobutt::size;

  explicit TVoButt(TComponent* owner);
  ~TVoButt() override;

  // Published, in their declared order. The setters store without
  // comparing; all but SetRadio repaint at once.
  bool RadioButton() const { return FRadioButton; }
  void SetRadio(bool value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  // The caption is the control's own text (TControl::Caption).
  void SetCaption(const std::string& value);
  vobutt::size Size() const { return FSize; }
  void SetSize(vobutt::size value);
  TColor FontColorON() const { return FFontColorON; }
  void SetFontColorON(TColor value);
  TColor FontColorOFF() const { return FFontColorOFF; }
  void SetFontColorOFF(TColor value);

  // A key without an area first takes its size (see the top of the file).
  void Repaint() override;
  void SetParent(TWinControl* parent) override;

  // For hosts and tests: the caption font, the width it is centred with,
  // and the pictures the last paint loaded (null before the first).
  HFONT CaptionFont() const { return FCaptionFont; }
  int AveCharWidth() const { return FAveCharWidth; }
  TBitmap* BitmapOn() const { return FPictures.on.get(); }
  TBitmap* BitmapOff() const { return FPictures.off.get(); }

  static void Publish(ClassInfoBuilder<TVoButt>& c);

protected:
  void Paint() override;
  void Click() override;

private:
  void ResetBitmap();
  void DrawCaption(TBitmap& offscreen);
  void TakeSizeWhenEmpty();

  bool FRadioButton = false;
  bool FDown = true;
  vobutt::size FSize = Small;
  TColor FFontColorON = clWhite;
  TColor FFontColorOFF = clGray;
  picturekey::Pictures FPictures;
  HFONT FCaptionFont = nullptr;
  int32_t FAveCharWidth = 0;
};
