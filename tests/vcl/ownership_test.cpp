// Ownership at scale: many owned components and children lose members from
// anywhere and keep the orders callers rely on (Components(i), z-order, tab
// order, destruction last-first), names stay found, and the owner's news
// reaches the components that listen for it.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "controls_support.h"
#include "rtl/TypInfo.h"
#include "vcl/Menus.h"
#include "vcl/Streaming.h"

using namespace controls_test;

namespace {

// Notes its destruction.
class Noted : public TComponent {
public:
  Noted(TComponent* owner, std::vector<int>* log, int id) : TComponent(owner), FLog(log), FId(id) {}
  ~Noted() override { FLog->push_back(FId); }
  int Id() const { return FId; }

private:
  std::vector<int>* FLog;
  int FId;
};

std::vector<int> Ids(const TComponent& owner) {
  std::vector<int> out;
  for (int i = 0; i < owner.ComponentCount(); ++i) out.push_back(dynamic_cast<Noted*>(owner.Components(i))->Id());
  return out;
}

// Components freed from the front, the middle and the back of a long list,
// then the rest by the owner: indexes, names and destruction order follow.
TEST(Ownership, ManyComponentsLeaveFromAnywhereAndKeepTheirOrder) {
  constexpr int kCount = 3000;
  std::vector<int> freed;
  auto* owner = new TComponent(nullptr);
  std::vector<Noted*> made;
  std::vector<int> model;
  for (int i = 0; i < kCount; ++i) {
    made.push_back(new Noted(owner, &freed, i));
    made.back()->SetName("C" + std::to_string(i));
    model.push_back(i);
  }
  std::mt19937 rng(7);
  for (int round = 0; round < 1500; ++round) {
    const size_t at = round % 3 == 0 ? 0 : round % 3 == 1 ? model.size() - 1 : rng() % model.size();
    const int id = model[at];
    delete made[static_cast<size_t>(id)];
    made[static_cast<size_t>(id)] = nullptr;
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(owner->FindComponent("c" + std::to_string(id)), nullptr);
    if (round % 100 == 0) {
      ASSERT_EQ(Ids(*owner), model);
      for (size_t i = 0; i < model.size(); i += 37)
        ASSERT_EQ(made[static_cast<size_t>(model[i])]->ComponentIndex(), static_cast<int>(i));
    }
  }
  ASSERT_EQ(Ids(*owner), model);
  for (int id : model) ASSERT_EQ(owner->FindComponent("C" + std::to_string(id)), made[static_cast<size_t>(id)]);
  // A new one goes last; a renamed one is found under its new name only.
  made.push_back(new Noted(owner, &freed, kCount));
  model.push_back(kCount);
  Noted* renamed = made[static_cast<size_t>(model[10])];
  const std::string oldName = renamed->Name();
  renamed->SetName("Renamed");
  EXPECT_EQ(owner->FindComponent(oldName), nullptr);
  EXPECT_EQ(owner->FindComponent("RENAMED"), renamed);
  EXPECT_EQ(owner->Components(owner->ComponentCount() - 1), made.back());
  freed.clear();
  delete owner;
  std::vector<int> lastFirst(model.rbegin(), model.rend());
  EXPECT_EQ(freed, lastFirst) << "the owner frees what it owns last created first";
}

TEST(Ownership, AComponentMovedToAnotherOwnerTakesItsNameAlong) {
  TComponent a(nullptr), b(nullptr);
  auto* c = new TComponent(&a);
  c->SetName("Moving");
  b.InsertComponent(c);
  EXPECT_EQ(a.FindComponent("Moving"), nullptr);
  EXPECT_EQ(b.FindComponent("Moving"), c);
  EXPECT_EQ(a.ComponentCount(), 0);
  auto* other = new TComponent(&a);
  other->SetName("Moving");  // free again in a
  EXPECT_THROW(a.InsertComponent(c), EComponentError) << "a holds that name now";
  EXPECT_EQ(c->Owner(), &b);
}

// Children leave a parent's lists from anywhere: the z-order (windowless
// first, then windowed), the tab order and hit-testing follow, and
// BringToFront, SendToBack and SetTabOrder work on lists with gaps.
TEST_F(ControlsTest, ChildrenLeaveTheZOrderAndTabOrderFromAnywhere) {
  std::vector<TControl*> graphics, windows;
  for (int i = 0; i < 60; ++i) {
    graphics.push_back(Add<TestGraphic>("g" + std::to_string(i), i, 0, 5, 5));
    windows.push_back(Add<TestCustom>("w" + std::to_string(i), i, 50, 5, 5));
  }
  for (int i : {0, 7, 30, 59, 31, 1}) {
    delete graphics[static_cast<size_t>(i)];
    delete windows[static_cast<size_t>(i)];
    graphics[static_cast<size_t>(i)] = nullptr;
    windows[static_cast<size_t>(i)] = nullptr;
  }
  std::vector<TControl*> z;
  for (TControl* c : graphics)
    if (c) z.push_back(c);
  std::vector<TWinControl*> tabs;
  for (TControl* c : windows)
    if (c) {
      z.push_back(c);
      tabs.push_back(c->AsWinControl());
    }
  auto zorder = [&] {
    std::vector<TControl*> out;
    for (int i = 0; i < form->ControlCount(); ++i) out.push_back(form->Controls(i));
    return out;
  };
  ASSERT_EQ(zorder(), z);
  for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i]->TabOrder(), static_cast<int>(i));

  // z-order moves
  TControl* g = graphics[20];
  form->BringToFront(g);
  z.erase(std::find(z.begin(), z.end(), g));
  z.insert(z.begin() + 53, g);  // last of the 54 windowless children
  TControl* w = windows[40];
  form->SendToBack(w);
  z.erase(std::find(z.begin(), z.end(), w));
  z.insert(z.begin() + 54, w);  // first of the windowed ones
  ASSERT_EQ(zorder(), z);
  // tab order moves
  TWinControl* t = windows[45]->AsWinControl();
  t->SetTabOrder(2);
  tabs.erase(std::find(tabs.begin(), tabs.end(), t));
  tabs.insert(tabs.begin() + 2, t);
  for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i]->TabOrder(), static_cast<int>(i));
  std::vector<TWinControl*> listed;
  form->GetTabOrderList(listed);
  EXPECT_EQ(listed, tabs);
  // the topmost child under a point: windowed 8 over windowless 8
  EXPECT_EQ(form->ControlAtPos({8, 52}), windows[8]);
  EXPECT_EQ(form->ControlAtPos({8, 2}), graphics[8]);
}

