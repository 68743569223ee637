// Mouse input: the order of the steps a press, moves and a release go
// through, capture, enter and leave, clicks and double clicks, disabled
// controls, cursors and pop-up menus.

#include "controls_support.h"
#include "vcl/Menus.h"

using namespace controls_test;

namespace {

// The tests send presses, moves and releases to the host in form coordinates and compare what the
// controls logged, where points are in the receiving control's own coordinates. MouseOrder replays
// tables of steps on a single control. The others arrange overlapping, nested or disabled controls
// to see who is hit, who holds the capture and what a handler can suppress. The last groups check
// the cursor and pop-up menus, which also depend on the control under the pointer. Current cursor,
// Screen.Cursor and module loader are global, so an override or loader set by a test is taken back
// in it.
Log MouseLog(const Log& log) {
  return Only(log, {"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK", "WM_MOUSEMOVE", "CM_MOUSEENTER",
                    "CM_MOUSELEAVE", "MouseDown", "MouseMove", "MouseUp", "Click", "DblClick"});
}

// One input to replay. The button is ignored for a move, and a kind other than 'm' or 'd' is
// played as a release.
struct Step {
  char kind;  // 'm' move, 'd' down, 'u' up
  int x, y;
  TMouseButton button = mbLeft;
};

// One scenario. The control covers x from 10 up to but not including 50, and y from 10 up to but
// not including 40.
struct MouseCase {
  const char* name;
  std::vector<Step> steps;
  Log expected;  // what the control at (10, 10, 50, 40) of the form sees
};

class MouseOrder : public ControlsTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseOrder, StepsArriveInOrder) {
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30);
  for (const Step& s : GetParam().steps) {
    switch (s.kind) {
      case 'm': host.MouseMove(s.x, s.y); break;
      case 'd': host.MouseDown(s.x, s.y, s.button); break;
      default: host.MouseUp(s.x, s.y, s.button); break;
    }
  }
  (void)a;
  // The WM_ messages are left out of the filter, so the tables show the enter and leave notices
  // and the handler methods.
  EXPECT_EQ(Only(log, {"CM_MOUSEENTER", "CM_MOUSELEAVE", "MouseDown", "MouseMove", "MouseUp", "Click"}),
            GetParam().expected);
}

