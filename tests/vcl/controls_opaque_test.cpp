// Erasing beneath opaque windowless controls: when the parent paints its own
// area, the erase with its colour covers the opaque child too and the
// parent's own drawing is kept out of it; when the child is painted alone,
// nothing beneath it changes, so its see-through pixels keep the screen's.

#include <memory>

#include "controls_support.h"

using namespace controls_test;

namespace {

// An opaque windowless control that draws a picture with a transparent
// colour, as a key does: a red square in the middle of fuchsia (see-through)
// corners.
class TKeyLike : public TGraphicControl {
public:
  explicit TKeyLike(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TBitmap>()) {
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    FPicture->SetSize(20, 20);
    TCanvas* c = FPicture->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 20, 20});
    c->Brush()->SetColor(clRed);
    c->FillRect({5, 5, 15, 15});
    FPicture->SetTransparent(true);  // the bottom-left pixel's colour is see-through
  }
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    Canvas()->Draw(0, 0, FPicture.get());
  }

private:
  std::unique_ptr<TBitmap> FPicture;
};

class OpaqueChild : public ::testing::Test {
protected:
  void SetUp() override {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 120, 90);
    panel = new TestCustom(form, &log, "panel");
    panel->SetBounds(10, 10, 80, 60);
    panel->SetColor(clTeal);
    panel->SetParent(form);
    key = new TKeyLike(form);
    key->SetBounds(20, 20, 20, 20);  // form (30, 30) .. (50, 50)
    key->SetParent(panel);
  }
  void TearDown() override { delete form; }
  COLORREF Pixel(int x, int y) const { return static_cast<COLORREF>(form->Surface()->GetPixelColor(x, y)); }
  void Stain(const TRect& r, TColor c) {
    TCanvas* s = form->Surface()->Canvas();
    s->Brush()->SetColor(c);
    s->FillRect(r);
  }
  // The key's corner pixels and its centre, in form coordinates.
  void ExpectKey(COLORREF corners, const char* when) {
    for (TPoint p : {TPoint{30, 30}, TPoint{49, 30}, TPoint{30, 49}, TPoint{49, 49}, TPoint{33, 40}}) {
      EXPECT_EQ(Pixel(p.X, p.Y), corners) << when << " at " << p.X << "," << p.Y;
    }
    EXPECT_EQ(Pixel(40, 40), ColorToRGB(clRed)) << when;
  }

  THeadlessHost host;
  TForm* form = nullptr;
  TestCustom* panel = nullptr;
  TKeyLike* key = nullptr;
  Log log;
};

TEST_F(OpaqueChild, OnTheFirstShowTheSeeThroughPixelsShowThePanelsColour) {
  ASSERT_EQ(form->Surface()->GetPixelColor(40, 40), clWhite) << "a new surface is white";
  host.Show(form);
  ExpectKey(ColorToRGB(clTeal), "first show");
  EXPECT_EQ(Pixel(15, 15), ColorToRGB(clTeal));
  EXPECT_EQ(key->Paints, 1);
}

TEST_F(OpaqueChild, PaintedAloneItKeepsWhatTheScreenHeld) {
  host.Show(form);
  const int panelPaints = panel->Paints;
  struct Ask {
    const char* name;
    void (*ask)(TKeyLike*, THeadlessHost&);
  };
  const Ask asks[] = {
      {"Invalidate",
       [](TKeyLike* k, THeadlessHost& h) {
         k->Invalidate();
         EXPECT_TRUE(h.PaintPending());
       }},
      {"Repaint", [](TKeyLike* k, THeadlessHost&) { k->Repaint(); }},
      {"Invalidate then Update",
       [](TKeyLike* k, THeadlessHost&) {
         k->Invalidate();
         k->Update();
       }},
  };
  for (const Ask& a : asks) {
    Stain({25, 25, 55, 55}, clLime);  // what the screen holds beneath and around the key
    const int before = key->Paints;
    a.ask(key, host);
    EXPECT_EQ(key->Paints, before + 1) << a.name;
    ExpectKey(ColorToRGB(clLime), a.name);
    EXPECT_EQ(Pixel(27, 27), ColorToRGB(clLime)) << a.name << ": nothing around the key is painted";
    EXPECT_FALSE(host.PaintPending()) << a.name;
  }
  EXPECT_EQ(panel->Paints, panelPaints) << "the panel is not painted for its child alone";
}

