// Focus and keyboard: tab order, the dialog code that decides who gets the
// arrow keys, the order of the enter and exit notifications, and where keys
// and characters go.

#include "controls_support.h"

using namespace controls_test;

namespace {

// Each test builds controls on the fixture's form, sends keys through the headless host or moves
// the focus directly, then checks which control is active and what was logged on the way. Controls
// made by Edit are tab stops, and their creation order is the tab order until SetTabOrder changes
// it. Setting the focus writes to the shared log too, so tests that compare the notifications of
// one step clear it just before that step. Arrows runs one test body over a table of dialog codes
// and keys.
class Focus : public ControlsTest {
protected:
  TestCustom* Edit(const std::string& tag, int x, TWinControl* parent = nullptr) {
    auto* e = Add<TestCustom>(tag, x, 10, 20, 20, parent);
    e->SetTabStop(true);
    return e;
  }
};

TEST_F(Focus, TabAndShiftTabMoveInTabOrderSkippingWhatCannotTakeTheFocus) {
  auto* e1 = Edit("e1", 0);
  auto* notab = Add<TestCustom>("n", 25, 10, 20, 20);  // no tab stop
  auto* e2 = Edit("e2", 50);
  auto* disabled = Edit("d", 75);
  // The disabled and the hidden control are both tab stops, so it is their state alone that makes
  // Tab pass them over.
  disabled->SetEnabled(false);
  auto* hidden = Edit("h", 100);
  hidden->Hide();
  auto* e3 = Edit("e3", 125);
  (void)notab;
  std::vector<TWinControl*> order;
  // Nothing is active at the start, so the first press lands on e1. Three controls qualify, so
  // presses 4 and 7 wrap round to e1 again.
  for (int i = 0; i < 7; ++i) {
    host.PressKey(VK_TAB);
    order.push_back(form->ActiveControl());
  }
  EXPECT_EQ(order, (std::vector<TWinControl*>{e1, e2, e3, e1, e2, e3, e1}));
  host.PressKey(VK_TAB, {ssShift});
  EXPECT_EQ(form->ActiveControl(), e3);
  host.PressKey(VK_TAB, {ssShift});
  EXPECT_EQ(form->ActiveControl(), e2);
  // The log was not cleared in this test, so this covers all nine Tab presses.
  EXPECT_EQ(Only(log, {"KeyDown", "KeyPress"}), Log{}) << "Tab that moves the focus reaches no control";
}

TEST_F(Focus, TabOrderCanBeChangedAndNestedControlsFollowTheirContainer) {
  auto* e1 = Edit("e1", 0);
  auto* panel = Add<TestCustom>("p", 30, 40, 100, 60);
  auto* inner1 = Edit("i1", 0, panel);
  auto* inner2 = Edit("i2", 30, panel);
  auto* e2 = Edit("e2", 150);
  EXPECT_EQ(e1->TabOrder(), 0);
  // TabOrder counts among the children of one parent. On the form e1, p and e2 are 0, 1 and 2,
  // while i1 and i2 are numbered separately inside the panel.
  EXPECT_EQ(e2->TabOrder(), 2);
  std::vector<TWinControl*> list;
  form->GetTabOrderList(list);
  // The list puts a container directly before its children and includes the panel even though Tab
  // will not stop there.
  EXPECT_EQ(list, (std::vector<TWinControl*>{e1, panel, inner1, inner2, e2}));
  e2->SetTabOrder(0);
  inner2->SetTabOrder(0);
  EXPECT_EQ(e1->TabOrder(), 1);
  // Emptied first, so the comparison does not depend on whether GetTabOrderList appends or
  // replaces.
  list.clear();
  form->GetTabOrderList(list);
  EXPECT_EQ(list, (std::vector<TWinControl*>{e2, e1, panel, inner2, inner1}));
  std::vector<TWinControl*> visited;
  // Four controls are tab stops, so the fifth press shows the wrap back to e2.
  for (int i = 0; i < 5; ++i) {
    host.PressKey(VK_TAB);
    visited.push_back(form->ActiveControl());
  }
  // The panel itself is no tab stop.
  EXPECT_EQ(visited, (std::vector<TWinControl*>{e2, e1, inner2, inner1, e2}));
  // Three siblings share the form, so the last position is 2 and 99 ends up there.
  e1->SetTabOrder(99);
  EXPECT_EQ(e1->TabOrder(), 2) << "clamped to the end";
}

// One row: the dialog code given to the middle control, the key pressed on it, and the outcome. In
// the table a key that reaches the control leaves the focus at index 1, and one that does not
// moves it to 0 or 2.
struct ArrowCase {
  // Becomes the test's name suffix in GoogleTest, so it must be unique and made of letters and
  // digits.
  const char* name;
  LRESULT dlgCode;
  WORD key;
  bool reachesControl;
  int focusAfter;  // index into {e0, e1, e2}
};

class Arrows : public Focus, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, WM_GETDLGCODEDecidesWhetherArrowKeysReachTheControl) {
  const ArrowCase& c = GetParam();
  // The control under test stands in the middle, so a move forward (e2) and a move back (e0) can
  // be told apart.
  TestCustom* e[3] = {Edit("e0", 0), Edit("e1", 50), Edit("e2", 100)};
  e[1]->DlgCode = c.dlgCode;
  e[1]->SetFocus();
  log.clear();
  host.KeyDown(c.key);
  // The log carries the virtual key number: VK_LEFT is 37, which gives "e1:KeyDown(37)".
  const Log expected = c.reachesControl ? Log{"e1:KeyDown(" + std::to_string(c.key) + ")"} : Log{};
  // No control name is filtered here, so an empty result also means the neighbour that gained the
  // focus did not see the key.
  EXPECT_EQ(Only(log, {"KeyDown"}), expected);
  EXPECT_EQ(form->ActiveControl(), e[c.focusAfter]);
}