// Logged points are the form's minus (10,10): a captured move to (100,5) is logged as (90,-5) and
// a release at (5,100) as (-5,90). Where a left release makes a click, Click comes before MouseUp.
// Capture does not stop enter and leave, which still follow whether the pointer is over the
// control.
INSTANTIATE_TEST_SUITE_P(
    Controls, MouseOrder,
    ::testing::Values(
        MouseCase{"PressMoveReleaseInside",
                  {{'m', 20, 20}, {'d', 20, 20}, {'m', 25, 22}, {'u', 25, 22}},
                  {"a:CM_MOUSEENTER", "a:MouseMove(10,10)", "a:MouseDown(L,10,10)", "a:MouseMove(15,12)", "a:Click",
                   "a:MouseUp(L,15,12)"}},
        // Captured: the moves and the release outside still come, in the
        // control's own coordinates, but no click.
        MouseCase{"PressInsideReleaseOutside",
                  {{'m', 20, 20}, {'d', 20, 20}, {'m', 100, 5}, {'u', 5, 100}},
                  {"a:CM_MOUSEENTER", "a:MouseMove(10,10)", "a:MouseDown(L,10,10)", "a:CM_MOUSELEAVE",
                   "a:MouseMove(90,-5)", "a:MouseUp(L,-5,90)"}},
        MouseCase{"LeaveAndComeBackWhileCaptured",
                  {{'m', 20, 20}, {'d', 20, 20}, {'m', 100, 100}, {'m', 30, 30}, {'u', 30, 30}},
                  {"a:CM_MOUSEENTER", "a:MouseMove(10,10)", "a:MouseDown(L,10,10)", "a:CM_MOUSELEAVE",
                   "a:MouseMove(90,90)", "a:CM_MOUSEENTER", "a:MouseMove(20,20)", "a:Click", "a:MouseUp(L,20,20)"}},
        // The form holds the mouse: the control hears nothing until the
        // release, then the pointer is found over it.
        MouseCase{"PressOutsideReleaseInside",
                  {{'m', 100, 100}, {'d', 100, 100}, {'m', 20, 20}, {'u', 20, 20}},
                  {"a:CM_MOUSEENTER"}},
        MouseCase{"RightButtonIsNoClick",
                  {{'m', 20, 20}, {'d', 20, 20, mbRight}, {'u', 20, 20, mbRight}},
                  {"a:CM_MOUSEENTER", "a:MouseMove(10,10)", "a:MouseDown(R,10,10)", "a:MouseUp(R,10,10)"}},
        // No move came first: the pointer is found over the control at the release.
        MouseCase{"MiddleButtonIsNoClick",
                  {{'d', 20, 20, mbMiddle}, {'u', 20, 20, mbMiddle}},
                  {"a:MouseDown(M,10,10)", "a:MouseUp(M,10,10)", "a:CM_MOUSEENTER"}},
        // A release on the right or bottom edge is outside (the edges are exclusive).
        MouseCase{"ReleaseOnTheExclusiveEdge",
                  {{'d', 20, 20}, {'u', 50, 20}},
                  {"a:MouseDown(L,10,10)", "a:MouseUp(L,40,10)"}},
        // The right button held over the release of the left keeps the capture.
        MouseCase{"CaptureLastsUntilTheLastButton",
                  {{'d', 20, 20}, {'d', 20, 20, mbRight}, {'u', 20, 20}, {'m', 120, 120}, {'u', 120, 120, mbRight}},
                  {"a:MouseDown(L,10,10)", "a:MouseDown(R,10,10)", "a:Click", "a:MouseUp(L,10,10)",
                   "a:MouseMove(110,110)", "a:MouseUp(R,110,110)"}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ControlsTest, MessageHandlersSeeTheReleaseBeforeClickRuns) {
  auto* a = Add<TestCustom>("a", 10, 10, 40, 30);
  std::vector<std::string> order;
  a->OnClick = [&](TObject*) { order.push_back("OnClick"); };
  a->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { order.push_back("OnMouseUp"); };
  host.Click(20, 20);
  // Click and MouseUp both run while WM_LBUTTONUP is being handled, so the message is logged ahead
  // of them.
  EXPECT_EQ(Only(log, {"WM_LBUTTONUP", "Click", "MouseUp"}), (Log{"a:WM_LBUTTONUP", "a:Click", "a:MouseUp(L,10,10)"}));
  // The user's handlers keep the same order as the methods that call them.
  EXPECT_EQ(order, (std::vector<std::string>{"OnClick", "OnMouseUp"}));
}

TEST_F(ControlsTest, AHandlerThatDoesNotPassTheReleaseOnSuppressesClickAndMouseUp) {
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30);
  // Makes the control log WM_LBUTTONUP without passing it on, which is where Click and MouseUp
  // would have come from.
  a->SwallowUp = true;
  int clicks = 0;
  a->OnClick = [&](TObject*) { ++clicks; };
  host.Click(20, 20);
  EXPECT_EQ(Only(log, {"WM_LBUTTONUP", "Click", "MouseUp"}), (Log{"a:WM_LBUTTONUP"}));
  EXPECT_EQ(clicks, 0);
  // The capture ends all the same: the next move over the form is not the control's.
  log.clear();
  // Outside the control but inside the 200 by 150 form. With the capture still held, this move
  // would be logged by a.
  host.MouseMove(150, 120);
  EXPECT_EQ(Only(log, {"MouseMove"}), Log{});
}

TEST_F(ControlsTest, ADisabledControlReceivesNoMouseInputAndItsParentNeitherThere) {
  // The panel starts at (0,0), so its coordinates equal the form's here.
  auto* panel = Add<TestCustom>("p", 0, 0, 120, 100);
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30, panel);
  a->SetEnabled(false);
  host.MouseMove(20, 20);
  host.Click(20, 20);
  host.DblClick(25, 25);
  host.MouseWheel(20, 20, 120);
  EXPECT_EQ(MouseLog(log), Log{}) << "neither the disabled control nor the panel under it gets anything";
  // The disabled control hides the panel from the pointer instead of letting it through, so no
  // control counts as being under the mouse.
  EXPECT_EQ(form->MouseControl(), nullptr);
  // Away from the disabled control the panel takes input as usual.
  host.Click(80, 80);
  EXPECT_EQ(Only(log, {"Click"}), (Log{"p:Click"}));
}

