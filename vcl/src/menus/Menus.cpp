// Menu items and pop-up menus: the lists, the form-file places and the
// pop-up (drawn and driven by MenuWindow.cpp).

#include "vcl/Menus.h"

#include <algorithm>

#include "menus/MenuWindow.h"

// ------------------------------------------------------------------ items

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// A child's destructor calls Remove on this item, so the list shrinks by one each turn and the
// loop ends.
TMenuItem::~TMenuItem() {
  while (!FItems.empty()) delete FItems.back();  // each leaves the list as it goes
  if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EMenuError("Menu index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<size_t>(index)];
}

// Runs before Insert changes anything, so a refused item stays where it was. Only a menu's root
// item has FMenu set, which keeps the tree one level deep: the root holds items, and those hold
// none.
void TMenuItem::CheckInsert(const TMenuItem* item) const {
  if (item == nullptr) throw EMenuError("no menu item to insert");
  if (item == this || item->FMenu != nullptr) throw EMenuError("a menu's own item list cannot be inserted");
  if (FMenu == nullptr) throw EMenuError("submenus are not offered: items go into a menu's Items");
}

// An item already in this list is taken out before it goes back in, so its last place is one
// lower: re-adding one of 3 items uses index 2. Null passes through to CheckInsert, which throws.
void TMenuItem::Add(TMenuItem* item) { Insert(Count() - (item != nullptr && item->FParent == this ? 1 : 0), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  CheckInsert(item);
  // The index counts places after the item has left its old one. In A, B, C, moving A to 2 gives
  // B, C, A, while 3 is refused.
  if (index < 0 || index > Count() - (item->FParent == this ? 1 : 0))
    throw EMenuError("Menu index out of bounds (" + std::to_string(index) + ")");
  if (item->FParent) item->FParent->Remove(item);
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
}

// Only detaches the item and does not delete it; an item that is not in the list is ignored.
void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TPopupMenu* TMenuItem::GetParentMenu() const { return FParent != nullptr ? FParent->FMenu : nullptr; }

void TMenuItem::Click() {
  if (FEnabled) Fire(OnClick, this);
}

// Names the menu rather than its root item, matching what SetParentComponent accepts.
TComponent* TMenuItem::GetParentComponent() const { return GetParentMenu(); }

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TPopupMenu*>(parent)) {
    menu->Items()->Add(this);
  } else if (dynamic_cast<TMenuItem*>(parent) != nullptr) {
    throw EMenuError("submenus are not offered: a menu item stands in a TPopupMenu");
  }
  // Anywhere else (the form itself) the item stands in no menu.
}

// Walks the live list, so proc must not add or remove items.
void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc) const {
  for (TMenuItem* item : FItems) proc(item);
}

// ------------------------------------------------------------------ menus

// Forgets the menu's PopupComponent when that control is freed.
class TPopupComponentWatch : public TComponent {
public:
  explicit TPopupComponentWatch(TPopupMenu* menu) : TComponent(nullptr), FMenu(menu) {}

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Clears the field directly, since SetPopupComponent would call back into the control being
    // freed.
    if (operation == opRemove && component != nullptr && component == static_cast<TComponent*>(FMenu->FPopupComponent))
      FMenu->FPopupComponent = nullptr;
  }

private:
  TPopupMenu* FMenu;
};

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), FItems(new TMenuItem(nullptr)), FPopupWatch(std::make_unique<TPopupComponentWatch>(this)) {
  // Marks the root item, which CheckInsert and GetParentMenu rely on.
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  // The pop-up shows these items, so it closes before they are freed.
  menu_window::Close(this);
  delete FItems;
}

void TPopupMenu::SetPopupComponent(TControl* value) {
  if (value == FPopupComponent) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(FPopupWatch.get());
  FPopupComponent = value;
  if (value) value->FreeNotification(FPopupWatch.get());
}

void TPopupMenu::Popup(int x, int y) {
  FPopupPoint = {x, y};
  // The handler runs before the menu opens, so changes it makes to the items still show.
  Fire(OnPopup, this);
  menu_window::Open(this, x, y);
}

bool TPopupMenu::IsOpen() const { return menu_window::IsOpen(this); }

void TPopupMenu::CloseUp() { menu_window::Close(this); }

void TPopupMenu::GetChildren(const std::function<void(TComponent*)>& proc) const { FItems->GetChildren(proc); }
