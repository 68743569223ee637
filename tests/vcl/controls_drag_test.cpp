// Drag and drop within a form: the order of the events and their arguments,
// refusals and cancelling, the cursor, the threshold of a drag that is not
// immediate, drag objects, and controls that go away while dragged.

#include "controls_support.h"

using namespace controls_test;

namespace {

// The expected logs rest on these three results: a null target reads "nil", a component its Name,
// and a drag object that is no component "object".
std::string NameOf(TObject* o) {
  if (!o) return "nil";
  if (auto* c = dynamic_cast<TComponent*>(o)) return c->Name();
  return "object";
}

const char* StateName(TDragState s) { return s == dsDragEnter ? "Enter" : s == dsDragLeave ? "Leave" : "Move"; }

// Accept leaves the `accept` argument as it came in, while None removes the handler altogether,
// which also makes the control refuse but leaves no DragOver entry.
enum class Answer { None, Accept, Refuse };  // what a control's OnDragOver does

// Only `a` logs the start and end of its drags; both controls log a drop. DragOver is logged once
// a test installs a handler through Answer().
class DragTest : public ControlsTest {
protected:
  DragTest() {
    // Events carry coordinates local to the control that gets them: form point (120, 30) is (20,
    // 20) in `b` and (110, 20) in `a`.
    a = Add<TestGraphic>("a", 10, 10, 40, 30);
    b = Add<TestGraphic>("b", 100, 10, 60, 40);
    // NameOf() reads Name(), so the expected strings depend on these names.
    a->SetName("a");
    b->SetName("b");
    // The drag object argument stays untouched, so later events name the control `a` itself as
    // their source.
    a->OnStartDrag = [this](TObject* s, TDragObject*&) { log.push_back(NameOf(s) + ":StartDrag"); };
    a->OnEndDrag = [this](TObject* s, TObject* t, int x, int y) {
      log.push_back(NameOf(s) + ":EndDrag(" + NameOf(t) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    };
    for (TControl* c : {static_cast<TControl*>(a), static_cast<TControl*>(b)}) {
      c->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) {
        log.push_back(NameOf(s) + ":DragDrop(" + NameOf(src) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
      };
    }
  }

  // Inside the class this method hides the enum of the same name, so the parameter type has to be
  // written `enum Answer`.
  void Answer(TControl* c, enum Answer answer) {
    if (answer == Answer::None) {
      c->OnDragOver = nullptr;
      return;
    }
    c->OnDragOver = [this, answer](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
      // Logged before the answer is applied, so the last field is the value the caller passed in:
      // a refusing target still logs "true".
      log.push_back(NameOf(s) + ":DragOver(" + NameOf(src) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
                    StateName(st) + "," + (accept ? "true" : "false") + ")");
      if (answer == Answer::Refuse) accept = false;
    };
  }

  // Mouse events are kept beside the drag events so that a press or release taken over by the drag
  // shows up as a missing entry.
  Log DragLog() const {
    return Only(log, {"StartDrag", "DragOver", "DragDrop", "EndDrag", "MouseDown", "MouseUp", "Click", "MouseMove"});
  }

  TestGraphic* a = nullptr;
  TestGraphic* b = nullptr;
};

struct DragCase {
  // Becomes the suffix of the generated test name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  Answer source, target;
  bool escape;  // Escape before the release
  Log expected;
};

class DragOrder : public DragTest, public ::testing::WithParamInterface<DragCase> {};

// Press on a (automatic), move onto b twice, (Escape,) release on b.
TEST_P(DragOrder, EventsComeInTheClassicOrder) {
  const DragCase& c = GetParam();
  // In automatic mode the press itself begins the drag, hence Dragging() right after MouseDown and
  // no MouseDown entry in the log.
  a->SetDragMode(dmAutomatic);
  Answer(a, c.source);
  Answer(b, c.target);
  // The pointer gets onto `a` before the log is cleared, so the entries of that first move stay
  // out of the comparison.
  host.MouseMove(20, 20);
  log.clear();
  host.MouseDown(20, 20, mbLeft);
  EXPECT_TRUE(a->Dragging());
  EXPECT_EQ(form->CaptureControl(), a);
  host.MouseMove(120, 30, {ssLeft});
  host.MouseMove(125, 35, {ssLeft});
  // By now `b` has been entered, so cancelling first sends it a Leave. The release that follows is
  // an ordinary one and still goes to `a`, at (125 - 10, 35 - 10) = (115, 25), though the pointer
  // is over `b`.
  if (c.escape) host.PressKey(VK_ESCAPE);
  host.MouseUp(125, 35, mbLeft);
  EXPECT_EQ(DragLog(), c.expected);
  EXPECT_FALSE(a->Dragging());
  EXPECT_EQ(form->CaptureControl(), nullptr);
}

// In "Dropped" the old target hears Leave at the new pointer position, (110, 20) in `a`, before
// `b` hears Enter. The release sends `b` a Leave ahead of DragDrop, and EndDrag then carries the
// target and the point in its coordinates. A refused or cancelled drag ends with nil and (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Controls, DragOrder,
    ::testing::Values(
        DragCase{"Dropped",
                 Answer::Accept,
                 Answer::Accept,
                 false,
                 {"a:StartDrag", "a:DragOver(a,10,10,Enter,true)", "a:DragOver(a,110,20,Leave,true)",
                  "b:DragOver(a,20,20,Enter,true)", "b:DragOver(a,25,25,Move,true)", "b:DragOver(a,25,25,Leave,true)",
                  "b:DragDrop(a,25,25)", "a:EndDrag(b,25,25)"}},
        // A control without OnDragOver is passed silently and refuses.
        DragCase{
            "TargetWithoutHandlerRefuses", Answer::None, Answer::None, false, {"a:StartDrag", "a:EndDrag(nil,0,0)"}},
        DragCase{"TargetRefuses",
                 Answer::None,
                 Answer::Refuse,
                 false,
                 {"a:StartDrag", "b:DragOver(a,20,20,Enter,true)", "b:DragOver(a,25,25,Move,true)",
                  "b:DragOver(a,25,25,Leave,true)", "a:EndDrag(nil,0,0)"}},
        DragCase{"EscapeCancels",
                 Answer::None,
                 Answer::Accept,
                 true,
                 {"a:StartDrag", "b:DragOver(a,20,20,Enter,true)", "b:DragOver(a,25,25,Move,true)",
                  "b:DragOver(a,25,25,Leave,true)", "a:EndDrag(nil,0,0)", "a:MouseUp(L,115,25)"}}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST_F(DragTest, ManualModeLeavesThePressToTheControl) {
  Answer(b, Answer::Accept);
  host.MouseMove(20, 20);
  log.clear();
  host.MouseDown(20, 20, mbLeft);
  EXPECT_FALSE(a->Dragging());
  host.MouseUp(20, 20, mbLeft);
  EXPECT_EQ(DragLog(), (Log{"a:MouseDown(L,10,10)", "a:Click", "a:MouseUp(L,10,10)"}));
}

TEST_F(DragTest, CursorIsTheDragCursorOverAnAcceptingTargetOnly) {
  a->SetDragMode(dmAutomatic);
  // A cursor other than the default crDrag, so the check over `b` proves that the property is
  // used.
  a->SetDragCursor(crHandPoint);
  Answer(b, Answer::Accept);
  host.MouseMove(20, 20);
  host.MouseDown(20, 20, mbLeft);
  EXPECT_EQ(host.Cursor(), vcl::Screen.Cursors(crNoDrop));  // a itself has no OnDragOver
  host.MouseMove(120, 30, {ssLeft});
  EXPECT_EQ(host.Cursor(), vcl::Screen.Cursors(crHandPoint));
  host.MouseMove(190, 140, {ssLeft});  // the form, which has no handler
  EXPECT_EQ(host.Cursor(), vcl::Screen.Cursors(crNoDrop));
  host.MouseMove(120, 30, {ssLeft});
  host.MouseUp(120, 30, mbLeft);
  EXPECT_EQ(host.Cursor(), vcl::Screen.Cursors(crArrow));
}

TEST(DragCursors, DragAndNoDropAreCursorsOfTheirOwn) {
  EXPECT_EQ(TControl(nullptr).DragCursor(), crDrag);
  HCURSOR drag = vcl::Screen.Cursors(crDrag);
  ASSERT_NE(drag, nullptr);
  EXPECT_NE(drag, vcl::Screen.Cursors(crArrow));
  const TCursorShape* shape = GetCursorShape(drag);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Width, 32);
  EXPECT_EQ(shape->Pixels.size(), 32u * 32u);
  EXPECT_EQ(shape->Pixels[0], 0xFF000000u);  // the arrow's tip, its hot spot
  EXPECT_EQ(GetCursorShape(vcl::Screen.Cursors(crNoDrop))->StandardId, IDC_NO_ID);
}

// A drag begun from OnMouseDown without `immediate` waits for the pointer
// to move `threshold` pixels; released before, the press was a click.
TEST_F(DragTest, ThresholdDelaysANonImmediateDrag) {
  Answer(a, Answer::Accept);
  // Called while the press is still being handled; the button is down, so the drag can wait for
  // movement.
  a->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { a->BeginDrag(false, 4); };
  host.MouseMove(20, 20);
  log.clear();
  host.MouseDown(20, 20, mbLeft);
  // Three pixels, one short of the threshold of 4. StartDrag is logged all the same, as it comes
  // with BeginDrag and not with the crossing; EndDrag then reports no target and the click goes
  // through.
  host.MouseMove(23, 20, {ssLeft});
  host.MouseUp(23, 20, mbLeft);
  EXPECT_EQ(DragLog(),
            (Log{"a:MouseDown(L,10,10)", "a:StartDrag", "a:EndDrag(nil,0,0)", "a:Click", "a:MouseUp(L,13,10)"}));

  log.clear();
  host.MouseDown(23, 20, mbLeft);
  // The distance counts from the new press at 23: 26 is 3 pixels away and still waits, 27 is 4 and
  // makes the drag enter `a`.
  host.MouseMove(26, 20, {ssLeft});
  EXPECT_EQ(DragLog(), (Log{"a:MouseDown(L,13,10)", "a:StartDrag"}));
  host.MouseMove(27, 21, {ssLeft});
  EXPECT_EQ(DragLog().back(), "a:DragOver(a,17,11,Enter,true)");
  host.MouseUp(27, 21, mbLeft);
  EXPECT_EQ(DragLog().back(), "a:EndDrag(a,17,11)");
}

TEST_F(DragTest, SourceIsTheDragObjectOrItsControl) {
  TDragObject plain;
  TDragControlObject other(b);
  a->SetDragMode(dmAutomatic);
  Answer(b, Answer::Accept);
  // The casts give both elements one type, without which the list's type could not be deduced.
  for (TDragObject* given : {static_cast<TDragObject*>(&plain), static_cast<TDragObject*>(&other)}) {
    a->OnStartDrag = [given](TObject*, TDragObject*& o) { o = given; };
    log.clear();
    host.MouseMove(20, 20);
    host.MouseDown(20, 20, mbLeft);
    host.MouseMove(120, 30, {ssLeft});
    host.MouseUp(120, 30, mbLeft);
    // A plain drag object is handed over as the source itself, while a TDragControlObject is
    // replaced by its control, here `b` although `a` was dragged.
    EXPECT_EQ(Only(log, {"DragDrop"}), (Log{given == &plain ? "b:DragDrop(object,20,20)" : "b:DragDrop(b,20,20)"}));
  }
}

TEST_F(DragTest, EndDragFromCodeDropsOrCancels) {
  Answer(b, Answer::Accept);
  for (bool drop : {true, false}) {
    // No mouse event comes between BeginDrag and EndDrag, so the drop relies on the pointer
    // already resting over `b`.
    host.MouseMove(120, 30);
    log.clear();
    a->BeginDrag(true);
    EXPECT_EQ(form->CaptureControl(), a);
    a->EndDrag(drop);
    EXPECT_FALSE(a->Dragging());
    EXPECT_EQ(form->CaptureControl(), nullptr);
    EXPECT_EQ(Only(log, {"DragDrop", "EndDrag"}),
              (drop ? Log{"b:DragDrop(a,20,20)", "a:EndDrag(b,20,20)"} : Log{"a:EndDrag(nil,0,0)"}));
  }
  b->EndDrag(true);  // not dragging: nothing
  // The one entry is left from the loop's last pass, which cleared the log before it ended its
  // drag.
  EXPECT_EQ(Only(log, {"EndDrag"}).size(), 1u);
}

TEST_F(DragTest, DisabledControlIsNoTarget) {
  Answer(b, Answer::Accept);
  b->SetEnabled(false);
  a->SetDragMode(dmAutomatic);
  host.MouseMove(20, 20);
  host.MouseDown(20, 20, mbLeft);
  host.MouseMove(120, 30, {ssLeft});
  host.MouseUp(120, 30, mbLeft);
  // The handler of `b` would accept, yet it is not even asked: no DragOver is logged.
  EXPECT_EQ(Only(log, {"DragOver", "DragDrop", "EndDrag"}), (Log{"a:EndDrag(nil,0,0)"}));
}

// Controls freed while a drag runs: the drag forgets them.
TEST_F(DragTest, TargetFreedDuringTheDragIsForgotten) {
  a->SetDragMode(dmAutomatic);
  Answer(b, Answer::Accept);
  host.MouseMove(20, 20);
  host.MouseDown(20, 20, mbLeft);
  host.MouseMove(120, 30, {ssLeft});
  // `b` is the current target here, so the next move and the release must not reach it through a
  // kept pointer.
  delete b;
  b = nullptr;
  host.MouseMove(121, 30, {ssLeft});
  host.MouseUp(121, 30, mbLeft);
  EXPECT_EQ(Only(log, {"EndDrag"}), (Log{"a:EndDrag(nil,0,0)"}));
}

TEST_F(DragTest, SourceFreedDuringTheDragEndsIt) {
  a->SetDragMode(dmAutomatic);
  Answer(b, Answer::Accept);
  host.MouseMove(20, 20);
  host.MouseDown(20, 20, mbLeft);
  delete a;
  // With the source gone, a move, a release and Escape must each find no drag left to act on.
  host.MouseMove(120, 30, {ssLeft});
  host.MouseUp(120, 30, mbLeft);
  host.PressKey(VK_ESCAPE);
  EXPECT_EQ(Only(log, {"DragOver", "DragDrop", "EndDrag"}), Log{});
  // A new drag can start.
  b->BeginDrag(true);
  EXPECT_TRUE(b->Dragging());
  b->EndDrag(false);
}

TEST_F(DragTest, HiddenSourceEndsTheDrag) {
  a->SetDragMode(dmAutomatic);
  host.MouseMove(20, 20);
  host.MouseDown(20, 20, mbLeft);
  ASSERT_TRUE(a->Dragging());
  a->Hide();
  EXPECT_FALSE(a->Dragging());
  host.MouseUp(20, 20, mbLeft);
  // Unlike Escape, hiding the source ends the drag without an OnEndDrag event.
  EXPECT_EQ(Only(log, {"EndDrag"}), Log{});
}

// Ended while the target is being entered: its answer is not in yet, so
// nothing is dropped.
TEST_F(DragTest, EndDragInsideAHandlerStopsTheDrag) {
  a->SetDragMode(dmAutomatic);
  b->OnDragOver = [this](TObject*, TObject*, int, int, TDragState st, bool&) {
    log.push_back(std::string("b:DragOver(") + StateName(st) + ")");
    // Runs on Enter and again on the Leave that the first call causes. The nested call must not
    // end the drag twice: the log holds a single EndDrag, with nil even though `true` asked for a
    // drop.
    a->EndDrag(true);
  };
  host.MouseMove(20, 20);
  host.MouseDown(20, 20, mbLeft);
  host.MouseMove(120, 30, {ssLeft});
  EXPECT_FALSE(a->Dragging());
  host.MouseUp(120, 30, mbLeft);
  EXPECT_EQ(Only(log, {"DragOver", "DragDrop", "EndDrag"}),
            (Log{"b:DragOver(Enter)", "b:DragOver(Leave)", "a:EndDrag(nil,0,0)"}));
}

}  // namespace