TEST_F(OpaqueChild, ThePanelsOwnInvalidationErasesBeneathTheChildAgain) {
  host.Show(form);
  Stain({25, 25, 55, 55}, clLime);
  key->Invalidate();
  panel->Invalidate();
  host.PaintPending();
  ExpectKey(ColorToRGB(clTeal), "panel invalidated");
  EXPECT_EQ(key->Paints, 2) << "painted once, with the panel";
  Stain({25, 25, 55, 55}, clLime);
  panel->SetBounds(10, 10, 81, 60);  // a resize repaints it all
  host.PaintPending();
  ExpectKey(ColorToRGB(clTeal), "panel resized");
}

TEST_F(OpaqueChild, TheParentsOwnDrawingNeverShowsThroughAnOpaqueChild) {
  panel->FillColor = clBlue;  // the panel's Paint fills its whole area
  host.Show(form);
  ExpectKey(ColorToRGB(clTeal), "first show");
  EXPECT_EQ(Pixel(15, 15), ColorToRGB(clBlue)) << "the panel draws around the key";
  EXPECT_EQ(Pixel(29, 29), ColorToRGB(clBlue));
  EXPECT_EQ(Pixel(50, 50), ColorToRGB(clBlue));
  panel->Repaint();
  ExpectKey(ColorToRGB(clTeal), "panel repainted");
  form->Invalidate();
  host.PaintPending();
  ExpectKey(ColorToRGB(clTeal), "form invalidated");
  // A part of the key inside the region painted: the rest of the key's
  // pixels stay as they were.
  Stain({30, 30, 50, 50}, clLime);
  panel->InvalidateRect({20, 20, 25, 25});  // the key's top-left corner
  host.PaintPending();
  EXPECT_EQ(Pixel(30, 30), ColorToRGB(clTeal)) << "erased beneath, not drawn over by the panel";
  EXPECT_EQ(Pixel(49, 49), ColorToRGB(clLime)) << "outside the region nothing changes";
}

// A child freed or moved away while it waits to be painted alone is not
// painted on the old panel (under ASan a stale pointer would show).
TEST_F(OpaqueChild, AChildLeavingThePanelIsForgottenByIt) {
  host.Show(form);
  key->Invalidate();
  delete key;
  key = nullptr;
  host.PaintPending();
  EXPECT_FALSE(host.PaintPending());
  auto* other = new TKeyLike(form);
  other->SetBounds(50, 20, 20, 20);
  other->SetParent(panel);
  host.PaintPending();
  const int paints = other->Paints;
  other->Invalidate();
  other->SetParent(form);
  host.PaintPending();
  EXPECT_EQ(other->Paints, paints + 1) << "painted once, where it is now";
  EXPECT_FALSE(host.PaintPending());
}

// A paint handler may free an opaque control that waits to be painted alone.
TEST_F(OpaqueChild, AWaitingChildFreedByAPaintHandlerIsNotPainted) {
  host.Show(form);
  auto* box = new TPaintBox(form);
  box->SetBounds(60, 5, 10, 10);
  box->SetParent(panel);
  TKeyLike* doomed = key;
  box->OnPaint = [this, &doomed](TObject*) {
    delete doomed;
    doomed = nullptr;
    key = nullptr;
  };
  host.PaintPending();
  ASSERT_EQ(doomed, nullptr) << "the box was painted at the first cycle";
  doomed = new TKeyLike(form);
  doomed->SetBounds(20, 20, 20, 20);
  doomed->SetParent(panel);
  host.PaintPending();
  doomed->Invalidate();  // waits to be painted alone
  box->Invalidate();     // the panel paints first, and the box frees the key
  host.PaintPending();
  EXPECT_EQ(doomed, nullptr);
  EXPECT_FALSE(host.PaintPending());
}

}  // namespace
