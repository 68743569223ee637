// TNakedSlider on the headless host: the same model and drawing as the slide
// bar without ticks, keyboard or focus; the whole-area snapshot taken at the
// first paint and put back at every position change (also after the
// parent's picture changed, before the first paint, and after the control
// grew); the orientation following the shape; the published properties.

#include "sliders/NakedSlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rtl/Files.h"
#include "sliders/SlideBar.h"
#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"
#include "vcl/Streaming.h"

namespace {

constexpr TColor kFace = 0x00E0D8D0;
constexpr TColor kSkin = 0x00307050;    // the parent's picture
constexpr TColor kMarker = 0x00563412;  // painted by tests over the slider

struct NakedSliderTest : ::testing::Test {
  zd_test::FormFixture fx{200, 400, kFace};
  TNakedSlider* ns = nullptr;
  int changes = 0;

  TNakedSlider* Make(int left = 20, int top = 10, int width = 15, int height = 100, bool paint = true) {
    ns = fx.Make<TNakedSlider>(left, top, width, height);
    ns->OnChange = [this](TObject*) { ++changes; };
    if (paint) fx.Paint();
    return ns;
  }
  TColor At(int x, int y) { return fx.Pixel(ns->Left() + x, ns->Top() + y); }
  void Fill(const TRect& clientRect, TColor c) {
    fx.form->Canvas()->Brush()->SetColor(c);
    fx.form->Canvas()->FillRect(clientRect.Offset(ns->Left(), ns->Top()));
  }
  void Mouse(UINT msg, int x, int y, TShiftState shift = {}) {
    fx.form->HostMouse(msg, ns->Left() + x, ns->Top() + y, shift);
  }
};

TEST_F(NakedSliderTest, NewSliderMatchesTheSlideBarWithoutTicks) {
  Make();
  EXPECT_EQ(ns->Width(), 15);
  EXPECT_EQ(ns->Height(), 100);
  EXPECT_TRUE(ns->IsVert());
  EXPECT_EQ(ns->Min(), 0);
  EXPECT_EQ(ns->Max(), 100);
  EXPECT_EQ(ns->Position(), 1);
  EXPECT_EQ(ns->StepLine(), 1);
  EXPECT_EQ(ns->StepPage(), 10);
  EXPECT_EQ(ns->ThumbStyle(), TNakedSlider::tsBar3);
  EXPECT_EQ(ns->ThumbRect(), TRect(2, 94, 12, 99));
  EXPECT_EQ(ns->Frequency(), 2);
  EXPECT_TRUE(ns->FullBackgroundSaved());
  EXPECT_EQ(ns->FullRect(), TRect(0, 0, 15, 100));
  // Trench as the slide bar's, and no ticks whatever Frequency holds.
  EXPECT_EQ(At(5, 50), 0x002C2C2C);
  EXPECT_EQ(At(6, 50), clSilver);
  for (int f : {2, 1, 5, 0, -3}) {
    ns->SetFrequency(f);
    EXPECT_EQ(ns->Frequency(), f);
    for (int y = 0; y < 94; ++y)
      for (int x : {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14}) ASSERT_EQ(At(x, y), kFace) << f << ": " << x << "," << y;
  }
  ns->SetPosition(50);
  EXPECT_EQ(ns->ThumbRect().Top, 48);
}

TEST_F(NakedSliderTest, DrawsLikeTheSlideBarWithoutItsTicks) {
  Make();
  auto* bar = fx.Make<TSlideBar>(60, 10, 15, 100);
  bar->SetTicks(false);
  fx.Paint();
  ns->SetPosition(37);
  bar->SetPosition(37);
  const auto a = fx.Grab(ns->BoundsRect());
  const auto b = fx.Grab(bar->BoundsRect());
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(a->GetPixelColor(x, y), b->GetPixelColor(x, y)) << x << "," << y;
  zd_test::ExpectMatchesReference(a.get(), "sliders", "nakedslider_new_pos37");
}

TEST_F(NakedSliderTest, NoFocusAndNoKeys) {
  Make();
  auto* bar = fx.Make<TSlideBar>(60, 10, 15, 100);
  fx.Paint();
  bar->SetFocus();
  ns->SetPosition(50);
  Mouse(WM_LBUTTONDOWN, 7, 10, {ssLeft});
  Mouse(WM_LBUTTONUP, 7, 10);
  EXPECT_EQ(ns->Position(), 51);             // the click works
  EXPECT_EQ(fx.form->ActiveControl(), bar);  // but the focus stays where it was
  const int barPosition = bar->Position();
  for (WORD key : {VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT}) fx.form->HostKey(WM_KEYDOWN, key, {});
  EXPECT_EQ(ns->Position(), 51);
  EXPECT_NE(bar->Position(), barPosition);  // the keys went to the focused slide bar
  EXPECT_EQ(ns->Perform(WM_GETDLGCODE), 1);
  // MoveUp and MoveDown remain for the application.
  ns->MoveUp(ns->StepPage());
  EXPECT_EQ(ns->Position(), 61);
  ns->MoveDown(100);
  EXPECT_EQ(ns->Position(), 0);
}

TEST_F(NakedSliderTest, DragAndRelease) {
  Make();
  ns->SetPosition(50);
  Mouse(WM_LBUTTONDOWN, 7, 50, {ssLeft});
  ASSERT_TRUE(ns->Dragging());
  Mouse(WM_MOUSEMOVE, 7, 30, {ssLeft});
  EXPECT_EQ(ns->Position(), 69);
  EXPECT_EQ(ns->ThumbRect().Top, 28);
  Mouse(WM_LBUTTONUP, 7, 30);
  EXPECT_FALSE(ns->Dragging());
  EXPECT_EQ(ns->Position(), 69);
  EXPECT_EQ(ns->ThumbRect().Top, 100 - 66 - 5);  // Round(69 x 0.95f) = 66
}

TEST_F(NakedSliderTest, SnapshotComesBackAfterTheParentsPictureChanged) {
  Make();
  const auto first = fx.Grab(ns->BoundsRect());
  const TRect firstThumb = ns->ThumbRect();
  Fill(TRect(0, 0, 15, 100), kSkin);  // the parent's picture under the control changes
  for (int p : {60, 20, 90}) {
    ns->SetPosition(p);
    const auto now = fx.Grab(ns->BoundsRect());
    const TRect t = ns->ThumbRect();
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 15; ++x) {
        if (t.Contains(TPoint{x, y}) || firstThumb.Contains(TPoint{x, y})) continue;
        ASSERT_EQ(now->GetPixelColor(x, y), first->GetPixelColor(x, y)) << p << ": " << x << "," << y;
      }
  }
  EXPECT_EQ(At(0, 50), kFace);  // the picture as it was at the first paint, not kSkin
}