// Each code covers its own keys: DLGC_WANTCHARS does not keep the arrows and DLGC_WANTARROWS does
// not keep Tab, but DLGC_WANTALLKEYS does keep an arrow. VK_PRIOR is no navigation key, so it
// arrives even with code 0.
INSTANTIATE_TEST_SUITE_P(Controls, Arrows,
                         ::testing::Values(ArrowCase{"LeftWanted", DLGC_WANTARROWS, VK_LEFT, true, 1},
                                           ArrowCase{"DownWanted", DLGC_WANTARROWS, VK_DOWN, true, 1},
                                           ArrowCase{"AllKeysTakeArrows", DLGC_WANTALLKEYS, VK_UP, true, 1},
                                           ArrowCase{"RightMovesOn", 0, VK_RIGHT, false, 2},
                                           ArrowCase{"DownMovesOn", 0, VK_DOWN, false, 2},
                                           ArrowCase{"LeftMovesBack", 0, VK_LEFT, false, 0},
                                           ArrowCase{"UpMovesBack", 0, VK_UP, false, 0},
                                           ArrowCase{"CharsAreNotArrows", DLGC_WANTCHARS, VK_LEFT, false, 0},
                                           ArrowCase{"TabWanted", DLGC_WANTTAB, VK_TAB, true, 1},
                                           ArrowCase{"ArrowsAreNotTab", DLGC_WANTARROWS, VK_TAB, false, 2},
                                           ArrowCase{"OtherKeysAlwaysReach", 0, VK_PRIOR, true, 1}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Focus, EnterAndExitComeInOrderAroundTheFocusChange) {
  auto* a = Edit("a", 0);
  auto* b = Edit("b", 50);
  std::vector<std::string> events;
  a->OnExit = [&](TObject*) { events.push_back("a.OnExit"); };
  b->OnEnter = [&](TObject*) { events.push_back("b.OnEnter"); };
  a->SetFocus();
  EXPECT_TRUE(a->Focused());
  log.clear();
  b->SetFocus();
  // The old control hears CM_EXIT and runs DoExit before it loses the system focus. The new one
  // has the system focus before CM_ENTER and DoEnter.
  EXPECT_EQ(Only(log, {"CM_EXIT", "CM_ENTER", "WM_KILLFOCUS", "WM_SETFOCUS", "DoExit", "DoEnter"}),
            (Log{"a:CM_EXIT", "a:DoExit", "a:WM_KILLFOCUS", "b:WM_SETFOCUS", "b:CM_ENTER", "b:DoEnter"}));
  EXPECT_EQ(events, (std::vector<std::string>{"a.OnExit", "b.OnEnter"}));
  EXPECT_FALSE(a->Focused());
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(vcl::Screen.ActiveControl(), b);
  log.clear();
  b->SetFocus();
  // The log is compared unfiltered, so not even a message may be sent.
  EXPECT_EQ(log, Log{}) << "focusing the focused control changes nothing";
}

TEST_F(Focus, ContainersLeftAndEnteredHearOfItOutsideIn) {
  auto* p1 = Add<TestCustom>("p1", 0, 0, 90, 90);
  auto* a = Edit("a", 0, p1);
  auto* p2 = Add<TestCustom>("p2", 100, 0, 90, 90);
  auto* p3 = Add<TestCustom>("p3", 0, 40, 80, 40, p2);
  auto* b = Edit("b", 0, p3);
  a->SetFocus();
  log.clear();
  b->SetFocus();
  // The only common ancestor is the form, so both branches change completely. Exits run from the
  // control outwards, a then p1, and enters run inwards, p2, p3, then b.
  EXPECT_EQ(Only(log, {"CM_EXIT", "CM_ENTER"}),
            (Log{"a:CM_EXIT", "p1:CM_EXIT", "p2:CM_ENTER", "p3:CM_ENTER", "b:CM_ENTER"}));
  // Within the same container only the controls themselves change.
  auto* c = Edit("c", 40, p3);
  log.clear();
  c->SetFocus();
  // p2 and p3 hold both b and c, so they are neither left nor entered.
  EXPECT_EQ(Only(log, {"CM_EXIT", "CM_ENTER"}), (Log{"b:CM_EXIT", "c:CM_ENTER"}));
  (void)p2;
}

TEST_F(Focus, KeysAndCharactersGoToTheFocusedControl) {
  auto* a = Edit("a", 0);
  auto* b = Edit("b", 50);
  b->SetFocus();
  log.clear();
  host.PressKey('Q', {ssShift});
  host.PressKey(VK_RETURN);
  // One PressKey gives a key down, a character and a key up. 81 is the key code of Q, and shift
  // shows in KeyDown but not in KeyUp.
  EXPECT_EQ(Only(log, {"WM_KEYDOWN", "KeyDown", "WM_CHAR", "KeyPress", "WM_KEYUP", "KeyUp"}),
            (Log{"b:WM_KEYDOWN", "b:KeyDown(81,shift)", "b:WM_CHAR", "b:KeyPress(Q)", "b:WM_KEYUP", "b:KeyUp(81)",
                 "b:WM_KEYDOWN", "b:KeyDown(13)", "b:WM_CHAR", "b:KeyPress(\r)", "b:WM_KEYUP", "b:KeyUp(13)"}));
  (void)a;
  // Without a focused control the form takes the keys.
  b->Hide();
  EXPECT_EQ(form->ActiveControl(), nullptr);
  int formKeys = 0;
  form->OnKeyDown = [&](TObject*, unsigned short&, TShiftState) { ++formKeys; };
  host.KeyDown('X');
  EXPECT_EQ(formKeys, 1);
}

TEST_F(Focus, HandlersMayChangeTheKey) {
  auto* a = Edit("a", 0);
  a->SetFocus();
  a->OnKeyPress = [](TObject*, char& key) { key = 'z'; };
  char seenAfter = 0;
  a->OnKeyDown = [&](TObject*, unsigned short& key, TShiftState) { key = 0; };
  EXPECT_EQ(a->Perform(WM_CHAR, 'a'), 0);
  // WndProc gets a message the test keeps, so the handler's change can be read back from WParam.
  // Perform only returns the result.
  TMessage m{WM_CHAR, 'a', 0, 0};
  a->WndProc(m);
  seenAfter = static_cast<char>(m.WParam);
  EXPECT_EQ(seenAfter, 'z') << "the changed character goes back in the message";
  TMessage k{WM_KEYDOWN, 'A', 0, 0};
  a->WndProc(k);
  EXPECT_EQ(k.WParam, 0u);
}

TEST_F(Focus, HidingOrDisablingTheFocusedControlTakesTheFocusAway) {
  auto* a = Edit("a", 0);
  auto* panel = Add<TestCustom>("p", 50, 0, 100, 100);
  auto* b = Edit("b", 0, panel);
  a->SetFocus();
  log.clear();
  a->Hide();
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(Only(log, {"CM_EXIT"}), (Log{"a:CM_EXIT"}));
  b->SetFocus();
  // b stays enabled itself; it loses the focus through its parent's state.
  panel->SetEnabled(false);
  EXPECT_EQ(form->ActiveControl(), nullptr) << "disabling a container takes the focus from inside it";
  EXPECT_THROW(b->SetFocus(), EInvalidOperation);
  // a is refused because it is still hidden, b because its panel is disabled.
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  EXPECT_FALSE(a->CanFocus());
  EXPECT_THROW(form->SetActiveControl(b), EInvalidOperation);
  panel->SetEnabled(true);
  form->SetActiveControl(b);
  EXPECT_TRUE(b->Focused());
  delete b;
  EXPECT_EQ(form->ActiveControl(), nullptr) << "a freed control is forgotten";
}

TEST_F(Focus, AnExitHandlerMayMoveTheFocusElsewhere) {
  auto* a = Edit("a", 0);
  auto* b = Edit("b", 50);
  auto* c = Edit("c", 100);
  a->SetFocus();
  // This runs in the middle of b->SetFocus(), and the inner focus change has to win over the outer
  // one.
  a->OnExit = [&](TObject*) { c->SetFocus(); };
  b->SetFocus();
  EXPECT_EQ(form->ActiveControl(), c);
  EXPECT_EQ(Only(log, {"CM_ENTER"}).back(), "c:CM_ENTER");
}

TEST_F(Focus, AControlWithoutAFormCannotTakeTheFocus) {
  Log own;
  // With no owner and no parent there is no form to hold the focus.
  TestCustom lone(nullptr, &own, "x");
  EXPECT_FALSE(lone.CanFocus());
  EXPECT_THROW(lone.SetFocus(), EInvalidOperation);
  EXPECT_FALSE(lone.Focused());
}

}  // namespace
