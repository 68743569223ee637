// Components and controls: ownership, names, parents and children, bounds
// and WM_SIZE, alignment, fonts and colours inherited from the parent.

#include "controls_support.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

using namespace controls_test;

namespace {

// Notes its destruction.
class Noter : public TComponent {
public:
  // The log is borrowed, not owned, so it has to outlive each Noter. The tests declare their
  // vector before the owner, and locals are destroyed in reverse order.
  Noter(TComponent* owner, std::vector<std::string>* log, std::string tag)
      : TComponent(owner), FLog(log), FTag(std::move(tag)) {}
  ~Noter() override { FLog->push_back(FTag); }

private:
  std::vector<std::string>* FLog;
  std::string FTag;
};

TEST(Components, TheOwnerFreesWhatItOwnsLastCreatedFirst) {
  std::vector<std::string> freed;
  auto* owner = new TComponent(nullptr);
  new Noter(owner, &freed, "a");
  auto* b = new Noter(owner, &freed, "b");
  new Noter(b, &freed, "b1");
  new Noter(owner, &freed, "c");
  // Counts direct possessions: "b1" belongs to b, so the answer is 3 although four components hang
  // below the owner.
  EXPECT_EQ(owner->ComponentCount(), 3);
  delete owner;
  // b's own destructor runs before its base frees what b owns.
  EXPECT_EQ(freed, (std::vector<std::string>{"c", "b", "b1", "a"}));
}

TEST(Components, AComponentFreedByItsUserLeavesItsOwner) {
  std::vector<std::string> freed;
  // The owner stands on the stack and still holds b when the test ends, so its destructor frees b.
  // The log, declared first, is still there to take the entry.
  TComponent owner(nullptr);
  auto* a = new Noter(&owner, &freed, "a");
  auto* b = new Noter(&owner, &freed, "b");
  EXPECT_EQ(b->ComponentIndex(), 1);
  // Deleting a closes the gap in the owner's list, so b slides from index 1 to 0 and index 1 is
  // out of range from then on.
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(b->ComponentIndex(), 0);
  EXPECT_THROW(owner.Components(1), EComponentError);
  EXPECT_THROW(owner.Components(-1), EComponentError);
}

TEST(Components, NamesAreIdentifiersUniqueInTheOwnerWithoutRegardToCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("SMeter1");
  EXPECT_EQ(owner.FindComponent("smeter1"), a);
  EXPECT_EQ(owner.FindComponent("SMETER1"), a);
  EXPECT_EQ(owner.FindComponent("Other"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  // The clash is found without regard to case, and the refused call leaves b with the name it had,
  // here none.
  EXPECT_THROW(b->SetName("SMETER1"), EComponentError);
  EXPECT_EQ(b->Name(), "");
  // One name for each way to fail: a leading digit, a space, a hyphen and a letter outside ASCII.
  for (const char* bad : {"1abc", "a b", "a-b", "ä"}) {
    EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
  }
  b->SetName("_x9");
  EXPECT_EQ(b->Name(), "_x9");
  a->SetName("SMeter1");  // its own name again is fine
  // Now both components are nameless under one owner: the empty name is exempt from the uniqueness
  // rule, and FindComponent finds nothing by it.
  b->SetName("");
  a->SetName("");
  EXPECT_EQ(owner.FindComponent("SMeter1"), nullptr);
}

TEST(Components, MovingAComponentToAnotherOwner) {
  TComponent first(nullptr), second(nullptr);
  auto* c = new TComponent(&first);
  c->SetName("Timer1");
  auto* clash = new TComponent(&second);
  clash->SetName("TIMER1");
  // "Timer1" and "TIMER1" clash in the new owner. The refused move must leave c with its first
  // owner, or nobody would free it.
  EXPECT_THROW(second.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->Owner(), &first);
  clash->SetName("Other");
  // InsertComponent takes the component out of its former owner by itself. Were it in both lists,
  // both owners would free it.
  second.InsertComponent(c);
  EXPECT_EQ(c->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  first.InsertComponent(c);
  EXPECT_EQ(second.FindComponent("Timer1"), nullptr);
}

TEST(Components, DesigningAndLoadingFlags) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  auto* grandchild = new TComponent(child);
  // With one argument the flag goes down through every level, so the grandchild gets it by way of
  // child.
  owner.SetDesigning(true);
  EXPECT_TRUE(grandchild->ComponentState().Contains(csDesigning));
  owner.SetDesigning(false, false);
  EXPECT_FALSE(owner.ComponentState().Contains(csDesigning));
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning)) << "children untouched without setChildren";
  child->SetLoading(true);
  EXPECT_TRUE(child->ComponentState().Contains(csLoading));
  child->Loaded();
  EXPECT_FALSE(child->ComponentState().Contains(csLoading));
}

TEST(Components, FreeNotificationTellsTheWatcher) {
  TComponent owner(nullptr);
  auto* control = new TControl(&owner);
  {
    // The menu belongs to a different owner than the control, so no common owner can clear the
    // link. The control has to be told of the menu's end, otherwise PopupMenu() would return a
    // freed pointer.
    TComponent menuOwner(nullptr);
    auto* menu = new TPopupMenu(&menuOwner);
    control->SetPopupMenu(menu);
    EXPECT_EQ(control->PopupMenu(), menu);
  }  // the menu's owner, elsewhere, frees it
  EXPECT_EQ(control->PopupMenu(), nullptr);
  // And a watcher freed first leaves no dangling link behind.
  auto* menu = new TPopupMenu(&owner);
  control->SetPopupMenu(menu);
  // The reverse order: the menu outlives the control that pointed to it, and its destructor must
  // not reach back to the freed control.
  delete control;
  delete menu;
}

// ------------------------------------------------------------------ parents and children

TEST_F(ControlsTest, AFreedChildLeavesItsParentsListAndItsArea) {
  auto* a = Add<TestGraphic>("a", 10, 10, 20, 20);
  a->FillColor = clRed;
  auto* w = Add<TestCustom>("w", 50, 10, 20, 20);
  EXPECT_EQ(form->ControlCount(), 2);
  // Paints the red square first. Without this the later look at (15, 15), which lies inside a's 10
  // to 30 range, could not tell a repaint from a square that was never drawn.
  host.PaintPending();
  delete a;
  EXPECT_EQ(form->ControlCount(), 1);
  EXPECT_EQ(form->Controls(0), w);
  host.PaintPending();
  EXPECT_EQ(PixelRgb(15, 15), ColorToRGB(clBtnFace)) << "the parent repaints where it was";
  delete w;
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_THROW(form->Controls(0), EComponentError);
}

TEST_F(ControlsTest, ChildrenWithoutOwnerGoWithTheirParentOwnedOnesOnlyLeave) {
  auto* panel = Add<TestCustom>("p", 0, 0, 100, 100);
  std::vector<std::string> freed;
  struct Child : TGraphicControl {
    std::vector<std::string>* log;
    Child(TComponent* o, std::vector<std::string>* l) : TGraphicControl(o), log(l) {}
    // Reads Owner() in the derived destructor's body, which runs before the base destructors,
    // while the link to the owner can still be read.
    ~Child() override { log->push_back(Owner() ? "owned" : "unowned"); }
  };
  auto* unowned = new Child(nullptr, &freed);
  unowned->SetParent(panel);
  auto* owned = new Child(form, &freed);
  owned->SetParent(panel);
  // The panel frees the child nobody owns and merely detaches the other one. The form still owns
  // that one and would otherwise free it a second time.
  delete panel;
  EXPECT_EQ(freed, (std::vector<std::string>{"unowned"}));
  EXPECT_EQ(owned->Parent(), nullptr);
  delete owned;
  EXPECT_EQ(freed, (std::vector<std::string>{"unowned", "owned"}));
}

TEST_F(ControlsTest, AControlCannotBeItsOwnAncestor) {
  auto* outer = Add<TestCustom>("o", 0, 0, 100, 100);
  auto* inner = Add<TestCustom>("i", 0, 0, 50, 50, outer);
  // The form holds outer and outer holds inner, so this would close a loop and cut both off from
  // the form. The refusal leaves outer's parent as it was.
  EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
  EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
  EXPECT_EQ(outer->Parent(), form);
  EXPECT_TRUE(form->ContainsControl(inner));
  EXPECT_FALSE(inner->ContainsControl(outer));
}

TEST_F(ControlsTest, CoordinatesConvertBetweenClientAndForm) {
  auto* panel = Add<TestCustom>("p", 20, 30, 100, 100);
  auto* a = Add<TestGraphic>("a", 5, 6, 10, 10, panel);
  // The offsets add up along the parents: 20 + 5 across and 30 + 6 down. The point (1, 2) in a is
  // therefore (26, 38) on the screen, while BoundsRect stays relative to the panel.
  EXPECT_EQ(a->ClientOrigin(), (TPoint{25, 36}));
  EXPECT_EQ(a->ClientToScreen({1, 2}), (TPoint{26, 38}));
  EXPECT_EQ(a->ScreenToClient({26, 38}), (TPoint{1, 2}));
  EXPECT_EQ(a->ClientRect(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(a->BoundsRect(), (TRect{5, 6, 15, 16}));
  EXPECT_EQ(form->ClientWidth(), 200) << "a form has no frame";
  EXPECT_EQ(GetParentForm(a), form);
}

// ------------------------------------------------------------------ bounds and WM_SIZE

struct BoundsCase {
  // Becomes part of the test's name, so it must be unique in the list and hold nothing but
  // letters, digits and underscores.
  const char* name;
  TRect to;  // left, top, width, height (as SetBounds takes them)
  // What each kind of control is expected to log, in order; an empty log means that the call must
  // stay silent.
  Log windowed;
  Log windowless;
};

class Bounds : public ControlsTest, public ::testing::WithParamInterface<BoundsCase> {};

// Windowed and windowless controls alike hear of a size change (and of
// nothing else) once they stand on their parent.
TEST_P(Bounds, WM_SIZEComesOnlyWhenTheSizeChanges) {
  const BoundsCase& c = GetParam();
  auto* w = Add<TestCustom>("w", 10, 10, 40, 30);
  auto* g = Add<TestGraphic>("g", 10, 10, 40, 30);
  // Creating and placing the controls may log messages too; dropping them leaves just what
  // SetBounds causes.
  log.clear();
  w->SetBounds(c.to.Left, c.to.Top, c.to.Right, c.to.Bottom);
  EXPECT_EQ(Only(log, {"WM_SIZE", "Resize"}), c.windowed);
  log.clear();
  g->SetBounds(c.to.Left, c.to.Top, c.to.Right, c.to.Bottom);
  EXPECT_EQ(Only(log, {"WM_SIZE", "Resize"}), c.windowless);
}

// Each case starts from a control at (10, 10), 40 wide and 30 high. Moving to (20, 30) at the same
// size says nothing, a height of 31 reports (40, 31), and a size of -5 by -1 is cut to zero before
// it is reported.
INSTANTIATE_TEST_SUITE_P(
    Controls, Bounds,
    ::testing::Values(
        BoundsCase{"Unchanged", {10, 10, 40, 30}, {}, {}}, BoundsCase{"MovedOnly", {20, 30, 40, 30}, {}, {}},
        BoundsCase{"Wider", {10, 10, 60, 30}, {"w:WM_SIZE(60,30)", "w:Resize"}, {"g:WM_SIZE(60,30)", "g:Resize"}},
        BoundsCase{
            "MovedAndTaller", {0, 0, 40, 31}, {"w:WM_SIZE(40,31)", "w:Resize"}, {"g:WM_SIZE(40,31)", "g:Resize"}},
        BoundsCase{
            "NegativeSizeIsZero", {10, 10, -5, -1}, {"w:WM_SIZE(0,0)", "w:Resize"}, {"g:WM_SIZE(0,0)", "g:Resize"}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ControlsTest, TheSizeSettersGoThroughSetBounds) {
  auto* w = Add<TestCustom>("w", 10, 10, 40, 30);
  log.clear();
  // Starting from 40 by 30, the width gives (50, 30) and the height (50, 50). The two moves are
  // silent, and the client width gives (70, 50), as this control has no frame to add.
  w->SetWidth(50);
  w->SetHeight(50);
  w->SetLeft(0);
  w->SetTop(0);
  w->SetClientWidth(70);
  EXPECT_EQ(Only(log, {"WM_SIZE"}), (Log{"w:WM_SIZE(50,30)", "w:WM_SIZE(50,50)", "w:WM_SIZE(70,50)"}));
  EXPECT_EQ(w->BoundsRect(), (TRect{0, 0, 70, 50}));
  int resized = 0;
  w->OnResize = [&](TObject*) { ++resized; };
  // Takes edges, not a size. Width and height both change here, from 70 by 50 to 10 by 10, yet
  // OnResize comes once, for the change as a whole.
  w->SetBoundsRect({0, 0, 10, 10});
  EXPECT_EQ(resized, 1);
}

// A windowed control whose WM_SIZE handler resizes it again, as a control
// that keeps a shape does.
class Squarer : public TCustomControl {
public:
  explicit Squarer(TComponent* owner) : TCustomControl(owner) { HandleMessage(WM_SIZE, &Squarer::WMSize); }
  int Sizes = 0;

private:
  // SetHeight sends another WM_SIZE while this one is still being handled, so the method is
  // entered again from within. It relies on Width() and Height() already giving the new size when
  // the message arrives.
  void WMSize(TMessage& m) {
    ++Sizes;
    Inherited(m);
    // The comparison is what ends the recursion: 30 by 10 asks for a height of 30, and the nested
    // message finds 30 by 30 and asks for nothing.
    if (Width() != Height()) SetHeight(Width());
  }
};

TEST_F(ControlsTest, ASizeHandlerMayChangeTheSizeAgain) {
  auto* s = new Squarer(form);
  s->SetParent(form);
  s->SetBounds(0, 0, 30, 10);
  EXPECT_EQ(s->Width(), 30);
  EXPECT_EQ(s->Height(), 30);
  // One at creation (0 x 0, already square), the one asked for, and the one
  // the handler asked for.
  EXPECT_EQ(s->Sizes, 3);
}

TEST_F(ControlsTest, AlignedChildrenFillTheirParentInOrder) {
  auto* panel = Add<TestCustom>("p", 0, 0, 100, 80);
  auto* top = Add<TestGraphic>("t", 0, 0, 10, 10, panel);
  auto* bottom = Add<TestGraphic>("b", 0, 0, 10, 15, panel);
  auto* left = Add<TestGraphic>("l", 0, 0, 20, 10, panel);
  auto* client = Add<TestGraphic>("c", 0, 0, 5, 5, panel);
  auto* right = Add<TestCustom>("r", 0, 0, 25, 10, panel);
  top->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  left->SetAlign(alLeft);
  // The client child is aligned before the right one, yet ends up with what the other four leave:
  // 20 to 75 across and 10 to 65 down. Top and bottom take the full width first, left and right
  // share the height between them.
  client->SetAlign(alClient);
  right->SetAlign(alRight);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 100, 10}));
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 65, 100, 80}));
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 10, 20, 65}));
  EXPECT_EQ(right->BoundsRect(), (TRect{75, 10, 100, 65}));
  EXPECT_EQ(client->BoundsRect(), (TRect{20, 10, 75, 65}));
  // The bands keep their thickness and the client child takes up the difference: its right edge is
  // 200 - 25 = 175, its bottom 100 - 15 = 85.
  panel->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(client->BoundsRect(), (TRect{20, 10, 175, 85}));
  top->SetHeight(20);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 200, 20})) << "an aligned child keeps the size it sets across";
  EXPECT_EQ(client->BoundsRect(), (TRect{20, 20, 175, 85}));
  top->Hide();
  EXPECT_EQ(client->BoundsRect(), (TRect{20, 0, 175, 85})) << "hidden children take no room";
  // Without alignment the control keeps the bounds it last had, even when the panel becomes
  // narrower than the control.
  client->SetAlign(alNone);
  panel->SetWidth(50);
  EXPECT_EQ(client->BoundsRect(), (TRect{20, 0, 175, 85}));
}

