// TDRLabel: the shadow beneath the text (offset, colour, Ctl3D, Deep), the
// frames, the rule that a font colour equal to the label's colour draws no
// text, disabled text, word wrapping and alignment, prefixes, the 255
// character limit, both blink modes on the virtual clock, the published
// properties and reference images.

#include "buttons/DrLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/ControlTest.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Gdi.h"
#include "vcl/Graphics.h"
#include "vcl/Streaming.h"

namespace {

using zd_test::FormFixture;

// Resolves a system colour such as clBtnFace to the plain RGB value found in a painted pixel.
// Pixels read back hold no symbolic colours, so an expected colour that may be a system one goes
// through here before it is compared.
TColor Direct(TColor c) { return static_cast<TColor>(ColorToRGB(c)); }

// Four different values, so that a pixel's colour alone tells whether it shows the form, the
// label, the text or the shadow.
constexpr TColor kFormColor = 0x00D8D0C8;
constexpr TColor kLabelColor = 0x00E0E0E0;
constexpr TColor kText = clNavy;
constexpr TColor kShadow = 0x0000C0FF;

// A label of a fixed size on a form, in its own colours (kLabelColor, font
// kText), with AutoSize off so that nothing moves it.
struct LabelFixture : ::testing::Test {
  // On the 140 x 80 form the label covers x 10 to 99 and y 12 to 41, which leaves form pixels
  // visible on all four sides.
  static constexpr int kLeft = 10, kTop = 12, kWidth = 90, kHeight = 30;
  FormFixture f{140, 80, kFormColor};
  // Created with the form as its owner, so the fixture does not delete it.
  TDRLabel* label = nullptr;

  void SetUp() override {
    label = new TDRLabel(f.form);
    label->SetParent(f.form);
    // Switched off before the bounds and the caption are set; otherwise a caption could resize the
    // label and the fixed coordinates of the tests would no longer hold.
    label->SetAutoSize(false);
    label->SetBounds(kLeft, kTop, kWidth, kHeight);
    label->SetColor(kLabelColor);
    // Sets the font's colour only. The colour saved for blinking is still the constructor's until
    // a test calls SetBlink(blBlink).
    label->Font()->SetColor(kText);
    label->SetCaption("Ag 14.2");
    f.Paint();
  }

  // Reads the form's painted surface in label coordinates, so a test has to paint after a setter
  // before it looks here.
  TColor At(int x, int y) { return f.Pixel(kLeft + x, kTop + y); }
  // The label's pixels of colour c, in label coordinates.
  std::set<std::pair<int, int>> PixelsOf(TColor c) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < label->Height(); ++y)
      for (int x = 0; x < label->Width(); ++x)
        if (At(x, y) == c) out.insert({x, y});
    return out;
  }
  // How many of the label's pixels are not of colour c.
  int NotOf(TColor c) {
    // Takes the label's present size, not kWidth and kHeight, because some tests change the
    // bounds; the corner stays at kLeft, kTop.
    const TRect r(kLeft, kTop, kLeft + label->Width(), kTop + label->Height());
    return r.Width() * r.Height() - zd_test::CountColor(f.Surface(), r, c);
  }
  // The pixels of the text alone (no shadow), drawn in `ink`.
  std::set<std::pair<int, int>> TextAlone() {
    // The shadow is turned off for one paint, and then Ctl3D is put back and the form painted
    // again. On return the surface shows the label as the test had set it up, and the caller can
    // read pixels at once.
    const bool ctl3d = label->Ctl3D();
    label->SetCtl3D(false);
    f.Paint();
    // A disabled label draws its text in clGrayText whatever the font colour is, so the ink is
    // looked for in that colour.
    std::set<std::pair<int, int>> ink = PixelsOf(Direct(label->Enabled() ? label->Font()->Color() : clGrayText));
    label->SetCtl3D(ctl3d);
    f.Paint();
    return ink;
  }
  std::unique_ptr<TBitmap> Shot() { return f.Grab(TRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight)); }
};

// ---------------------------------------------------------------- construction

TEST(DrLabelConstruction, InitialValues) {
  // No owner and no parent: the values come from the constructor alone, with no form to influence
  // them.
  TDRLabel label(nullptr);
  EXPECT_EQ(label.Width(), 66);
  EXPECT_EQ(label.Height(), 18);
  EXPECT_EQ(label.HiColor(), clBlue);
  EXPECT_EQ(label.LoColor(), clNavy);
  EXPECT_EQ(label.Border(), boNone);
  EXPECT_TRUE(label.Ctl3D());
  EXPECT_EQ(label.BlinkInterval(), 300);
  EXPECT_EQ(label.Blink(), blNone);
  EXPECT_EQ(label.ShadowColor(), clBtnHighlight);
  EXPECT_EQ(label.Deep(), 1);
  // The constructor already saves the font colour. This is what blNone and blHiLo restore as long
  // as blBlink was never chosen.
  EXPECT_EQ(label.SavedFontColor(), label.Font()->Color());
  TTimer* timer = label.BlinkTimer();
  ASSERT_NE(timer, nullptr);
  // The label owns its timer, which exists from the start but stands still, already set to the
  // interval of BlinkInterval.
  EXPECT_EQ(timer->Owner(), &label);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 300u);
  // The base label's own behaviour is kept.
  EXPECT_TRUE(label.AutoSize());
  EXPECT_FALSE(label.Transparent());
  EXPECT_TRUE(label.ControlStyle().Contains(csOpaque));
}

