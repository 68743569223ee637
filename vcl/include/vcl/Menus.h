#pragma once
// Pop-up menus, as far as the controls need them: a component with a list
// of item captions that a control can name as its PopupMenu. A right-button
// release on a control whose (or whose parent's) PopupMenu is set pops the
// menu up; there is no menu window, the pop-up only raises OnPopup.

#include <string>

#include "rtl/Classes.h"
#include "vcl/Controls.h"

class TPopupMenu : public TComponent {
public:
  // It hears of every component its owner loses, so that PopupComponent
  // never points at one that is gone.
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) { SetHearsOwnerNews(true); }

  // The captions of the items, top first.
  TStringList* Items() { return &FItems; }
  void SetItems(const TStringList* value) {
    if (value) FItems.Assign(*value);
  }
  // Whether a right-button release pops the menu up.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  // The control the menu was last popped up for.
  TControl* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TControl* value) { FPopupComponent = value; }

  // Pops the menu up at (x, y) in form coordinates: raises OnPopup.
  virtual void Popup(int x, int y) {
    FPopupPoint = {x, y};
    Fire(OnPopup, this);
  }
  TPoint PopupPoint() const { return FPopupPoint; }

  TNotifyEvent OnPopup;

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
  }

private:
  TStringList FItems;
  bool FAutoPopup = true;
  TControl* FPopupComponent = nullptr;
  TPoint FPopupPoint;
};
