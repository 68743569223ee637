#pragma once
// A list of text rows drawn by itself that takes the keyboard: the panel's
// bookmarks. A click on a row selects and chooses it (OnChoose); focused,
// Up and Down move the selection, Home and End go to the ends, Enter
// chooses the selected row; the wheel scrolls. The selected row is lit,
// and the list draws a frame inside its edge while it has the focus. An
// empty list shows EmptyText.

#include <functional>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TBookmarkList : public TCustomControl {
public:
  explicit TBookmarkList(TComponent* owner);

  void SetRows(std::vector<std::string> rows);
  const std::vector<std::string>& Rows() const { return FRows; }
  void SetEmptyText(const std::string& text);
  // The selected row (-1: none); setting it scrolls it into view.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  int TopIndex() const { return FTopIndex; }
  int RowHeight() const { return kRowHeight; }
  // The rows that fit the height.
  int VisibleRows() const;
  // The row at y of the client area (-1: none).
  int RowAt(int y) const;

  std::function<void(int index)> OnChoose;

  static constexpr int kRowHeight = 15;

  // Its own focus frame stands for the platform's focus rectangle.
  bool DrawsOwnFocus() const override { return true; }

protected:
  void Paint() override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DoEnter() override;
  void DoExit() override;

private:
  void WMGetDlgCode(TMessage& message);
  void ScrollTo(int top);

  std::vector<std::string> FRows;
  std::string FEmptyText;
  int FItemIndex = -1;
  int FTopIndex = 0;
  int FWheelRemainder = 0;
};