TEST(DrLabelConstruction, ANewLabelShowsAOnePixelHighlightShadowAndNoFrame) {
  FormFixture f(120, 60, clBtnFace);
  auto* label = new TDRLabel(f.form);
  label->SetParent(f.form);
  // Only the position is set; width and height are left to AutoSize, so the loops below ask the
  // label for its size.
  label->SetLeft(5);
  label->SetTop(5);
  label->SetCaption("Label");
  f.Paint();
  const TColor text = Direct(label->Font()->Color());
  const TColor shadow = Direct(clBtnHighlight);
  // Each pixel is sorted into text, shadow or background, and any other colour fails. The counts
  // keep the test from passing on a label that drew nothing.
  int shadows = 0, texts = 0;
  for (int y = 0; y < label->Height(); ++y)
    for (int x = 0; x < label->Width(); ++x) {
      const TColor c = f.Pixel(5 + x, 5 + y);
      if (c == text) {
        ++texts;
      } else if (c == shadow) {
        ++shadows;
        // Every shadow pixel lies one pixel right and down of a text pixel.
        EXPECT_EQ(f.Pixel(5 + x - 1, 5 + y - 1), text) << x << ", " << y;
      } else {
        EXPECT_EQ(c, Direct(clBtnFace)) << x << ", " << y;
      }
    }
  EXPECT_GT(texts, 20);
  EXPECT_GT(shadows, 10);
}

// ---------------------------------------------------------------- the shadow

struct ShadowCase {
  // Becomes the last part of the test's name, so it has to be unique within the suite and made of
  // letters and digits only.
  const char* name;
  uint8_t deep;
  TColor shadow;
  bool enabled;
};
// LabelFixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DrLabelShadow : public LabelFixture, public ::testing::WithParamInterface<ShadowCase> {};

// The text proper lies on top; the shadow shows where the text moved by
// (Deep, Deep) does not cover it; everything else is the background.
TEST_P(DrLabelShadow, IsTheTextMovedByDeepBeneathTheText) {
  const ShadowCase& c = GetParam();
  label->SetDeep(c.deep);
  label->SetShadowColor(c.shadow);
  label->SetEnabled(c.enabled);
  // Called after the setters, because the ink's colour depends on Enabled. It ends with a paint
  // that has the shadow back, which is the picture the loop below examines.
  const std::set<std::pair<int, int>> ink = TextAlone();
  // Without enough ink the loop would merely prove that an empty label is empty.
  ASSERT_GT(ink.size(), 30u);
  const TColor textColor = Direct(c.enabled ? kText : clGrayText);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The text is asked about first because it covers the shadow. With Deep 2 and ink at (20,
      // 10), pixel (22, 12) must have the shadow's colour, unless the text has ink there as well.
      TColor want = kLabelColor;
      if (ink.count({x, y}) != 0) {
        want = textColor;
      } else if (ink.count({x - c.deep, y - c.deep}) != 0) {
        want = Direct(c.shadow);
      }
      ASSERT_EQ(At(x, y), want) << "at (" << x << ", " << y << ")";
    }
}

