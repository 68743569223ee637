// TModeButt: the start state, the picture shown for every mode and state
// against the module's pictures, the size forced by the paint, the grouping
// rules, the mouse, the class information and reference images.
//
// Reference images live in tests/data/modebutt (ZD_UPDATE_REFERENCES=1
// writes them from the current drawing; look at each one written).

#include "buttons/ModeButt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buttons/VoButt.h"
#include "package/Zudadaru.h"
#include "support/ControlTest.h"
#include "support/KeyGroup.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Palette.h"
#include "vcl/Streaming.h"

namespace {

using modebutt::type;
using zd_test::FormFixture;
using zd_test::SamePixels;

constexpr TColor kMarker = 0x00563412;       // what lies on the surface before a key paints
constexpr TColor kTransparent = 0x00010101;  // RGB (1, 1, 1): the mode pictures' bottom-left pixel

class TDerivedMode : public TModeButt {
public:
  using TModeButt::TModeButt;
};

void Mark(FormFixture& f, TColor c = kMarker) { f.Stain(c); }

std::unique_ptr<TBitmap> ResourcePicture(const std::string& name) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->LoadFromResourceName(zudadaru::Instance(), name);
  return bmp;
}

// The key's picture at (x0, y0), and the teal of the form where the picture
// has its transparent colour.
void ExpectParentColourWhereTransparent(FormFixture& f, const char* name, int x0, int y0) {
  const auto pic = ResourcePicture(name);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 51; ++x) {
      const TColor p = pic->GetPixelColor(x, y);
      ASSERT_EQ(f.Pixel(x0 + x, y0 + y), p == kTransparent ? clTeal : p) << x << "," << y;
    }
}

struct Mode {
  type t;
  const char* on;
  const char* off;
};
const Mode kModes[] = {
    {modebutt::bAM, "AMON", "AMOFF"},    {modebutt::bECSS, "ECSSON", "ECSSOFF"}, {modebutt::bFM, "FMON", "FMOFF"},
    {modebutt::bLSB, "LSBON", "LSBOFF"}, {modebutt::bUSB, "USBON", "USBOFF"},    {modebutt::bCW, "CWON", "CWOFF"},
    {modebutt::bDRM, "DRMON", "DRMOFF"},
};

// ------------------------------------------------------------------ start state

TEST(ModeButt, NewKeyIsAnUnlitUsbRadioKeyOf51By26) {
  TModeButt key(nullptr);
  EXPECT_FALSE(key.Down());
  EXPECT_TRUE(key.RadioButton());
  EXPECT_EQ(key.Type(), modebutt::bUSB);
  EXPECT_TRUE(key.Enabled());
  EXPECT_TRUE(key.ControlStyle().Contains(csOpaque));
  // The constructor sizes the key and loads its pictures.
  EXPECT_EQ(key.Width(), 51);
  EXPECT_EQ(key.Height(), 26);
  ASSERT_NE(key.BitmapOn(), nullptr);
  ASSERT_NE(key.BitmapOff(), nullptr);
  EXPECT_TRUE(SamePixels(key.BitmapOn(), ResourcePicture("USBON").get()));
  EXPECT_TRUE(SamePixels(key.BitmapOff(), ResourcePicture("USBOFF").get()));
}

TEST(ModeButt, PictureTable) {
  for (const Mode& m : kModes) {
    const modebutt::ModePictures* p = modebutt::PicturesOf(m.t);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->on, m.on);
    EXPECT_STREQ(p->off, m.off);
  }
  EXPECT_EQ(modebutt::PicturesOf(static_cast<type>(7)), nullptr);
  EXPECT_EQ(modebutt::PicturesOf(static_cast<type>(-1)), nullptr);
}

// ------------------------------------------------------------------ the picture

// Every mode in both states: the screen shows the module's picture except its
// RGB (1, 1, 1) pixels, which keep what the screen held.
TEST(ModeButtPicture, ShowsTheModulePictureExceptItsTransparentColour) {
  for (const Mode& m : kModes) {
    for (bool down : {true, false}) {
      const char* name = down ? m.on : m.off;
      SCOPED_TRACE(name);
      FormFixture f(120, 50);
      TModeButt* key = f.Make<TModeButt>(30, 12, 51, 26);
      key->SetMode(m.t);
      f.Paint();
      Mark(f);
      key->SetDown(down);  // repaints at once, over the marker
      const auto pic = ResourcePicture(name);
      ASSERT_EQ(pic->Width(), 51);
      ASSERT_EQ(pic->Height(), 26);
      ASSERT_EQ(pic->GetPixelColor(0, 25), kTransparent);
      int holes = 0;
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 51; ++x) {
          const TColor p = pic->GetPixelColor(x, y);
          const TColor want = p == kTransparent ? kMarker : p;
          ASSERT_EQ(f.Pixel(30 + x, 12 + y), want) << x << "," << y;
          holes += want == kMarker;
        }
      EXPECT_GT(holes, 0);
      EXPECT_LT(holes, 51 * 26 / 4);
      const int outside = 120 * 50 - 51 * 26;
      EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(0, 0, 120, 50), kMarker) - holes, outside);
    }
  }
}

