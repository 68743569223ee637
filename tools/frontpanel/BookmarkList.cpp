/*
 * Draws a scrolling list of text rows and turns keys, clicks and the wheel into a selection and
 * calls of OnChoose. FItemIndex is the selected row and FTopIndex the first one drawn; input
 * changes them through SetItemIndex and ScrollTo, which hold them within the rows and repaint on a
 * change. Paint, RowAt and the page keys all count with VisibleRows, so that what is drawn, hit
 * and paged agrees.
 */
#include "BookmarkList.h"

#include <algorithm>

#include "vcl/Messages.h"

namespace {
const TColor kBack = static_cast<TColor>(RGB(16, 20, 28));
const TColor kText = static_cast<TColor>(RGB(200, 210, 220));
const TColor kEmpty = static_cast<TColor>(RGB(110, 120, 130));
const TColor kSelected = static_cast<TColor>(RGB(40, 80, 130));
const TColor kFocus = static_cast<TColor>(RGB(150, 170, 150));
const TColor kEdge = static_cast<TColor>(RGB(60, 68, 80));
constexpr int kMargin = 3;
}  // namespace

TBookmarkList::TBookmarkList(TComponent* owner) : TCustomControl(owner) {
  SetName("BookmarkList");
  SetTabStop(true);
  // csOpaque says that the control covers its whole area itself, which Paint does by filling the
  // background first.
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  HandleMessage(WM_GETDLGCODE, &TBookmarkList::WMGetDlgCode);
}

void TBookmarkList::SetRows(std::vector<std::string> rows) {
  FRows = std::move(rows);
  // A selection past the new end moves to the last row: row 4 of five becomes row 2 of three, and
  // -1 when no rows are left.
  FItemIndex = std::min(FItemIndex, static_cast<int>(FRows.size()) - 1);
  ScrollTo(FTopIndex);
  Invalidate();
}

void TBookmarkList::SetEmptyText(const std::string& text) {
  FEmptyText = text;
  if (FRows.empty()) Invalidate();
}

// At least 1 even in a very low control, so that the page keys still move. A height of 66 gives
// (66 - 6) / 15 = 4 rows.
int TBookmarkList::VisibleRows() const { return std::max(1, (Height() - 2 * kMargin) / kRowHeight); }

int TBookmarkList::RowAt(int y) const {
  // Division rounds toward zero, so without this test a y in the top margin would count as the
  // first visible row.
  if (y < kMargin) return -1;
  const int row = FTopIndex + (y - kMargin) / kRowHeight;
  return row < static_cast<int>(FRows.size()) && row < FTopIndex + VisibleRows() ? row : -1;
}

void TBookmarkList::SetItemIndex(int index) {
  // While there are rows, an index below 0 becomes 0; only an empty list sets -1.
  index = FRows.empty() ? -1 : std::clamp(index, 0, static_cast<int>(FRows.size()) - 1);
  if (index >= 0 && index < FTopIndex) ScrollTo(index);
  // With four rows visible, index 5 gives a top of 2, so rows 2 to 5 show. Scrolling comes before
  // the test for an unchanged index, so that selecting the same row again brings it back after the
  // wheel moved it out of view.
  if (index >= FTopIndex + VisibleRows()) ScrollTo(index - VisibleRows() + 1);
  if (index == FItemIndex) return;
  FItemIndex = index;
  Invalidate();
}

void TBookmarkList::ScrollTo(int top) {
  // The inner max keeps the upper bound from falling below 0 when the rows do not fill the height.
  top = std::clamp(top, 0, std::max(0, static_cast<int>(FRows.size()) - VisibleRows()));
  if (top == FTopIndex) return;
  FTopIndex = top;
  Invalidate();
}

void TBookmarkList::WMGetDlgCode(TMessage& message) {
  // Up and Down move the selection; Left and Right do nothing (passed on,
  // they would move the focus to a control that may not show it).
  message.Result = DLGC_WANTARROWS;
}

void TBookmarkList::KeyDown(unsigned short& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int last = static_cast<int>(FRows.size()) - 1;
  switch (Key) {
    // With nothing selected Up starts at the last row, while Down goes from -1 to row 0.
    case VK_UP: SetItemIndex(FItemIndex < 0 ? last : FItemIndex - 1); break;
    case VK_DOWN: SetItemIndex(FItemIndex + 1); break;
    case VK_PRIOR: SetItemIndex(FItemIndex - VisibleRows()); break;
    case VK_NEXT: SetItemIndex(FItemIndex + VisibleRows()); break;
    case VK_HOME: SetItemIndex(0); break;
    case VK_END: SetItemIndex(last); break;
    case VK_RETURN:
      if (FItemIndex >= 0 && OnChoose) OnChoose(FItemIndex);
      break;
    // Other keys return with Key unchanged; those handled above set it to 0, which marks them as
    // used.
    default: return;
  }
  Key = 0;
}

void TBookmarkList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (CanFocus() && !Focused()) SetFocus();
  if (Button != mbLeft) return;
  const int row = RowAt(Y);
  if (row < 0) return;
  SetItemIndex(row);
  if (OnChoose) OnChoose(row);
}

bool TBookmarkList::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // Parts of a notch add up: three turns of 40 make one notch of 120, and what is left over waits
  // for the next message.
  FWheelRemainder += WheelDelta;
  const int notches = FWheelRemainder / WHEEL_DELTA;
  FWheelRemainder -= notches * WHEEL_DELTA;
  ScrollTo(FTopIndex - notches);  // up the wheel: up the list
  return true;
}

void TBookmarkList::DoEnter() {
  TCustomControl::DoEnter();
  Invalidate();
}

void TBookmarkList::DoExit() {
  TCustomControl::DoExit();
  Invalidate();
}

void TBookmarkList::Paint() {
  TControlCanvas* c = Canvas();
  const int w = Width(), h = Height();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(kBack);
  c->FillRect({0, 0, w, h});
  c->SetFont(*Font());
  if (FRows.empty()) {
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(kEmpty);
    c->TextRect({kMargin, kMargin, w - kMargin, h - kMargin}, kMargin + 3, kMargin, FEmptyText);
  }
  const int last = std::min(static_cast<int>(FRows.size()), FTopIndex + VisibleRows());
  for (int i = FTopIndex; i < last; ++i) {
    const TRect row{kMargin, kMargin + (i - FTopIndex) * kRowHeight, w - kMargin,
                    kMargin + (i - FTopIndex + 1) * kRowHeight};
    if (i == FItemIndex) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(kSelected);
      c->FillRect(row);
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(kText);
    c->TextRect(row, row.Left + 3, row.Top + 1, FRows[static_cast<size_t>(i)]);
  }
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetColor(Focused() ? kFocus : kEdge);
  c->Rectangle(0, 0, w, h);
  if (Focused()) c->Rectangle(1, 1, w - 1, h - 1);
}
