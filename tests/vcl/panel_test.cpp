// TPanel: its initial state and class information, its colour, bevels and
// caption, its children (which move with it, take its colour, are clipped to
// it and are written inside it) and bad bevel widths.

#include <memory>
#include <string>

#include "controls_support.h"
#include "support/ControlTest.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Streaming.h"

namespace {

using controls_test::Log;
using controls_test::TestCustom;
using controls_test::TestGraphic;

// The tests reach a panel in three ways: as a bare object, on a form painted to a surface, and
// through form text that is read and written back. Painted tests set properties, call Paint and
// only then read pixels, since the surface shows the state of the last paint. Pixel positions are
// in form coordinates, so a child's offset is added to that of its panel. Children are created
// with the form as owner and the panel as parent. The two colours below are system colours turned
// into plain RGB, the form in which pixels are read back.
const TColor kHighlight = static_cast<TColor>(ColorToRGB(clBtnHighlight));
const TColor kShadow = static_cast<TColor>(ColorToRGB(clBtnShadow));

TEST(Panel, StartsAsTheUsualPanel) {
  // Registration comes first because both FindClass and ReadForm below look the classes up by
  // name.
  RegisterPlatformClasses();
  TPanel panel(nullptr);
  EXPECT_EQ(panel.Width(), 185);
  EXPECT_EQ(panel.Height(), 41);
  EXPECT_EQ(panel.BevelOuter(), bvRaised);
  EXPECT_EQ(panel.BevelInner(), bvNone);
  EXPECT_EQ(panel.BevelWidth(), 1);
  EXPECT_EQ(panel.Color(), clBtnFace);
  EXPECT_TRUE(panel.ParentColor());
  EXPECT_TRUE(panel.ControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(panel.IsWindowed());
  // No caption has been set so far, so the text checked next can only have come from the name.
  panel.SetName("Panel1");
  EXPECT_EQ(panel.Caption(), "Panel1") << "a new panel shows its name";

  const ClassInfo* cls = FindClass("TPanel");
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(cls->CanCreate());
  for (const char* name : {"Align", "BevelInner", "BevelOuter", "BevelWidth", "Caption", "Color", "ParentColor", "Font",
                           "Visible", "TabOrder", "HelpContext", "OnClick"}) {
    EXPECT_NE(cls->FindProperty(name), nullptr) << name;
  }
  // Written as it stands, a new panel writes none of its declared defaults.
  std::unique_ptr<TComponent> form(ReadForm("object F: TForm\n  object P: TPanel\n  end\nend\n", "p.dfm", {}));
  const std::string text = WriteForm(form.get());
  // The search runs over the whole text, so the form's own lines must be free of these names too.
  for (const char* name : {"BevelInner", "BevelOuter", "BevelWidth", "Align", "HelpContext"}) {
    EXPECT_EQ(text.find(name), std::string::npos) << name << " in\n" << text;
  }
}

// One row of the bevel table. Both colour lists must have the same length, because the test loops
// over the size of the first and indexes both. The rows end in 0, which checks that the bevel
// stops where it should.
struct BevelCase {
  const char* name;
  TPanelBevel outer, inner;
  int width;
  // The colours of the pixels (i, i) from the top-left corner inwards, and of
  // (W-1-i, H-1-i) from the bottom-right corner; 0 stands for the panel's colour.
  std::vector<TColor> fromTopLeft, fromBottomRight;
};

class PanelBevels : public ::testing::TestWithParam<BevelCase> {};

TEST_P(PanelBevels, PaintItsColourAndBevels) {
  const BevelCase& c = GetParam();
  zd_test::FormFixture f(120, 80, clWhite);
  auto* panel = f.Make<TPanel>(10, 10, 60, 40);
  panel->SetColor(clTeal);
  panel->SetBevelOuter(c.outer);
  panel->SetBevelInner(c.inner);
  panel->SetBevelWidth(c.width);
  f.Paint();
  // 0 is also the value of clBlack, so a row cannot ask for a black pixel.
  auto colour = [](TColor k) { return k == 0 ? clTeal : k; };
  for (size_t i = 0; i < c.fromTopLeft.size(); ++i) {
    const int d = static_cast<int>(i);
    EXPECT_EQ(f.Pixel(10 + d, 10 + d), colour(c.fromTopLeft[i])) << "top-left +" << d;
    // The panel covers x 10 to 69 and y 10 to 49, so (69, 49) is its last pixel and d steps
    // inwards from there.
    EXPECT_EQ(f.Pixel(69 - d, 49 - d), colour(c.fromBottomRight[i])) << "bottom-right -" << d;
  }
  EXPECT_EQ(f.Pixel(40, 30), clTeal) << "the middle";
  // (9, 9) and (70, 50) lie one pixel diagonally beyond the panel's two corners.
  EXPECT_EQ(f.Pixel(9, 9), clWhite) << "nothing outside";
  EXPECT_EQ(f.Pixel(70, 50), clWhite);
  // Each comparison counts as 0 or 1, so the inset is the width times the number of bevels
  // present. Raised outside and lowered inside at width 2 give 2 * (1 + 1) = 4 and an inner box of
  // {4, 4, 56, 36}; with no bevel it is the whole 60 x 40.
  const int inset = c.width * ((c.outer != bvNone) + (c.inner != bvNone));
  EXPECT_EQ(panel->InnerRect(), (TRect{inset, inset, 60 - inset, 40 - inset}));
}

// These copy the constants at the top, so they must stay below them: variables at namespace scope
// in one file are initialised in the order they are defined.
const TColor H = kHighlight, S = kShadow;
// A row reads as colours along the diagonal. A raised bevel is light at the top left and dark at
// the bottom right, a lowered one the reverse; at width 2 the nested pair gives H, H, S, S and
// then the panel. The last argument makes the row's name part of the test's name, so names must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Controls, PanelBevels,
    ::testing::Values(BevelCase{"Raised", bvRaised, bvNone, 1, {H, 0}, {S, 0}},
                      BevelCase{"Lowered", bvLowered, bvNone, 1, {S, 0}, {H, 0}},
                      BevelCase{"NoBevel", bvNone, bvNone, 1, {0, 0}, {0, 0}},
                      BevelCase{"RaisedOutsideLoweredInside", bvRaised, bvLowered, 2, {H, H, S, S, 0}, {S, S, H, H, 0}},
                      BevelCase{"InnerOnly", bvNone, bvRaised, 3, {H, H, H, 0}, {S, S, S, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Panel, BevelWidthsBelowOneAreOneAndHugeOnesFillThePanel) {
  zd_test::FormFixture f(120, 80, clWhite);
  auto* panel = f.Make<TPanel>(10, 10, 60, 40);
  panel->SetCaption("Hidden");
  for (int w : {0, -5, std::numeric_limits<int>::min()}) {
    panel->SetBevelWidth(w);
    EXPECT_EQ(panel->BevelWidth(), 1) << w;
  }
  panel->SetBevelWidth(std::numeric_limits<int>::max());
  EXPECT_EQ(panel->BevelWidth(), TControl::MaxCoordinate);
  // The outer bevel is still the default raised one, so two bevels of the largest width now
  // compete for 60 x 40 pixels.
  panel->SetBevelInner(bvLowered);
  EXPECT_TRUE(panel->InnerRect().IsEmpty());
  f.Paint();  // finishes: the frame stops when nothing is left inside
  // The outer bevel has used up the panel, yet its first and last pixels must still show the
  // raised colours.
  EXPECT_EQ(f.Pixel(10, 10), kHighlight);
  EXPECT_EQ(f.Pixel(69, 49), kShadow);
}

TEST(Panel, DrawsItsCaptionCentred) {
  zd_test::FormFixture f(220, 80, clWhite);
  auto* panel = f.Make<TPanel>(10, 10, 200, 50);
  panel->SetColor(clSilver);
  panel->Font()->SetColor(clBlack);
  panel->SetCaption("Mode");
  f.Paint();
  // The caption's black pixels: their box is centred in the panel.
  TRect box{1000, 1000, -1, -1};
  // The box starts inside out, so the first black pixel (x, y) turns it into {x, y, x + 1, y + 1}.
  // If none is found, Left stays 1000 and Right -1, and the assertion below fails. Right and
  // Bottom are exclusive.
  for (int y = 10; y < 60; ++y)
    for (int x = 10; x < 210; ++x) {
      if (f.Pixel(x, y) != clBlack) continue;
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    }
  ASSERT_LT(box.Left, box.Right) << "the caption is drawn";
  // Compares the left margin with the right one. A box from 94 to 127 has margins of 84 and 83, a
  // difference of 1, which passes; an odd amount of spare room cannot be split evenly.
  EXPECT_LE(std::abs((box.Left - 10) - (210 - box.Right)), 2) << "centred across";
  EXPECT_LE(std::abs((box.Top - 10) - (60 - box.Bottom)), 4) << "centred down";
  zd_test::ExpectMatchesReference(f.Grab({0, 0, 220, 80}).get(), "panel", "caption_centred");

  // The count is kept so that restoring the text can be checked against it. Nothing here calls
  // Invalidate, so SetCaption itself has to request the repaint.
  const int black = zd_test::CountColor(f.Surface(), {10, 10, 210, 60}, clBlack);
  panel->SetCaption("");
  f.Paint();
  EXPECT_EQ(zd_test::CountColor(f.Surface(), {10, 10, 210, 60}, clBlack), 0) << "a changed caption repaints";
  panel->SetCaption("Mode");
  f.Paint();
  EXPECT_EQ(zd_test::CountColor(f.Surface(), {10, 10, 210, 60}, clBlack), black);
}

TEST(Panel, ChildrenMoveWithItTakeItsColourAndAreClippedToIt) {
  zd_test::FormFixture f(200, 120, clWhite);
  Log log;
  auto* panel = f.Make<TPanel>(10, 10, 80, 60);
  panel->SetColor(clTeal);
  auto* windowed = f.Place(new TestCustom(f.form, &log, "w"), 5, 5, 20, 20, panel);
  windowed->FillColor = clRed;
  // In panel coordinates the child spans 70 to 99 across and 40 to 69 down, but the panel ends at
  // 80 and 60. Only form pixels 80 to 89 by 50 to 69 may turn blue, so (85, 55) is blue and (95,
  // 60) is not.
  auto* windowless = f.Place(new TestGraphic(f.form, &log, "g"), 70, 40, 30, 30, panel);  // sticks out
  windowless->FillColor = clBlue;
  auto* plain = f.Place(new TestCustom(f.form, &log, "p"), 40, 5, 10, 10, panel);
  f.Paint();
  EXPECT_EQ(plain->Color(), clTeal) << "children take the panel's colour";
  EXPECT_EQ(f.Pixel(20, 20), clRed);
  EXPECT_EQ(f.Pixel(85, 55), clBlue);
  EXPECT_EQ(f.Pixel(95, 60), clWhite) << "clipped to the panel";
  // This pixel lies inside the child that was given no fill colour, so it shows the colour taken
  // from the panel.
  EXPECT_EQ(f.Pixel(55, 20), clTeal);

  // The move is (90, 30), so the red probe goes from (20, 20) to (110, 50) and the blue one from
  // (85, 55) to (175, 85). The old and new places do not overlap, so the old one must be wholly
  // white again.
  panel->SetBounds(100, 40, 80, 60);
  f.Paint();
  EXPECT_EQ(windowed->ClientOrigin(), (TPoint{105, 45}));
  EXPECT_EQ(f.Pixel(110, 50), clRed) << "moved with the panel";
  EXPECT_EQ(f.Pixel(175, 85), clBlue);
  EXPECT_EQ(f.Pixel(20, 20), clWhite) << "where it was shows the form again";
  EXPECT_EQ(f.Pixel(85, 55), clWhite);

  panel->SetColor(clNavy);
  f.Paint();
  EXPECT_EQ(plain->Color(), clNavy);
  EXPECT_EQ(f.Pixel(145, 50), clNavy);
  panel->Hide();
  f.Paint();
  EXPECT_EQ(f.Pixel(110, 50), clWhite) << "hidden with the panel";
  // The child itself was not hidden; Showing also depends on its parents.
  EXPECT_FALSE(windowed->Showing());
}

TEST(Panel, AnAlignedPanelFillsItsSideAndAlignsItsOwnChildren) {
  zd_test::FormFixture f(200, 120, clWhite);
  auto* top = f.Make<TPanel>(0, 0, 50, 30);
  top->SetAlign(alTop);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 200, 30}));
  auto* client = f.Make<TPanel>(0, 0, 10, 10);
  client->SetAlign(alClient);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 30, 200, 120}));
  auto* inner = f.Make<TPanel>(0, 0, 40, 10, client);
  inner->SetAlign(alLeft);
  // The bounds are relative to the client panel: the width of 40 is kept and the height becomes
  // 120 - 30 = 90. After the form grows to 150 it is 150 - 30 = 120.
  EXPECT_EQ(inner->BoundsRect(), (TRect{0, 0, 40, 90}));
  f.form->SetBounds(0, 0, 240, 150);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 30, 240, 150}));
  EXPECT_EQ(inner->BoundsRect(), (TRect{0, 0, 40, 120})) << "the panel realigns its children when it is resized";
}