TEST_F(NakedSliderTest, ChangeBeforeTheFirstPaintRestoresNothing) {
  Make(20, 10, 15, 100, false);
  ASSERT_FALSE(ns->FullBackgroundSaved());
  Fill(TRect(0, 0, 15, 100), kMarker);
  ns->SetPosition(50);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(ns->FullBackgroundSaved());
  EXPECT_EQ(At(0, 20), kMarker);   // nothing restored
  EXPECT_EQ(At(6, 20), clSilver);  // the trench is drawn
  EXPECT_EQ(At(5, 20), 0x002C2C2C);
  EXPECT_NE(At(7, 50), kMarker);  // and the thumb at its new place (rows 48 ... 52)
  EXPECT_EQ(ns->ThumbRect().Top, 48);
  fx.Paint();
  EXPECT_TRUE(ns->FullBackgroundSaved());
}

TEST_F(NakedSliderTest, SnapshotIsTakenOnlyOnce) {
  Make();
  const auto snapshot = ns->FullBackground()->Handle();
  ns->SetStyle(TNakedSlider::bsRaised);
  ns->SetThickness(6);
  ns->SetThumbStyle(TNakedSlider::tsCircle1);
  ns->SetLeft(40);
  fx.Paint();
  EXPECT_EQ(ns->FullBackground()->Handle(), snapshot);
  EXPECT_EQ(ns->FullRect(), TRect(0, 0, 15, 100));
}

// Made larger than at its first paint, the control gets back only the
// top-left area of the old size; an old thumb outside it stays visible until
// the parent repaints.
TEST_F(NakedSliderTest, GrownControlRestoresOnlyTheOldArea) {
  Make();
  ns->SetBounds(20, 10, 15, 200);
  fx.Paint();  // the thumb of position 1 now at rows 194 ... 198
  const TRect old = ns->ThumbRect();
  ASSERT_EQ(old.Top, 200 - 2 - 5);
  const auto oldThumb = fx.Grab(old.Offset(ns->Left(), ns->Top()));
  ns->SetPosition(100);
  EXPECT_EQ(ns->ThumbRect().Top, 0);
  const auto after = fx.Grab(old.Offset(ns->Left(), ns->Top()));
  // (The trench, drawn anew over its whole new length, covers the middle columns.)
  int stale = 0;
  for (int y = 0; y < old.Height(); ++y)
    for (int x = 0; x < old.Width(); ++x) {
      const int cx = old.Left + x;
      if (cx >= 5 && cx <= 8) continue;
      ASSERT_EQ(after->GetPixelColor(x, y), oldThumb->GetPixelColor(x, y)) << x << "," << y;
      stale += oldThumb->GetPixelColor(x, y) != kFace;
    }
  EXPECT_GT(stale, 10);
  // Inside the old area the snapshot came back (and the new trench over it).
  EXPECT_EQ(At(0, 50), kFace);
  // The parent's repaint clears the stale thumb.
  fx.form->Invalidate();
  fx.Paint();
  EXPECT_NE(fx.Pixel(ns->Left() + 7, ns->Top() + old.Top + 2), oldThumb->GetPixelColor(7, 2));
}

