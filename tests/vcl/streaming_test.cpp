// Form streaming: reading forms into components and writing them back.
// Round trips, declared defaults, the order of assignment and Loaded, event
// binding by name, and every kind of malformed form refused at its place
// with nothing left behind.

#include "vcl/Streaming.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// What the test components did, in order: "Name.Prop" for every published
// setter that ran, "Name.Loaded" for Loaded.
std::vector<std::string> gLog;
// Test components alive; a refused form must bring it back to zero.
int gAlive = 0;

// Names a component through TComponent, where SetName is public.
void Rename(TComponent* c, const char* name) { c->SetName(name); }

// An unnamed component appears as "?", so a log entry or a fired event still shows that something
// ran when the name was not yet assigned.
std::string NameOf(const TComponent* c) { return c->Name().empty() ? std::string("?") : c->Name(); }

// Publish lists the names in this same order; a member added or moved here has to be added or
// moved there as well.
enum TMeterStyle { msLeft, msRight, msCenter };
enum TFaceOption { foMargin, foCircles, foTicks, foValues };
using TFaceOptions = TSet<TFaceOption>;

// A windowed meter with a property of every kind.
class TTestMeter : public TCustomControl {
public:
  // The size set here is what a meter keeps when its form gives none: the tests expect Width 100
  // after reading and 100 by 80 when a fresh meter is written.
  explicit TTestMeter(TComponent* owner) : TCustomControl(owner) {
    ++gAlive;
    SetBounds(0, 0, 100, 80);
  }
  ~TTestMeter() override { --gAlive; }

  float Position() const { return FPosition; }
  // The setters log before they store, so gLog shows the attempt even when the assignment does not
  // go through.
  void SetPosition(float v) {
    Log("Position");
    FPosition = v;
  }
  int Scale() const { return FScale; }
  void SetScale(int v) {
    Log("Scale");
    // Raised before the value is stored, so the old scale stays. It lets a form provoke a failing
    // setter, which the reader has to turn into a form error at the value's place.
    if (v == 13) throw Exception("unlucky scale");
    FScale = v;
  }
  TColor MinColor() const { return FMinColor; }
  void SetMinColor(TColor v) {
    Log("MinColor");
    FMinColor = v;
  }
  TMeterStyle Style() const { return FStyle; }
  void SetStyle(TMeterStyle v) {
    Log("Style");
    FStyle = v;
  }
  TFaceOptions FaceOptions() const { return FFaceOptions; }
  void SetFaceOptions(TFaceOptions v) {
    Log("FaceOptions");
    FFaceOptions = v;
  }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& v) {
    Log("Title");
    FTitle = v;
  }
  TStringList* Labels() const { return &FLabels; }
  // Copies the strings into the meter's own list, so the caller keeps ownership of the list it
  // passes.
  void SetLabels(const TStringList* v) {
    Log("Labels");
    FLabels.Assign(*v);
  }
  uint8_t Thickness() const { return FThickness; }
  void SetThickness(uint8_t v) {
    Log("Thickness");
    FThickness = v;
  }
  int64_t Big() const { return FBig; }
  // Stores without logging, as SetRatio and SetData do; a test that compares gLog sees nothing of
  // these three properties.
  void SetBig(int64_t v) { FBig = v; }
  double Ratio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  bool Ticks() const { return FTicks; }
  void SetTicks(bool v) {
    Log("Ticks");
    FTicks = v;
  }
  std::vector<uint8_t> Data() const { return FData; }
  void SetData(const std::vector<uint8_t>& v) { FData = v; }
  // Has a getter only. Publish passes a null setter for it, which makes it the read-only property
  // of the tests.
  int Frames() const { return 7; }
  TNotifyEvent OnOverMax;

  // These flags start at the opposite of what the tests expect, so a test cannot pass merely
  // because no setter or Loaded ran.
  bool loadingDuringSetters = false;
  bool loadingAtLoaded = true;
  bool designingAtLoaded = false;

  // Takes down the component's state before the inherited Loaded runs, so the flags show what the
  // reader had set up by the time of the call.
  void Loaded() override {
    loadingAtLoaded = ComponentState().Contains(csLoading);
    designingAtLoaded = ComponentState().Contains(csDesigning);
    gLog.push_back(NameOf(this) + ".Loaded");
    // A scale of 666 passes its setter and fails only here, which gives the tests a form that
    // breaks after all properties were assigned. The log entry is already made by then.
    if (FScale == 666) throw Exception("cannot finish");
    TCustomControl::Loaded();
  }

  // The order of these calls is the order in which the properties are written, with the standard
  // ones ahead of them. Tests compare the written text literally, so moving a line here changes
  // their expected output.
  static void Publish(ClassInfoBuilder<TTestMeter>& c) {
    PublishStandard(c, {"Font", "Visible"});
    c.Prop("Position", &TTestMeter::Position, &TTestMeter::SetPosition);
    // The last argument is the declared default and has to equal the initial value of FScale. The
    // writer leaves out a property that is at its default, and a reader that finds no line keeps
    // the constructor's value.
    c.Prop("Scale", &TTestMeter::Scale, &TTestMeter::SetScale, 80);
    c.Color("MinColor", &TTestMeter::MinColor, &TTestMeter::SetMinColor, clGreen);
    c.Enum("Style", &TTestMeter::Style, &TTestMeter::SetStyle, {"msLeft", "msRight", "msCenter"}, msCenter);
    c.Set("FaceOptions", &TTestMeter::FaceOptions, &TTestMeter::SetFaceOptions,
          {"foMargin", "foCircles", "foTicks", "foValues"}, TFaceOptions{foMargin, foTicks});
    // No default is declared for Title, Labels or Position, so they are written even when they
    // still hold their initial values.
    c.Prop("Title", &TTestMeter::Title, &TTestMeter::SetTitle);
    c.Prop("Labels", &TTestMeter::Labels, &TTestMeter::SetLabels);
    c.Prop("Thickness", &TTestMeter::Thickness, &TTestMeter::SetThickness, 2);
    c.Prop("Big", &TTestMeter::Big, &TTestMeter::SetBig, 0);
    c.Prop("Ratio", &TTestMeter::Ratio, &TTestMeter::SetRatio, 0.0);
    c.Prop("Ticks", &TTestMeter::Ticks, &TTestMeter::SetTicks, true);
    c.Prop("Data", &TTestMeter::Data, &TTestMeter::SetData, std::vector<uint8_t>());
    // With no setter the property can be read as text but is left out of written forms, and a form
    // that assigns it is refused.
    c.Prop("Frames", &TTestMeter::Frames, nullptr);
    c.Event("OnOverMax", &TTestMeter::OnOverMax);
  }

