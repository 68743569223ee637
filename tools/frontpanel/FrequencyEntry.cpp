/*
 * Shows a frequency and lets the user type a new one, step it with keys or turn single digits with
 * the wheel. Outside an entry it paints FText, which SetText supplies; the first accepted
 * character sets FEditing, and FTyped is shown until OnEntry accepts it or it is abandoned.
 * KeyDown handles the command keys and DoKeyPress collects the characters. Steps, nudges and
 * entries go out through hooks, and the resulting reading has to come back through SetText.
 */
#include "FrequencyEntry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "vcl/Messages.h"

namespace {
const TColor kTypingColor = static_cast<TColor>(RGB(255, 200, 60));
const TColor kRefusedColor = static_cast<TColor>(RGB(255, 70, 60));
const TColor kFocusColor = static_cast<TColor>(RGB(150, 170, 150));

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUnit(char c) { return c == 'k' || c == 'K' || c == 'm' || c == 'M'; }
}  // namespace

TFrequencyEntry::TFrequencyEntry(TComponent* owner) : TCustomControl(owner) {
  SetName("FrequencyEntry");
  SetTabStop(true);
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  HandleMessage(WM_GETDLGCODE, &TFrequencyEntry::WMGetDlgCode);
  HandleMessage(CM_MOUSELEAVE, &TFrequencyEntry::CMMouseLeave);
}

void TFrequencyEntry::TakePlaceOf(const TDRLabel* label) {
  SetParent(label->Parent());
  SetBounds(label->Left(), label->Top(), label->Width(), label->Height());
  SetColor(label->Color());
  Font()->Assign(*label->Font());
  FAlignment = label->Alignment();
  // clNone stands for no shadow, and Paint tests for it.
  FShadowColor = label->Ctl3D() ? label->ShadowColor() : clNone;
  FDeep = label->Deep();
  FBorder = label->Border();
  SetVisible(label->Visible());  // a layout that hides the readout hides the entry
  Invalidate();
}

void TFrequencyEntry::SetText(const std::string& text) {
  if (text == FText) return;
  FText = text;
  // A shorter text may no longer have the hovered digit.
  if (FHover >= static_cast<int>(FText.size())) FHover = -1;
  // During an entry FText is not on screen; Abandon repaints when the entry ends.
  if (!FEditing) Invalidate();
}

// The unit letter is shown as the unit after the cursor: "7.1" reads "7.1_ kHz" and "7.1M" reads
// "7.1_ MHz".
std::string TFrequencyEntry::ShownText() const {
  if (!FEditing) return FText;
  const bool mhz = !FTyped.empty() && (FTyped.back() == 'm' || FTyped.back() == 'M');
  const std::string number = !FTyped.empty() && IsUnit(FTyped.back()) ? FTyped.substr(0, FTyped.size() - 1) : FTyped;
  return number + "_" + (mhz ? " MHz" : " kHz");
}

// The result is in Hz, and a number without a letter is in kHz: "7131.4" and "7.1314M" both give
// 7131400.
std::optional<double> TFrequencyEntry::ParseEntry(const std::string& typed) {
  std::string number = typed;
  double scale = 1e3;
  if (!number.empty() && IsUnit(number.back())) {
    scale = (number.back() == 'm' || number.back() == 'M') ? 1e6 : 1e3;
    number.pop_back();
  }
  if (number.empty() || number == "." || std::count(number.begin(), number.end(), '.') > 1) return std::nullopt;
  // With digits and one point at most, strtod reads the whole text; signs, exponents and spaces,
  // which it would also take, are refused here.
  if (!std::all_of(number.begin(), number.end(), [](char c) { return IsDigit(c) || c == '.'; })) return std::nullopt;
  const double value = std::strtod(number.c_str(), nullptr) * scale;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double TFrequencyEntry::PlaceValueHz(const std::string& text, size_t index) {
  // The number is the text's leading run of digits and its point.
  size_t end = 0;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
  if (index >= end || !IsDigit(text[index])) return 0;
  // Without a point, find gives npos and min puts the point just after the last digit.
  const size_t point = std::min(text.find('.'), end);
  // In "7131.400" the point is at 4: index 0 gives exponent 3, or 1 MHz; index 3 gives 0, or 1
  // kHz; index 5 gives -1, or 100 Hz.
  const int exponent = index < point ? static_cast<int>(point - index - 1) : -static_cast<int>(index - point);
  return 1e3 * std::pow(10.0, exponent);
}

// ------------------------------------------------------------------ keys

void TFrequencyEntry::WMGetDlgCode(TMessage& message) {
  // Up, Down and the page keys step the tuning. Left and Right are taken
  // too and do nothing: passed on, they would move the focus to a control
  // that may not show it.
  message.Result = DLGC_WANTARROWS;
}

void TFrequencyEntry::KeyDown(unsigned short& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const int steps = (Key == VK_PRIOR || Key == VK_NEXT) ? 10 : 1;
      // Page Up gives +10 and Down -1. An entry in progress is left as it is.
      if (OnStep) OnStep(Key == VK_UP || Key == VK_PRIOR ? steps : -steps);
      Key = 0;
      break;
    }
    case VK_BACK:
      // Deleting the last character keeps the entry open and empty; Escape, or leaving the
      // control, ends it.
      if (FEditing && !FTyped.empty()) {
        FTyped.pop_back();
        FRefused = false;
        Invalidate();
      }
      Key = 0;
      break;
    case VK_ESCAPE:
      Abandon();
      Key = 0;
      break;
    case VK_RETURN: {
      Key = 0;
      if (!FEditing) break;
      const std::optional<double> hz = ParseEntry(FTyped);
      // The entry ends only when OnEntry returns true. Otherwise, also when no hook is set, the
      // text stays in the refused colour to be corrected.
      if (hz && OnEntry && OnEntry(*hz)) {
        Abandon();
      } else {
        FRefused = true;
        Invalidate();
      }
      break;
    }
    default: break;
  }
}