// Opaque windowless children of a panel: on the first show their see-through
// pixels show the panel's colour, never the surface's initial white.
class TCornerKey : public TGraphicControl {
public:
  // The picture is a 16 x 16 fuchsia square with a 10 x 10 maroon middle, leaving a border of 3
  // pixels. Transparency makes the fuchsia see-through, while csOpaque declares that the control
  // covers its whole rectangle. The tests below depend on that contradiction.
  explicit TCornerKey(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TBitmap>()) {
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    FPicture->SetSize(16, 16);
    FPicture->Canvas()->Brush()->SetColor(clFuchsia);
    FPicture->Canvas()->FillRect({0, 0, 16, 16});
    FPicture->Canvas()->Brush()->SetColor(clMaroon);
    FPicture->Canvas()->FillRect({3, 3, 13, 13});
    FPicture->SetTransparent(true);
  }

protected:
  // Nothing is filled behind the picture, so whatever shows in the border was put there before
  // this call.
  void Paint() override { Canvas()->Draw(0, 0, FPicture.get()); }

private:
  std::unique_ptr<TBitmap> FPicture;
};

TEST(Panel, KeysOnANewPanelShowThePanelsColourInTheirCorners) {
  THeadlessHost host;
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 100, 60);
  // The raw pointers need no delete: the form passed as owner frees the panel and the key.
  auto* panel = new TPanel(form.get());
  panel->SetBounds(5, 5, 90, 50);
  panel->SetColor(clOlive);
  panel->SetParent(form.get());
  auto* key = new TCornerKey(form.get());
  key->SetBounds(10, 10, 16, 16);  // form (15, 15) .. (31, 31)
  key->SetParent(panel);
  // Showing comes last, so that the very first paint already has the key in place.
  host.Show(form.get());
  // The key covers 15 to 30 both ways and its maroon part 18 to 27, so the first two probes hit
  // the see-through border and the third the middle.
  EXPECT_EQ(form->Surface()->GetPixelColor(15, 15), clOlive);
  EXPECT_EQ(form->Surface()->GetPixelColor(30, 30), clOlive);
  EXPECT_EQ(form->Surface()->GetPixelColor(23, 23), clMaroon);
}