// The disabled case expects grey text over a shadow in the unchanged ShadowColor: disabling
// affects the text only.
INSTANTIATE_TEST_SUITE_P(Cases, DrLabelShadow,
                         ::testing::Values(ShadowCase{"OnePixel", 1, kShadow, true},
                                           ShadowCase{"TwoPixels", 2, kShadow, true},
                                           ShadowCase{"SystemColour", 1, clBtnShadow, true},
                                           ShadowCase{"DisabledGreyOverTheNormalShadow", 2, kShadow, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LabelFixture, Ctl3DOffDrawsTheTextAlone) {
  label->SetShadowColor(kShadow);
  f.Paint();
  // Shows that there is a shadow to lose, so that the empty set further down means something.
  EXPECT_GT(PixelsOf(kShadow).size(), 0u);
  label->SetCtl3D(false);
  f.Paint();
  EXPECT_TRUE(PixelsOf(kShadow).empty());
  EXPECT_GT(PixelsOf(Direct(kText)).size(), 30u);
}

TEST_F(LabelFixture, DeepTakesOnlyOneAndTwoAndKeepsTheSize) {
  // Starting from the constructor's 1, each of these values has to be dropped rather than clamped:
  // 3 does not become 2.
  for (const uint8_t ignored : {0, 3, 4, 255}) {
    label->SetDeep(ignored);
    EXPECT_EQ(label->Deep(), 1) << int{ignored};
  }
  label->SetDeep(2);
  EXPECT_EQ(label->Deep(), 2);
  // From 2, bad values leave 2 in place, so a rejected value keeps the last accepted one and does
  // not fall back to the default.
  label->SetDeep(0);
  label->SetDeep(3);
  EXPECT_EQ(label->Deep(), 2);
  EXPECT_EQ(label->Width(), kWidth);
  EXPECT_EQ(label->Height(), kHeight);
}

TEST_F(LabelFixture, AFontColourEqualToTheColourDrawsNoTextAndNoShadow) {
  label->SetBorder(boSingle);
  label->Font()->SetColor(kLabelColor);
  f.Paint();
  const TColor frame = Direct(clWindowFrame);
  // Each pixel that is not background must belong to the frame, so neither text nor shadow can
  // have been drawn.
  EXPECT_EQ(NotOf(kLabelColor), zd_test::CountColor(f.Surface(), label->BoundsRect(), frame));
  // The frame runs round a rectangle of 89 x 29 pixels, one less than the label each way. Its four
  // sides have 178 + 58 pixels, and the 4 corners were counted twice: 232.
  EXPECT_EQ(zd_test::CountColor(f.Surface(), label->BoundsRect(), frame), 2 * (kWidth - 1) + 2 * (kHeight - 1) - 4);
  // Also disabled: the test is on the font colour, not the grey it would draw in.
  label->SetEnabled(false);
  f.Paint();
  EXPECT_TRUE(PixelsOf(Direct(clGrayText)).empty());
}

TEST_F(LabelFixture, TheColourTestComparesTheNumbersNotTheShades) {
  // clBtnFace and the colour it resolves to are different numbers: the text
  // is drawn, invisibly, and the shadow shows.
  label->SetColor(clBtnFace);
  label->Font()->SetColor(Direct(clBtnFace));
  label->SetShadowColor(kShadow);
  f.Paint();
  // The text has the shade of the background but still covers part of the shadow, so only the
  // uncovered rest is counted.
  EXPECT_GT(PixelsOf(kShadow).size(), 10u);
}

TEST_F(LabelFixture, TransparentLeavesTheParentBeneath) {
  label->SetTransparent(true);
  label->Font()->SetColor(kLabelColor);  // no text: only what lies beneath shows
  f.form->Invalidate();
  f.Paint();
  // The label's own colour must not appear anywhere in its area; each pixel there is the form's.
  EXPECT_EQ(NotOf(kFormColor), 0);
}

// ---------------------------------------------------------------- frames

struct BorderCase {
  TDRBorder border;
  TColor topLeft, bottomRight;  // clNone: no frame
};
// Fixture and parameter are combined as in DrLabelShadow.
class DrLabelBorder : public LabelFixture, public ::testing::WithParamInterface<BorderCase> {};

// Frame3D on the client rectangle less one pixel on the right and bottom:
// the top row and left column (less the far corners) in the first colour,
// the right column and bottom row one pixel in, with the top-right and
// bottom-left corners, in the second; the last column and row stay
// background.
TEST_P(DrLabelBorder, FramesOnePixelInsideTheRightAndBottomEdges) {
  const BorderCase& c = GetParam();
  // With no caption there is neither text nor shadow, and what differs from the background is the
  // frame.
  label->SetCaption("");
  label->SetBorder(c.border);
  f.Paint();
  // The frame's last column is 88 and its last row 28; column 89 and row 29 stay background.
  const int r = kWidth - 2, b = kHeight - 2;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      TColor want = kLabelColor;
      if (c.topLeft != clNone && x <= r && y <= b) {
        // Right and bottom are tested before left and top, which gives the corners (88, 0) and (0,
        // 28) the second colour.
        if (x == r || y == b) {
          want = Direct(c.bottomRight);
        } else if (x == 0 || y == 0) {
          want = Direct(c.topLeft);
        }
      }
      ASSERT_EQ(At(x, y), want) << "at (" << x << ", " << y << ")";
    }
}

// The cases are named by the number of the border style, 0 to 3.
INSTANTIATE_TEST_SUITE_P(Cases, DrLabelBorder,
                         ::testing::Values(BorderCase{boNone, clNone, clNone},
                                           BorderCase{boSingle, clWindowFrame, clWindowFrame},
                                           BorderCase{boRaised, clBtnHighlight, clBtnShadow},
                                           BorderCase{boLowered, clBtnShadow, clBtnHighlight}),
                         [](const auto& p) { return std::to_string(static_cast<int>(p.param.border)); });

TEST(DrLabelBorderColours, OutsideTheEnumerationNoFrame) {
  // Red is not a colour of any frame here, so the last two checks can only pass if the call wrote
  // both variables. What they hold after a call that returned false is not checked.
  TColor a = clRed, b = clRed;
  EXPECT_FALSE(drlabel::BorderColors(static_cast<TDRBorder>(7), a, b));
  EXPECT_FALSE(drlabel::BorderColors(boNone, a, b));
  EXPECT_TRUE(drlabel::BorderColors(boLowered, a, b));
  EXPECT_EQ(a, clBtnShadow);
  EXPECT_EQ(b, clBtnHighlight);
}

// ---------------------------------------------------------------- setters

TEST_F(LabelFixture, SettersInvalidateAndTheNextPaintShows) {
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // Each step has to set a value different from the fixture's, since a setter given the value it
  // already has does not invalidate.
  const std::vector<Step> steps = {
      {"Border", [&] { label->SetBorder(boRaised); }},        {"Ctl3D", [&] { label->SetCtl3D(false); }},
      {"ShadowColor", [&] { label->SetShadowColor(clRed); }}, {"Deep", [&] { label->SetDeep(2); }},
      {"HiColor", [&] { label->SetHiColor(clRed); }},         {"LoColor", [&] { label->SetLoColor(clRed); }},
      {"BlinkInterval", [&] { label->SetInterval(500); }},    {"Blink", [&] { label->SetBlink(blHiLo); }},
  };
  for (const Step& s : steps) {
    // Clears what the step before left pending, so that the flag seen afterwards comes from this
    // one setter.
    f.Paint();
    EXPECT_FALSE(f.form->PaintPending()) << s.what;
    s.change();
    EXPECT_TRUE(f.form->PaintPending()) << s.what;
  }
  // The same value again invalidates nothing.
  f.Paint();
  // These must be the same values as in the steps above; whoever changes one there has to change
  // it here as well.
  label->SetBorder(boRaised);
  label->SetCtl3D(false);
  label->SetShadowColor(clRed);
  label->SetDeep(2);
  label->SetHiColor(clRed);
  label->SetLoColor(clRed);
  label->SetInterval(500);
  label->SetBlink(blHiLo);
  EXPECT_FALSE(f.form->PaintPending());
}

TEST_F(LabelFixture, BlinkIntervalGoesToTheTimerUnchecked) {
  label->SetInterval(120);
  EXPECT_EQ(label->BlinkTimer()->Interval(), 120u);
  label->SetInterval(0);
  EXPECT_EQ(label->BlinkTimer()->Interval(), 0u);
  label->SetInterval(-1);
  // The property stays signed and returns -1, while the timer's unsigned 32-bit interval wraps
  // round to 4294967295 ms, about 49 days.
  EXPECT_EQ(label->BlinkInterval(), -1);
  EXPECT_EQ(label->BlinkTimer()->Interval(), 4294967295u);
  // Such a timer never ticks in practice.
  label->SetBlink(blBlink);
  // 100 seconds would be over 300 ticks at the default interval. The unchanged font colour shows
  // that none came, as a single one would have hidden the text.
  f.host.Advance(100000);
  EXPECT_EQ(label->Font()->Color(), kText);
}

// ---------------------------------------------------------------- text layout

// Draws `text` with DrawTextA in the label's font on a bitmap of the label's
// size: the pixels the label's text should have.
std::set<std::pair<int, int>> DrawnAlone(TDRLabel* label, const std::string& text, UINT format) {
  // Black on white whatever the label's colours are: the result is a set of positions, which can
  // be compared directly with what PixelsOf finds in the label's text colour.
  TBitmap b(label->Width(), label->Height(), pf24bit);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(TRect(0, 0, b.Width(), b.Height()));
  b.Canvas()->SetFont(*label->Font());
  // Set after the label's font has been taken over, because that font brings its own colour.
  b.Canvas()->Font()->SetColor(clBlack);
  // A clear brush keeps the text from painting a background of its own behind the characters.
  b.Canvas()->Brush()->SetStyle(bsClear);
  RECT r{0, 0, b.Width(), b.Height()};
  // The length is passed explicitly, so the caller decides how many characters are drawn. The
  // rectangle is the label's whole client area, without any inset for a frame.
  DrawTextA(b.Canvas()->Handle(), text.data(), static_cast<int>(text.size()), &r, format);
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixelColor(x, y) == clBlack) out.insert({x, y});
  return out;
}

