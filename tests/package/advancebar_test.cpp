// TAdvanceBar: the bar rectangle without pixels, the setters' clamps, Inc
// and Dec, the worked pixel examples in both orientations, the frame, the
// Max = 0 rule, design-time defaults, the mouse events, the host methods,
// streaming, and whole-bar reference images.
//
// Reference images live in tests/data/advancebar (ZD_UPDATE_REFERENCES=1
// writes them from the current drawing).

#include "meters/AdvanceBar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/HostMethods.h"
#include "vcl/Streaming.h"

namespace {

using namespace advancebar;

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
// Both colours differ from each other and from the frame's black and white, so a single pixel
// tells bar, background and frame apart.
constexpr TColor kBack = 0x00402010;
constexpr TColor kBar = 0x0000C0FF;

// ---------------------------------------------------------------- arithmetic

TEST(AdvanceBarGeometry, BarRectangles) {
  // The bar has 2 pixels less on each side than the control, so 104 leaves 100 inside.
  // Horizontally Right is 2 + 100 · 50 / 100 = 52, exclusive. Vertically the bar grows from the
  // bottom: Top holds the fixed end, 102, and Bottom the moving end, 100 · (100 - 50) / 100 + 2 =
  // 52.
  struct Case {
    int w, h;
    int32_t max, position, orientation;
    TRect want;
  } cases[] = {
      {104, 20, 100, 50, 0, {2, 2, 52, 18}},        // the worked example: columns 2 … 51
      {104, 20, 100, 0, 0, {2, 2, 2, 18}},          // empty
      {104, 20, 100, 100, 0, {2, 2, 102, 18}},      // the whole inside
      {104, 20, 50, 100, 0, {2, 2, 202, 18}},       // Max lowered below Position: past the frame
      {104, 20, 100, -10, 0, {2, 2, -8, 18}},       // a negative Position (from Inc): to the left
      {20, 104, 100, 50, 1, {2, 102, 18, 52}},      // vertical: rows 52 … 101
      {20, 104, 100, 0, 1, {2, 102, 18, 102}},      // empty
      {20, 104, 100, 100, 1, {2, 102, 18, 2}},      // the whole inside
      {20, 104, 100, 33, 1, {2, 102, 18, 69}},      // 67 · 100 / 100 + 2
      {104, 20, 0, 0, 0, {0, 0, 0, 0}},             // Max 0: no bar
      {20, 104, 0, 5, 1, {0, 0, 0, 0}},             //
      {104, 20, 100, 50, 2, {0, 0, 0, 0}},          // no such orientation
      {104, 20, -10, -20, 0, {2, 2, 202, 18}},      // negative Max: the quotient's signs cancel
      {104, 20, 1, kMax32, 0, {2, 2, kMax32, 18}},  // 100 · 2^31 does not overflow; limited to 32 bits
      {104, 20, -1, kMin32, 0, {2, 2, kMax32, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " max " << c.max << " pos " << c.position << " or "
                                    << c.orientation);
    const TRect r = BarRect(c.w, c.h, c.max, c.position, c.orientation);
    // The edges are compared as they stand, without putting them in order: a vertical bar has Top
    // 102 above Bottom 52 in value, and a negative Position gives a Right smaller than Left.
    EXPECT_EQ(r.Left, c.want.Left);
    EXPECT_EQ(r.Top, c.want.Top);
    EXPECT_EQ(r.Right, c.want.Right);
    EXPECT_EQ(r.Bottom, c.want.Bottom);
  }
}

TEST(AdvanceBarGeometry, ClampsOfPositionIncAndDec) {
  struct SetCase {
    // The lower limit wins where the two cross: 5 with Max -10 is first cut to -10 and ends at 0.
    int32_t value, max, want;
  } sets[] = {{150, 100, 100}, {-5, 100, 0}, {5, -10, 0}, {50, 100, 50}, {kMax32, 0, 0}, {kMin32, 100, 0}};
  for (const SetCase& c : sets) EXPECT_EQ(ClampPosition(c.value, c.max), c.want) << c.value << " max " << c.max;

  struct StepCase {
    // The result is limited by Max above but only by the 32-bit range below. 1 + kMax32 is 2^31,
    // which no longer fits 32 bits, and must still come out as Max instead of wrapping to a
    // negative number.
    int32_t position, amount, max, want;
  } incs[] = {
      {20, 10, 100, 30},           {95, 10, 100, 100},        {20, -30, 100, -10},  // no lower clamp
      {kMax32, 1, kMax32, kMax32}, {kMin32, -1, 100, kMin32},                       // saturates, no wrap
      {1, kMax32, kMax32, kMax32},
  };
  for (const StepCase& c : incs)
    EXPECT_EQ(Incremented(c.position, c.amount, c.max), c.want) << c.position << "+" << c.amount;
  struct DecCase {
    // The mirror image of the increments: 0 is the floor and the 32-bit range the only ceiling,
    // which is why no Max is passed. 0 - kMin32 is 2^31 and is limited to kMax32.
    int32_t position, amount, want;
  } decs[] = {
      {20, 10, 10},         {5, 10, 0},          {90, -30, 120},  // no upper clamp
      {kMax32, -1, kMax32}, {0, kMin32, kMax32}, {kMin32, kMax32, 0},
  };
  for (const DecCase& c : decs) EXPECT_EQ(Decremented(c.position, c.amount), c.want) << c.position << "-" << c.amount;
}

// ---------------------------------------------------------------- the control

TEST(AdvanceBar, RunTimeDefaults) {
  // With Max at 0 a new bar draws nothing but its frame, and SetPosition clamps to 0 until Max has
  // been raised. Code that fills a bar therefore sets Max first.
  TAdvanceBar bar(nullptr);
  EXPECT_EQ(bar.BackColor(), clBlack);
  EXPECT_EQ(bar.BarColor(), clBlack);
  EXPECT_EQ(bar.Max(), 0);
  EXPECT_EQ(bar.Orientation(), 0);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(bar.Width(), 0);
  EXPECT_EQ(bar.Height(), 0);
  EXPECT_TRUE(bar.ControlStyle().Contains(csOpaque));
}

TEST(AdvanceBar, DesignTimeDefaults) {
  TForm designer(nullptr);
  // The owner is switched to design mode before the bar is constructed, because the defaults are
  // checked directly after construction.
  designer.SetDesigning(true);
  // The designer form owns the bar and deletes it, so the test does not.
  auto* bar = new TAdvanceBar(&designer);
  EXPECT_EQ(bar->Width(), 15);
  EXPECT_EQ(bar->Height(), 80);
  EXPECT_EQ(bar->Left(), 0);
  EXPECT_EQ(bar->Top(), 0);
  EXPECT_EQ(bar->Max(), 100);
  EXPECT_EQ(bar->Position(), 20);
  EXPECT_EQ(bar->BarColor(), clLime);
  EXPECT_EQ(bar->BackColor(), clBlack);
  EXPECT_TRUE(bar->ControlStyle().Contains(csOpaque));
}

TEST(AdvanceBar, SettersWithoutADrawingSurfaceOnlyStore) {
  TAdvanceBar bar(nullptr);
  // The bar has no parent and so nothing to draw on, yet the values must follow the normal rules:
  // 40 is accepted because Max is already 100, then 40 + 5 - 15 = 30.
  EXPECT_NO_THROW(bar.SetMax(100));
  EXPECT_NO_THROW(bar.SetPosition(40));
  EXPECT_NO_THROW(bar.Inc(5));
  EXPECT_NO_THROW(bar.Dec(15));
  EXPECT_NO_THROW(bar.SetBarColor(clRed));
  EXPECT_NO_THROW(bar.SetOrientation(1));
  EXPECT_EQ(bar.Position(), 30);
  EXPECT_EQ(bar.Orientation(), 1);
}

// A bar on a form, in kBack and kBar.
struct BarForm : ::testing::Test {
  zd_test::FormFixture fx{240, 160, clBtnFace};
  TAdvanceBar* bar = nullptr;

  void SetUp() override {
    // At 104 pixels wide and with Max 100, the inside is 100 pixels, so one unit of Position is
    // one column and expected spans can be read off directly.
    bar = fx.Make<TAdvanceBar>(10, 10, 104, 20);
    bar->SetBackColor(kBack);
    bar->SetBarColor(kBar);
    bar->SetMax(100);
    fx.Paint();
  }
  // Takes coordinates relative to the bar and follows it when it is moved. Nothing limits them to
  // the bar, so a test can also look just outside it.
  TColor At(int x, int y) { return fx.Pixel(bar->Left() + x, bar->Top() + y); }
  // The bar's columns (horizontal) or rows (vertical) along the middle line.
  std::vector<int> BarSpan(bool vertical) {
    // Walks the control from edge to edge along its middle line and keeps the indices in the bar's
    // colour. A gap in the bar would show as a missing index, and no bar gives an empty list.
    std::vector<int> v;
    const int n = vertical ? bar->Height() : bar->Width();
    for (int i = 0; i < n; ++i) {
      const TColor c = vertical ? At(bar->Width() / 2, i) : At(i, bar->Height() / 2);
      if (c == kBar) v.push_back(i);
    }
    return v;
  }
  // The bar's extent on the cross axis.
  std::vector<int> CrossSpan(bool vertical, int at) {
    // The argument at is a place on the long axis and has to lie within the filled part; elsewhere
    // the result is empty.
    std::vector<int> v;
    const int n = vertical ? bar->Width() : bar->Height();
    for (int i = 0; i < n; ++i)
      if ((vertical ? At(i, at) : At(at, i)) == kBar) v.push_back(i);
    return v;
  }
  // Both ends are included, unlike the exclusive right edge of a TRect: a bar with Right 52 is
  // Range(2, 51).
  static std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(BarForm, HorizontalWorkedExample) {
  bar->SetPosition(50);  // repaints at once, without a paint cycle
  EXPECT_EQ(BarSpan(false), Range(2, 51));
  EXPECT_EQ(CrossSpan(false, 30), Range(2, 17));
}

TEST_F(BarForm, VerticalWorkedExample) {
  // The sides are swapped so that the inside is again 100 pixels along the bar. It is filled from
  // the bottom: 102 - 50 = 52 is the topmost row and 101 the lowest.
  bar->SetBounds(10, 10, 20, 104);
  bar->SetOrientation(1);
  bar->SetPosition(50);
  EXPECT_EQ(BarSpan(true), Range(52, 101));
  EXPECT_EQ(CrossSpan(true, 70), Range(2, 17));
}

TEST_F(BarForm, EmptyAndFullInBothOrientations) {
  for (int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    bar->SetOrientation(orientation);
    if (orientation == 1) bar->SetBounds(10, 10, 20, 104);
    bar->SetPosition(0);
    EXPECT_TRUE(BarSpan(orientation == 1).empty());
    bar->SetPosition(100);
    EXPECT_EQ(BarSpan(orientation == 1), Range(2, (orientation == 1 ? 104 : 104) - 3));
  }
}

TEST_F(BarForm, SunkenFrame) {
  bar->SetPosition(50);
  const TColor black = clBlack, white = static_cast<TColor>(ColorToRGB(clWhite));
  // The frame is one pixel wide, black at the top and left, white at the bottom and right. The
  // corners depend on the order of drawing: the top edge ends at column 102, the right edge owns
  // (103, 0) and (103, 19), and the left edge owns (0, 19).
  EXPECT_EQ(At(0, 0), black);
  EXPECT_EQ(At(50, 0), black);
  EXPECT_EQ(At(102, 0), black);
  EXPECT_EQ(At(0, 10), black);
  EXPECT_EQ(At(0, 19), black);  // the left edge is drawn last, from the bottom left corner up
  EXPECT_EQ(At(103, 0), white);
  EXPECT_EQ(At(103, 10), white);
  EXPECT_EQ(At(103, 19), white);
  EXPECT_EQ(At(50, 19), white);
  EXPECT_EQ(At(1, 19), white);
  // Between frame and bar: the background.
  EXPECT_EQ(At(1, 10), kBack);
  // Row 1 is the ring between the frame and the bar, which starts at row 2. Column 60 lies beyond
  // the bar's end at 51, so the middle line shows background there too.
  EXPECT_EQ(At(60, 1), kBack);
  EXPECT_EQ(At(60, 10), kBack);
}

TEST_F(BarForm, SetPositionClamps) {
  bar->SetPosition(150);
  EXPECT_EQ(bar->Position(), 100);
  bar->SetPosition(-5);
  EXPECT_EQ(bar->Position(), 0);
  // A negative Max turns the limits round; the floor of 0 must still hold.
  bar->SetMax(-10);
  bar->SetPosition(5);
  EXPECT_EQ(bar->Position(), 0);
}

TEST_F(BarForm, LoweringMaxKeepsPositionAndOverdrawsTheFarEdge) {
  bar->SetPosition(80);
  bar->SetMax(40);
  EXPECT_EQ(bar->Position(), 80);
  // len = 100 · 80 / 40 = 200: over the right frame edge, clipped at the control's edge.
  EXPECT_EQ(BarSpan(false), Range(2, 103));
  EXPECT_EQ(At(104, 10), fx.Pixel(10 + 104, 20));  // nothing beyond the control
  // The length of 200 asks for columns up to 201, so only the clipping keeps the form's pixel
  // beside the control in its own colour.
  EXPECT_NE(fx.Pixel(10 + 104, 20), kBar);
}

TEST_F(BarForm, IncAndDec) {
  bar->SetPosition(20);
  bar->Inc(10);
  EXPECT_EQ(bar->Position(), 30);
  // 30 + 100 is cut to Max. Further down, 70 - 100 stops at 0 in the same way.
  bar->Inc(100);
  EXPECT_EQ(bar->Position(), 100);
  bar->Dec(30);
  EXPECT_EQ(bar->Position(), 70);
  bar->Dec(100);
  EXPECT_EQ(bar->Position(), 0);
  // No lower clamp in Inc: the bar reaches left over the left frame edge.
  bar->Inc(-2);
  // The length is now -2, so the bar covers columns 0 and 1, left of its usual start, and column 2
  // is background again.
  EXPECT_EQ(bar->Position(), -2);
  EXPECT_EQ(At(0, 10), kBar);
  EXPECT_EQ(At(2, 10), kBack);
  // No upper clamp in Dec.
  bar->SetPosition(90);
  bar->Dec(-30);
  // Beyond Max the length is 120, which would end at column 121; the control's edge cuts it at
  // 103.
  EXPECT_EQ(bar->Position(), 120);
  EXPECT_EQ(BarSpan(false), Range(2, 103));
}

TEST_F(BarForm, OrientationAcceptsOnlyZeroAndOne) {
  // At Position 50 the form pixel (15, 15) belongs to the bar. A red mark put there survives until
  // the bar is drawn again, which makes a repaint visible.
  bar->SetPosition(50);
  bar->SetOrientation(2);
  EXPECT_EQ(bar->Orientation(), 0);
  // Not repainted: a mark on the bar's pixels stays.
  fx.Surface()->Canvas()->SetPixel(10 + 5, 10 + 5, clRed);
  // Both values are refused before anything is drawn, so the mark has to survive two calls.
  bar->SetOrientation(-1);
  bar->SetOrientation(2);
  EXPECT_EQ(fx.Pixel(15, 15), static_cast<TColor>(ColorToRGB(clRed)));
  bar->SetOrientation(0);  // accepted: repaints, even unchanged
  EXPECT_EQ(fx.Pixel(15, 15), kBar);
}

TEST_F(BarForm, NoSetterComparesWithTheOldValue) {
  bar->SetPosition(50);
  // The mark is written straight to the surface and no paint cycle follows, so only the setter
  // itself can bring the bar's colour back. It is set anew before each setter; otherwise an
  // earlier repaint would pass for the next one.
  auto mark = [&] { fx.Surface()->Canvas()->SetPixel(10 + 5, 10 + 5, clRed); };
  auto repainted = [&] { return fx.Pixel(15, 15) == kBar; };
  mark();
  bar->SetPosition(50);
  EXPECT_TRUE(repainted());
  mark();
  bar->SetMax(100);
  EXPECT_TRUE(repainted());
  mark();
  bar->SetBarColor(kBar);
  EXPECT_TRUE(repainted());
  mark();
  bar->SetBackColor(kBack);
  EXPECT_TRUE(repainted());
}

TEST_F(BarForm, MaxZeroShowsTheFrameAndNoBar) {
  for (int orientation : {0, 1}) {
    bar->SetMax(0);
    bar->SetOrientation(orientation);
    bar->SetPosition(10);  // clamped to 0
    bar->Dec(-10);         // and pushed to 10 beyond the clamp
    // A Position other than 0 is what makes this case hard: the length would be a division by Max,
    // which is 0. BarRect answers with an empty rectangle, while the frame and background are
    // still drawn.
    EXPECT_EQ(bar->Position(), 10);
    fx.Paint();
    // Both lines are scanned for either orientation, since a bar drawn along the wrong axis would
    // be just as wrong.
    EXPECT_TRUE(BarSpan(false).empty()) << orientation;
    EXPECT_TRUE(BarSpan(true).empty()) << orientation;
    EXPECT_EQ(At(0, 0), clBlack);
    EXPECT_EQ(At(50, 10), kBack);
  }
}

TEST_F(BarForm, OpaqueSoNothingIsErasedBeneath) {
  bar->SetPosition(30);
  // Invalidating the form makes it paint its background again together with the bar, and the bar's
  // area must come out of that with its own pixels: 2 + 30 = 32, so the last column is 31.
  fx.form->Invalidate();
  fx.Paint();
  EXPECT_EQ(BarSpan(false), Range(2, 31));
  EXPECT_EQ(At(60, 10), kBack);
}

TEST_F(BarForm, MouseEventsCarryTheBarAndTheArguments) {
  std::vector<std::string> log;
  // The first number in each entry is 1 if the sender is the bar itself; the next is the button, 0
  // for the left one. The coordinates are relative to the bar, so (20, 15) on the form is logged
  // as 10,5.
  bar->OnMouseDown = [&](TObject* s, TMouseButton b, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(s == bar) + " " + std::to_string(b) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  };
  bar->OnMouseUp = [&](TObject* s, TMouseButton b, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(s == bar) + " " + std::to_string(b) + " " + std::to_string(x) + "," +
                  std::to_string(y));
  };
  bar->OnMouseMove = [&](TObject* s, TShiftState, int x, int y) {
    log.push_back("move " + std::to_string(s == bar) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  fx.host.MouseMove(20, 15);
  fx.host.MouseDown(20, 15);
  fx.host.MouseUp(21, 16);
  // More than three entries are allowed because the host may report further moves. The press and
  // the release are therefore looked up from the end of the log.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "move 1 10,5");
  EXPECT_EQ(log[log.size() - 2], "down 1 0 10,5");
  EXPECT_EQ(log.back(), "up 1 0 11,6");
}

// ---------------------------------------------------------------- host methods and streaming

struct NoHost : HostContext {
  // Host methods are called with a context; Inc and Dec need no picture from it, so null is enough
  // here.
  TBitmap* LoadBitmap(const std::string&) override { return nullptr; }
};

TEST(AdvanceBarHost, IncAndDecByName) {
  TAdvanceBar bar(nullptr);
  bar.SetMax(100);
  NoHost host;
  const ClassInfo& info = GetClassInfo<TAdvanceBar>();
  const HostMethod* inc = FindHostMethod(&info, "Inc");
  // The lower-case name is deliberate: the lookup must find a method whatever its case.
  const HostMethod* dec = FindHostMethod(&info, "dec");
  ASSERT_NE(inc, nullptr);
  ASSERT_NE(dec, nullptr);
  (*inc)(&bar, {"30"}, host);
  EXPECT_EQ(bar.Position(), 30);
  (*dec)(&bar, {"-5"}, host);
  // The text arguments go through the ordinary Dec, so -5 raises the Position from 30 to 35.
  EXPECT_EQ(bar.Position(), 35);
  // The four refused calls are a missing argument, one that is no number, one too many, and a
  // number beyond 32 bits. The Position checked after them shows that a refused call leaves the
  // bar as it was.
  EXPECT_THROW((*inc)(&bar, {}, host), EHostMethodError);
  EXPECT_THROW((*inc)(&bar, {"x"}, host), EHostMethodError);
  EXPECT_THROW((*inc)(&bar, {"1", "2"}, host), EHostMethodError);
  EXPECT_THROW((*dec)(&bar, {"99999999999"}, host), EHostMethodError);
  EXPECT_EQ(bar.Position(), 35);
}

TEST(AdvanceBarStreaming, DeclarationOrderAndDefaults) {
  const ClassInfo& info = GetClassInfo<TAdvanceBar>();
  std::vector<std::string> own;
  // The class information also lists inherited properties, so they are filtered by the declaring
  // class. The order is part of the check, since properties are read back in it: a Position read
  // before Max would be clamped to 0.
  for (const PropInfo& p : info.Properties())
    if (p.DeclaringClass() == "TAdvanceBar") own.push_back(p.Name());
  EXPECT_EQ(own, (std::vector<std::string>{"BackColor", "BarColor", "Max", "Orientation", "Position", "OnMouseDown",
                                           "OnMouseUp", "OnMouseMove"}));
  TForm form(nullptr);
  form.SetName("F");
  auto* bar = new TAdvanceBar(&form);
  bar->SetName("Bar1");
  bar->SetParent(&form);
  std::string text = WriteForm(&form);
  // Values still at their run-time defaults are left out of the text. The search covers the whole
  // text, the form's own properties included, so none of these words may occur anywhere in it.
  for (const char* absent : {"BackColor", "BarColor", "Max", "Orientation", "Position"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  bar->SetMax(200);
  bar->SetPosition(150);
  bar->SetBarColor(clLime);
  text = WriteForm(&form);
  // ReadForm hands over a new object, which the pointer deletes together with the bar it owns. The
  // bar is found again by its name, so it needs one before writing.
  std::unique_ptr<TComponent> copy(ReadForm(text, "bar.dfm"));
  auto* again = dynamic_cast<TAdvanceBar*>(static_cast<TForm*>(copy.get())->FindComponent("Bar1"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Max(), 200);  // Max is read before Position, so 150 is kept
  EXPECT_EQ(again->Position(), 150);
  EXPECT_EQ(again->BarColor(), clLime);
}

// ---------------------------------------------------------------- reference images

TEST(AdvanceBarLooks, MatchReferences) {
  // The looks add what the pixel tests leave open, such as other colours and lengths that do not
  // come out whole: vertical_third has 76 rows inside, and 76 · 60 / 90 is about 50.7, so its
  // image also fixes the rounding.
  struct Look {
    const char* name;
    int w, h;
    int32_t max, position, orientation;
    TColor back, barColor;
  } looks[] = {
      {"horizontal_half", 104, 20, 100, 50, 0, clBlack, clLime},
      {"horizontal_full", 104, 20, 100, 100, 0, clNavy, clYellow},
      {"horizontal_empty", 104, 20, 100, 0, 0, clBlack, clLime},
      {"vertical_third", 15, 80, 90, 30, 1, clBlack, clLime},
      {"vertical_over_max", 15, 80, 50, 80, 1, clGray, clRed},
      {"max_zero", 60, 12, 0, 0, 0, clBlack, clLime},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    // The form is 10 pixels larger on each side and is grabbed whole, so a bar drawn beyond its
    // control would spoil the picture.
    zd_test::FormFixture fx(look.w + 20, look.h + 20, clBtnFace);
    auto* bar = fx.Make<TAdvanceBar>(10, 10, look.w, look.h);
    bar->SetBackColor(look.back);
    bar->SetBarColor(look.barColor);
    bar->SetMax(look.max);
    bar->SetOrientation(look.orientation);
    bar->SetPosition(look.position);
    // SetPosition has just cut the value to Max, so a Position above Max needs a detour: raise
    // Max, set the Position, then lower Max, which keeps it. For vertical_over_max that is 80 with
    // Max 50, a bar longer than the control is high.
    if (look.position > look.max) {
      bar->SetMax(look.position);
      bar->SetPosition(look.position);
      bar->SetMax(look.max);
    }
    fx.Paint();
    auto picture = fx.Grab(TRect(0, 0, look.w + 20, look.h + 20));
    zd_test::ExpectMatchesReference(picture.get(), "advancebar", look.name);
  }
}

}  // namespace
