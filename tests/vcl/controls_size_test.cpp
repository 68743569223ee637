// Size messages: a windowed control hears WM_SIZE once when its window is
// created (when it first stands on a form's surface) and on each size change
// afterwards; a windowless one on each size change once it stands on a
// parent; nobody during its own construction, nor while it is being read
// from a form.

#include <memory>
#include <string>

#include "controls_support.h"
#include "vcl/Streaming.h"

using namespace controls_test;

namespace {

// Sets its size in its constructor, after registering its WM_SIZE handler:
// a message then would reach a half-built object.
template <class Base>
class EagerSizer : public Base {
public:
  EagerSizer(TComponent* owner, Log* log) : Base(owner), FLog(log) {
    this->HandleMessage(WM_SIZE, &EagerSizer::WMSize);
    this->SetBounds(5, 5, 60, 40);
    this->SetWidth(70);
    FBuilt = true;
  }

private:
  void WMSize(TMessage& m) {
    FLog->push_back(std::string(FBuilt ? "built" : "half-built") + ":WM_SIZE(" +
                    std::to_string(LOWORD(static_cast<uintptr_t>(m.LParam))) + "," +
                    std::to_string(HIWORD(static_cast<uintptr_t>(m.LParam))) + ")");
    this->Inherited(m);
  }
  Log* FLog;
  bool FBuilt = false;
};

TEST_F(ControlsTest, NoSizeMessageReachesAControlDuringItsConstruction) {
  auto* w = new EagerSizer<TCustomControl>(form, &log);
  auto* g = new EagerSizer<TGraphicControl>(form, &log);
  EXPECT_EQ(log, Log{});
  w->SetParent(form);  // the window is created now, at the size the constructor set
  g->SetParent(form);  // a windowless control has no window: nothing at placing
  EXPECT_EQ(log, (Log{"built:WM_SIZE(70,40)"}));
  log.clear();
  w->SetHeight(41);
  g->SetHeight(42);
  EXPECT_EQ(log, (Log{"built:WM_SIZE(70,41)", "built:WM_SIZE(70,42)"}));
}

TEST_F(ControlsTest, AWindowedControlHearsItsSizeOnceAtCreationThenOnEachChange) {
  auto* w = new TestCustom(form, &log, "w");
  w->SetBounds(10, 10, 50, 40);
  w->SetBounds(10, 10, 55, 45);
  EXPECT_EQ(Only(log, {"WM_SIZE", "Resize"}), Log{}) << "no window yet: no size message";
  w->SetParent(form);
  EXPECT_EQ(Only(log, {"WM_SIZE", "Resize"}), (Log{"w:WM_SIZE(55,45)", "w:Resize"}));
  log.clear();
  w->SetParent(nullptr);
  w->SetParent(form);
  w->SetBounds(20, 20, 55, 45);  // a move alone
  EXPECT_EQ(Only(log, {"WM_SIZE"}), Log{}) << "created once; moves say nothing";
  w->SetBounds(20, 20, 30, 45);
  EXPECT_EQ(Only(log, {"WM_SIZE"}), (Log{"w:WM_SIZE(30,45)"}));
}

TEST_F(ControlsTest, WindowsAreCreatedWhenAnAncestorComesToAForm) {
  auto* outer = new TestCustom(form, &log, "outer");
  outer->SetBounds(0, 0, 100, 80);
  auto* inner = new TestCustom(form, &log, "inner");
  inner->SetBounds(5, 5, 20, 10);
  inner->SetParent(outer);
  auto* lamp = new TestGraphic(form, &log, "lamp");
  lamp->SetParent(outer);
  lamp->SetBounds(1, 1, 8, 8);  // placed: a windowless control hears of it
  EXPECT_EQ(Only(log, {"WM_SIZE"}), (Log{"lamp:WM_SIZE(8,8)"}));
  log.clear();
  inner->SetWidth(25);  // not on a surface yet
  EXPECT_EQ(Only(log, {"WM_SIZE"}), Log{});
  outer->SetParent(form);
  EXPECT_EQ(Only(log, {"WM_SIZE"}), (Log{"outer:WM_SIZE(100,80)", "inner:WM_SIZE(25,10)"})) << "parents first";
}

TEST(FormSize, ATopLevelFormHearsItsSizeWhenShownOrFirstPainted) {
  struct Case {
    const char* name;
    void (*create)(TForm*, THeadlessHost&);
  };
  const Case cases[] = {
      {"Show", [](TForm* f, THeadlessHost& h) { h.Show(f); }},
      {"DoCreate", [](TForm* f, THeadlessHost&) { f->DoCreate(); }},
      {"first paint", [](TForm* f, THeadlessHost&) { f->PaintPendingRegions(); }},
  };
  for (const Case& c : cases) {
    THeadlessHost host;
    auto form = std::make_unique<TForm>(nullptr);
    int sizes = 0;
    TPoint last;
    form->OnResize = [&](TObject*) {
      ++sizes;
      last = {form->Width(), form->Height()};
    };
    form->SetBounds(0, 0, 150, 90);
    EXPECT_EQ(sizes, 0) << c.name;
    c.create(form.get(), host);
    EXPECT_EQ(sizes, 1) << c.name;
    EXPECT_EQ(last, (TPoint{150, 90})) << c.name;
    form->PaintPendingRegions();
    form->DoCreate();
    EXPECT_EQ(sizes, 1) << c.name << ": once";
    form->SetBounds(0, 0, 160, 90);
    EXPECT_EQ(sizes, 2) << c.name;
  }
}

TEST_F(ControlsTest, SizeMessagesCarryAtMost65535ASide) {
  auto* w = Add<TestCustom>("w", 0, 0, 10, 10);
  log.clear();
  w->SetBounds(0, 0, 70000, 3);
  EXPECT_EQ(Only(log, {"WM_SIZE"}), (Log{"w:WM_SIZE(65535,3)"}));
  EXPECT_EQ(w->Width(), 70000);
}

// A control that, like a meter, draws its face into a picture when it hears
// its size and shows the picture when it paints.
class TFaceControl : public TCustomControl {
public:
  explicit TFaceControl(TComponent* owner) : TCustomControl(owner), FFace(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 40, 30);
    HandleMessage(WM_SIZE, &TFaceControl::WMSize);
  }
  int Sizes = 0;
  static void Publish(ClassInfoBuilder<TFaceControl>&) {}

protected:
  void Paint() override { Canvas()->Draw(0, 0, FFace.get()); }

private:
  void WMSize(TMessage& m) {
    ++Sizes;
    FFace->SetSize(Width(), Height());
    FFace->Canvas()->Brush()->SetColor(clNavy);
    FFace->Canvas()->FillRect({0, 0, Width(), Height()});
    FFace->Canvas()->Brush()->SetColor(clYellow);
    FFace->Canvas()->FillRect({Width() / 4, Height() / 4, Width() * 3 / 4, Height() * 3 / 4});
    Inherited(m);
  }
  std::unique_ptr<TBitmap> FFace;
};