private:
  // The flag is set and not cleared again: one setter call under csLoading is enough to turn it on
  // for the life of the meter.
  void Log(const char* prop) {
    if (ComponentState().Contains(csLoading)) loadingDuringSetters = true;
    gLog.push_back(NameOf(this) + "." + prop);
  }
  float FPosition = 0.0f;
  int FScale = 80;
  TColor FMinColor = clGreen;
  TMeterStyle FStyle = msCenter;
  TFaceOptions FFaceOptions{foMargin, foTicks};
  std::string FTitle = "S-units";
  // Mutable because the const getter hands out a pointer through which the list can be changed.
  mutable TStringList FLabels;
  uint8_t FThickness = 2;
  int64_t FBig = 0;
  double FRatio = 0.0;
  bool FTicks = true;
  std::vector<uint8_t> FData;
};

// A container for other controls.
class TTestPanel : public TCustomControl {
public:
  explicit TTestPanel(TComponent* owner) : TCustomControl(owner) {
    ++gAlive;
    // Without this style the reader refuses controls nested in the panel and the writer refuses to
    // write them. The meter leaves it unset and serves as the windowed control that cannot hold
    // others.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  }
  ~TTestPanel() override { --gAlive; }
  void Loaded() override {
    gLog.push_back(NameOf(this) + ".Loaded");
    TCustomControl::Loaded();
  }
  static void Publish(ClassInfoBuilder<TTestPanel>& c) {
    PublishStandard(c, {"Caption", "Color", "Font", "ParentColor", "ParentFont", "Visible", "OnClick"});
  }
};

// A windowless control, which cannot hold others.
class TTestLamp : public TGraphicControl {
public:
  // Does not override Loaded, so lamps leave no "Loaded" entry in gLog; neither do clocks.
  explicit TTestLamp(TComponent* owner) : TGraphicControl(owner) { ++gAlive; }
  ~TTestLamp() override { --gAlive; }
  static void Publish(ClassInfoBuilder<TTestLamp>& c) { PublishStandard(c, {"Color", "ParentColor", "OnClick"}); }
};

// A component that is not a control.
class TTestClock : public TComponent {
public:
  explicit TTestClock(TComponent* owner) : TComponent(owner) { ++gAlive; }
  ~TTestClock() override { --gAlive; }
  int Rate() const { return FRate; }
  void SetRate(int v) {
    // Logs by hand, since the meter's Log helper belongs to the other class; the entry has the
    // same "Name.Prop" form.
    gLog.push_back(NameOf(this) + ".Rate");
    FRate = v;
  }
  static void Publish(ClassInfoBuilder<TTestClock>& c) { c.Prop("Rate", &TTestClock::Rate, &TTestClock::SetRate, 1); }

private:
  int FRate = 1;
};

// The initialiser of a local static runs once per process, so each fixture may call this and the
// classes are still registered only once. The platform classes go first because the test classes
// name them as parents.
void RegisterTestClasses() {
  static bool done = [] {
    RegisterPlatformClasses();
    RegisterComponentClass<TTestMeter, TCustomControl>("TTestMeter");
    RegisterComponentClass<TTestPanel, TCustomControl>("TTestPanel");
    RegisterComponentClass<TTestLamp, TGraphicControl>("TTestLamp");
    RegisterComponentClass<TTestClock, TComponent>("TTestClock");
    return true;
  }();
  (void)done;
}

// Resets the shared log and counter before each test and checks the counter after it. A test that
// changes gAlive itself must leave it so that it reaches zero once its local objects are gone.
class Streaming : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterTestClasses();
    gLog.clear();
    gAlive = 0;
  }
  // Runs after the test body has returned, so roots held by local smart pointers are already freed
  // when the count is checked.
  void TearDown() override { EXPECT_EQ(gAlive, 0) << "every test component was freed"; }

  // A resolver that knows the handlers named in `known` and counts calls.
  EventResolver Resolver(const std::vector<std::string>& known) {
    // The list of known names is captured by value and outlives the call, but the fixture is
    // captured by pointer: handlers bound here write to its fired list, so they may only run while
    // the fixture exists.
    return [this, known](TComponent* c, const PropInfo& ev, const std::string& name) {
      for (const std::string& k : known) {
        if (k != name) continue;
        // The bound handler records its own name and the sender's, for example "MeterOverMax(M)",
        // so a test sees both which handler ran and for which component.
        ev.BindEvent(c, [this, name](const EventCall& call) {
          fired.push_back(name + "(" + NameOf(static_cast<TComponent*>(call.Sender)) + ")");
        });
        return true;
      }
      // False tells the reader that the name is unknown; unless unknown handlers are accepted, the
      // form is then refused.
      return false;
    };
  }
  std::vector<std::string> fired;
};

// Wraps the raw result so that the whole form is freed with the root. Not for forms read with an
// Owner, which would then have two owners; such a test calls ReadForm directly.
std::unique_ptr<TComponent> Read(const std::string& text, const ReadFormOptions& options = {}) {
  return std::unique_ptr<TComponent>(ReadForm(text, "test.dfm", options));
}

// Gives null both for a missing name and for a component of another type, but records a test
// failure only for the missing name. Callers that assert on the result catch the second case.
template <class T>
T* Find(TComponent* root, const char* name) {
  TComponent* c = root->FindComponent(name);
  EXPECT_NE(c, nullptr) << name;
  return dynamic_cast<T*>(c);
}

// Holds one property of each kind, several at the edge of their range: 255 is the largest uint8_t
// and Big is the smallest int64_t. Lamp1 sits two levels down, so its parent and its owner differ.
const char* const kPanelForm =
    "object Panel1: TTestPanel\n"
    "  Left = 10\n"
    "  Top = 20\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  object Meter1: TTestMeter\n"
    "    Left = 8\n"
    "    Font.Name = 'Arial'\n"
    "    Font.Style = [fsBold]\n"
    "    Position = 55.5\n"
    "    MinColor = clRed\n"
    "    Style = msLeft\n"
    "    FaceOptions = [foCircles, foValues]\n"
    "    Title = 'Level'#13#10'dB'\n"
    "    Labels = ( 'low' 'high' )\n"
    "    Thickness = 255\n"
    "    Big = -9223372036854775808\n"
    "    Ratio = 0.3333333333333333\n"
    "    Ticks = False\n"
    "    Data = { 00FF10 }\n"
    "  end\n"
    "  object Inner: TTestPanel\n"
    "    object Lamp1: TTestLamp\n"
    "      Color = $00123456\n"
    "    end\n"
    "  end\n"
    "  object Clock1: TTestClock\n"
    "    Rate = 5\n"
    "  end\n"
    "end\n";