// A key over the panel's caption: the caption (the panel's own drawing)
// never shows through the key's see-through pixels; the key painted alone
// keeps what the screen held there.
TEST(Panel, ItsCaptionNeverShowsThroughAKeyAndAKeyPaintedAloneKeepsTheScreen) {
  zd_test::FormFixture f(100, 60, clWhite);
  auto* panel = f.Make<TPanel>(0, 0, 100, 60);
  panel->SetColor(clOlive);
  panel->Font()->SetColor(clBlack);
  // A negative height sets the size of the characters themselves, not of the line. Letters this
  // large reach across the spot where the key will go.
  panel->Font()->SetHeight(-40);
  panel->SetCaption("WWWW");
  f.Paint();
  // Checked before the key exists, over exactly the area it will cover. Without black pixels here
  // the later checks would pass without proving anything.
  ASSERT_GT(zd_test::CountColor(f.Surface(), {42, 22, 58, 38}, clBlack), 10) << "the caption lies where the key goes";
  auto* key = f.Place(new TCornerKey(f.form), 42, 22, 16, 16, panel);
  f.Paint();
  // Counts border pixels of the given colour. The middle starts at 42 + 3 = 45 and 22 + 3 = 25, so
  // the border has 256 - 100 = 156 pixels and all of them must match.
  auto corners = [&](TColor c, const char* when) {
    int n = 0;
    for (int y = 22; y < 38; ++y)
      for (int x = 42; x < 58; ++x) {
        const bool middle = x >= 45 && x < 55 && y >= 25 && y < 35;
        if (!middle) n += f.Pixel(x, y) == c;
      }
    EXPECT_EQ(n, 16 * 16 - 10 * 10) << when;
  };
  corners(clOlive, "placed");
  EXPECT_EQ(f.Pixel(50, 30), clMaroon);
  panel->Invalidate();
  f.Paint();
  corners(clOlive, "panel repainted");
  // Lime is drawn straight onto the surface, 2 pixels wider than the key on each side, to stand
  // for what the screen already held. Only the key is invalidated afterwards, so olive in its
  // border would mean the panel had been painted as well.
  TCanvas* s = f.Surface()->Canvas();
  s->Brush()->SetColor(clLime);
  s->FillRect({40, 20, 60, 40});
  key->Invalidate();
  f.Paint();
  corners(clLime, "the key painted alone");
  EXPECT_EQ(f.Pixel(41, 21), clLime) << "around it nothing is painted";
  EXPECT_EQ(f.Pixel(50, 30), clMaroon);
}