// ------------------------------------------------------------------ fonts and colours

TEST_F(ControlsTest, AFontChangeSendsCM_FONTCHANGED) {
  auto* a = Add<TestGraphic>("a", 0, 0, 10, 10);
  log.clear();
  // Each setter that changes the font sends its own message; two changes in a row are not gathered
  // into one.
  a->Font()->SetColor(clRed);
  a->Font()->SetSize(14);
  EXPECT_EQ(Only(log, {"CM_FONTCHANGED"}), (Log{"a:CM_FONTCHANGED", "a:CM_FONTCHANGED"}));
  log.clear();
  TFont same;
  same.Assign(*a->Font());
  a->SetFont(&same);
  EXPECT_EQ(Only(log, {"CM_FONTCHANGED"}), Log{}) << "an equal font changes nothing";
  // A null font is ignored and does not reset anything, so the size set above remains.
  a->SetFont(nullptr);
  EXPECT_EQ(a->Font()->Size(), 14);
}

TEST_F(ControlsTest, ParentFontFollowsTheParentUntilTheFontIsSet) {
  auto* panel = Add<TestCustom>("p", 0, 0, 100, 100);
  auto* a = Add<TestGraphic>("a", 0, 0, 10, 10, panel);
  auto* inner = Add<TestCustom>("i", 20, 20, 50, 50, panel);
  auto* b = Add<TestGraphic>("b", 0, 0, 10, 10, inner);
  form->Font()->SetName("Verdana");
  EXPECT_EQ(b->Font()->Name(), "Verdana") << "down every level";
  EXPECT_TRUE(a->ParentFont());
  log.clear();
  // Changing the font object in place counts as setting the panel's own font: it ends the panel's
  // following and is passed down to the children that still follow. The log shows each parent told
  // before its children.
  panel->Font()->SetSize(12);
  EXPECT_EQ(a->Font()->Size(), 12);
  EXPECT_EQ(b->Font()->Size(), 12);
  EXPECT_FALSE(panel->ParentFont()) << "its own change ends the panel's following";
  EXPECT_EQ(Only(log, {"CM_FONTCHANGED"}),
            (Log{"p:CM_FONTCHANGED", "a:CM_FONTCHANGED", "i:CM_FONTCHANGED", "b:CM_FONTCHANGED"}));
  // Following covers the font as a whole: setting just the colour also cuts a off from later size
  // changes.
  a->Font()->SetColor(clRed);
  EXPECT_FALSE(a->ParentFont());
  panel->Font()->SetSize(16);
  EXPECT_EQ(a->Font()->Size(), 12) << "a set font no longer follows";
  EXPECT_EQ(b->Font()->Size(), 16);
  a->SetParentFont(true);
  EXPECT_EQ(a->Font()->Size(), 16) << "following again takes the parent's font at once";
  EXPECT_EQ(a->Font()->Color(), panel->Font()->Color());
  // The change stops at the panel, which ceased to follow when its own size was set, so a, which
  // follows the panel, keeps 16.
  form->Font()->SetSize(20);
  EXPECT_EQ(a->Font()->Size(), 16) << "the panel no longer follows the form";
}