TEST_F(NakedSliderTest, OrientationFollowsTheShape) {
  Make();
  ns->SetBounds(20, 10, 200, 20);
  EXPECT_EQ(ns->Orientation(), TNakedSlider::orHorizontal);
  EXPECT_EQ(ns->ThumbStyle(), TNakedSlider::tsBar3);
  ns->SetBounds(20, 10, 20, 20);
  EXPECT_EQ(ns->Orientation(), TNakedSlider::orHorizontal);
  ns->SetBounds(20, 10, 20, 120);
  EXPECT_EQ(ns->Orientation(), TNakedSlider::orVertical);
  ns->SetOrientation(TNakedSlider::orHorizontal);
  EXPECT_EQ(ns->Width(), 120);
  EXPECT_EQ(ns->Height(), 20);
  EXPECT_EQ(ns->ThumbStyle(), TNakedSlider::tsBar1);
  ns->SetOrientation(TNakedSlider::orVertical);
  EXPECT_EQ(ns->ThumbStyle(), TNakedSlider::tsBar3);
}

// The platform delivers WM_SIZE to the placed windowless control: the shape
// is followed from there, and a WM_SIZE after the fact changes nothing more.
TEST_F(NakedSliderTest, WmSizeFromTheHostIsFollowedOnce) {
  Make();
  ns->SetBounds(20, 10, 120, 20);
  EXPECT_EQ(ns->Orientation(), TNakedSlider::orHorizontal);
  TMessage m;
  m.Msg = WM_SIZE;
  ns->SetBounds(20, 10, 20, 120);
  ns->Dispatch(m);  // a WM_SIZE after the fact: the orientation already fits
  EXPECT_EQ(ns->Orientation(), TNakedSlider::orVertical);
  EXPECT_EQ(ns->Width(), 20);
  EXPECT_EQ(ns->Height(), 120);
}

TEST_F(NakedSliderTest, BadThumbStyleHasItsOwnMessage) {
  Make();
  try {
    ns->SetThumbStyle(static_cast<TNakedSlider::TThumbStyle>(18));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TNakedSlider.SetThumbStyle: Bad value");
  }
}

TEST_F(NakedSliderTest, FlashColourRepaintsFirst) {
  Make();
  ns->SetFlashColor(true);
  ns->SetPosition(50);
  ns->SetPosition(10);
  EXPECT_EQ(ns->FocusColor(), 0x0000FF7C);
  EXPECT_EQ(At(6, 20), 0x0000FF7C);
}

TEST_F(NakedSliderTest, OverAPictureOfTheParent) {
  // The parent's skin is a paint box beneath; the naked slider shows it
  // around the trench and the thumb.
  auto* skin = fx.Make<TPaintBox>(0, 0, 200, 400);
  skin->OnPaint = [skin](TObject*) {
    TCanvas* c = skin->Canvas();
    for (int y = 0; y < 400; y += 10) {
      c->Brush()->SetColor(y % 20 == 0 ? kSkin : 0x00405060);
      c->FillRect(TRect(0, y, 200, y + 10));
    }
  };
  Make(20, 10, 15, 100);
  fx.form->Invalidate();
  fx.Paint();
  EXPECT_EQ(At(0, 0), 0x00405060);  // form row 10
  EXPECT_EQ(At(0, 15), kSkin);      // form row 25
  ns->SetPosition(70);
  EXPECT_EQ(At(0, 0), 0x00405060);
  EXPECT_EQ(At(0, 15), kSkin);
  EXPECT_EQ(At(6, 40), clSilver);
  zd_test::ExpectMatchesReference(fx.Grab(ns->BoundsRect()).get(), "sliders", "nakedslider_on_skin");
}