TEST(Panel, StreamsItsChildrenInsideIt) {
  RegisterPlatformClasses();
  const std::string text =
      "object F: TForm\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  object Panel1: TPanel\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 200\n"
      "    Height = 120\n"
      "    BevelInner = bvLowered\n"
      "    BevelOuter = bvNone\n"
      "    BevelWidth = 2\n"
      "    Caption = 'Keys'\n"
      "    Color = clTeal\n"
      "    ParentColor = False\n"
      "    HelpContext = 4\n"
      "    object Label1: TLabel\n"
      "      Left = 4\n"
      "      Top = 4\n"
      "      Caption = 'Mode'\n"
      "    end\n"
      "    object Panel2: TPanel\n"
      "      Left = 10\n"
      "      Top = 30\n"
      "      Width = 100\n"
      "      Height = 50\n"
      "      Caption = 'Inner'\n"
      "      object Box1: TPaintBox\n"
      "        Left = 2\n"
      "        Top = 3\n"
      "        Width = 10\n"
      "        Height = 10\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadForm(text, "panel.dfm", {}));
  auto* form = dynamic_cast<TForm*>(root.get());
  ASSERT_NE(form, nullptr);
  auto* panel1 = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
  auto* panel2 = dynamic_cast<TPanel*>(form->FindComponent("Panel2"));
  auto* label1 = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
  auto* box1 = dynamic_cast<TPaintBox*>(form->FindComponent("Box1"));
  // All four must be found before any is used, as a failed lookup or cast leaves a null pointer.
  ASSERT_TRUE(panel1 && panel2 && label1 && box1);
  EXPECT_EQ(panel1->Parent(), form);
  EXPECT_EQ(label1->Parent(), panel1);
  EXPECT_EQ(panel2->Parent(), panel1);
  EXPECT_EQ(box1->Parent(), panel2);
  EXPECT_EQ(box1->Owner(), form) << "the form owns every component of the file";
  EXPECT_EQ(panel1->BevelInner(), bvLowered);
  EXPECT_EQ(panel1->BevelOuter(), bvNone);
  EXPECT_EQ(panel1->BevelWidth(), 2);
  EXPECT_EQ(panel1->Caption(), "Keys");
  EXPECT_EQ(panel1->Color(), clTeal);
  EXPECT_EQ(panel2->Color(), clTeal) << "the inner panel follows its parent's colour";
  EXPECT_EQ(panel2->Caption(), "Inner");
  // The offsets add up through both panels: 8 + 10 + 2 = 20 and 8 + 30 + 3 = 41. The bevel of
  // Panel1 does not shift its children.
  EXPECT_EQ(box1->ClientOrigin(), (TPoint{20, 41}));

  const std::string written = WriteForm(form);
  std::unique_ptr<TComponent> again(ReadForm(written, "again.dfm", {}));
  // The second output is compared with the first, not with the text above, so that differences in
  // how the input was laid out do not matter.
  EXPECT_EQ(WriteForm(again.get()), written);
  auto* box = dynamic_cast<TControl*>(again->FindComponent("Box1"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->Parent(), nullptr);
  EXPECT_EQ(box->Parent()->Name(), "Panel2");
  EXPECT_EQ(box->Parent()->Parent()->Name(), "Panel1");
  const size_t p1 = written.find("object Panel1: TPanel"), p2 = written.find("object Panel2: TPanel"),
               b1 = written.find("object Box1: TPaintBox");
  ASSERT_TRUE(p1 != std::string::npos && p2 != std::string::npos && b1 != std::string::npos) << written;
  EXPECT_LT(p1, p2);
  EXPECT_LT(p2, b1);
  // The order checked above does not prove nesting; the indent does. Each level adds two spaces,
  // so a box inside Panel2 inside Panel1 inside the form has six.
  EXPECT_NE(written.find("      object Box1: TPaintBox"), std::string::npos) << "nested two deep:\n" << written;
  const size_t own = written.find("ParentColor = False");
  ASSERT_NE(own, std::string::npos) << written;
  // Starting one past the first match skips Panel1's own line, so any hit would come from a
  // control written after it.
  EXPECT_EQ(written.find("ParentColor", own + 1), std::string::npos) << "the inner panel follows its parent:\n"
                                                                     << written;

  THeadlessHost host;
  host.Show(form);
  // (108, 118) is inside Panel1 but below Panel2, which ends at 8 + 30 + 50 = 88, and above the
  // bevel that begins at 126.
  EXPECT_EQ(form->Surface()->GetPixelColor(8 + 100, 8 + 110), clTeal);
  EXPECT_EQ(form->Surface()->GetPixelColor(8, 8), kShadow) << "the lowered inner bevel at the edge (no outer one)";
}

}  // namespace