// A key on a new form: where the key is transparent, the form's colour shows.
TEST(ModeButtPicture, TransparentPixelsShowTheParentColourOnANewForm) {
  FormFixture f(200, 60, clTeal);
  TModeButt* key = f.Make<TModeButt>(30, 12, 51, 26);
  f.Paint();
  ExpectParentColourWhereTransparent(f, "USBOFF", 30, 12);
  (void)key;
}

// The parent's own invalidation erases beneath the key before it paints, so
// what the surface held there before is gone (the platform's erase rule for
// opaque windowless children).
TEST(ModeButtPicture, ParentInvalidationErasesBeneathTheKey) {
  FormFixture f(200, 60, clTeal);
  TModeButt* key = f.Make<TModeButt>(30, 12, 51, 26);
  f.Paint();
  Mark(f);
  f.form->Invalidate();
  f.Paint();
  ExpectParentColourWhereTransparent(f, "USBOFF", 30, 12);
  (void)key;
}

TEST(ModeButtPicture, ChangingTypeOfADownKeyShowsTheNewLitPictureAtOnce) {
  FormFixture f(120, 50);
  TModeButt* key = f.Make<TModeButt>(0, 0, 51, 26);
  key->SetDown(true);
  f.Paint();
  key->SetMode(modebutt::bCW);  // no paint cycle in between
  EXPECT_TRUE(SamePixels(key->BitmapOn(), ResourcePicture("CWON").get()));
  const auto pic = ResourcePicture("CWON");
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 51; ++x)
      if (pic->GetPixelColor(x, y) != kTransparent) {
        ASSERT_EQ(f.Pixel(x, y), pic->GetPixelColor(x, y)) << x << "," << y;
      }
}

// A type outside the table loads nothing: the blank pictures are all of the
// off-screen picture's transparent colour, so nothing is drawn.
TEST(ModeButtPicture, UnknownTypeDrawsNothing) {
  FormFixture f(120, 50);
  TModeButt* key = f.Make<TModeButt>(10, 10, 51, 26);
  f.Paint();
  Mark(f);
  key->SetMode(static_cast<type>(12));
  EXPECT_EQ(key->Width(), 51);
  EXPECT_EQ(key->Height(), 26);
  EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(0, 0, 120, 50), kMarker), 120 * 50);
  key->SetMode(modebutt::bAM);
  EXPECT_LT(zd_test::CountColor(f.Surface(), TRect(0, 0, 120, 50), kMarker), 120 * 50 - 51 * 20);
}

// ------------------------------------------------------------------ sizes