// What an owner's news reaches.
class Listener : public TComponent {
public:
  Listener(TComponent* owner, std::vector<std::string>* log, bool listen) : TComponent(owner), FLog(log) {
    SetHearsOwnerNews(listen);
  }

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    FLog->push_back(std::string(operation == opInsert ? "+" : "-") + component->Name() + "@" + Name());
  }

private:
  std::vector<std::string>* FLog;
};

TEST(Ownership, TheOwnersNewsReachesTheComponentsThatListenInOrder) {
  std::vector<std::string> log;
  TComponent owner(nullptr);
  auto* quiet = new Listener(&owner, &log, false);
  quiet->SetName("Quiet");
  auto* second = new Listener(&owner, &log, true);
  second->SetName("Second");
  auto* first = new Listener(&owner, &log, true);
  first->SetName("First");
  // A component that owns one passes the news on to it.
  auto* holder = new Listener(&owner, &log, false);
  holder->SetName("Holder");
  auto* inner = new Listener(holder, &log, true);
  inner->SetName("Inner");
  owner.RemoveComponent(first);
  owner.InsertComponent(first);  // now last
  log.clear();
  auto* c = new TComponent(nullptr);
  c->SetName("C");
  owner.InsertComponent(c);
  delete c;
  // (Each Listener passes the news on before it notes it: Inner before Holder.)
  EXPECT_EQ(log, (std::vector<std::string>{"+C@Second", "+C@Inner", "+C@Holder", "+C@First", "-C@Second", "-C@Inner",
                                           "-C@Holder", "-C@First"}))
      << "in the order owned; Quiet neither listens nor owns nor links";
  // Linked by free notification, Quiet hears the owner's news as well.
  log.clear();
  quiet->FreeNotification(second);
  auto* d = new TComponent(nullptr);
  d->SetName("D");
  owner.InsertComponent(d);
  EXPECT_EQ(log.front(), "+D@Quiet");
  quiet->RemoveFreeNotification(second);
  log.clear();
  delete d;
  EXPECT_EQ(log.front(), "-D@Second");
}

// A pop-up menu forgets the control it popped up for when its owner loses it.
TEST(Ownership, APopupMenuHearsOfItsPopupComponentLeaving) {
  TComponent owner(nullptr);
  auto* menu = new TPopupMenu(&owner);
  auto* control = new TControl(&owner);
  menu->SetPopupComponent(control);
  delete control;
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

TEST(Ownership, AFreedComponentForgetsItsHandlerNames) {
  auto* c = new TComponent(nullptr);
  SetComponentHandlerName(c, "OnClick", "Clicked");
  EXPECT_EQ(EventHandlerName(c, "OnClick"), "Clicked");
  const TObject* address = c;
  delete c;
  EXPECT_EQ(EventHandlerName(address, "OnClick"), "");
}

// A big form written and read back keeps its components in their order.
TEST(Ownership, ABigFormComesBackInItsOrder) {
  std::string text = "object Big: TForm\n";
  for (int i = 0; i < 2000; ++i) {
    if (i % 2 == 0)
      text += "  object L" + std::to_string(i) + ": TLabel\n    Left = " + std::to_string(i % 300) + "\n  end\n";
    else
      text += "  object T" + std::to_string(i) + ": TTimer\n    Enabled = False\n  end\n";
  }
  text += "end\n";
  std::unique_ptr<TComponent> form(ReadForm(text, "big.dfm"));
  ASSERT_EQ(form->ComponentCount(), 2000);
  const std::string written = WriteForm(form.get());
  std::unique_ptr<TComponent> again(ReadForm(written, "big2.dfm"));
  ASSERT_EQ(again->ComponentCount(), 2000);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(again->Components(i)->Name(), form->Components(i)->Name());
  EXPECT_EQ(WriteForm(again.get()), written);
  auto* label = dynamic_cast<TControl*>(again->FindComponent("L1000"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Parent(), again.get());
  EXPECT_EQ(label->Left(), 1000 % 300);
}

}  // namespace