TEST_F(ControlsTest, ParentColorFollowsTheParentUntilTheColourIsSet) {
  auto* panel = Add<TestCustom>("p", 0, 0, 100, 100);
  auto* a = Add<TestGraphic>("a", 0, 0, 10, 10, panel);
  EXPECT_EQ(a->Color(), clBtnFace) << "taken from the parent when parented";
  form->SetColor(clNavy);
  EXPECT_EQ(panel->Color(), clNavy);
  EXPECT_EQ(a->Color(), clNavy);
  EXPECT_TRUE(a->ParentColor());
  a->SetColor(clRed);
  EXPECT_FALSE(a->ParentColor());
  // The panel still follows the form and turns teal, while a keeps its red although its parent
  // changed.
  form->SetColor(clTeal);
  EXPECT_EQ(a->Color(), clRed);
  EXPECT_EQ(panel->Color(), clTeal);
  a->SetParentColor(true);
  EXPECT_EQ(a->Color(), clTeal);
  // A control moved to another parent with ParentColor takes that parent's colour.
  auto* other = Add<TestCustom>("o", 100, 0, 50, 50);
  other->SetColor(clOlive);
  a->SetParent(other);
  EXPECT_EQ(a->Color(), clOlive);
}

TEST_F(ControlsTest, ShowHintFollowsTheParentUntilSet) {
  auto* panel = Add<TestCustom>("p", 0, 0, 100, 100);
  auto* a = Add<TestGraphic>("a", 0, 0, 10, 10, panel);
  panel->SetShowHint(true);
  EXPECT_TRUE(a->ShowHint());
  // Setting the value ends the following, even where the value is false.
  a->SetShowHint(false);
  EXPECT_FALSE(a->ParentShowHint());
  // Switched off and on again so that a real change to true passes down; a control that still
  // followed would pick it up.
  panel->SetShowHint(false);
  panel->SetShowHint(true);
  EXPECT_FALSE(a->ShowHint());
  a->SetHint("a hint");
  EXPECT_EQ(a->Hint(), "a hint");
}