TEST(ModeButtSize, SizesAreUndoneAtTheNextPaint) {
  struct Case {
    int left, top, width, height;
  };
  const Case cases[] = {{0, 0, 100, 100}, {5, 6, 1, 1}, {7, 8, 51, 40}, {2, 3, 300, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    FormFixture f(400, 200);
    TModeButt* key = f.Make<TModeButt>(0, 0, 51, 26);
    f.Paint();
    key->SetBounds(c.left, c.top, c.width, c.height);
    f.Paint();
    EXPECT_EQ(key->Left(), c.left);
    EXPECT_EQ(key->Top(), c.top);
    EXPECT_EQ(key->Width(), 51);
    EXPECT_EQ(key->Height(), 26);
  }
  // Any paint does it, also the one a setter runs.
  FormFixture f(400, 200);
  TModeButt* key = f.Make<TModeButt>(0, 0, 80, 80);
  key->SetDown(true);
  EXPECT_EQ(key->Width(), 51);
  EXPECT_EQ(key->Height(), 26);
}

// ------------------------------------------------------------------ grouping

// Panel one holds mode keys A, B, C (radio), N (not radio), a derived mode key
// and a key button; panel two holds mode key O. Steps run in order; after
// each, every key's Down and the clicks fired are checked.
TEST(ModeButtRadio, GroupingTable) {
  using zd_test::KeyAction;
  FormFixture f(400, 200);
  TCustomControl* one = f.Make<TCustomControl>(0, 0, 400, 100);
  TCustomControl* two = f.Make<TCustomControl>(0, 100, 400, 100);
  zd_test::KeyGroup group(f);
  auto key = [&](TModeButt* k, TWinControl* parent, int x, bool radio, const char* name) {
    f.Place(k, x, 10, 51, 26, parent);
    k->SetRadio(radio);
    return group.Add(name, k);
  };
  key(new TModeButt(f.form), one, 0, true, "A");
  key(new TModeButt(f.form), one, 60, true, "B");
  TModeButt* c = key(new TModeButt(f.form), one, 120, true, "C");
  key(new TModeButt(f.form), one, 180, false, "N");
  key(new TDerivedMode(f.form), one, 240, true, "D");
  group.Add("Button", f.Make<TVoButt>(300, 10, 39, 22, one));  // starts down
  key(new TModeButt(f.form), two, 0, true, "O")->SetDown(true);
  f.Paint();

  // downs: A B C N D Button O
  group.Run({
      {"start", KeyAction::None, nullptr, "0000011", ""},
      {"click B", KeyAction::Click, "B", "0100011", "B"},
      {"click B again", KeyAction::Click, "B", "0100011", "B"},
      {"click N (not a radio key)", KeyAction::Click, "N", "0100011", "N"},
      {"host sets N down: releases the others", KeyAction::SetDown, "N", "0001011", ""},
      {"click N while down", KeyAction::Click, "N", "0001011", "N"},
      {"host sets C down", KeyAction::SetDown, "C", "0010011", ""},
      {"host sets C up: nothing else changes", KeyAction::SetUp, "C", "0000011", ""},
      {"host sets A down twice", KeyAction::SetDown, "A", "1000011", "", 2},
      {"click D (derived)", KeyAction::Click, "D", "0000111", "D"},
      {"host sets a released key up again", KeyAction::SetUp, "B", "0000111", ""},
      {"click A: the derived key is released", KeyAction::Click, "A", "1000011", "A"},
      {"click O on the other panel", KeyAction::Click, "O", "1000011", "O"},
      {"press B: nothing yet", KeyAction::Press, "B", "1000011", ""},
      {"release B over C: no click", KeyAction::Release, "C", "1000011", ""},
  });

  // A key without a parent goes down on its own.
  TModeButt lone(nullptr);
  lone.SetDown(true);
  EXPECT_TRUE(lone.Down());

  // A disabled key takes no click.
  c->SetEnabled(false);
  group.Run({{"click the disabled C", KeyAction::Click, "C", "1000011", ""}});
}

// Released keys show their unlit picture at once.
TEST(ModeButtRadio, ReleasedKeysShowTheirUnlitPictureAtOnce) {
  FormFixture f(200, 60);
  TModeButt* a = f.Make<TModeButt>(0, 0, 51, 26);
  TModeButt* b = f.Make<TModeButt>(60, 0, 51, 26);
  b->SetDown(true);
  f.Paint();
  const auto unlit = ResourcePicture("USBOFF");
  const auto lit = ResourcePicture("USBON");
  int differing = 0;
  f.host.Click(5, 5);
  EXPECT_TRUE(a->Down());
  EXPECT_FALSE(b->Down());
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 51; ++x) {
      if (unlit->GetPixelColor(x, y) == kTransparent || lit->GetPixelColor(x, y) == kTransparent) continue;
      EXPECT_EQ(f.Pixel(60 + x, y), unlit->GetPixelColor(x, y));
      EXPECT_EQ(f.Pixel(x, y), lit->GetPixelColor(x, y));
      differing += unlit->GetPixelColor(x, y) != lit->GetPixelColor(x, y);
    }
  EXPECT_GT(differing, 20);
}

// A disabled key looks the same as an enabled one.
TEST(ModeButtRadio, DisabledKeyLooksTheSame) {
  FormFixture f(100, 40);
  TModeButt* key = f.Make<TModeButt>(0, 0, 51, 26);
  key->SetDown(true);
  const auto enabled = f.RepaintAlone(key, kMarker, TRect(0, 0, 51, 26));
  key->SetEnabled(false);
  const auto disabled = f.RepaintAlone(key, kMarker, TRect(0, 0, 51, 26));
  EXPECT_TRUE(SamePixels(enabled.get(), disabled.get()));
}

