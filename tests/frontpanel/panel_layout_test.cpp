// The panel's layout comes from its form, FrontPanel.dfm: the form compiled
// in is the file, every control stands where the file puts it, a changed
// copy read with the panel moves what it changed, and a layout that lacks a
// control, holds one of another class or is malformed is refused naming it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "FrontPanelForm.h"
#include "Panel.h"
#include "rtl/FormText.h"
#include "vcl/Host.h"

namespace {

namespace fs = std::filesystem;

// Climbs two levels from the test data folder to the form in the tools tree, so the comparison
// reads the source file itself and not a copy.
const fs::path kFormFile = fs::path(ZD_TEST_DATA) / ".." / ".." / "tools" / "frontpanel" / "FrontPanel.dfm";

// Binary mode keeps line ends as they are, so a comparison is byte for byte. A file that cannot be
// opened reads as an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives a pointer into the object's own list, so the layout edits below can assign through it.
// Null means the object has no such property; the edits dereference without asking, so they may
// only use names the form holds.
FormProperty* FindProperty(FormObject& object, const std::string& name) {
  for (FormProperty& p : object.properties)
    if (p.name == name) return &p;
  return nullptr;
}

// The object of that name anywhere in the tree, null when there is none.
FormObject* FindObject(FormObject& object, const std::string& name) {
  // The object itself is tried before its children, depth first, so the first match in the form's
  // order wins.
  if (object.name == name) return &object;
  for (FormObject& child : object.children)
    if (FormObject* found = FindObject(child, name)) return found;
  return nullptr;
}

// Turns an object into a plain label at the same place.
void MakeLabel(FormObject& object) {
  object.className = "TLabel";
  // Only the four bounds properties stay, so nothing set for the former class is left under the
  // new class name. Children are not touched.
  std::erase_if(object.properties, [](const FormProperty& p) {
    return p.name != "Left" && p.name != "Top" && p.name != "Width" && p.name != "Height";
  });
}

// The panel's form, changed by `edit`, in a file of the test's own.
struct LayoutCopy {
  explicit LayoutCopy(const std::string& name, const std::function<void(FormObject&)>& edit) {
    // Each copy starts from a fresh parse of the compiled-in text, so one test's edits never reach
    // another.
    FormObject form = ParseForm(FrontPanelFormText(), "FrontPanel.dfm");
    edit(form);
    Write(name, WriteFormText(form));
  }
  // Takes the text as it is, without parser or writer, so that text which does not parse can be
  // put before the panel.
  LayoutCopy(const std::string& name, const std::string& text) { Write(name, text); }
  void Write(const std::string& name, const std::string& text) {
    // The name alone decides the file, so two copies with the same name overwrite each other.
    path = fs::path(ZD_TEST_OUT) / "frontpanel-layout" / (name + ".dfm");
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on file before a
    // panel reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path path;
};

TEST(PanelLayout, TheFormCompiledInIsTheFile) { EXPECT_EQ(std::string(FrontPanelFormText()), ReadText(kFormFile)); }

TEST(PanelLayout, EveryControlStandsWhereTheFormPutsIt) {
  TFrontPanel panel(nullptr);
  FormObject form = ParseForm(FrontPanelFormText(), "FrontPanel.dfm");
  EXPECT_EQ(panel.Width(), FindProperty(form, "Width")->value.integer);
  EXPECT_EQ(panel.Caption(), FindProperty(form, "Caption")->value.text);
  int controls = 0;
  // A std::function, because the lambda calls itself for nested objects. A failed ASSERT inside it
  // leaves only the current call; the callers carry on with their other children.
  std::function<void(const FormObject&)> check = [&](const FormObject& object) {
    for (const FormObject& child : object.children) {
      // Names are looked up on the panel at every depth, so a control nested in another must still
      // be the panel's own component.
      auto* control = dynamic_cast<TControl*>(panel.FindComponent(child.name));
      ASSERT_NE(control, nullptr) << child.name;
      ++controls;
      // The cast only satisfies FindProperty's signature; nothing is written through it.
      FormObject& o = const_cast<FormObject&>(child);
      const auto edge = [&](const char* name, int fallback) {
        const FormProperty* p = FindProperty(o, name);
        return p != nullptr ? static_cast<int>(p->value.integer) : fallback;
      };
      // Left and Top count from the parent, as BoundsRect does, so the recursion adds no offsets.
      // A property the form leaves out counts as 0.
      const TRect want(edge("Left", 0), edge("Top", 0), edge("Left", 0) + edge("Width", 0),
                       edge("Top", 0) + edge("Height", 0));
      auto* label = dynamic_cast<TLabel*>(control);
      if (label != nullptr && label->AutoSize()) {
        // A label sizes itself to its caption, keeping the edge it is aligned to.
        EXPECT_EQ(control->Top(), want.Top) << child.name;
        // With Left 100 and Width 50, a right-justified label must end at 150 however wide its
        // caption makes it; any other must start at 100.
        if (label->Alignment() == taRightJustify) {
          EXPECT_EQ(control->Left() + control->Width(), want.Right) << child.name;
        } else {
          EXPECT_EQ(control->Left(), want.Left) << child.name;
        }
      } else {
        EXPECT_EQ(control->BoundsRect(), want) << child.name;
      }
      check(child);
    }
  };
  check(form);
  // Without this, a form that parsed to few or no children would pass the walk unchecked.
  EXPECT_GT(controls, 40);
  // The keys stand on their panel.
  EXPECT_EQ(panel.Keys()->ModeKey(modebutt::bAM)->Parent(), panel.FindComponent("KeyPanel"));
}

TEST(PanelLayout, AChangedCopyMovesTheControls) {
  const LayoutCopy copy("moved", [](FormObject& form) {
    FindProperty(*FindObject(form, "SMeter"), "Left")->value = FormValue::Int(20);
    FindProperty(*FindObject(form, "SMeter"), "Top")->value = FormValue::Int(400);
    FindProperty(*FindObject(form, "Waterfall"), "Top")->value = FormValue::Int(160);
    FindProperty(*FindObject(form, "StartStopKey"), "Left")->value = FormValue::Int(1000);
  });
  // Declared before the panel, so the panel is destroyed first, while its host still exists.
  THeadlessHost host;
  TFrontPanel panel(nullptr, 25, nullptr, copy.path.string());
  host.Show(&panel);
  EXPECT_EQ(panel.Meter()->BoundsRect(), TRect(20, 400, 20 + 225, 400 + 180));
  EXPECT_EQ(panel.Waterfall()->Top(), 160);
  EXPECT_EQ(panel.Buttons()->StartStopKey()->Left(), 1000);
  // The moved display still tunes where it is clicked.
  const TPoint at = panel.Waterfall()->ClientToScreen({100, 20});
  // The new top, 160, plus row 20 within the display.
  EXPECT_EQ(at.Y, 180);
  host.Click(at.X, at.Y);
  EXPECT_DOUBLE_EQ(panel.Receiver().Tuning(), panel.FrequencyAt(100));
  // The moved key still starts the lines.
  const TPoint key = panel.Buttons()->StartStopKey()->ClientToScreen({40, 15});
  host.Click(key.X, key.Y);
  EXPECT_TRUE(panel.Running());
  panel.Stop();
}

TEST(PanelLayout, FlatDisplaysStillRun) {
  const LayoutCopy copy("flat", [](FormObject& form) {
    FindProperty(*FindObject(form, "Spectrum"), "Height")->value = FormValue::Int(0);
    FindProperty(*FindObject(form, "Waterfall"), "Height")->value = FormValue::Int(0);
  });
  THeadlessHost host;
  TFrontPanel panel(nullptr, 25, nullptr, copy.path.string());
  host.Show(&panel);
  for (int i = 0; i < 5; ++i) panel.NextLine();
  host.PaintPending();
  // YOf puts the lowest level at height - 1 on a display of normal height, which would be -1 here;
  // both levels must land on row 0 instead.
  EXPECT_EQ(panel.YOf(-40), 0);
  EXPECT_EQ(panel.YOf(-130), 0);
  EXPECT_EQ(panel.Lines(), 5);
}

TEST(PanelLayout, AMissingOrMistypedControlIsNamed) {
  struct Case {
    const char* name;
    std::function<void(FormObject&)> edit;
    // Every word must occur in the error's message. Each case fills all three places, since an
    // empty one would be a null pointer handed to find.
    const char* said[3];
  } cases[] = {
      {"missing-meter",
       [](FormObject& form) { std::erase_if(form.children, [](const FormObject& o) { return o.name == "SMeter"; }); },
       {"SMeter", "TSMeter", "no control"}},
      {"missing-key",
       [](FormObject& form) {
         // The erase looks at one level only, so the key has to be removed from KeyPanel's
         // children, not from the form's.
         std::erase_if(FindObject(form, "KeyPanel")->children, [](const FormObject& o) { return o.name == "CwKey"; });
       },
       {"CwKey", "TModeButt", "no control"}},
      {"meter-is-a-label",
       [](FormObject& form) { MakeLabel(*FindObject(form, "SMeter")); },
       {"SMeter", "TLabel", "not a TSMeter"}},
      {"readout-is-a-label",
       [](FormObject& form) { MakeLabel(*FindObject(form, "FrequencyReadout")); },
       {"FrequencyReadout", "TDRLabel", "TLabel"}},
      {"narrow-waterfall",
       [](FormObject& form) { FindProperty(*FindObject(form, "Waterfall"), "Width")->value = FormValue::Int(600); },
       {"Waterfall", "640", "600"}},
  };
  for (const Case& c : cases) {
    const LayoutCopy copy(c.name, c.edit);
    try {
      // The refusal must come from the constructor; if it returns, the next line records the
      // failure.
      TFrontPanel panel(nullptr, 25, nullptr, copy.path.string());
      ADD_FAILURE() << c.name << ": the layout was taken";
    } catch (const EComponentError& e) {
      for (const char* word : c.said)
        EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(PanelLayout, AMalformedFormIsRefusedAtItsPlace) {
  // The unreadable value stands on the third line of this text, which is the line the error must
  // report.
  const LayoutCopy copy("malformed", "object FrontPanel: TForm\n  Width = 1180\n  Left = oops(\nend\n");
  try {
    TFrontPanel panel(nullptr, 25, nullptr, copy.path.string());
    ADD_FAILURE() << "the layout was taken";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.File(), copy.path.string());
    EXPECT_EQ(e.Line(), 3);
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the file and line.
    EXPECT_EQ(std::string(e.what()).rfind(copy.path.string() + ":3:", 0), 0u) << e.what();
  }
  // Here the text has an object and its end, but the outermost object is a TSMeter and not a form.
  const LayoutCopy notAForm("not-a-form", "object Meter: TSMeter\nend\n");
  EXPECT_THROW(TFrontPanel(nullptr, 25, nullptr, notAForm.path.string()), EFormError);
  EXPECT_THROW(TFrontPanel(nullptr, 25, nullptr, (fs::path(ZD_TEST_OUT) / "no-such-layout.dfm").string()), EFormError);
}

}  // namespace
