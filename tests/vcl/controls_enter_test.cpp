// Mouse enter and leave events: the base raises none of its own; a control
// that publishes OnMouseEnter / OnMouseLeave raises each once per crossing.

#include <string>

#include "controls_support.h"
#include "vcl/Streaming.h"

using namespace controls_test;

namespace {

// Publishes the enter and leave events and raises them from its own
// handlers, as the package's controls that publish them do.
template <class Base>
class TEnterLeave : public Base {
public:
  explicit TEnterLeave(TComponent* owner) : Base(owner) {
    this->HandleMessage(CM_MOUSEENTER, &TEnterLeave::CMMouseEnter);
    this->HandleMessage(CM_MOUSELEAVE, &TEnterLeave::CMMouseLeave);
  }
  static void Publish(ClassInfoBuilder<TEnterLeave>& c) { PublishStandard(c, {"OnMouseEnter", "OnMouseLeave"}); }

private:
  void CMMouseEnter(TMessage& m) {
    this->Inherited(m);
    Fire(this->OnMouseEnter, this);
  }
  void CMMouseLeave(TMessage& m) {
    this->Inherited(m);
    Fire(this->OnMouseLeave, this);
  }
};

// Counts the events of `c` into `log` as "tag:Enter" / "tag:Leave".
void Watch(TControl* c, Log& log, const std::string& tag) {
  c->OnMouseEnter = [&log, tag](TObject*) { log.push_back(tag + ":Enter"); };
  c->OnMouseLeave = [&log, tag](TObject*) { log.push_back(tag + ":Leave"); };
}

struct Crossing {
  const char* name;
  void (*moves)(THeadlessHost&);  // over a control at (10, 10) .. (50, 40)
  Log expected;
};

const Crossing kCrossings[] = {
    {"InMovesOut",
     [](THeadlessHost& h) {
       h.MouseMove(5, 5);
       h.MouseMove(20, 20);
       h.MouseMove(25, 22);
       h.MouseMove(49, 39);
       h.MouseMove(60, 20);
       h.MouseMove(70, 20);
     },
     {"c:Enter", "c:Leave"}},
    {"TwoCrossings",
     [](THeadlessHost& h) {
       h.MouseMove(20, 20);
       h.MouseMove(60, 20);
       h.MouseMove(30, 30);
       h.MouseMove(0, 0);
     },
     {"c:Enter", "c:Leave", "c:Enter", "c:Leave"}},
    {"DragOutAndBackDuringCapture",
     [](THeadlessHost& h) {
       h.MouseMove(20, 20);
       h.MouseDown(20, 20);
       h.MouseMove(90, 90);
       h.MouseMove(95, 95);
       h.MouseMove(30, 30);
       h.MouseUp(30, 30);
       h.MouseMove(31, 31);
     },
     {"c:Enter", "c:Leave", "c:Enter"}},
    {"PressesAndClicksInsideAreNoCrossings",
     [](THeadlessHost& h) {
       h.MouseMove(20, 20);
       h.Click(21, 21);
       h.Click(22, 22, mbRight);
     },
     {"c:Enter"}},
};

TEST_F(ControlsTest, AControlThatPublishesOnMouseEnterRaisesItOncePerCrossing) {
  for (bool windowed : {false, true}) {
    for (const Crossing& k : kCrossings) {
      SCOPED_TRACE(std::string(k.name) + (windowed ? " windowed" : " windowless"));
      host.MouseMove(199, 149);
      TControl* c;
      if (windowed) {
        c = new TEnterLeave<TCustomControl>(form);
      } else {
        c = new TEnterLeave<TGraphicControl>(form);
      }
      c->SetBounds(10, 10, 40, 30);
      c->SetParent(form);
      Log events;
      Watch(c, events, "c");
      k.moves(host);
      EXPECT_EQ(events, k.expected);
      delete c;
    }
  }
}

TEST_F(ControlsTest, TheBaseRaisesNoEnterOrLeaveEventOfItsOwn) {
  auto* g = Add<TestGraphic>("g", 10, 10, 40, 30);
  auto* w = Add<TestCustom>("w", 100, 10, 40, 30);
  Log events;
  Watch(g, events, "g");
  Watch(w, events, "w");
  host.MouseMove(20, 20);
  host.MouseMove(110, 20);
  host.MouseMove(0, 0);
  EXPECT_EQ(events, Log{});
  EXPECT_EQ(Only(log, {"CM_MOUSEENTER", "CM_MOUSELEAVE"}),
            (Log{"g:CM_MOUSEENTER", "g:CM_MOUSELEAVE", "w:CM_MOUSEENTER", "w:CM_MOUSELEAVE"}))
      << "the messages still come";
}

TEST_F(ControlsTest, ALabelRaisesItsEnterAndLeaveEventsOncePerCrossing) {
  auto* label = new TLabel(form);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 40, 30);
  label->SetParent(form);
  Log events;
  Watch(label, events, "c");
  for (const Crossing& k : kCrossings) {
    SCOPED_TRACE(k.name);
    host.MouseMove(199, 149);
    events.clear();
    k.moves(host);
    EXPECT_EQ(events, k.expected);
  }
}

// The event bound through the class information, as a form file or a host
// binds it, comes once per crossing too.
TEST_F(ControlsTest, AnEnterEventBoundThroughTheClassInformationComesOncePerCrossing) {
  using TPublisher = TEnterLeave<TGraphicControl>;
  static const bool registered = [] {
    RegisterPlatformClasses();
    RegisterComponentClass<TPublisher, TGraphicControl>("TEnterLeaveTest");
    return true;
  }();
  (void)registered;
  const ClassInfo* cls = FindClass("TEnterLeaveTest");
  ASSERT_NE(cls, nullptr);
  auto* c = new TPublisher(form);
  c->SetBounds(10, 10, 40, 30);
  c->SetParent(form);
  Log events;
  for (const char* name : {"OnMouseEnter", "OnMouseLeave"}) {
    const PropInfo* ev = cls->FindProperty(name);
    ASSERT_NE(ev, nullptr) << name;
    ev->BindEvent(c, [&events, name](const EventCall&) { events.push_back(name); });
  }
  host.MouseMove(20, 20);
  host.MouseMove(30, 30);
  host.MouseMove(80, 80);
  EXPECT_EQ(events, (Log{"OnMouseEnter", "OnMouseLeave"}));
}

// A control that leaves while the pointer is over it hears CM_MOUSELEAVE
// (hidden, disabled) and raises its event once; one that is freed raises
// nothing.
TEST_F(ControlsTest, HidingOrDisablingTheControlUnderThePointerRaisesOneLeave) {
  for (const char* how : {"hide", "disable"}) {
    SCOPED_TRACE(how);
    auto* c = new TEnterLeave<TGraphicControl>(form);
    c->SetBounds(10, 10, 40, 30);
    c->SetParent(form);
    Log events;
    Watch(c, events, "c");
    host.MouseMove(20, 20);
    if (std::string(how) == "hide") {
      c->Hide();
    } else {
      c->SetEnabled(false);
    }
    host.MouseMove(21, 21);
    EXPECT_EQ(events, (Log{"c:Enter", "c:Leave"}));
    c->OnMouseEnter = nullptr;
    c->OnMouseLeave = nullptr;
    delete c;
    host.MouseMove(199, 149);
  }
}

}  // namespace
