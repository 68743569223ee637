// The open pop-up menu: its layout, its drawing on the form's surface and
// its share of the host's input.

#include "menus/MenuWindow.h"

#include <algorithm>
#include <vector>

#include "vcl/Host.h"

namespace {

constexpr int kFrame = 3;    // the raised frame and a pixel of margin
constexpr int kGutter = 18;  // left of the captions: room for the check mark
constexpr int kRightMargin = 18;
constexpr int kSeparatorHeight = 8;

// One line of the open menu, in form coordinates.
struct Row {
  TMenuItem* item;
  int top, bottom;
  bool choosable;  // enabled and not a separator
};

// The one open menu. It stays for the process and watches the menu, the
// form and the items it shows (free notification), so that none of them
// going leaves it pointing at freed memory.
class MenuWindow : public TComponent {
public:
  MenuWindow() : TComponent(nullptr) {}

  bool Active() const { return FMenu != nullptr; }
  // Takes the menu and the form (not shown yet; Layout lays it out).
  void Start(TPopupMenu* menu, TForm* form) {
    FMenu = menu;
    FForm = form;
    FHighlight = -1;
    FRows.clear();
    menu->FreeNotification(this);
    form->FreeNotification(this);
  }
  // Lets go of the menu, the form and the items.
  void Stop() {
    if (FMenu != nullptr) FMenu->RemoveFreeNotification(this);
    if (FForm != nullptr) FForm->RemoveFreeNotification(this);
    for (const Row& r : FRows) r.item->RemoveFreeNotification(this);
    FRows.clear();
    FMenu = nullptr;
    FForm = nullptr;
  }

  TPopupMenu* Menu() const { return FMenu; }
  TForm* Form() const { return FForm; }
  const TRect& Bounds() const { return FBounds; }

  // Lays the visible items out at (x, y); false when there is none.
  bool Layout(int x, int y) {
    TCanvas* canvas = Surface()->Canvas();
    canvas->SetFont(*FForm->Font());
    const int lineHeight = canvas->TextHeight("Wg") + 6;
    int width = 0, top = kFrame;
    TMenuItem* items = FMenu->Items();
    for (int i = 0; i < items->Count(); ++i) {
      TMenuItem* item = items->Items(i);
      if (!item->Visible()) continue;
      item->FreeNotification(this);
      const int height = item->IsLine() ? kSeparatorHeight : lineHeight;
      FRows.push_back({item, top, top + height, item->Enabled() && !item->IsLine()});
      if (!item->IsLine()) width = std::max(width, canvas->TextWidth(item->Caption()));
      top += height;
    }
    if (FRows.empty()) return false;
    const int w = kFrame + kGutter + width + kRightMargin + kFrame;
    const int h = top + kFrame;
    // At the point, moved left and up so that it fits on the surface.
    x = std::max(0, std::min(x, Surface()->Width() - w));
    y = std::max(0, std::min(y, Surface()->Height() - h));
    FBounds = {x, y, x + w, y + h};
    for (Row& r : FRows) {
      r.top += y;
      r.bottom += y;
    }
    return true;
  }

  void Draw() {
    TCanvas* canvas = Surface()->Canvas();
    const TRect b = FBounds;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clMenu);
    canvas->FillRect(b);
    // The raised frame: light above and left, dark below and right.
    auto edge = [&](const TRect& r, TColor topLeft, TColor bottomRight) {
      canvas->Brush()->SetColor(topLeft);
      canvas->FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
      canvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1});
      canvas->Brush()->SetColor(bottomRight);
      canvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
      canvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    };
    edge(b, cl3DLight, cl3DDkShadow);
    edge({b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1}, clBtnHighlight, clBtnShadow);
    canvas->SetFont(*FForm->Font());
    for (size_t i = 0; i < FRows.size(); ++i) DrawRow(canvas, FRows[i], static_cast<int>(i) == FHighlight);
  }

  // The row at a point, or -1.
  int RowAt(int x, int y) const {
    if (x < FBounds.Left + kFrame || x >= FBounds.Right - kFrame) return -1;
    for (size_t i = 0; i < FRows.size(); ++i)
      if (y >= FRows[i].top && y < FRows[i].bottom) return static_cast<int>(i);
    return -1;
  }
  bool Choosable(int row) const { return row >= 0 && FRows[static_cast<size_t>(row)].choosable; }
  int Highlight() const { return FHighlight; }
  TMenuItem* ItemAt(int row) const { return FRows[static_cast<size_t>(row)].item; }

  void SetHighlight(int row) {
    if (!Choosable(row)) row = -1;
    if (row == FHighlight) return;
    FHighlight = row;
    Draw();
    Show(FBounds);
  }
  // The next choosable row after the highlight, downwards or upwards, wrapping.
  void Step(int direction) {
    const int n = static_cast<int>(FRows.size());
    int row = FHighlight;
    for (int k = 0; k < n; ++k) {
      row = row < 0 ? (direction > 0 ? 0 : n - 1) : (row + direction + n) % n;
      if (Choosable(row)) {
        SetHighlight(row);
        return;
      }
    }
  }

  // Hands the area to the host to show.
  void Show(const TRect& area) const {
    if (THost* host = Application.Host(); host != nullptr && host->Form() == FForm) host->Present(FForm, area);
  }

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove || !Active()) return;
    if (component == FForm) {
      // The form goes, and the menu's picture with it.
      FForm = nullptr;
      Stop();
    } else if (component == FMenu || IsShown(component)) {
      // The menu or a shown item goes: the menu closes, and the controls
      // beneath are painted at the next cycle (not from inside a destructor).
      if (component == FMenu) FMenu = nullptr;
      FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [&](const Row& r) { return r.item == component; }),
                  FRows.end());
      Invalidate(FForm, FBounds);
      Stop();
    }
  }