TEST_F(Streaming, ReadsComponentsWithOwnerParentAndProperties) {
  auto root = Read(kPanelForm);
  ASSERT_NE(dynamic_cast<TTestPanel*>(root.get()), nullptr);
  EXPECT_EQ(root->Name(), "Panel1");
  EXPECT_EQ(root->Owner(), nullptr);
  auto* panel = static_cast<TTestPanel*>(root.get());
  // The rectangle holds edges, not sizes: 10 + 300 = 310 on the right and 20 + 200 = 220 at the
  // bottom.
  EXPECT_EQ(panel->BoundsRect(), TRect(10, 20, 310, 220));
  // Meter1, Inner, Lamp1 and Clock1: the nested lamp counts here too, since ownership is flat
  // while parentage follows the nesting.
  ASSERT_EQ(root->ComponentCount(), 4) << "the root owns every component of the form";

  auto* meter = Find<TTestMeter>(root.get(), "Meter1");
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(meter->Owner(), root.get());
  EXPECT_EQ(meter->Parent(), panel);
  EXPECT_EQ(meter->Left(), 8);
  EXPECT_EQ(meter->Width(), 100) << "not in the form: the constructor's value";
  EXPECT_EQ(meter->Font()->Name(), "Arial");
  EXPECT_EQ(meter->Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(meter->Position(), 55.5f);
  EXPECT_EQ(meter->MinColor(), clRed);
  EXPECT_EQ(meter->Style(), msLeft);
  EXPECT_EQ(meter->FaceOptions(), (TFaceOptions{foCircles, foValues}));
  // #13#10 stands for the characters carriage return and line feed, joined to the quoted pieces on
  // both sides without a separator.
  EXPECT_EQ(meter->Title(), "Level\r\ndB");
  ASSERT_EQ(meter->Labels()->Count(), 2);
  EXPECT_EQ(meter->Labels()->Strings(1), "high");
  EXPECT_EQ(meter->Thickness(), 255);
  EXPECT_EQ(meter->Big(), std::numeric_limits<int64_t>::min());
  // The sixteen digits in the form are enough to give exactly the double nearest to one third, so
  // plain equality holds.
  EXPECT_EQ(meter->Ratio(), 1.0 / 3.0);
  EXPECT_FALSE(meter->Ticks());
  EXPECT_EQ(meter->Data(), (std::vector<uint8_t>{0x00, 0xFF, 0x10}));

  auto* inner = Find<TTestPanel>(root.get(), "Inner");
  auto* lamp = Find<TTestLamp>(root.get(), "Lamp1");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(inner->Parent(), panel);
  EXPECT_EQ(lamp->Parent(), inner) << "nested in a windowed control: its child";
  EXPECT_EQ(lamp->Owner(), root.get()) << "yet owned by the root";
  EXPECT_EQ(lamp->Color(), 0x00123456);
  auto* clock = Find<TTestClock>(root.get(), "Clock1");
  EXPECT_EQ(clock->Rate(), 5);
}

// Scale appears twice on purpose: both assignments must reach the setter in turn, and the later
// one, 95, stays. Sorting or merging the lines of an object would show up in the log.
TEST_F(Streaming, PropertiesAreAssignedInFileOrderThenLoadedRunsForAll) {
  auto root = Read(
      "object P: TTestPanel\n"
      "  object M: TTestMeter\n"
      "    Thickness = 3\n"
      "    Scale = 90\n"
      "    Position = 1.0\n"
      "    Scale = 95\n"
      "  end\n"
      "  object C: TTestClock\n"
      "    Rate = 2\n"
      "  end\n"
      "end\n");
  // Every setter, even that of the later sibling C, comes before the first Loaded, and Loaded
  // starts at the root. C has no Loaded entry because the clock does not log one.
  EXPECT_EQ(gLog, (std::vector<std::string>{"M.Thickness", "M.Scale", "M.Position", "M.Scale", "C.Rate", "P.Loaded",
                                            "M.Loaded"}));
  auto* m = Find<TTestMeter>(root.get(), "M");
  EXPECT_TRUE(m->loadingDuringSetters) << "csLoading is set while the properties are assigned";
  EXPECT_FALSE(m->loadingAtLoaded) << "csLoading is cleared on all before Loaded";
  EXPECT_FALSE(m->ComponentState().Contains(csLoading));
  EXPECT_FALSE(root->ComponentState().Contains(csLoading));
  EXPECT_EQ(m->Scale(), 95);
}

// Compares the complete text of a fresh form first, then changes single properties and looks for
// the lines that must appear or stay away.
TEST_F(Streaming, DefaultsAreLeftOutAndEverythingElseWrittenInDeclarationOrder) {
  TTestPanel root(nullptr);
  Rename(&root, "Root");
  root.SetBounds(1, 2, 3, 4);
  auto* meter = new TTestMeter(&root);
  Rename(meter, "M");
  meter->SetParent(&root);
  // Scale, MinColor, Style, FaceOptions, Thickness, Big, Ratio, Ticks and Data are missing because
  // they are at their declared defaults. Position, Title and Labels have none, so their initial
  // values are written out.
  EXPECT_EQ(WriteForm(&root),
            "object Root: TTestPanel\n"
            "  Left = 1\n"
            "  Top = 2\n"
            "  Width = 3\n"
            "  Height = 4\n"
            "  Caption = 'Root'\n"
            "  object M: TTestMeter\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "    Width = 100\n"
            "    Height = 80\n"
            "    Position = 0.0\n"
            "    Title = 'S-units'\n"
            "    Labels = ( )\n"
            "  end\n"
            "end\n")
      << "the caption follows the name; Frames is read-only and never written; the font follows the parent";
  gLog.clear();
  meter->SetScale(81);
  meter->SetThickness(1);
  meter->SetStyle(msRight);
  // The empty set is not the default, which is margin and ticks, so it has to be written, as [].
  meter->SetFaceOptions({});
  meter->SetMinColor(clGreen);  // still the default
  std::string text = WriteForm(&root);
  // Searching for neighbouring lines also proves that nothing stands between them: Labels is
  // followed directly by Thickness.
  EXPECT_NE(text.find("    Title = 'S-units'\n    Labels = ( )\n    Thickness = 1\n"), std::string::npos) << text;
  // MinColor is published between Scale and Style, so finding these two side by side shows that it
  // was left out.
  EXPECT_NE(text.find("    Scale = 81\n    Style = msRight\n    FaceOptions = []\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("MinColor"), std::string::npos) << text;
}

// The second text is compared with the first and not with kPanelForm, because the source leaves
// out values that the writer spells out, such as the meter's Width. From the first writing on, the
// text must not change.
TEST_F(Streaming, WriteReadWriteIsIdentical) {
  auto root = Read(kPanelForm);
  std::string once = WriteForm(root.get());
  auto again = Read(once);
  std::string twice = WriteForm(again.get());
  EXPECT_EQ(once, twice);
  EXPECT_NE(once.find("    Font.Name = 'Arial'\n"), std::string::npos) << once;
  EXPECT_NE(once.find("      Color = $00123456\n"), std::string::npos) << once;
  EXPECT_NE(once.find("    Title = 'Level'#13#10'dB'\n"), std::string::npos) << once;
}

TEST_F(Streaming, SinglePropertiesSurviveExactly) {
  // Values that a careless conversion to text would lose: signed zero, the ends of the range, the
  // smallest denormal and the next float after 1. 16777217 is 2^24 + 1, which a float cannot hold;
  // the array stores 16777216.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          55.5f,
                          -0.0f,
                          16777217.0f,
                          FLT_MAX,
                          -FLT_MAX,
                          FLT_MIN,
                          std::numeric_limits<float>::denorm_min(),
                          std::nextafter(1.0f, 2.0f),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float v : values) {
    SCOPED_TRACE(v);
    TTestPanel root(nullptr);
    Rename(&root, "R");
    auto* m = new TTestMeter(&root);
    Rename(m, "M");
    m->SetParent(&root);
    m->SetPosition(v);
    auto back = Read(WriteForm(&root));
    auto* m2 = Find<TTestMeter>(back.get(), "M");
    ASSERT_NE(m2, nullptr);
    // Compares bits, since -0.0f == 0.0f would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(m2->Position()), std::bit_cast<uint32_t>(v));
  }
  TTestPanel root(nullptr);
  Rename(&root, "R");
  auto* m = new TTestMeter(&root);
  Rename(m, "M");
  m->SetParent(&root);
  // NaN is tested apart from the table because its bit pattern need not survive; only the word NAN
  // in the text and being a NaN after reading are required.
  m->SetPosition(std::numeric_limits<float>::quiet_NaN());
  std::string text = WriteForm(&root);
  EXPECT_NE(text.find("Position = NAN\n"), std::string::npos) << text;
  auto back = Read(text);
  EXPECT_TRUE(std::isnan(Find<TTestMeter>(back.get(), "M")->Position()));
}

// Builds one component for each case: a control in the root, a control in a container, a component
// with no parent to follow, and a control that is owned but has no parent.
TEST_F(Streaming, NestingFollowsTheParentAndOtherComponentsSitInTheRoot) {
  TTestPanel root(nullptr);
  Rename(&root, "Root");
  auto* inner = new TTestPanel(&root);
  Rename(inner, "Inner");
  inner->SetParent(&root);
  auto* clock = new TTestClock(&root);
  Rename(clock, "Clock");
  auto* lamp = new TTestLamp(&root);
  Rename(lamp, "Lamp");
  lamp->SetParent(inner);
  auto* loose = new TTestLamp(&root);  // no parent at all
  Rename(loose, "Loose");
  std::string text = WriteForm(&root);
  // Parses the text back into its tree, so that the nesting is checked as structure and not by
  // indentation.
  FormObject tree = ParseForm(text, "w.dfm");
  // Inner and Clock only. Lamp is also owned by the root, but must appear just once, under its
  // parent.
  ASSERT_EQ(tree.children.size(), 2u) << text;
  EXPECT_EQ(tree.children[0].name, "Inner");
  ASSERT_EQ(tree.children[0].children.size(), 1u);
  EXPECT_EQ(tree.children[0].children[0].name, "Lamp");
  EXPECT_EQ(tree.children[1].name, "Clock");
  EXPECT_EQ(text.find("Loose"), std::string::npos) << "a control on no form is not written";
}

TEST_F(Streaming, EventsAreBoundByNameAndWrittenBack) {
  ReadFormOptions options;
  options.ResolveEvent = Resolver({"MeterOverMax", "PanelClick"});
  auto root = Read(
      "object P: TTestPanel\n"
      "  OnClick = PanelClick\n"
      "  object M: TTestMeter\n"
      "    OnOverMax = MeterOverMax\n"
      "  end\n"
      "end\n",
      options);
  auto* m = Find<TTestMeter>(root.get(), "M");
  ASSERT_TRUE(m->OnOverMax.Assigned());
  // Fires the events by hand, the meter's first; the order in fired is the order of these two
  // calls and not that of the form.
  m->OnOverMax(m);
  static_cast<TControl*>(root.get())->OnClick(root.get());
  EXPECT_EQ(fired, (std::vector<std::string>{"MeterOverMax(M)", "PanelClick(P)"}));
  std::string text = WriteForm(root.get());
  EXPECT_NE(text.find("  OnClick = PanelClick\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    OnOverMax = MeterOverMax\n"), std::string::npos) << text;
  // An event read as text gives the name of its handler, the same one the form used.
  EXPECT_EQ(GetPropertyText(m, "OnOverMax"), "MeterOverMax");
}

TEST_F(Streaming, UnknownHandlersAreKeptWhenTheHostAcceptsThem) {
  ReadFormOptions options;
  options.AcceptUnknownHandlers = true;
  const std::string text =
      "object P: TTestPanel\n"
      "  Caption = ''\n"
      "  OnClick = PanelClick\n"
      "end\n";
  auto root = Read(text, options);
  // With no resolver nothing can be bound, so the event stays unassigned; the name alone is
  // remembered and written again.
  EXPECT_FALSE(static_cast<TControl*>(root.get())->OnClick.Assigned());
  EXPECT_NE(WriteForm(root.get()).find("  OnClick = PanelClick\n"), std::string::npos);
}

TEST_F(Streaming, HandlerNamesGoWithTheComponent) {
  ReadFormOptions options;
  options.AcceptUnknownHandlers = true;
  auto root = Read("object P: TTestPanel\n  OnClick = PanelClick\nend\n", options);
  // Serves only as a key once the root is freed. If names outlived their component, a new one
  // allocated at the same address would be found with handlers it never had.
  const TComponent* address = root.get();
  EXPECT_EQ(EventHandlerName(address, "OnClick"), "PanelClick");
  root.reset();
  EXPECT_EQ(EventHandlerName(address, "OnClick"), "") << "a freed component's names are forgotten";
}

TEST_F(Streaming, DesigningAndOwnerOptions) {
  TTestPanel host(nullptr);
  // Takes the host out of the count, so that the counter follows only the components read from
  // forms.
  gAlive = 0;
  ReadFormOptions options;
  options.Owner = &host;
  options.Designing = true;
  // Kept as a raw pointer because the host owns the form; the explicit delete below must also
  // remove it from the host's list.
  TComponent* root = ReadForm("object F: TTestPanel\n  object M: TTestMeter\n  end\nend\n", "d.dfm", options);
  EXPECT_EQ(root->Owner(), &host);
  EXPECT_TRUE(root->ComponentState().Contains(csDesigning));
  auto* m = Find<TTestMeter>(root, "M");
  EXPECT_TRUE(m->ComponentState().Contains(csDesigning));
  EXPECT_TRUE(m->designingAtLoaded);
  delete root;
  EXPECT_EQ(host.ComponentCount(), 0);
  // A refused form leaves nothing in the owner either.
  EXPECT_THROW(ReadForm("object F: TTestPanel\n  object M: TNoSuch\n  end\nend\n", "d.dfm", options), EFormError);
  EXPECT_EQ(host.ComponentCount(), 0);
  // The host is destroyed at the end of this body and lowers the count once more, so it must stand
  // at 1 here for TearDown to find 0.
  gAlive = 1;  // the host itself
}

// Controls nest in the form text as deep as the parser allows, and no deeper.
TEST_F(Streaming, NestingUpToTheParsersLimitIsWrittenAndReadBack) {
  // Tries the deepest nesting allowed and one level more, so both sides of the limit are checked.
  for (int depth : {kMaxFormDepth, kMaxFormDepth + 1}) {
    SCOPED_TRACE(depth);
    gAlive = 0;
    {
      TTestPanel root(nullptr);
      Rename(&root, "P0");
      TWinControl* parent = &root;
      // Makes a chain in which each panel is the parent of the next while the root owns them all.
      // The root counts as a level: a depth of 3 gives P0, P1 and P2.
      for (int i = 1; i < depth; ++i) {
        auto* p = new TTestPanel(&root);
        Rename(p, ("P" + std::to_string(i)).c_str());
        p->SetParent(parent);
        parent = p;
      }
      // One level beyond the limit the writer itself refuses, and does not produce a text that the
      // parser would reject later.
      if (depth <= kMaxFormDepth) {
        auto back = Read(WriteForm(&root));
        auto* last = Find<TTestPanel>(back.get(), ("P" + std::to_string(depth - 1)).c_str());
        ASSERT_NE(last, nullptr);
        int levels = 1;
        // Walks from the innermost panel up to the root, which has no parent. Starting at 1 counts
        // the innermost panel itself, so P2, P1, P0 gives 3.
        for (TControl* c = last; c->Parent() != nullptr; c = c->Parent()) ++levels;
        EXPECT_EQ(levels, depth);
      } else {
        EXPECT_THROW(WriteForm(&root), EPropertyError);
      }
    }
    // Checked outside the inner block, where both the built panels and those read back have been
    // destroyed.
    EXPECT_EQ(gAlive, 0);
  }
}

TEST_F(Streaming, ReadsAFormFile) {
  const std::string path = ::testing::TempDir() + "/streaming_test_form.dfm";
  {
    // The stream lives in its own block so that it is flushed and closed before the file is read.
    std::ofstream out(path, std::ios::binary);
    out << "object P: TTestPanel\n  Left = 4\nend\n";
  }
  std::unique_ptr<TComponent> root(ReadFormFile(path));
  EXPECT_EQ(static_cast<TControl*>(root.get())->Left(), 4);
  std::remove(path.c_str());
  try {
    {
      std::ofstream out(path, std::ios::binary);
      out << "object P: TTestPanel\n  Left = x\nend\n";
    }
    // The second content has a name where an integer belongs, so the read must throw; reaching the
    // next line is a failure.
    ReadFormFile(path);
    FAIL();
  } catch (const EFormError& e) {
    EXPECT_EQ(e.File(), path) << "errors name the file";
    // "Left = x" is the second line of the file; lines count from 1.
    EXPECT_EQ(e.Line(), 2);
  }
  std::remove(path.c_str());
}

// One refused form. The text is a std::string because many are put together by InMeter; the
// message is the full expected error, with file, line and column.
struct BadForm {
  const char* name;
  std::string text;
  const char* message;
};

std::string InMeter(const std::string& line) {
  return "object P: TTestPanel\n  object M: TTestMeter\n    Left = 1\n" + line + "\n  end\nend\n";
}

TEST_F(Streaming, MalformedFormsAreRefusedAtTheirPlaceAndLeaveNothingBehind) {
  // Some entries hinge on a detail. 'm' clashes with 'M' because names ignore case. $100000000 is
  // reported in decimal, as 4294967296. 1e39 fits a double but lies beyond the largest float,
  // about 3.4e38. Scale = 666 is assigned without complaint and fails in Loaded, so its error
  // points at the object, 2:3, and not at the value.
  const BadForm cases[] = {
      {"unknown class", "object P: TTestPanel\n  object X: TNoSuch\n  end\nend\n",
       "test.dfm:2:3: expected a registered class, found 'TNoSuch'"},
      {"class without factory", "object P: TCustomControl\nend\n",
       "test.dfm:1:1: expected a component class, found 'TCustomControl', which cannot be created"},
      {"a class that is no component", "object P: TFont\nend\n",
       "test.dfm:1:1: expected a component class, found 'TFont', which cannot be created"},
      {"unknown property", InMeter("    Speed = 3"),
       "test.dfm:4:5: expected a published property of TTestMeter, found 'Speed'"},
      {"unknown nested property", InMeter("    Font.Weight = 3"),
       "test.dfm:4:10: expected a published property of TFont, found 'Weight'"},
      {"dot after a plain property", InMeter("    Left.X = 3"),
       "test.dfm:4:5: expected a nested object before '.', but Left is a integer property"},
      {"nested object without a dot", InMeter("    Font = 3"),
       "test.dfm:4:12: expected the properties of Font one by one (Font.Name = ...), not a value"},
      {"string for an integer", InMeter("    Scale = 'x'"),
       "test.dfm:4:13: expected an integer for Scale, found a string"},
      {"float for an integer", InMeter("    Scale = 1.5"), "test.dfm:4:13: expected an integer for Scale, found 1.5"},
      {"integer beyond 32 bits", InMeter("    Scale = 2147483648"),
       "test.dfm:4:13: expected an integer in -2147483648..2147483647 for Scale, found 2147483648"},
      {"hex beyond 32 bits", InMeter("    Scale = $100000000"),
       "test.dfm:4:13: expected an integer in -2147483648..2147483647 for Scale, found 4294967296"},
      {"beyond an 8-bit property", InMeter("    Thickness = 256"),
       "test.dfm:4:17: expected an integer in 0..255 for Thickness, found 256"},
      {"negative for an unsigned property", InMeter("    Thickness = -1"),
       "test.dfm:4:17: expected an integer in 0..255 for Thickness, found -1"},
      {"not a member", InMeter("    Style = msMiddle"),
       "test.dfm:4:13: expected one of msLeft, msRight, msCenter for Style, found 'msMiddle'"},
      {"number for an enumeration", InMeter("    Style = 1"),
       "test.dfm:4:13: expected one of msLeft, msRight, msCenter for Style, found 1"},
      {"not a set member", InMeter("    FaceOptions = [foMargin, foNeedle]"),
       "test.dfm:4:19: expected members of foMargin, foCircles, foTicks, foValues in the set FaceOptions, found "
       "'foNeedle'"},
      {"name for a set", InMeter("    FaceOptions = foMargin"),
       "test.dfm:4:19: expected a set [...] for FaceOptions, found 'foMargin'"},
      {"not a boolean", InMeter("    Ticks = Yes"), "test.dfm:4:13: expected True or False for Ticks, found 'Yes'"},
      {"unknown colour", InMeter("    MinColor = clPink"),
       "test.dfm:4:16: expected a colour name or number for MinColor, found 'clPink'"},
      {"colour beyond 32 bits", InMeter("    MinColor = $100000000"),
       "test.dfm:4:16: expected a 32-bit colour for MinColor, found 4294967296"},
      {"string for a float", InMeter("    Position = '1'"),
       "test.dfm:4:16: expected a number for Position, found a string"},
      {"name for a float", InMeter("    Position = Infinity"),
       "test.dfm:4:16: expected a number for Position, found 'Infinity'"},
      {"beyond Single", InMeter("    Position = 1e39"),
       "test.dfm:4:16: expected a float within the range of Position's type, found 1e39"},
      {"number for a string", InMeter("    Title = 5"), "test.dfm:4:13: expected a string for Title, found 5"},
      {"number in a string list", InMeter("    Labels = ( 'a' 5 )"),
       "test.dfm:4:20: expected strings in the list Labels, found 5"},
      {"string for a string list", InMeter("    Labels = 'a'"),
       "test.dfm:4:14: expected a list of strings ( ... ) for Labels, found a string"},
      {"string for binary", InMeter("    Data = 'a'"),
       "test.dfm:4:12: expected binary data { ... } for Data, found a string"},
      {"read-only property", InMeter("    Frames = 3"),
       "test.dfm:4:14: expected a writable property (Frames is read-only)"},
      {"setter raising", InMeter("    Scale = 13"),
       "test.dfm:4:13: expected a value that Scale accepts; its setter raised: unlucky scale"},
      {"Loaded raising", InMeter("    Scale = 666"),
       "test.dfm:2:3: expected a component that finishes loading; its Loaded raised: cannot finish"},
      {"handler that is not a name", InMeter("    OnOverMax = 'x'"),
       "test.dfm:4:17: expected the name of a handler for OnOverMax"},
      {"unknown handler", InMeter("    OnOverMax = Nobody"),
       "test.dfm:4:17: expected the name of a known event handler for OnOverMax, found 'Nobody'"},
      {"duplicate name", "object P: TTestPanel\n  object M: TTestMeter\n  end\n  object m: TTestLamp\n  end\nend\n",
       "test.dfm:4:3: expected a unique component name, found a second 'm'"},
      {"duplicate name deeper",
       "object P: TTestPanel\n  object A: TTestPanel\n    object M: TTestMeter\n    end\n  end\n"
       "  object M: TTestClock\n  end\nend\n",
       "test.dfm:6:3: expected a unique component name, found a second 'M'"},
      {"syntax error", InMeter("    Left = @"), "test.dfm:4:12: expected a name, value or punctuation, found '@'"},
      {"missing end", "object P: TTestPanel\n  object M: TTestMeter\n    Left = 1\n",
       "test.dfm:4:1: expected 'end' for the object M begun at 2:3, found the end of the file"},
  };
  for (const BadForm& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so that one case that leaves components behind does not make the
    // following ones fail too.
    gAlive = 0;
    // Stays in place if the form is accepted, so a missing refusal shows up as a wrong message.
    std::string message = "no error";
    try {
      ReadFormOptions options;
      // Knows a single name that no case uses, so the handler Nobody goes through the resolver and
      // is turned down there.
      options.ResolveEvent = Resolver({"Known"});
      // Only a form that was wrongly accepted gets as far as the delete, which then frees it.
      delete ReadForm(c.text, "test.dfm", options);
    } catch (const EFormError& e) {
      message = e.what();
    }
    // EXPECT and not ASSERT, so that the remaining cases still run after a mismatch.
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(gAlive, 0) << "a refused form frees what it created";
  }
}

// A control is read only inside a control that accepts controls: one nested
// in a windowless control, in a windowed control without csAcceptsControls or
// in a component that is no control is refused at its place, since it would
// be on no form and left out when the form is written. Components that are no
// controls may sit anywhere (they belong to the root).
TEST_F(Streaming, AControlInsideAControlThatCannotHoldItIsRefused) {
  const BadForm cases[] = {
      {"in a windowless control",
       "object P: TTestPanel\n  object L2: TTestLamp\n    object L3: TTestLamp\n    end\n  end\nend\n",
       "test.dfm:3:5: expected a control inside a control that accepts controls, but L2 (TTestLamp) cannot hold L3 "
       "(TTestLamp)"},
      {"in a windowed control that does not accept controls",
       "object P: TTestPanel\n  object M: TTestMeter\n    object L: TTestLamp\n    end\n  end\nend\n",
       "test.dfm:3:5: expected a control inside a control that accepts controls, but M (TTestMeter) cannot hold L "
       "(TTestLamp)"},
      {"a windowed control in a windowed control that does not accept controls",
       "object P: TTestPanel\n  object M: TTestMeter\n    object Q: TTestPanel\n    end\n  end\nend\n",
       "test.dfm:3:5: expected a control inside a control that accepts controls, but M (TTestMeter) cannot hold Q "
       "(TTestPanel)"},
      {"in a component that is no control",
       "object P: TTestPanel\n  object C: TTestClock\n    object L1: TTestLamp\n    end\n  end\nend\n",
       "test.dfm:3:5: expected a control inside a control that accepts controls, but C (TTestClock) cannot hold L1 "
       "(TTestLamp)"},
      {"in a root that is no control", "object C: TTestClock\n  object L: TTestLamp\n  end\nend\n",
       "test.dfm:2:3: expected a control inside a control that accepts controls, but C (TTestClock) cannot hold L "
       "(TTestLamp)"},
      {"in a root that does not accept controls", "object M: TTestMeter\n  object L: TTestLamp\n  end\nend\n",
       "test.dfm:2:3: expected a control inside a control that accepts controls, but M (TTestMeter) cannot hold L "
       "(TTestLamp)"},
      {"unnamed, deeper",
       "object P: TTestPanel\n  object Q: TTestPanel\n    object TTestLamp\n      object TTestLamp\n      end\n"
       "    end\n  end\nend\n",
       "test.dfm:4:7: expected a control inside a control that accepts controls, but a TTestLamp cannot hold a "
       "TTestLamp"},
  };
  for (const BadForm& c : cases) {
    SCOPED_TRACE(c.name);
    gAlive = 0;
    std::string message = "no error";
    try {
      // Default options suffice, since none of these forms binds an event.
      delete ReadForm(c.text, "test.dfm", {});
    } catch (const EFormError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(gAlive, 0) << "a refused form frees what it created";
  }
}

// What the reader refuses the writer refuses too: a control that code placed
// in a windowed control without csAcceptsControls.
TEST_F(Streaming, AControlInAControlThatDoesNotAcceptControlsIsNotWritten) {
  TTestPanel root(nullptr);
  Rename(&root, "Root");
  auto* meter = new TTestMeter(&root);
  Rename(meter, "Meter");
  meter->SetParent(&root);
  auto* lamp = new TTestLamp(&root);
  Rename(lamp, "Lamp");
  lamp->SetParent(meter);  // code may parent anything
  std::string message = "no error";
  // The parent set above makes a text that the reader would refuse, so the writer has to throw.
  // The message names both the control and its parent, as there is no place in a text to point at.
  try {
    (void)WriteForm(&root);
  } catch (const EPropertyError& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "control 'Lamp' sits in 'Meter', which does not accept controls: the form could not be read back");
  // Moving the lamp to the panel is enough to make the same form writable, so the refusal depends
  // only on the current parent.
  lamp->SetParent(&root);
  EXPECT_NE(WriteForm(&root).find("object Lamp: TTestLamp"), std::string::npos);
}

// Containers that accept controls hold them at any depth; a component that is
// no control may be nested anywhere, and is written back inside the root.
TEST_F(Streaming, ContainersThatAcceptControlsHoldThem) {
  // The clock sits inside a meter, which cannot hold controls; that is allowed because the rule
  // concerns controls only. It ends up owned by the root like the rest.
  auto root = Read(
      "object P: TTestPanel\n"
      "  object Q: TTestPanel\n"
      "    object M: TTestMeter\n"
      "      object C: TTestClock\n"
      "      end\n"
      "    end\n"
      "    object L: TTestLamp\n"
      "    end\n"
      "  end\n"
      "end\n");
  auto* q = Find<TTestPanel>(root.get(), "Q");
  EXPECT_EQ(Find<TTestMeter>(root.get(), "M")->Parent(), static_cast<TWinControl*>(q));
  EXPECT_EQ(Find<TTestLamp>(root.get(), "L")->Parent(), static_cast<TWinControl*>(q));
  EXPECT_EQ(Find<TTestClock>(root.get(), "C")->Owner(), root.get());
  // The clock moves from the meter to the root in this first writing, so the result differs from
  // the source text; only the two written texts are compared.
  const std::string once = WriteForm(root.get());
  auto again = Read(once);
  EXPECT_EQ(WriteForm(again.get()), once);
}

// Uses the text form of single properties on a component that was built by code and belongs to no
// read form. The last argument names the source for error messages.
TEST_F(Streaming, PropertyTextForHosts) {
  TTestPanel root(nullptr);
  auto* m = new TTestMeter(&root);
  Rename(m, "M");
  SetPropertyText(m, "Position", "12.25", "script:1");
  EXPECT_EQ(m->Position(), 12.25f);
  // The path reaches into the nested font and ignores case.
  SetPropertyText(m, "font.style", "[fsItalic, fsBold]", "script:2");
  EXPECT_EQ(m->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  // Members come back in the order of the enumeration and not in the order they were given:
  // [fsItalic, fsBold] was set.
  EXPECT_EQ(GetPropertyText(m, "Font.Style"), "[fsBold, fsItalic]");
  EXPECT_EQ(GetPropertyText(m, "Position"), "12.25");
  EXPECT_EQ(GetPropertyText(m, "MinColor"), "clGreen");
  EXPECT_EQ(GetPropertyText(m, "Labels"), "( )");
  EXPECT_EQ(GetPropertyText(m, "Frames"), "7");
  try {
    SetPropertyText(m, "Style", "msNowhere", "script:3");
    FAIL();
  } catch (const EFormError& e) {
    // "script:3" is the source name as passed in; the 1:1 after it is the place within the value's
    // own text.
    EXPECT_STREQ(e.what(), "script:3:1:1: expected one of msLeft, msRight, msCenter for Style, found 'msNowhere'");
  }
  // The two directions raise different types: setting reports a place and throws EFormError, while
  // reading has no text to point at and throws EPropertyError.
  EXPECT_THROW(SetPropertyText(m, "Nothing", "1", "script:4"), EFormError);
  EXPECT_THROW(GetPropertyText(m, "Nothing"), EPropertyError);
}

TEST(StreamingColors, NamesAndNumbers) {
  const struct {
    TColor color;
    const char* text;
  } cases[] = {
      {clRed, "clRed"},   {clBtnFace, "clBtnFace"},  {cl3DLight, "cl3DLight"},
      {clNone, "clNone"}, {0x00FF8000, "$00FF8000"}, {static_cast<TColor>(0xFF000063), "$FF000063"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    TColor back = 0;
    // Only names go back through IdentToColor. Numbers begin with '$' and are checked in one
    // direction only, as eight hex digits padded with zeros.
    if (c.text[0] == 'c') {
      EXPECT_TRUE(IdentToColor(c.text, back));
      EXPECT_EQ(back, c.color);
    }
  }
  TColor back = 0;
  // Colour names are found whatever their case.
  EXPECT_TRUE(IdentToColor("CLWINDOW", back));
  EXPECT_EQ(back, clWindow);
  EXPECT_FALSE(IdentToColor("clPink", back));
}

TEST(StreamingFiles, AMissingFileIsAFormError) {
  try {
    ReadFormFile("/nonexistent/form.dfm");
    FAIL();
  } catch (const EFormError& e) {
    // Nothing was read, so the error carries the first position, 1:1, behind the path.
    EXPECT_STREQ(e.what(), "/nonexistent/form.dfm:1:1: expected a readable form file");
  }
}

// --- the platform classes

std::vector<const ClassInfo*> CreatablePlatformClasses() {
  // This helper serves tests outside the fixture, each of which may be the first to run, so it
  // registers the classes before it looks them up.
  RegisterPlatformClasses();
  std::vector<const ClassInfo*> out;
  // These four are the platform classes that the tests create through their class information;
  // abstract bases such as TCustomControl are refused there. A class that is not found goes into
  // the list as null, which the caller asserts on.
  for (const char* name : {"TForm", "TPaintBox", "TLabel", "TTimer"}) out.push_back(FindClass(name));
  return out;
}

TEST(StreamingPlatform, ClassesAreRegisteredWithTheirParents) {
  RegisterPlatformClasses();
  // Each pair is a class and its direct parent, so a class registered under a more distant
  // ancestor fails as well.
  const char* chain[][2] = {{"TControl", "TComponent"},    {"TGraphicControl", "TControl"},
                            {"TWinControl", "TControl"},   {"TCustomControl", "TWinControl"},
                            {"TForm", "TCustomControl"},   {"TPaintBox", "TGraphicControl"},
                            {"TLabel", "TGraphicControl"}, {"TTimer", "TComponent"}};
  for (const auto& link : chain) {
    const ClassInfo* c = FindClass(link[0]);
    ASSERT_NE(c, nullptr) << link[0];
    ASSERT_NE(c->Parent(), nullptr) << link[0];
    EXPECT_EQ(c->Parent()->Name(), link[1]);
  }
  const ClassInfo* timer = FindClass("TTimer");
  std::vector<std::string> names;
  for (const PropInfo& p : timer->Properties()) names.push_back(p.Name());
  // An exact list in order, the inherited Tag first: a property added to the timer, or moved, has
  // to be changed here too. The label below is checked only for presence.
  EXPECT_EQ(names, (std::vector<std::string>{"Tag", "Enabled", "Interval", "OnTimer"}));
  const ClassInfo* label = FindClass("TLabel");
  for (const char* p : {"Left", "Top", "Width", "Height", "Cursor", "Hint", "Tag", "Caption", "Color", "Font",
                        "ParentFont", "ParentColor", "ShowHint", "Visible", "Enabled", "OnClick"})
    EXPECT_NE(label->FindProperty(p), nullptr) << p;
  EXPECT_EQ(FindClass("TControl")->FindProperty("Color"), nullptr) << "the base publishes only what all controls have";
}

// The declared defaults are the values the constructors set, so a fresh
// component writes none of the properties that have one.
TEST(StreamingPlatform, DeclaredDefaultsEqualInitialValues) {
  // A default that differs from the constructor's value loses data. If 80 were declared and the
  // constructor set 100, a component at 80 would be written without the line and read back as 100.
  for (const ClassInfo* cls : CreatablePlatformClasses()) {
    ASSERT_NE(cls, nullptr);
    // Created with no owner, so this pointer alone is responsible for freeing it.
    std::unique_ptr<TObject> obj(cls->Create(nullptr));
    for (const PropInfo& p : cls->Properties()) {
      if (!p.HasDefault()) continue;
      EXPECT_TRUE(p.IsDefault(obj.get())) << cls->Name() << "." << p.Name();
    }
  }
}

// The source is written exactly as the writer lays it out, with properties in published order and
// those at their defaults left out, so input and output can be compared whole.
TEST(StreamingPlatform, FormWithLabelTimerAndPaintBoxRoundTrips) {
  const std::string text =
      "object MainForm: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Width = 320\n"
      "  Height = 240\n"
      "  Caption = 'Receiver'\n"
      "  Color = clBtnFace\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -13\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Pitch = fpDefault\n"
      "  Font.Style = []\n"
      "  ParentFont = False\n"
      "  OnCreate = FormCreate\n"
      "  object Label1: TLabel\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 65\n"
      "    Height = 17\n"
      "    Cursor = crHandPoint\n"
      "    AutoSize = False\n"
      "    Caption = 'Signal'\n"
      "    Transparent = True\n"
      "  end\n"
      "  object PaintBox1: TPaintBox\n"
      "    Left = 8\n"
      "    Top = 30\n"
      "    Width = 105\n"
      "    Height = 105\n"
      "    OnPaint = PaintBox1Paint\n"
      "  end\n"
      "  object Timer1: TTimer\n"
      "    Interval = 250\n"
      "    OnTimer = Timer1Timer\n"
      "  end\n"
      "end\n";
  ReadFormOptions options;
  // No resolver is given, so the handler names are kept as plain text, which is all the comparison
  // at the end needs.
  options.AcceptUnknownHandlers = true;
  std::unique_ptr<TComponent> root(ReadForm(text, "main.dfm", options));
  auto* form = dynamic_cast<TForm*>(root.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), "Receiver");
  EXPECT_EQ(form->Font()->Height(), -13);
  auto* label = dynamic_cast<TLabel*>(root->FindComponent("Label1"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Parent(), form);
  EXPECT_EQ(label->Cursor(), crHandPoint);
  EXPECT_TRUE(label->Transparent());
  // The label has no Font lines of its own; the height comes from the form, and the writer leaves
  // the inherited font out again.
  EXPECT_EQ(label->Font()->Height(), -13) << "the label follows its parent's font";
  auto* timer = dynamic_cast<TTimer*>(root->FindComponent("Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 250u);
  // Any change to the published order, a default or the formatting of a platform class used here
  // shows up in this one comparison.
  EXPECT_EQ(WriteForm(root.get()), text);
}

}  // namespace