TEST_F(ControlsTest, AControlOnADisabledParentReceivesNoMouseInput) {
  auto* panel = Add<TestCustom>("p", 0, 0, 120, 100);
  Add<TestGraphic>("a", 10, 10, 40, 30, panel);
  panel->SetEnabled(false);
  // This point is over a, which is itself enabled, and the next is over the bare panel. Neither
  // may react, because the parent is disabled.
  host.Click(20, 20);
  host.Click(80, 80);
  EXPECT_EQ(MouseLog(log), Log{});
}

TEST_F(ControlsTest, DisablingTheControlThatHoldsTheMouseEndsTheCapture) {
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30);
  // The press gives a the capture, which the next line must take away.
  host.MouseDown(20, 20);
  a->SetEnabled(false);
  EXPECT_EQ(form->CaptureControl(), nullptr);
  log.clear();
  // The pointer has not moved off the control, yet the release must not reach it: it is disabled
  // and no longer captured.
  host.MouseUp(20, 20);
  EXPECT_EQ(MouseLog(log), Log{});
}

TEST_F(ControlsTest, EnterAndLeaveFollowThePointerAcrossOverlappingControls) {
  Add<TestGraphic>("a", 10, 10, 40, 30);  // (10,10)-(50,40)
  Add<TestGraphic>("b", 40, 10, 40, 30);  // (40,10)-(80,40), above a
  host.MouseMove(5, 5);
  host.MouseMove(20, 20);
  // x = 45 is inside both rectangles. Since b covers a there, a is left although the pointer is
  // still within its bounds.
  host.MouseMove(45, 20);  // both: the topmost, b
  host.MouseMove(70, 20);
  host.MouseMove(100, 100);
  // The old control's leave comes before the new one's enter, and moving on inside b adds nothing.
  EXPECT_EQ(Only(log, {"CM_MOUSEENTER", "CM_MOUSELEAVE"}),
            (Log{"a:CM_MOUSEENTER", "a:CM_MOUSELEAVE", "b:CM_MOUSEENTER", "b:CM_MOUSELEAVE"}));
}

TEST_F(ControlsTest, WindowedChildrenLieAboveTheirWindowlessSiblings) {
  auto* w = Add<TestCustom>("w", 30, 10, 40, 30);
  Add<TestGraphic>("g", 10, 10, 40, 30);  // created later, but windowless
  // The controls overlap from x = 30 to 49, and 40 falls in that strip.
  host.Click(40, 20);
  EXPECT_EQ(Only(log, {"Click"}), (Log{"w:Click"}));
  // The last index is the topmost control. w was created first but still comes last, so the index
  // does not simply follow creation order.
  EXPECT_EQ(form->Controls(form->ControlCount() - 1), w) << "z-order: windowless first, windowed last";
}

TEST_F(ControlsTest, ChildrenOfAWindowedControlGetThePointInTheirOwnCoordinates) {
  auto* panel = Add<TestCustom>("p", 20, 30, 100, 80);
  Add<TestGraphic>("a", 10, 5, 20, 20, panel);
  // The control's origin on the form is (20+10, 30+5) = (30,35), so (35,40) arrives as (5,5).
  host.Click(35, 40);
  EXPECT_EQ(Only(log, {"MouseDown", "Click"}), (Log{"a:MouseDown(L,5,5)", "a:Click"}));
  log.clear();
  // Beside the child, so the panel gets it: (100-20, 100-30) = (80,70).
  host.Click(100, 100);
  EXPECT_EQ(Only(log, {"MouseDown"}), (Log{"p:MouseDown(L,80,70)"}));
}

