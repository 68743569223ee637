#pragma once
// Pop-up menus: a TPopupMenu holds TMenuItems, which a control names as its
// PopupMenu. A right-button release on a control whose (or whose parent's)
// PopupMenu is set, with AutoPopup, raises OnPopup and shows the menu at the
// pointer; Popup(x, y) shows it from code.
//
// The menu is drawn by the platform on the form's surface, over the
// controls, so every host shows it (and a program that reads the surface
// back sees it). While it is open it takes the keyboard and the mouse: the
// controls beneath see nothing. Up and Down move the highlight over the
// items that can be chosen (visible, enabled, not separators), Enter
// chooses, Escape closes; the pointer highlights the item under it, a
// release on an item chooses it, a press outside the menu closes it. A
// chosen item's OnClick runs once, after the menu has closed and the
// controls beneath have been painted again.
//
// Items belong to their owner (a form read from a file owns them all) and
// to one list, the menu's: an item freed leaves it, and a menu freed frees
// its items. An item whose caption is "-" is a separator. A menu has one
// level: submenus are not offered (adding an item to an item that is in a
// menu raises EMenuError).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/Controls.h"

class TPopupMenu;
class TPopupComponentWatch;

class EMenuError : public Exception {
  using Exception::Exception;
};

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* owner);
  // Frees its items and leaves its parent's list.
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value) { FCaption = value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value) { FChecked = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  // A separator: the caption is "-".
  bool IsLine() const { return FCaption == "-"; }

  // The items in this one, top first (a menu's Items() holds its items).
  int Count() const { return static_cast<int>(FItems.size()); }
  // EMenuError outside 0 .. Count() - 1.
  TMenuItem* Items(int index) const;
  // Appends (Add) or inserts an item, which leaves any list it was in;
  // EMenuError for null, this item itself, or an item added to an item that
  // is itself in a menu (no submenus).
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Takes the item out of the list (it is not freed).
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;
  // The item whose list holds this one (null when in none).
  TMenuItem* Parent() const { return FParent; }
  // The menu this item is in (null when in none).
  TPopupMenu* GetParentMenu() const;

  // Raises OnClick when the item is enabled.
  virtual void Click();

  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const std::function<void(TComponent*)>& proc) const override;

  TNotifyEvent OnClick;

private:
  friend class TPopupMenu;
  void CheckInsert(const TMenuItem* item) const;
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TPopupMenu* FMenu = nullptr;  // set on a menu's own root item
};

class TPopupMenu : public TComponent {
public:
  explicit TPopupMenu(TComponent* owner);
  // Closes the menu if it is open and frees its items.
  ~TPopupMenu() override;

  // The menu's items: Items()->Add(item), Items()->Items(i), Items()->Count().
  TMenuItem* Items() const { return FItems; }
  // Whether a right-button release pops the menu up.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  // The control the menu was last popped up for (null once it is freed).
  TControl* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TControl* value);

  // Raises OnPopup, then shows the menu with its top-left corner at (x, y)
  // in the coordinates of the host's form (moved left and up to fit on the
  // surface). Without a host showing a form, or without an item to show,
  // only OnPopup runs. A menu open elsewhere closes first.
  virtual void Popup(int x, int y);
  TPoint PopupPoint() const { return FPopupPoint; }
  // Whether the menu is shown now.
  bool IsOpen() const;
  // Closes the menu without choosing (nothing when it is not open).
  void CloseUp();

  void GetChildren(const std::function<void(TComponent*)>& proc) const override;

  TNotifyEvent OnPopup;

private:
  friend class TPopupComponentWatch;
  TMenuItem* FItems;
  bool FAutoPopup = true;
  TControl* FPopupComponent = nullptr;
  // Watches PopupComponent on a free-notification link of its own, so that
  // the control's link to the menu (its PopupMenu) and this one never undo
  // each other.
  std::unique_ptr<TPopupComponentWatch> FPopupWatch;
  TPoint FPopupPoint;
};