private:
  TBitmap* Surface() const { return FForm->Surface(); }

  bool IsShown(const TComponent* component) const {
    return std::any_of(FRows.begin(), FRows.end(), [&](const Row& r) { return r.item == component; });
  }

public:
  // Each windowed control under `area` (form coordinates) is to repaint its
  // part (its windowless children with it).
  static void Invalidate(TWinControl* control, const TRect& area) {
    if (control == nullptr || !control->Showing()) return;
    const TPoint o = control->ClientOrigin();
    const TRect local = area.Offset(-o.X, -o.Y).Intersect(control->ClientRect());
    if (local.IsEmpty()) return;
    control->InvalidateRect(local);
    for (int i = 0; i < control->ControlCount(); ++i)
      if (TWinControl* w = control->Controls(i)->AsWinControl()) Invalidate(w, area);
  }

private:
  void DrawRow(TCanvas* canvas, const Row& r, bool highlighted) {
    const TRect row{FBounds.Left + kFrame, r.top, FBounds.Right - kFrame, r.bottom};
    TMenuItem* item = r.item;
    if (item->IsLine()) {
      const int mid = (r.top + r.bottom) / 2 - 1;
      canvas->Brush()->SetColor(clBtnShadow);
      canvas->FillRect({row.Left + 1, mid, row.Right - 1, mid + 1});
      canvas->Brush()->SetColor(clBtnHighlight);
      canvas->FillRect({row.Left + 1, mid + 1, row.Right - 1, mid + 2});
      return;
    }
    if (highlighted) {
      canvas->Brush()->SetColor(clHighlight);
      canvas->FillRect(row);
    }
    const TColor text = highlighted ? clHighlightText : clMenuText;
    const int textTop = r.top + (r.bottom - r.top - canvas->TextHeight("Wg")) / 2;
    const int textLeft = row.Left + kGutter;
    canvas->Brush()->SetStyle(bsClear);  // captions over the row's colour
    if (!item->Enabled()) {
      // Greyed and embossed: a light copy one pixel down and right.
      canvas->Font()->SetColor(clBtnHighlight);
      canvas->TextOut(textLeft + 1, textTop + 1, item->Caption());
      canvas->Font()->SetColor(clBtnShadow);
    } else {
      canvas->Font()->SetColor(text);
    }
    canvas->TextOut(textLeft, textTop, item->Caption());
    canvas->Brush()->SetStyle(bsSolid);
    if (item->Checked()) {
      // A check mark, three pixels thick, in the caption's colour.
      canvas->Pen()->SetColor(item->Enabled() ? text : clBtnShadow);
      canvas->Pen()->SetWidth(1);
      const int cx = row.Left + 5, cy = (r.top + r.bottom) / 2;
      for (int d = -1; d <= 1; ++d) canvas->Polyline({{cx, cy + d}, {cx + 2, cy + 2 + d}, {cx + 7, cy - 3 + d}});
    }
  }

  TPopupMenu* FMenu = nullptr;
  TForm* FForm = nullptr;
  TRect FBounds;
  std::vector<Row> FRows;
  int FHighlight = -1;
};

// The open menu, and the keys and buttons pressed while it was open whose
// releases it takes.
MenuWindow& Window() {
  static MenuWindow* window = new MenuWindow;  // for the whole process
  return *window;
}
std::vector<WORD> gKeysDown;
TShiftState gButtonsDown;