TEST_F(ControlsTest, AChildIsClippedToItsParentForHitTesting) {
  auto* panel = Add<TestCustom>("p", 0, 0, 50, 50);
  Add<TestGraphic>("a", 40, 40, 40, 40, panel);  // sticks out of the panel
  // Within the child's own rectangle, which runs from 40 to 79, but past the panel's edge at 50.
  host.Click(60, 60);
  EXPECT_EQ(Only(log, {"Click"}), Log{}) << "the part outside the panel cannot be seen or hit";
  host.Click(45, 45);
  EXPECT_EQ(Only(log, {"Click"}), (Log{"a:Click"}));
}

TEST_F(ControlsTest, ADoubleClickGoesDownUpDoubleUpAndClicksOnce) {
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30);
  host.MouseMove(20, 20);
  log.clear();
  host.DblClick(20, 20);
  // The first press and release make a full click. On the second press DblClick runs before a
  // MouseDown marked dbl, and its release brings MouseUp but no second Click.
  EXPECT_EQ(Only(log, {"MouseDown", "MouseUp", "Click", "DblClick"}),
            (Log{"a:MouseDown(L,10,10)", "a:Click", "a:MouseUp(L,10,10)", "a:DblClick", "a:MouseDown(L,dbl,10,10)",
                 "a:MouseUp(L,10,10)"}));
  // Without csDoubleClicks the second press is a plain one.
  a->SetControlStyle(a->ControlStyle() - TControlStyle{csDoubleClicks});
  log.clear();
  host.DblClick(20, 20);
  // Both presses now count as ordinary ones, so there are two clicks and no DblClick.
  EXPECT_EQ(Only(log, {"MouseDown", "Click", "DblClick"}),
            (Log{"a:MouseDown(L,10,10)", "a:Click", "a:MouseDown(L,10,10)", "a:Click"}));
}

TEST_F(ControlsTest, WithoutClickEventsThereIsNoClick) {
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30);
  a->SetControlStyle(a->ControlStyle() - TControlStyle{csClickEvents});
  host.Click(20, 20);
  // Only the click is dropped; the release still reaches MouseUp.
  EXPECT_EQ(Only(log, {"Click", "MouseUp"}), (Log{"a:MouseUp(L,10,10)"}));
}

TEST_F(ControlsTest, ShiftStateTravelsWithTheMouse) {
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30);
  std::vector<TShiftState> seen;
  a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) { seen.push_back(s); };
  a->OnMouseMove = [&](TObject*, TShiftState s, int, int) { seen.push_back(s); };
  a->OnMouseUp = [&](TObject*, TMouseButton, TShiftState s, int, int) { seen.push_back(s); };
  host.MouseDown(20, 20, mbLeft, {ssShift});
  // Modifiers are passed with each call, so the ssShift of the press is gone here. The held button
  // is remembered by the host and added.
  host.MouseMove(22, 20, {ssCtrl, ssAlt});
  host.MouseUp(22, 20, mbLeft);
  // The lines below index into the vector, so the test has to stop if an event is missing.
  ASSERT_EQ(seen.size(), 3u);
  // At a press the button already counts as held.
  EXPECT_EQ(seen[0], (TShiftState{ssShift, ssLeft}));
  EXPECT_EQ(seen[1], (TShiftState{ssCtrl, ssAlt, ssLeft})) << "the button held during the drag";
  EXPECT_EQ(seen[2], TShiftState{}) << "the button is up at its release";
  // GetKeyState must agree with the shift state once the button is released.
  EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(ControlsTest, TheWheelGoesToTheControlUnderThePointerThenToItsParents) {
  auto* panel = Add<TestCustom>("p", 0, 0, 120, 100);
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30, panel);
  std::vector<std::string> seen;
  // This handler leaves its bool& argument alone, so the wheel goes on to the parent, whose
  // handler sets it to true.
  a->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint pos, bool&) {
    seen.push_back("a " + std::to_string(delta) + " " + std::to_string(pos.X));
  };
  panel->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
    seen.push_back("p " + std::to_string(delta));
    handled = true;
  };
  host.MouseWheel(20, 20, -120);
  // The position is not in a's own coordinates: x stays 20, where a's own would be 10.
  EXPECT_EQ(seen, (std::vector<std::string>{"a -120 20", "p -120"}));
}