TEST_F(NakedSliderTest, PublishedPropertiesInDeclarationOrder) {
  Make();
  const ClassInfo& info = GetClassInfo<TNakedSlider>();
  std::vector<std::string> own;
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TNakedSlider") own.push_back(p.Name());
  const std::vector<std::string> want = {"Enabled",   "FocusColor",  "HandCursor",     "Labels",     "Max",
                                         "Min",       "Orientation", "ParentShowHint", "Position",   "PopupMenu",
                                         "ShowHint",  "Style",       "Thickness",      "ThumbStyle", "FlashColor",
                                         "Frequency", "StepLine",    "StepPage",       "Visible",    "OnChange"};
  EXPECT_EQ(own, want);
  for (const PropInfo& p : info.Properties()) {
    if (p.DeclaringClass() != "TNakedSlider" || p.Kind() == PropKind::Event || !p.HasDefault()) continue;
    EXPECT_TRUE(p.IsDefault(ns)) << p.Name();
  }
  EXPECT_EQ(info.FindProperty("OnMouseEnter"), nullptr);
  EXPECT_EQ(info.FindProperty("Ticks"), nullptr);
}

}  // namespace

namespace {

// A hidden slider's position changes draw nothing on its parent, and both
// kinds take up the new position when shown again.
TEST(HiddenSliders, DrawNothingUntilShown) {
  zd_test::FormFixture fx{200, 200, kFace};
  auto* bar = fx.Make<TSlideBar>(10, 10, 15, 100);
  auto* ns = fx.Make<TNakedSlider>(60, 10, 15, 100);
  fx.Paint();
  bar->Hide();
  ns->Hide();
  fx.Paint();
  const auto before = fx.Grab(TRect(0, 0, 200, 200));
  bar->SetPosition(70);
  ns->SetPosition(70);
  const auto after = fx.Grab(TRect(0, 0, 200, 200));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(after->GetPixelColor(x, y), before->GetPixelColor(x, y)) << x << "," << y;
  bar->Show();
  ns->Show();
  fx.Paint();
  EXPECT_EQ(bar->ThumbRect().Top, 100 - 66 - 5);
  EXPECT_NE(fx.Pixel(10 + 7, 10 + 31), kFace);
  EXPECT_NE(fx.Pixel(60 + 7, 10 + 31), kFace);
}

}  // namespace

// The gallery's naked sliders, read from their form, moved through their
// range: each picture equals a fresh one painted first at that position. A
// slider being read takes no size message and no paint, so its one snapshot
// of the trench is taken with every stored property in place.
std::unique_ptr<TBitmap> GrabOf(TForm* form, const TRect& r) {
  auto out = std::make_unique<TBitmap>();
  out->SetPixelFormat(pf24bit);
  out->SetSize(r.Width(), r.Height());
  out->Canvas()->CopyRect(TRect(0, 0, r.Width(), r.Height()), form->Surface()->Canvas(), r);
  return out;
}

TEST(NakedSliderFromAForm, MovedThroughItsRangeItMatchesAFreshPaint) {
  const std::string path = std::string(ZD_TEST_DATA) + "/../../docs/gallery/NakedSlider.dfm";
  const std::string text = ReadWholeFile(path);
  auto show = [&](THeadlessHost& host) {
    std::unique_ptr<TComponent> root(ReadForm(text, path));
    host.Show(static_cast<TForm*>(root.get()));
    return root;
  };
  THeadlessHost movedHost;
  std::unique_ptr<TComponent> moved = show(movedHost);
  auto* form = static_cast<TForm*>(moved.get());
  movedHost.PaintPending();
  int sliders = 0;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* slider = dynamic_cast<TNakedSlider*>(form->Components(i));
    // A flashing slider's tint follows the position it left, so a moved one
    // and a fresh one differ by design.
    if (!slider || slider->FlashColor()) continue;
    ++sliders;
    for (const int position : {slider->Min(), 10, 37, 50, 80, slider->Max()}) {
      SCOPED_TRACE(slider->Name() + " at " + std::to_string(position));
      slider->SetPosition(position);
      movedHost.PaintPending();
      const std::unique_ptr<TBitmap> got = GrabOf(form, slider->BoundsRect());

      // The same form, this slider placed at `position` before its first paint.
      THeadlessHost freshHost;
      std::unique_ptr<TComponent> fresh(ReadForm(text, path));
      auto* freshForm = static_cast<TForm*>(fresh.get());
      static_cast<TNakedSlider*>(freshForm->FindComponent(slider->Name()))->SetPosition(position);
      freshHost.Show(freshForm);
      freshHost.PaintPending();
      const std::unique_ptr<TBitmap> want = GrabOf(freshForm, slider->BoundsRect());
      EXPECT_TRUE(zd_test::SamePixels(got.get(), want.get()));
    }
  }
  EXPECT_EQ(sliders, 4);
}