void RegisterFaceControl() {
  static const bool done = [] {
    RegisterPlatformClasses();
    RegisterComponentClass<TFaceControl, TCustomControl>("TFaceControl");
    return true;
  }();
  (void)done;
}

struct LoadCase {
  const char* name;
  const char* body;  // the face's stored properties
  int width, height;
};

class LoadedFace : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadedFace, ShowsItsWholeFaceAtTheFirstPaint) {
  RegisterFaceControl();
  const LoadCase& c = GetParam();
  const std::string text =
      std::string("object F: TForm\n  Width = 120\n  Height = 90\n  object Face1: TFaceControl\n") + c.body +
      "  end\nend\n";
  std::unique_ptr<TForm> form(dynamic_cast<TForm*>(ReadForm(text, "face.dfm", {})));
  ASSERT_NE(form, nullptr);
  auto* face = dynamic_cast<TFaceControl*>(form->FindComponent("Face1"));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Sizes, 1) << "once, after loading, with the stored size";
  THeadlessHost host;
  host.Show(form.get());
  host.PaintPending();
  const TPoint o = face->ClientOrigin();
  int navy = 0, yellow = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const TColor p = form->Surface()->GetPixelColor(o.X + x, o.Y + y);
      navy += p == clNavy;
      yellow += p == clYellow;
    }
  }
  const int inner = (c.width * 3 / 4 - c.width / 4) * (c.height * 3 / 4 - c.height / 4);
  EXPECT_EQ(yellow, inner);
  EXPECT_EQ(navy, c.width * c.height - inner);
  EXPECT_EQ(face->Sizes, 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, LoadedFace,
                         ::testing::Values(LoadCase{"AtItsInitialValues", "    Left = 8\n", 40, 30},
                                           LoadCase{"WithAStoredSize", "    Width = 60\n    Height = 50\n", 60, 50}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Read from a form, each windowed control has its window created in its own
// Loaded, after its parent's, whatever the nesting.
Log gOrder;

class TOrderProbe : public TCustomControl {
public:
  // A container (csAcceptsControls), so that forms may nest probes.
  explicit TOrderProbe(TComponent* owner) : TCustomControl(owner) {
    HandleMessage(WM_SIZE, &TOrderProbe::WMSize);
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  }
  void Loaded() override {
    gOrder.push_back(Name() + ".Loaded");
    TCustomControl::Loaded();
  }
  static void Publish(ClassInfoBuilder<TOrderProbe>&) {}

private:
  void WMSize(TMessage& m) {
    gOrder.push_back(Name() + ".WM_SIZE(" + std::to_string(LOWORD(static_cast<uintptr_t>(m.LParam))) + "," +
                     std::to_string(HIWORD(static_cast<uintptr_t>(m.LParam))) + ")");
    Inherited(m);
  }
};

TEST(FormSize, ReadControlsHaveTheirWindowsCreatedInTheirOwnLoaded) {
  static const bool registered = [] {
    RegisterPlatformClasses();
    RegisterComponentClass<TOrderProbe, TCustomControl>("TOrderProbe");
    return true;
  }();
  (void)registered;
  gOrder.clear();
  const char* text =
      "object F: TForm\n"
      "  object Outer: TOrderProbe\n"
      "    Width = 100\n"
      "    Height = 60\n"
      "    object Inner: TOrderProbe\n"
      "      Width = 30\n"
      "      Height = 20\n"
      "      object Innermost: TOrderProbe\n"
      "        Width = 5\n"
      "        Height = 6\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> form(ReadForm(text, "order.dfm", {}));
  EXPECT_EQ(gOrder, (Log{"Outer.Loaded", "Outer.WM_SIZE(100,60)", "Inner.Loaded", "Inner.WM_SIZE(30,20)",
                         "Innermost.Loaded", "Innermost.WM_SIZE(5,6)"}));
}

// A size handler at creation may free a child whose window is not created
// yet: the creation goes on without it.
class TChildFreer : public TCustomControl {
public:
  explicit TChildFreer(TComponent* owner) : TCustomControl(owner) { HandleMessage(WM_SIZE, &TChildFreer::WMSize); }
  TControl* Doomed = nullptr;

private:
  void WMSize(TMessage& m) {
    delete Doomed;
    Doomed = nullptr;
    Inherited(m);
  }
};

TEST_F(ControlsTest, ASizeHandlerMayFreeAChildBeforeItsWindowIsCreated) {
  auto* outer = new TChildFreer(form);
  outer->SetBounds(0, 0, 100, 80);
  auto* doomed = new TestCustom(form, &log, "doomed");
  doomed->SetParent(outer);
  auto* kept = new TestCustom(form, &log, "kept");
  kept->SetBounds(0, 0, 7, 8);
  kept->SetParent(outer);
  outer->Doomed = doomed;
  outer->SetParent(form);
  EXPECT_EQ(outer->ControlCount(), 1);
  EXPECT_EQ(Only(log, {"WM_SIZE"}), (Log{"kept:WM_SIZE(7,8)"}));
}

}  // namespace