// The rows of text lines: [first, last] row bands that hold ink.
std::vector<std::pair<int, int>> Bands(const std::set<std::pair<int, int>>& ink) {
  // The set sorts the rows and drops repeats, which the merging below relies on. Ink in rows 3, 4,
  // 5, 9 and 10 gives the bands [3, 5] and [9, 10]; no ink gives no bands.
  std::set<int> rows;
  for (const auto& p : ink) rows.insert(p.second);
  std::vector<std::pair<int, int>> bands;
  for (int y : rows) {
    if (!bands.empty() && bands.back().second == y - 1) {
      bands.back().second = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

TEST_F(LabelFixture, TextIsWordWrappedFromTheTopWhateverWordWrapAndLayoutSay) {
  label->SetCaption("one two three four five");
  // Word wrap off and bottom layout ask for the opposite of what is expected, so a label that
  // followed either would fail.
  label->SetWordWrap(false);
  label->SetLayout(tlBottom);
  label->SetCtl3D(false);
  f.Paint();
  const std::set<std::pair<int, int>> ink = PixelsOf(Direct(kText));
  EXPECT_EQ(ink, DrawnAlone(label, "one two three four five", DT_WORDBREAK | DT_EXPANDTABS));
  // At least two bands show that the caption really broke at 90 pixels; on a single line the
  // comparison would say nothing about wrapping.
  EXPECT_GE(Bands(ink).size(), 2u);
  EXPECT_LT(Bands(ink).front().first, 4);  // starts at the top
}

TEST_F(LabelFixture, CentredAlignmentCentresEveryWrappedLine) {
  label->SetAlignment(taCenter);
  label->SetCaption("a bb ccc dddd eeeee ffffff");
  // Narrow enough to break the caption into several lines, and high enough to show them: the label
  // now ends at row 71 of the form's 80.
  label->SetBounds(kLeft, kTop, 50, 60);
  label->SetCtl3D(false);
  f.form->Invalidate();
  f.Paint();
  const std::set<std::pair<int, int>> ink = PixelsOf(Direct(kText));
  EXPECT_EQ(ink, DrawnAlone(label, "a bb ccc dddd eeeee ffffff", DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER));
  const auto bands = Bands(ink);
  ASSERT_GE(bands.size(), 3u);
  for (const auto& band : bands) {
    // Both start outside the label, so the first ink pixel replaces them. The left margin is lo
    // and the right one 49 - hi: ink from 10 to 38 has margins of 10 and 11, a difference of 1,
    // which passes.
    int lo = 1000, hi = -1;
    for (const auto& p : ink)
      if (p.second >= band.first && p.second <= band.second) {
        lo = std::min(lo, p.first);
        hi = std::max(hi, p.first);
      }
    // The margins left and right of the line's ink differ by the rounding
    // and the glyphs' side bearings only.
    EXPECT_LE(std::abs(lo - (50 - 1 - hi)), 2) << "line at " << band.first << ": " << lo << " .. " << hi;
  }
}

TEST_F(LabelFixture, RightAlignmentAndTabs) {
  label->SetAlignment(taRightJustify);
  label->SetCaption("a\tb");
  label->SetCtl3D(false);
  f.Paint();
  // DT_EXPANDTABS must be in the format here too, as the tab's width decides where a right-aligned
  // line begins.
  EXPECT_EQ(PixelsOf(Direct(kText)), DrawnAlone(label, "a\tb", DT_WORDBREAK | DT_EXPANDTABS | DT_RIGHT));
}

TEST_F(LabelFixture, WithoutAcceleratorsEveryAmpersandIsDrawn) {
  label->SetCtl3D(false);
  label->SetCaption("A&&B");  // with accelerators: "A&B"
  f.Paint();
  // The doubled ampersand drawn with accelerators on gives the picture of a literal A&B, which the
  // caption without accelerators must then match.
  const std::set<std::pair<int, int>> doubled = PixelsOf(Direct(kText));
  label->SetCaption("A&B");
  label->SetShowAccelChar(false);
  f.Paint();
  EXPECT_EQ(PixelsOf(Direct(kText)), doubled);
  // With accelerators the single ampersand underlines the B instead.
  label->SetShowAccelChar(true);
  f.Paint();
  EXPECT_NE(PixelsOf(Direct(kText)), doubled);
}

TEST_F(LabelFixture, ACaptionIsDrawnUpToItsTwoHundredFiftyFifthCharacter) {
  std::string caption;
  // Words of seven characters, "abc0de " and so on with a changing digit, so that the text can
  // wrap and neighbouring words differ.
  for (int i = 0; caption.size() < 300; ++i) caption += "abc" + std::to_string(i % 10) + "de ";
  caption.resize(300);
  // Indexes 254 and 255 are the 255th and 256th characters, here a c and a digit. If either were a
  // blank, drawing it or leaving it out would look the same and the comparisons would lose their
  // meaning.
  ASSERT_NE(caption[254], ' ');
  ASSERT_NE(caption[255], ' ');
  // The label reaches exactly to the form's right and bottom edges, 10 + 130 and 12 + 68. With the
  // tiny font this makes room for the characters round the limit.
  label->SetBounds(kLeft, kTop, 130, 68);
  label->SetCtl3D(false);
  label->Font()->SetHeight(-6);
  // Lets the label itself draw a caption and returns its ink, so that captions of different
  // lengths can be compared under the same settings.
  const auto drawn = [&](const std::string& text) {
    label->SetCaption(text);
    f.form->Invalidate();
    f.Paint();
    return PixelsOf(Direct(kText));
  };
  const auto full = drawn(caption);
  // These two checks fix the limit from both sides: cutting at 255 changes nothing, and cutting at
  // 254 loses a visible character.
  EXPECT_EQ(full, drawn(caption.substr(0, 255)));
  EXPECT_NE(full, drawn(caption.substr(0, 254)));
  // The 256th character would show in the label, had it been drawn.
  EXPECT_EQ(full, DrawnAlone(label, caption.substr(0, 255), DT_WORDBREAK | DT_EXPANDTABS));
  EXPECT_NE(full, DrawnAlone(label, caption.substr(0, 256), DT_WORDBREAK | DT_EXPANDTABS));
}

TEST(DrLabelTextFormat, AlignmentTabsBreaksAndPrefixes) {
  struct Case {
    TAlignment alignment;
    bool accel;
    UINT format;
  };
  // The numbers are sums of the DrawText flags: DT_WORDBREAK 0x10 and DT_EXPANDTABS 0x40 make
  // 0x50, DT_CENTER adds 1, DT_RIGHT adds 2, and DT_NOPREFIX adds 0x800 when accelerators are off.
  // Right-aligned without accelerators is therefore 0x852.
  const Case cases[] = {
      {taLeftJustify, true, 0x50},   {taRightJustify, true, 0x52},   {taCenter, true, 0x51},
      {taLeftJustify, false, 0x850}, {taRightJustify, false, 0x852}, {taCenter, false, 0x851},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drlabel::TextFormat(c.alignment, c.accel), c.format) << c.alignment << " " << c.accel;
}

TEST(DrLabelSize, ZeroSizeAndAHugeCaptionFailNothing) {
  FormFixture f(60, 40, 0x00102030);
  auto* label = new TDRLabel(f.form);
  label->SetParent(f.form);
  // Must be off, or the label would grow to fit the caption instead of staying at zero size.
  label->SetAutoSize(false);
  label->SetBounds(5, 5, 0, 0);
  label->SetBorder(boRaised);
  label->SetCaption(std::string(100000, 'W'));
  label->SetBlink(blBlink);
  // Three ticks at the default 300 ms, so the blinking runs on a label without any area too.
  f.host.Advance(1000);
  f.Paint();
  // All 2400 pixels of the form keep its colour: a label of no size draws neither text nor frame
  // outside itself.
  EXPECT_EQ(zd_test::CountColor(f.Surface(), TRect(0, 0, 60, 40), 0x00102030), 60 * 40);
  // One pixel: the frame's rectangle is empty, only the background shows.
  label->SetBlink(blNone);
  label->SetColor(clRed);
  label->SetCaption("");
  label->SetBounds(5, 5, 1, 1);
  f.Paint();
  EXPECT_EQ(f.Pixel(5, 5), clRed);
}

// ---------------------------------------------------------------- blinking

TEST_F(LabelFixture, BlinkHidesTheTextForOneIntervalAndShowsItForTheNext) {
  label->SetShadowColor(kShadow);
  label->SetBlink(blBlink);
  // Switching to blBlink saves the font colour of that moment, here the fixture's navy and not the
  // constructor's colour.
  EXPECT_EQ(label->SavedFontColor(), kText);
  EXPECT_TRUE(label->BlinkTimer()->Enabled());
  f.Paint();
  // Counts text and shadow together, so that a shadow left behind while the text is hidden would
  // be noticed.
  const int shown = NotOf(kLabelColor);
  ASSERT_GT(shown, 30);
  // One millisecond before the tick nothing may have changed; the next Advance completes the
  // interval.
  f.host.Advance(299);
  EXPECT_EQ(NotOf(kLabelColor), shown);
  f.host.Advance(1);  // 300 ms: text and shadow gone
  // Hiding works by giving the font the label's own colour. The rule that equal colours draw no
  // text then removes the shadow along with it.
  EXPECT_EQ(label->Font()->Color(), kLabelColor);
  EXPECT_EQ(NotOf(kLabelColor), 0);
  f.host.Advance(299);
  EXPECT_EQ(NotOf(kLabelColor), 0);
  f.host.Advance(1);  // 600 ms: back
  EXPECT_EQ(label->Font()->Color(), kText);
  EXPECT_EQ(NotOf(kLabelColor), shown);
  f.host.Advance(300);  // hidden again; switching off brings the saved colour back
  EXPECT_EQ(NotOf(kLabelColor), 0);
  label->SetBlink(blNone);
  EXPECT_FALSE(label->BlinkTimer()->Enabled());
  EXPECT_EQ(label->Font()->Color(), kText);
  f.Paint();
  EXPECT_EQ(NotOf(kLabelColor), shown);
  // Ten intervals with the timer off: no late tick may touch the font again.
  f.host.Advance(3000);
  EXPECT_EQ(label->Font()->Color(), kText);
}

TEST_F(LabelFixture, HiLoAlternatesTheTextColourAndKeepsTheShadow) {
  label->SetShadowColor(kShadow);
  f.Paint();
  // Taken before blinking starts. Only the text's colour alternates, so the same shadow pixels
  // must be found after each tick.
  const std::set<std::pair<int, int>> shadow = PixelsOf(kShadow);
  label->SetBlink(blHiLo);
  f.host.Advance(300);
  // A tick sets LoColor if the font has HiColor, and HiColor in every other case. The first tick
  // thus gives blue.
  EXPECT_EQ(label->Font()->Color(), clBlue);
  EXPECT_GT(PixelsOf(clBlue).size(), 30u);
  EXPECT_EQ(PixelsOf(kShadow), shadow);
  f.host.Advance(300);
  EXPECT_EQ(label->Font()->Color(), clNavy);
  EXPECT_EQ(PixelsOf(kShadow), shadow);
  f.host.Advance(300);
  EXPECT_EQ(label->Font()->Color(), clBlue);
  // The font is blue at this point, which was HiColor until this line; neither setter recolours
  // the text by itself.
  label->SetHiColor(clRed);
  label->SetLoColor(clGreen);
  f.host.Advance(300);  // blue is neither: HiColor
  EXPECT_EQ(label->Font()->Color(), clRed);
  f.host.Advance(300);
  EXPECT_EQ(label->Font()->Color(), clGreen);
}

TEST(DrLabelBlink, HiLoOnANewLabelStartsWithBlueThenNavy) {
  FormFixture f;
  auto* label = new TDRLabel(f.form);
  label->SetParent(f.form);
  // The constructor's font colour is not HiColor, so the sequence begins with blue although
  // nothing was set up.
  label->SetBlink(blHiLo);
  f.host.Advance(300);
  EXPECT_EQ(label->Font()->Color(), clBlue);
  f.host.Advance(300);
  EXPECT_EQ(label->Font()->Color(), clNavy);
}

// Switching to blHiLo, or to blNone, puts back the colour saved at the last
// switch to blBlink (or by the constructor), not the colour just before.
TEST(DrLabelBlink, TheSavedColourIsTheOneOfTheLastSwitchToBlink) {
  FormFixture f;
  auto* label = new TDRLabel(f.form);
  label->SetParent(f.form);
  const TColor original = label->Font()->Color();
  // Red is assigned without a switch to blBlink, so it is never saved and is lost at the next
  // SetBlink.
  label->Font()->SetColor(clRed);
  label->SetBlink(blHiLo);  // back to the constructor's colour
  EXPECT_EQ(label->Font()->Color(), original);
  f.host.Advance(300);
  EXPECT_EQ(label->Font()->Color(), clBlue);
  label->SetBlink(blNone);
  EXPECT_EQ(label->Font()->Color(), original);
  label->Font()->SetColor(clGreen);
  label->SetBlink(blBlink);  // saves green
  EXPECT_EQ(label->SavedFontColor(), clGreen);
  f.host.Advance(300);
  // At this moment the text is hidden and the font has the label's colour. Saving again here would
  // make the text vanish for good; instead the saved green returns.
  label->SetBlink(blHiLo);  // green again, then blinking between the two
  EXPECT_EQ(label->Font()->Color(), clGreen);
  // Yellow meets the same fate as red above: blNone puts back the green of the last switch to
  // blBlink.
  label->Font()->SetColor(clYellow);
  label->SetBlink(blNone);
  EXPECT_EQ(label->Font()->Color(), clGreen);
}

TEST(DrLabelBlink, BlinksInTheFormDesignerToo) {
  FormFixture f;
  // Set before the label is created, so that the label joins a form already in design mode; the
  // assertion below confirms that the state reached it.
  f.form->SetDesigning(true);
  auto* label = new TDRLabel(f.form);
  label->SetParent(f.form);
  ASSERT_TRUE(label->ComponentState().Contains(csDesigning));
  label->SetBlink(blHiLo);
  f.host.Advance(300);
  EXPECT_EQ(label->Font()->Color(), clBlue);
}

// The mouse events are the base label's: once per crossing.
TEST_F(LabelFixture, MouseEnterAndLeaveOncePerCrossing) {
  std::vector<std::string> log;
  // The sender is checked too: an event with another sender is logged with a question mark and
  // fails the comparison.
  label->OnMouseEnter = [&](TObject* s) { log.push_back(s == label ? "enter" : "enter?"); };
  label->OnMouseLeave = [&](TObject* s) { log.push_back(s == label ? "leave" : "leave?"); };
  // The path starts outside, moves twice inside (one enter), goes to (103, 21) right of the label
  // (leave), back in at (11, 13), and out again at (1, 1).
  for (const TPoint p : {TPoint{2, 2}, TPoint{kLeft + 5, kTop + 5}, TPoint{kLeft + 40, kTop + 9},
                         TPoint{kLeft + kWidth + 3, kTop + 9}, TPoint{kLeft + 1, kTop + 1}, TPoint{1, 1}})
    f.form->HostMouse(WM_MOUSEMOVE, p.X, p.Y, {});
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

// ---------------------------------------------------------------- class information

TEST(DrLabelClassInfo, PublishesTheLabelsPropertiesThenItsOwn) {
  const ClassInfo& info = GetClassInfo<TDRLabel>();
  EXPECT_EQ(info.Parent(), &GetClassInfo<TLabel>());
  std::vector<std::string> own;
  // Set at the first property of the label's own. An inherited one found after it would mean that
  // the order, base class first, is broken.
  bool ownStarted = false;
  for (const PropInfo& p : info.Properties()) {
    if (p.DeclaringClass() == "TDRLabel") {
      own.push_back(p.Name());
      ownStarted = true;
    } else {
      EXPECT_FALSE(ownStarted) << p.Name() << " after the label's own properties";
    }
  }
  EXPECT_EQ(own, (std::vector<std::string>{"HiColor", "LoColor", "Border", "Ctl3D", "BlinkInterval", "Blink",
                                           "ShadowColor", "Deep"}));
  for (const std::string& name : own) {
    const PropInfo* p = info.FindProperty(name);
    // Only ShadowColor declares a default. The others are therefore written even when they still
    // have the constructor's value, which the streaming test below relies on.
    EXPECT_EQ(p->HasDefault(), name == "ShadowColor") << name;
  }
  TDRLabel label(nullptr);
  EXPECT_TRUE(info.FindProperty("ShadowColor")->IsDefault(&label));
  // Pins the places of the enumerators: boLowered is the fourth border style and blHiLo the third
  // blink mode.
  EXPECT_EQ(info.FindProperty("Border")->Enum()->NameOf(3), "boLowered");
  EXPECT_EQ(info.FindProperty("Blink")->Enum()->NameOf(2), "blHiLo");
  // The limit is that of the byte type. That only 1 and 2 are accepted is the setter's rule and
  // does not show in the class information.
  EXPECT_EQ(info.FindProperty("Deep")->MaxValue(), 255);
  for (const char* inherited : {"Caption", "Font", "Alignment", "ShowAccelChar", "Transparent", "OnClick"})
    EXPECT_NE(info.FindProperty(inherited), nullptr) << inherited;
}

TEST(DrLabelStreaming, AStoredLabelComesBackAsSaved) {
  // HiColor, LoColor and Ctl3D are left out on purpose: the written text must contain them all the
  // same, with the constructor's values.
  const char* text =
      "object F: TForm\n"
      "  Width = 200\n"
      "  Height = 80\n"
      "  object Readout: TDRLabel\n"
      "    Left = 4\n"
      "    Top = 4\n"
      "    Caption = '7.055 MHz'\n"
      "    Border = boLowered\n"
      "    BlinkInterval = 150\n"
      "    Blink = blHiLo\n"
      "    ShadowColor = clBlack\n"
      "    Deep = 2\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadForm(text, "label.dfm"));
  auto* label = dynamic_cast<TDRLabel*>(root->FindComponent("Readout"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Border(), boLowered);
  EXPECT_EQ(label->Blink(), blHiLo);
  EXPECT_EQ(label->Deep(), 2);
  // Reading goes through to the timer: the stored Blink starts it and the stored BlinkInterval
  // sets its pace, with no further call.
  EXPECT_TRUE(label->BlinkTimer()->Enabled());
  EXPECT_EQ(label->BlinkTimer()->Interval(), 150u);
  const std::string written = WriteForm(root.get());
  for (const char* line : {"HiColor = clBlue", "LoColor = clNavy", "Border = boLowered", "Ctl3D = True",
                           "BlinkInterval = 150", "Blink = blHiLo", "ShadowColor = clBlack", "Deep = 2"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
  // The label's timer is its own, not a component of the form.
  EXPECT_EQ(written.find("TTimer"), std::string::npos) << written;
}

// ---------------------------------------------------------------- reference images

TEST(DrLabelReference, MainStates) {
  struct Case {
    // Names the reference image within the "drlabel" group, so renaming a case also changes which
    // image it is compared with.
    const char* name;
    std::function<void(TDRLabel*)> setup;
  };
  const std::vector<Case> cases = {
      {"default", [](TDRLabel*) {}},
      {"engraved-lowered",
       [](TDRLabel* l) {
         l->SetBorder(boLowered);
         l->SetShadowColor(clBtnShadow);
         l->SetDeep(2);
       }},
      {"raised-frame", [](TDRLabel* l) { l->SetBorder(boRaised); }},
      {"single-frame-disabled",
       [](TDRLabel* l) {
         l->SetBorder(boSingle);
         l->SetEnabled(false);
       }},
      {"readout",
       [](TDRLabel* l) {
         l->SetColor(clBlack);
         l->Font()->SetColor(clLime);
         l->Font()->SetHeight(-16);
         l->SetShadowColor(clGreen);
         l->SetBorder(boLowered);
         l->SetCaption("14 250.000 kHz");
       }},
      {"centred-wrap",
       [](TDRLabel* l) {
         l->SetAlignment(taCenter);
         l->SetCaption("Tuned to the centre of the band");
       }},
  };
  for (const Case& c : cases) {
    // A new form for each case, so that no setting of one picture carries over into the next.
    FormFixture f(130, 50, clBtnFace);
    auto* label = new TDRLabel(f.form);
    label->SetParent(f.form);
    label->SetAutoSize(false);
    label->SetBounds(4, 4, 122, 42);
    label->SetCaption("Frequency & Mode");
    // Runs after the common settings, so a case can replace any of them, as the readout does with
    // the caption.
    c.setup(label);
    f.Paint();
    // Takes the whole form with the margin of 4 pixels round the label, so that anything drawn
    // outside the label's bounds spoils the match as well.
    std::unique_ptr<TBitmap> shot = f.Grab(TRect(0, 0, 130, 50));
    zd_test::ExpectMatchesReference(shot.get(), "drlabel", c.name);
  }
}

}  // namespace