// ------------------------------------------------------------------ mouse

TEST(ModeButtMouse, HandlersGetTheKeyAndTheArguments) {
  FormFixture f(200, 60);
  TModeButt* key = f.Make<TModeButt>(10, 10, 51, 26);
  key->SetRadio(false);
  f.Paint();
  std::vector<std::string> seen;
  zd_test::RecordMouseEvents(key, seen, ssCtrl);
  f.host.MouseMove(20, 21);
  f.host.MouseDown(22, 23, mbLeft, TShiftState{ssCtrl});
  f.host.MouseUp(24, 25);
  f.host.MouseDown(22, 23, mbRight);
  f.host.MouseUp(150, 55, mbRight);
  const std::vector<std::string> want = {"move 10,11", "down 0 1 12,13", "click",
                                         "up 0 14,15", "down 1 0 12,13", "up 1 140,45"};
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(key->Down());
}

// ------------------------------------------------------------------ class information

TEST(ModeButtClass, PublishedPropertiesDefaultsAndRegistration) {
  const ClassInfo* info = FindClassInfo(typeid(TModeButt));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TModeButt");
  EXPECT_EQ(FindClassHInstance(info), zudadaru::Instance());
  std::vector<std::string> own;
  for (const PropInfo& p : info->Properties())
    if (p.DeclaringClass() == "TModeButt") own.push_back(p.Name());
  EXPECT_EQ(own, (std::vector<std::string>{"RadioButton", "Down", "Type", "Enabled", "OnClick", "OnMouseDown",
                                           "OnMouseUp", "OnMouseMove"}));
  TModeButt key(nullptr);
  for (const char* name : {"RadioButton", "Down", "Type", "Enabled"})
    EXPECT_TRUE(info->FindProperty(name)->IsDefault(&key)) << name;
  info->FindProperty("Type")->SetOrd(&key, modebutt::bDRM);
  EXPECT_EQ(key.Type(), modebutt::bDRM);
  EXPECT_TRUE(SamePixels(key.BitmapOff(), ResourcePicture("USBOFF").get())) << "no surface: no paint, no reload";

  TForm form(nullptr);
  form.SetName("F");
  TModeButt* k = new TModeButt(&form);
  k->SetName("Mode1");
  k->SetParent(&form);
  k->SetMode(modebutt::bECSS);
  k->SetRadio(false);
  const std::string text = WriteForm(&form);
  const std::string keyText = text.substr(text.find("object Mode1"));
  EXPECT_NE(keyText.find("Type = bECSS"), std::string::npos) << text;
  EXPECT_NE(keyText.find("RadioButton = False"), std::string::npos) << text;
  EXPECT_EQ(keyText.find("Down"), std::string::npos) << text;
  std::unique_ptr<TComponent> back(ReadForm(text, "modes.dfm"));
  auto* again = dynamic_cast<TModeButt*>(back->FindComponent("Mode1"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Type(), modebutt::bECSS);
  EXPECT_FALSE(again->RadioButton());
  EXPECT_FALSE(again->Down());

  EXPECT_EQ(zd_test::ExpectUnitRegisters(ModeButt_Register, {"TModeButt"}), std::vector<const ClassInfo*>{info});
}

// ------------------------------------------------------------------ reference images

// The seven modes in a row, unlit above and lit below, on a button-face
// background painted before the keys. Each lit key has a panel of its own,
// as lit keys on one parent would release each other.
TEST(ModeButtReference, SevenModesInBothStates) {
  FormFixture f(7 * 55 + 4, 64);
  std::vector<TModeButt*> unlit, lit;
  for (int i = 0; i < 7; ++i) {
    unlit.push_back(f.Make<TModeButt>(4 + 55 * i, 4, 51, 26));
    TCustomControl* own = f.Make<TCustomControl>(4 + 55 * i, 34, 51, 26);
    lit.push_back(f.Make<TModeButt>(0, 0, 51, 26, own));
    unlit.back()->SetMode(kModes[i].t);
    lit.back()->SetMode(kModes[i].t);
  }
  f.Paint();
  Mark(f, static_cast<TColor>(ColorToRGB(clBtnFace)));
  for (TModeButt* k : unlit) k->Repaint();
  for (TModeButt* k : lit) k->SetDown(true);
  const auto picture = f.Grab(TRect(0, 0, 7 * 55 + 4, 64));
  zd_test::ExpectMatchesReference(picture.get(), "modebutt", "modes");
}

}  // namespace