TEST_F(ControlsTest, ACaptionFollowsTheNameWhileTheyAreEqual) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  // Name and caption both start empty, hence equal, so the first name is copied into the caption.
  // The next one is too, since "Label1" still matches; after "S-units" the two differ and the
  // caption is left alone.
  label->SetName("Label1");
  EXPECT_EQ(label->Caption(), "Label1");
  label->SetName("Readout");
  EXPECT_EQ(label->Caption(), "Readout");
  label->SetCaption("S-units");
  label->SetName("Other");
  EXPECT_EQ(label->Caption(), "S-units");
  // Not while a form is being read: the stored caption comes by itself.
  auto* loading = new TLabel(form);
  // The flag has to be set before the name, because SetName decides at that moment whether the
  // caption goes along.
  loading->SetLoading(true);
  loading->SetName("Label2");
  EXPECT_EQ(loading->Caption(), "");
}

TEST_F(ControlsTest, MessageHandlersChainThroughInherited) {
  struct Base : TGraphicControl {
    std::vector<std::string> seen;
    // Base registers its handler first and Derived adds its own for the same message later. The
    // latest one runs first, and each Inherited call hands the message to the one registered
    // before it.
    explicit Base(TComponent* o) : TGraphicControl(o) { HandleMessage(WM_USER, &Base::Mine); }
    void Mine(TMessage& m) {
      seen.push_back("base");
      Inherited(m);
    }
    // The end of the chain: reached when Base::Mine, the earliest handler, calls Inherited. The
    // result set here travels back through both handlers and is what Perform returns.
    void DefaultHandler(TMessage& m) override {
      if (m.Msg == WM_USER) {
        seen.push_back("default");
        m.Result = 7;
      }
      TGraphicControl::DefaultHandler(m);
    }
  };
  struct Derived : Base {
    explicit Derived(TComponent* o) : Base(o) { HandleMessage(WM_USER, &Derived::Mine2); }
    void Mine2(TMessage& m) {
      seen.push_back("derived");
      Perform(WM_USER + 1);  // a nested message in between does not confuse the chain
      Inherited(m);
    }
  };
  Derived d(nullptr);
  EXPECT_EQ(d.Perform(WM_USER), 7);
  EXPECT_EQ(d.seen, (std::vector<std::string>{"derived", "base", "default"}));
}

}  // namespace

namespace {
// Records whether it saw csDesigning while its own constructor ran.
class TDesignProbe : public TComponent {
public:
  // The member is initialised after the TComponent base, so it is true only if the base
  // constructor has already taken the flag over from the owner.
  explicit TDesignProbe(TComponent* owner) : TComponent(owner), SawDesigning(ComponentState().Contains(csDesigning)) {}
  bool SawDesigning;
};
}  // namespace

TEST(ComponentDesigning, ADesigningOwnerMakesItsNewComponentsDesigningFromTheConstructorOn) {
  TComponent owner(nullptr);
  TDesignProbe plain(&owner);
  EXPECT_FALSE(plain.SawDesigning);
  owner.SetDesigning(true);
  EXPECT_TRUE(plain.ComponentState().Contains(csDesigning)) << "SetDesigning reaches the owned ones";
  auto* made = new TDesignProbe(&owner);
  EXPECT_TRUE(made->SawDesigning);
  // Once removed, the component has no owner to free it, so the test deletes it itself.
  owner.RemoveComponent(made);
  delete made;
  // This one lives on the stack, so the owner must not hold it when it frees its components with
  // delete.
  owner.RemoveComponent(&plain);
}
