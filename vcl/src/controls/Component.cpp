// TComponent: ownership, names, component state and free notification.

#include <algorithm>

#include "rtl/TypInfo.h"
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
  for (TComponent* w : FFreeNotifies.take()) {
    w->FFreeNotifies.erase(this);
    w->UpdateOwnerNews();
    w->Notification(this, opRemove);
  }
  // The names a form gave to its handlers go with it.
  ForgetEventHandlerNames(this);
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
  if (!FOwner || !FOwner->FComponents.contains(this)) return -1;
  return static_cast<int>(FOwner->FComponents.index_of(this));
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  auto it = FNamed.find(UpperCase(name));
  return it == FNamed.end() ? nullptr : it->second;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->FOwner == this) return;
  if (!component->FName.empty() && FindComponent(component->FName)) {
    throw EComponentError("A component named " + component->FName + " already exists");
  }
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  if (!component->FName.empty()) FNamed[UpperCase(component->FName)] = component;
  component->FOwner = this;
  component->UpdateOwnerNews();
  UpdateOwnerNews();
  // A component made by a designing owner is being designed too, from its
  // constructor on (the base constructor inserts it before the derived ones run).
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  FComponents.erase(component);
  FNewsListeners.erase(component);
  UpdateOwnerNews();
  if (!component->FName.empty()) {
    auto it = FNamed.find(UpperCase(component->FName));
    if (it != FNamed.end() && it->second == component) FNamed.erase(it);
  }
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
    if (!FComponents.empty() && FComponents.back() == last) {
      FComponents.pop_back();
      FNewsListeners.erase(last);
    }
  }
  FNamed.clear();
  UpdateOwnerNews();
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
  if (FOwner) {
    if (!FName.empty()) FOwner->FNamed.erase(UpperCase(FName));
    if (!value.empty()) FOwner->FNamed[UpperCase(value)] = this;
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
  // Both sides hold the link, so whichever goes first can undo it.
  FFreeNotifies.insert(component);
  component->FFreeNotifies.insert(this);
  UpdateOwnerNews();
  component->UpdateOwnerNews();
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  FFreeNotifies.erase(component);
  component->FFreeNotifies.erase(this);
  UpdateOwnerNews();
  component->UpdateOwnerNews();
}

void TComponent::SetHearsOwnerNews(bool value) {
  FHearsOwnerNews = value;
  UpdateOwnerNews();
}

void TComponent::UpdateOwnerNews() {
  if (!FOwner) return;
  if (HearsOwnerNews())
    FOwner->FNewsListeners.insert(this);
  else
    FOwner->FNewsListeners.erase(this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) {
    FFreeNotifies.erase(component);
    UpdateOwnerNews();
  }
  if (FComponentState.Contains(csDestroying) || FNewsListeners.empty()) return;
  // In the order they are owned (slots keep that order). A component may
  // free others while it hears the news; those that left meanwhile, or
  // stopped listening, are skipped.
  std::vector<TComponent*> listeners = FNewsListeners.snapshot();
  std::sort(listeners.begin(), listeners.end(),
            [](const TComponent* a, const TComponent* b) { return a->FOwnerSlot < b->FOwnerSlot; });
  for (TComponent* c : listeners) {
    if (c != component && FNewsListeners.contains(c)) c->Notification(component, operation);
  }
}
