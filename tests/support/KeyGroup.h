#pragma once
// Test support for the keys: their mouse events recorded, and radio-grouping
// tests, where the keys of a form are named and put in a group and a table
// of steps (a click, a press, a release or a Down set by the host on one
// key) is run, checking after each step the Down state of every key and the
// OnClick events raised.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FormFixture.h"

namespace zd_test {

// Records the key's mouse events and clicks into `seen` as "move X,Y",
// "down BUTTON HELD X,Y" (HELD: 1 when `held` was down), "up BUTTON X,Y" and
// "click", and checks that each handler is given the key as its sender.
template <class Key>
void RecordMouseEvents(Key* key, std::vector<std::string>& seen, TShiftStateMember held) {
  key->OnMouseDown = [key, &seen, held](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
    EXPECT_EQ(sender, key);
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(s.Contains(held)) + " " + std::to_string(x) +
                   "," + std::to_string(y));
  };
  key->OnMouseMove = [key, &seen](TObject* sender, TShiftState, int x, int y) {
    EXPECT_EQ(sender, key);
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  key->OnMouseUp = [key, &seen](TObject* sender, TMouseButton b, TShiftState, int x, int y) {
    EXPECT_EQ(sender, key);
    seen.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  key->OnClick = [key, &seen](TObject* sender) {
    EXPECT_EQ(sender, key);
    seen.push_back("click");
  };
}

enum class KeyAction {
  None,
  Click,    // press and release the left button over the key
  Press,    // press it over the key
  Release,  // release it over the key
  SetDown,  // the host sets Down true
  SetUp,    // the host sets Down false
};

struct KeyStep {
  const char* what;
  KeyAction action;
  const char* key;      // the key's name in the group (none for KeyAction::None)
  const char* downs;    // '1' or '0' for each key of the group, in the order they were added
  const char* clicked;  // the names of the keys whose OnClick ran, in order, space-separated
  int times = 1;        // how often the action is done
};

class KeyGroup {
public:
  explicit KeyGroup(FormFixture& fixture) : fixture_(fixture) {}

  // Adds `key` under `name` (also its component name) and records its clicks.
  // Any key class with Down, SetDown and OnClick will do.
  template <class Key>
  Key* Add(const std::string& name, Key* key) {
    key->SetName(name);
    key->OnClick = [this, name](TObject*) { clicked_.push_back(name); };
    keys_.push_back({name, key, [key] { return key->Down(); }, [key](bool down) { key->SetDown(down); }});
    return key;
  }

  // The Down state of every key, '1' or '0', in the order they were added.
  std::string Downs() const {
    std::string s;
    for (const Entry& k : keys_) s += k.down() ? '1' : '0';
    return s;
  }

  // Runs the steps in order and checks each.
  void Run(const std::vector<KeyStep>& steps) {
    for (const KeyStep& step : steps) {
      SCOPED_TRACE(step.what);
      clicked_.clear();
      for (int i = 0; i < step.times; ++i) Do(step.action, step.key);
      EXPECT_EQ(Downs(), step.downs) << "keys: " << Names();
      std::string fired;
      for (const std::string& name : clicked_) fired += (fired.empty() ? "" : " ") + name;
      EXPECT_EQ(fired, step.clicked);
    }
  }

private:
  struct Entry {
    std::string name;
    TControl* control;
    std::function<bool()> down;
    std::function<void(bool)> setDown;
  };

  const Entry* Find(const char* name) const {
    for (const Entry& k : keys_)
      if (k.name == name) return &k;
    ADD_FAILURE() << "no key " << (name ? name : "(none)") << " in the group";
    return nullptr;
  }

  std::string Names() const {
    std::string s;
    for (const Entry& k : keys_) s += (s.empty() ? "" : " ") + k.name;
    return s;
  }

  void Do(KeyAction action, const char* name) {
    if (action == KeyAction::None) return;
    const Entry* k = Find(name);
    if (k == nullptr) return;
    const TPoint p = k->control->ClientToScreen(TPoint(5, 5));
    switch (action) {
      case KeyAction::Click: fixture_.host.Click(p.X, p.Y); break;
      case KeyAction::Press: fixture_.host.MouseDown(p.X, p.Y); break;
      case KeyAction::Release: fixture_.host.MouseUp(p.X, p.Y); break;
      case KeyAction::SetDown: k->setDown(true); break;
      case KeyAction::SetUp: k->setDown(false); break;
      case KeyAction::None: break;
    }
  }

  FormFixture& fixture_;
  std::vector<Entry> keys_;
  std::vector<std::string> clicked_;
};

}  // namespace zd_test