// ------------------------------------------------------------------ cursors

TEST_F(ControlsTest, TheControlUnderThePointerDecidesTheCursor) {
  auto* panel = Add<TestCustom>("p", 0, 0, 120, 100);
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30, panel);
  // b gets no cursor of its own, which sets up the crDefault check below.
  auto* b = Add<TestGraphic>("b", 60, 10, 40, 30, panel);
  a->SetCursor(crHandPoint);
  panel->SetCursor(crCross);
  host.MouseMove(20, 20);
  EXPECT_EQ(GetCursor(), vcl::Screen.Cursors(crHandPoint));
  EXPECT_EQ(host.Cursor(), vcl::Screen.Cursors(crHandPoint)) << "the host is told";
  host.MouseMove(70, 20);
  EXPECT_EQ(GetCursor(), vcl::Screen.Cursors(crCross)) << "crDefault takes the parent's cursor";
  // Past the panel, over the bare form, for which no cursor was set.
  host.MouseMove(150, 120);
  EXPECT_EQ(GetCursor(), vcl::Screen.Cursors(crArrow));
  // vcl::Screen.Cursor overrides every control's while it is set.
  vcl::Screen.SetCursor(crHourGlass);
  // The override shows without waiting for a mouse move.
  EXPECT_EQ(GetCursor(), vcl::Screen.Cursors(crHourGlass));
  host.MouseMove(20, 20);
  EXPECT_EQ(GetCursor(), vcl::Screen.Cursors(crHourGlass));
  vcl::Screen.SetCursor(crDefault);
  // Lifting the override works the cursor out again from the control under the pointer, which is a
  // since the last move to (20,20).
  EXPECT_EQ(GetCursor(), vcl::Screen.Cursors(crHandPoint));
  // A cursor change under the pointer shows at once.
  a->SetCursor(crIBeam);
  // No move was sent after the change, so setting the cursor itself must refresh what is shown.
  EXPECT_EQ(GetCursor(), vcl::Screen.Cursors(crIBeam));
  (void)b;
}

// A control that chooses its cursor by answering WM_SETCURSOR instead of through its cursor
// property. The constructor ties the message to the member function, which sets the stored handle
// and marks the message as handled.
class CursorKeeper : public TGraphicControl {
public:
  CursorKeeper(TComponent* owner, HCURSOR c) : TGraphicControl(owner), FMine(c) {
    HandleMessage(WM_SETCURSOR, &CursorKeeper::WMSetCursor);
  }

private:
  void WMSetCursor(TMessage& m) {
    SetCursor(FMine);  // the system call, unqualified, from inside a control
    // A result other than zero says the cursor has been set, so the ordinary choice must not
    // replace it.
    m.Result = 1;
  }
  // Borrowed from the creator; this class does not free it.
  HCURSOR FMine;
};

TEST_F(ControlsTest, AControlCanSetTheCursorItselfFromWM_SETCURSOR) {
  TCursorShape shape;
  shape.Width = shape.Height = 2;
  shape.HotX = 1;
  // One entry for each pixel, so a 2 by 2 shape needs four.
  shape.Pixels = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
  HCURSOR mine = CreateCursorFromShape(shape);
  ASSERT_NE(GetCursorShape(mine), nullptr);
  EXPECT_EQ(GetCursorShape(mine)->Pixels.size(), 4u);
  auto* k = new CursorKeeper(form, mine);
  k->SetBounds(10, 10, 20, 20);
  // A competing choice: if the message handler were bypassed, the cross would show instead of the
  // control's own handle.
  k->SetCursor(crCross);
  k->SetParent(form);
  host.MouseMove(15, 15);
  EXPECT_EQ(GetCursor(), mine);
}

