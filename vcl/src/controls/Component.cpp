// TComponent: ownership, names, component state and free notification.

#include <algorithm>

#include "vcl/Controls.h"

namespace {
bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}
}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  // Those who asked to hear of our end let go of us first.
  std::vector<TComponent*> watchers;
  watchers.swap(FFreeNotifies);
  for (TComponent* w : watchers) {
    auto& back = w->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    w->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) {
    throw EComponentError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents) {
    if (SameText(c->FName, name)) return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->FOwner == this) return;
  if (!component->FName.empty() && FindComponent(component->FName)) {
    throw EComponentError("A component named " + component->FName + " already exists");
  }
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  component->FOwner = this;
  // A component made by a designing owner is being designed too, from its
  // constructor on (the base constructor inserts it before the derived ones run).
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component), FComponents.end());
  component->FOwner = nullptr;
  NotifyRemoval(component);
}

void TComponent::NotifyRemoval(TComponent* component) {
  // While this component is going away itself, nobody is left to care.
  if (FComponentState.Contains(csDestroying)) return;
  Notification(component, opRemove);
}

void TComponent::DestroyComponents() {
  // Each component removes itself from the list as it goes.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    delete last;
    if (!FComponents.empty() && FComponents.back() == last) FComponents.pop_back();
  }
}

void TComponent::SetName(const std::string& value) {
  if (value == FName) return;
  if (!value.empty() && !IsIdentifier(value)) {
    throw EComponentError("'" + value + "' is not a valid component name");
  }
  if (FOwner && !value.empty()) {
    TComponent* other = FOwner->FindComponent(value);
    if (other && other != this) throw EComponentError("A component named " + value + " already exists");
  }
  FName = value;
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value) {
    FComponentState.Include(csDesigning);
  } else {
    FComponentState.Exclude(csDesigning);
  }
  if (setChildren) {
    for (TComponent* c : FComponents) c->SetDesigning(value, true);
  }
}

void TComponent::SetLoading(bool value) {
  if (value) {
    FComponentState.Include(csLoading);
  } else {
    FComponentState.Exclude(csLoading);
  }
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(component);
  }
  // Both sides hold the link, so whichever goes first can undo it.
  auto& back = component->FFreeNotifies;
  if (std::find(back.begin(), back.end(), this) == back.end()) back.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component), FFreeNotifies.end());
  auto& back = component->FFreeNotifies;
  back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) {
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component), FFreeNotifies.end());
  }
  if (FComponentState.Contains(csDestroying)) return;
  // Copy: a component may free others while it hears the news.
  std::vector<TComponent*> owned = FComponents;
  for (TComponent* c : owned) {
    if (c != component && std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end()) {
      c->Notification(component, operation);
    }
  }
}