void Forget(WORD key) { gKeysDown.erase(std::remove(gKeysDown.begin(), gKeysDown.end(), key), gKeysDown.end()); }

bool OpenOn(const TForm* form) { return Window().Active() && Window().Form() == form; }

// Closes the open menu and paints the controls beneath again.
void CloseOpen() {
  MenuWindow& w = Window();
  if (!w.Active()) return;
  TForm* form = w.Form();
  const TRect area = w.Bounds();
  w.Stop();
  MenuWindow::Invalidate(form, area);
  Application.PaintForms();
}

// Closes the menu, then raises the item's OnClick.
void Choose(int row) {
  TMenuItem* item = Window().ItemAt(row);
  // The item may go while the controls beneath are painted.
  struct Watch : TComponent {
    Watch() : TComponent(nullptr) {}
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op == opRemove) gone = true;
    }
    bool gone = false;
  } watch;
  item->FreeNotification(&watch);
  CloseOpen();
  if (watch.gone) return;
  item->RemoveFreeNotification(&watch);
  item->Click();
}

TShiftStateMember ButtonOf(UINT msg) {
  switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return ssRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return ssMiddle;
    default: return ssLeft;
  }
}

}  // namespace

bool menu_window::Open(TPopupMenu* menu, int x, int y) {
  CloseOpen();
  THost* host = Application.Host();
  TForm* form = host != nullptr ? host->Form() : nullptr;
  if (form == nullptr || form->Surface() == nullptr || form->Surface()->Empty()) return false;
  // Whatever is pending beneath is painted first, so the menu lies on top.
  Application.PaintForms();
  MenuWindow& w = Window();
  w.Start(menu, form);
  if (!w.Layout(x, y)) {
    w.Stop();
    return false;
  }
  w.Draw();
  w.Show(w.Bounds());
  return true;
}

void menu_window::Close(const TPopupMenu* menu) {
  if (IsOpen(menu)) CloseOpen();
}

bool menu_window::IsOpen(const TPopupMenu* menu) { return Window().Active() && Window().Menu() == menu; }

bool menu_window::TakeMouse(TForm* form, UINT msg, int x, int y) {
  const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
                    msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
  const bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
  if (!OpenOn(form)) {
    // The release of a press the menu took.
    if (up && gButtonsDown.Contains(ButtonOf(msg))) {
      gButtonsDown.Exclude(ButtonOf(msg));
      return true;
    }
    return false;
  }
  MenuWindow& w = Window();
  const int row = w.RowAt(x, y);
  if (msg == WM_MOUSEMOVE) {
    w.SetHighlight(row);
  } else if (down) {
    gButtonsDown.Include(ButtonOf(msg));
    if (w.Bounds().Contains({x, y})) {
      w.SetHighlight(row);
    } else {
      CloseOpen();  // a press outside closes the menu, and goes nowhere
    }
  } else if (up) {
    gButtonsDown.Exclude(ButtonOf(msg));
    if (w.Choosable(row)) Choose(row);
  }
  return true;
}

bool menu_window::TakeKey(TForm* form, UINT msg, WORD key) {
  const bool held = std::find(gKeysDown.begin(), gKeysDown.end(), key) != gKeysDown.end();
  if (msg == WM_KEYUP) {
    // The release of a key the menu took, or any while it is open.
    if (!held && !OpenOn(form)) return false;
    Forget(key);
    return true;
  }
  if (!OpenOn(form)) return false;
  if (!held) gKeysDown.push_back(key);
  MenuWindow& w = Window();
  switch (key) {
    case VK_UP: w.Step(-1); break;
    case VK_DOWN: w.Step(1); break;
    case VK_ESCAPE: CloseOpen(); break;
    case VK_RETURN:
      if (w.Choosable(w.Highlight())) {
        Choose(w.Highlight());
      } else {
        CloseOpen();
      }
      break;
    default: break;
  }
  return true;
}

bool menu_window::TakeChar(TForm* form) { return OpenOn(form) || !gKeysDown.empty(); }

TRect menu_window::AfterPaint(TForm* form, const TRect& changed) {
  if (!OpenOn(form)) return changed;
  MenuWindow& w = Window();
  const TRect& b = w.Bounds();
  if (changed.Intersect(b).IsEmpty()) return changed;
  w.Draw();
  if (changed.IsEmpty()) return b;
  return {std::min(changed.Left, b.Left), std::min(changed.Top, b.Top), std::max(changed.Right, b.Right),
          std::max(changed.Bottom, b.Bottom)};
}