TEST(Cursors, StandardCursorsAreSharedAndUnknownOnesAreNull) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  // Loading a standard cursor again gives the same handle, so handles can be compared directly.
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(GetCursorShape(arrow)->StandardId, IDC_ARROW_ID);
  // A resource number that is not one of the standard cursors.
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, "HandPointer"), nullptr) << "names need a module";
  EXPECT_EQ(LoadCursorA(nullptr, nullptr), nullptr);
  EXPECT_EQ(vcl::Screen.Cursors(crNone), nullptr);
  // crDefault resolves to the arrow, while crNone is a null handle, meaning no cursor at all.
  EXPECT_EQ(vcl::Screen.Cursors(crDefault), arrow);
  // The address of a local variable must be turned down, not read as if a shape were stored there.
  EXPECT_EQ(GetCursorShape(reinterpret_cast<HCURSOR>(&arrow)), nullptr) << "not a cursor handle";
  // Keeps the current cursor so that the next line can put it back.
  const HCURSOR before = SetCursor(arrow);
  EXPECT_EQ(SetCursor(before), arrow) << "SetCursor answers with the cursor it replaced";
}

TEST(Cursors, ModuleCursorsComeThroughTheLoaderOnceEach) {
  int calls = 0;
  // The loader holds calls by reference, so it has to be removed before this test returns. It
  // fills in a shape and returns true, or returns false for a name it does not know, which makes
  // LoadCursorA give null.
  SetModuleCursorLoader([&](HINSTANCE, const std::string& name, TCursorShape& shape) {
    // Counted before the name is checked, so failed lookups count as well.
    ++calls;
    if (!SameText(name, "HandPointer")) return false;
    shape.Width = shape.Height = 32;
    shape.HotX = 6;
    shape.HotY = 16;
    return true;
  });
  // Any value other than null serves as a module here, since the loader ignores its first
  // argument.
  auto* module = reinterpret_cast<HINSTANCE>(&calls);
  HCURSOR hand = LoadCursorA(module, "HandPointer");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(LoadCursorA(module, "HANDPOINTER"), hand) << "names match without regard to case";
  // The second load, spelled in capitals, was answered with the existing handle and did not ask
  // the loader again.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GetCursorShape(hand)->HotX, 6);
  EXPECT_EQ(LoadCursorA(module, "Missing"), nullptr);
  SetModuleCursorLoader(nullptr);
  EXPECT_EQ(LoadCursorA(module, "Other"), nullptr) << "without a loader";
}

// ------------------------------------------------------------------ pop-up menus

TEST_F(ControlsTest, ARightClickPopsUpTheMenuOfTheControlOrItsParent) {
  auto* panel = Add<TestCustom>("p", 0, 0, 120, 100);
  auto* a = Add<TestGraphic>("a", 10, 10, 40, 30, panel);
  auto* menu = new TPopupMenu(form);
  auto* first = new TMenuItem(form);
  first->SetCaption("First");
  menu->Items()->Add(first);
  int popups = 0;
  menu->OnPopup = [&](TObject*) { ++popups; };
  // Only the panel is given the menu, so a click on a has to look for it at the parent.
  panel->SetPopupMenu(menu);
  host.Click(20, 20, mbRight);
  EXPECT_EQ(popups, 1);
  // The component reported is the control that was clicked, not the panel that supplied the menu.
  EXPECT_EQ(menu->PopupComponent(), a);
  EXPECT_EQ(menu->PopupPoint(), (TPoint{20, 20}));
  host.Click(20, 20);
  EXPECT_EQ(popups, 1) << "the left button pops nothing up";
  delete menu;
  EXPECT_EQ(panel->PopupMenu(), nullptr) << "a freed menu is forgotten";
  // The panel's reference was cleared, so this click must find no menu and must not touch the
  // freed one.
  host.Click(20, 20, mbRight);
}

}  // namespace
