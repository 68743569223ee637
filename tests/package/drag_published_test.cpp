// What the package publishes of drag and drop: every control class has
// DragCursor and DragMode, written only when they differ from crDrag and
// dmManual; the meters, and they alone, publish the four drag events in
// their events block; forms naming them read, write back and read again.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rtl/TypInfo.h"
#include "support/PublishedProperties.h"
#include "vcl/Controls.h"
#include "vcl/Streaming.h"

namespace {

using zd_test::IsControlClass;
using zd_test::PropertyIndex;

// The platform's classes are registered first so that the walk over RegisteredClasses() meets
// them. Classes that cannot be created or are no controls are passed over. The checks on null and
// on HasDefault() are asserts, since the lines after them dereference what they checked.
TEST(PackageDrag, EveryControlClassPublishesDragCursorAndDragModeWithTheirDefaults) {
  RegisterPlatformClasses();
  for (const ClassInfo* cls : RegisteredClasses()) {
    if (!cls->CanCreate() || !IsControlClass(cls)) continue;
    const PropInfo* cursor = cls->FindProperty("DragCursor");
    const PropInfo* mode = cls->FindProperty("DragMode");
    ASSERT_NE(cursor, nullptr) << cls->Name();
    ASSERT_NE(mode, nullptr) << cls->Name();
    ASSERT_TRUE(cursor->HasDefault() && mode->HasDefault()) << cls->Name();
    // std::get throws if the default holds anything but an int64_t, so an enum default such as
    // dmManual must be kept as its ordinal.
    EXPECT_EQ(std::get<int64_t>(*cursor->Default()), crDrag) << cls->Name();
    EXPECT_EQ(std::get<int64_t>(*mode->Default()), dmManual) << cls->Name();
    EXPECT_EQ(mode->Kind(), PropKind::Enum) << cls->Name();
  }
}

TEST(PackageDrag, OnlyTheMetersPublishTheDragEventsInTheirEventsBlock) {
  RegisterPlatformClasses();
  // The nine events in the order a class must publish them, which is alphabetical. The drag events
  // therefore stand between the mouse events rather than in a group of their own.
  const std::vector<std::string> block = {"OnClick",     "OnDblClick",  "OnDragDrop", "OnDragOver", "OnEndDrag",
                                          "OnMouseDown", "OnMouseMove", "OnMouseUp",  "OnStartDrag"};
  std::set<std::string> publishing;
  for (const ClassInfo* cls : RegisteredClasses()) {
    int found = 0;
    for (const char* e : {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"}) {
      if (const PropInfo* p = cls->FindProperty(e)) {
        ++found;
        EXPECT_EQ(p->Kind(), PropKind::Event) << cls->Name() << "." << e;
      }
    }
    // A class publishes the four events together or not at all; one that publishes two of them
    // fails here.
    EXPECT_TRUE(found == 0 || found == 4) << cls->Name();
    if (found == 0) continue;
    publishing.insert(cls->Name());
    // The block stands together, in its order, after Visible.
    const int first = PropertyIndex(*cls, "OnClick");
    // OnClick must directly follow Visible, and event i of the block must stand at first + i:
    // OnDragDrop at first + 2, OnStartDrag at first + 8.
    EXPECT_EQ(first, PropertyIndex(*cls, "Visible") + 1) << cls->Name();
    for (size_t i = 0; i < block.size(); ++i) {
      EXPECT_EQ(PropertyIndex(*cls, block[i]), first + static_cast<int>(i)) << cls->Name() << "." << block[i];
    }
  }
  EXPECT_EQ(publishing, (std::set<std::string>{"TAnalogMeter", "TPhaseMeter"}));
}

// A form naming the drag events, and the drag properties of each case, on
// both meters.
struct RoundTripCase {
  const char* name;
  // They must stand in the order in which the writer puts them out, DragCursor before DragMode,
  // because the written lines are compared in order.
  std::vector<std::string> dragLines;  // the drag properties, as written
};

class DragRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// These lines serve both as input to the reader and as the expected output. Each handler is named
// after its control and event, so Meter1 gets "OnDragDrop = Meter1DragDrop".
std::vector<std::string> MeterLines(const std::string& name, const RoundTripCase& c) {
  std::vector<std::string> lines = c.dragLines;
  for (const char* e : {"DragDrop", "DragOver", "EndDrag", "StartDrag"}) {
    lines.push_back(std::string("On") + e + " = " + name + e);
  }
  return lines;
}

std::string MeterText(const std::string& name, const char* cls, const RoundTripCase& c) {
  std::string text = "  object " + name + ": " + cls + "\n    Width = 100\n    Height = 90\n";
  for (const std::string& line : MeterLines(name, c)) text += "    " + line + "\n";
  return text + "  end\n";
}

// The lines of `written` inside object `name` that are drag lines.
std::vector<std::string> DragLinesOf(const std::string& written, const std::string& name) {
  std::vector<std::string> out;
  size_t at = written.find("object " + name + ":");
  // The first "  end" after the object's header closes it, as the meters hold no child objects. If
  // the object is absent, `at` is npos, the loop does not run and the result is empty.
  const size_t end = written.find("  end\n", at);
  while (at != std::string::npos && at < end) {
    const size_t next = written.find('\n', at);
    const std::string line = written.substr(at, next - at);
    const size_t text = line.find_first_not_of(' ');
    // The header line is left out because a control's name could contain "Drag" too. Kept lines
    // lose their indentation, so that they compare equal to MeterLines().
    if (text != std::string::npos && line.find("Drag") != std::string::npos &&
        line.find("object ") == std::string::npos) {
      out.push_back(line.substr(text));
    }
    at = next == std::string::npos ? next : next + 1;
  }
  return out;
}

TEST_P(DragRoundTrip, ReadsWritesBackIdenticallyAndReadsAgain) {
  RegisterPlatformClasses();
  const RoundTripCase& c = GetParam();
  int bound = 0;
  ReadFormOptions options;
  // The resolver binds an empty handler to each event it is asked for, which makes the event
  // members test true below. Two meters with four events each give the count of 8.
  options.ResolveEvent = [&bound](TComponent* component, const PropInfo& event, const std::string&) {
    event.BindEvent(component, [](const EventCall&) {});
    ++bound;
    return true;
  };
  const std::string text = "object Form1: TForm\n" + MeterText("Meter1", "TAnalogMeter", c) +
                           MeterText("Phase1", "TPhaseMeter", c) + "end\n";
  std::unique_ptr<TComponent> root(ReadForm(text, "drag.dfm", options));
  EXPECT_EQ(bound, 8);
  const std::string written = WriteForm(root.get());
  for (const char* name : {"Meter1", "Phase1"}) {
    EXPECT_EQ(DragLinesOf(written, name), MeterLines(name, c)) << written;
    auto* meter = dynamic_cast<TControl*>(root->FindComponent(name));
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->OnDragOver && meter->OnDragDrop && meter->OnEndDrag && meter->OnStartDrag) << name;
  }
  // Without the reset the second read would bring the count to 16.
  bound = 0;
  std::unique_ptr<TComponent> again(ReadForm(written, "drag.dfm", options));
  EXPECT_EQ(bound, 8);
  // The written text is a fixed point: reading it and writing again changes nothing.
  EXPECT_EQ(WriteForm(again.get()), written);
  for (const char* name : {"Meter1", "Phase1"}) {
    auto* first = dynamic_cast<TControl*>(root->FindComponent(name));
    auto* second = dynamic_cast<TControl*>(again->FindComponent(name));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->DragMode(), first->DragMode()) << name;
    EXPECT_EQ(second->DragCursor(), first->DragCursor()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Meters, DragRoundTrip,
                         ::testing::Values(RoundTripCase{"Automatic", {"DragMode = dmAutomatic"}},
                                           RoundTripCase{"CursorAndMode",
                                                         {"DragCursor = crHandPoint", "DragMode = dmAutomatic"}},
                                           RoundTripCase{"EventsOnly", {}}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& p) { return std::string(p.param.name); });

// The defaults are not written: a meter read without drag properties
// writes none, and the mode set in code is.
TEST(PackageDrag, DefaultsAreNotWritten) {
  RegisterPlatformClasses();
  for (const char* cls : {"TAnalogMeter", "TPhaseMeter"}) {
    std::unique_ptr<TComponent> root(ReadForm(
        std::string("object Form1: TForm\n  object M: ") + cls + "\n    Width = 50\n    Height = 50\n  end\nend\n",
        "plain.dfm"));
    std::string text = WriteForm(root.get());
    // Searching for the bare word works because no class or object name in this form contains
    // "Drag".
    EXPECT_EQ(text.find("Drag"), std::string::npos) << text;
    auto* m = dynamic_cast<TControl*>(root->FindComponent("M"));
    m->SetDragMode(dmAutomatic);
    m->SetDragCursor(crNoDrop);
    text = WriteForm(root.get());
    EXPECT_NE(text.find("DragMode = dmAutomatic"), std::string::npos) << text;
    EXPECT_NE(text.find("DragCursor = crNoDrop"), std::string::npos) << text;
  }
}

}  // namespace