void TFrequencyEntry::DoKeyPress(char& Key) {
  TCustomControl::DoKeyPress(Key);
  const char c = Key;
  if (!IsDigit(c) && c != '.' && !IsUnit(c)) return;  // Enter, Backspace, Escape: KeyDown's
  // Cleared before the tests below, so that a character the entry cannot take is used up as well.
  Key = 0;
  // Nothing follows the unit letter, a letter needs a number before it, and
  // an entry has at most kMaxTyped characters.
  const bool closed = !FTyped.empty() && IsUnit(FTyped.back());
  if (closed || FTyped.size() >= kMaxTyped || (IsUnit(c) && FTyped.empty())) return;
  if (!FEditing) {
    FEditing = true;
    FTyped.clear();
  }
  FTyped += c;
  FRefused = false;
  Invalidate();
}

void TFrequencyEntry::Abandon() {
  if (!FEditing) return;
  FEditing = false;
  FRefused = false;
  FTyped.clear();
  Invalidate();
}

void TFrequencyEntry::DoEnter() {
  TCustomControl::DoEnter();
  Invalidate();
}

void TFrequencyEntry::DoExit() {
  TCustomControl::DoExit();
  Abandon();
  // Abandon repaints only if an entry was open, but the focus frame has to go in either case.
  Invalidate();
}

// ------------------------------------------------------------------ mouse

void TFrequencyEntry::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (CanFocus() && !Focused()) SetFocus();
}

void TFrequencyEntry::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  SetHover(DigitAt(X));
}

void TFrequencyEntry::CMMouseLeave(TMessage& message) {
  Inherited(message);
  SetHover(-1);
}

bool TFrequencyEntry::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // The wheel's position comes in screen coordinates, while DigitAt expects an x within the
  // control.
  const int digit = DigitAt(ScreenToClient(MousePos).X);
  SetHover(digit);
  if (digit < 0 || FEditing) return true;
  // Whole notches only; a high-resolution wheel's parts add up.
  FWheelRemainder += WheelDelta;
  const int notches = FWheelRemainder / WHEEL_DELTA;
  FWheelRemainder -= notches * WHEEL_DELTA;
  const double place = PlaceValueHz(FText, static_cast<size_t>(digit));
  // Two notches up over the last digit before the point in "7131.400" call OnNudge with 2000 Hz.
  if (notches != 0 && OnNudge) OnNudge(notches * place);
  return true;
}

void TFrequencyEntry::SetHover(int index) {
  // Mouse moves within one digit end here without a repaint.
  if (index == FHover) return;
  FHover = index;
  Invalidate();
}

int TFrequencyEntry::TextLeft(const std::string& text) {
  // The font has to be set before measuring. DigitAt relies on this call too, as it measures
  // single characters on the same canvas afterwards.
  Canvas()->SetFont(*Font());
  const int width = Canvas()->TextWidth(text);
  switch (FAlignment) {
    case taLeftJustify: return 0;
    case taRightJustify: return Width() - width;
    default: return (Width() - width) / 2;
  }
}

int TFrequencyEntry::DigitAt(int x) {
  if (FEditing) return -1;
  int left = TextLeft(FText);
  for (size_t i = 0; i < FText.size(); ++i) {
    const int right = left + Canvas()->TextWidth(std::string(1, FText[i]));
    // The point and any text after the number have a place value of 0, so they count as no digit.
    if (x >= left && x < right) return PlaceValueHz(FText, i) > 0 ? static_cast<int>(i) : -1;
    left = right;
  }
  return -1;
}

// ------------------------------------------------------------------ painting

// As the readout label paints: the colour, the frame, the text's shadow and
// the text from the top; then the hovered digit's underline and the focus
// frame.
void TFrequencyEntry::Paint() {
  TControlCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  TColor topLeft = clNone, bottomRight = clNone;
  if (drlabel::BorderColors(FBorder, topLeft, bottomRight)) {
    TRect frame(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
    Frame3D(c, frame, topLeft, bottomRight, 1);
  }
  const std::string text = ShownText();
  // TextLeft also puts the control's font on the canvas, so it must come before the font colours
  // are set below.
  const int x = TextLeft(text);
  c->Brush()->SetStyle(bsClear);
  // The shadow is drawn first, so that the text lies over it; an entry is drawn without one.
  if (FShadowColor != clNone && !FEditing) {
    c->Font()->SetColor(FShadowColor);
    c->TextOut(x + FDeep, FDeep, text);
  }
  c->Font()->SetColor(!FEditing ? Font()->Color() : FRefused ? kRefusedColor : kTypingColor);
  c->TextOut(x, 0, text);

  if (FHover >= 0 && !FEditing && FHover < static_cast<int>(FText.size())) {
    const int from = x + c->TextWidth(FText.substr(0, static_cast<size_t>(FHover)));
    const int to = from + c->TextWidth(FText.substr(static_cast<size_t>(FHover), 1));
    // The underline is two pixels high and starts at least four above the bottom edge: at a height
    // of 30 it starts no lower than 26.
    const int y = std::min(c->TextHeight(FText) + 1, Height() - 4);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Font()->Color());
    c->FillRect({from, y, to, y + 2});
  }
  if (Focused()) {
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(kFocusColor);
    c->Rectangle(2, 2, Width() - 3, Height() - 3);
  }
}
