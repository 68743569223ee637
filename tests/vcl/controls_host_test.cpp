// The headless host: showing a form, its surface and PNG output, and the
// input calls.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controls_support.h"
#include "vcl/ShortNames.h"

using namespace controls_test;

namespace {

// These tests cover the headless host and the global objects around it: the form's surface and its
// PNG, input with and without a form, the characters made from keys, and how Application and
// Screen keep track of forms and cursors. Fixture tests start with a form already shown, while the
// plain ones build what they need. Application and Screen outlive a single test, so each test has
// to free its forms and put back the shared arrow cursor if it replaces it. OutPath deletes any
// earlier file of that name, so a file found afterwards was written by the running test.
std::string OutPath(const std::string& name) {
#ifdef ZD_TEST_OUT
  std::string dir = ZD_TEST_OUT;
#else
  std::string dir = "/tmp";
#endif
  std::filesystem::create_directories(dir);
  std::remove((dir + "/" + name).c_str());
  return dir + "/" + name;
}

TEST_F(ControlsTest, TheSurfaceIsTheFormsClientAreaAndGoesToPng) {
  ASSERT_NE(host.Surface(), nullptr);
  EXPECT_EQ(host.Surface(), form->Surface());
  EXPECT_EQ(host.Surface()->Width(), 200);
  EXPECT_EQ(host.Surface()->Height(), 150);
  auto* a = Add<TestGraphic>("a", 10, 10, 20, 20);
  a->FillColor = clRed;
  const std::string path = OutPath("controls_host_surface.png");
  // SavePng paints what is pending first.
  host.SavePng(path);
  // The control had not been painted before, so the single paint was caused by SavePng.
  EXPECT_EQ(a->Paints, 1);
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A PNG begins with an 8-byte signature, so the file must hold more than that. The check also
  // keeps substr within range.
  ASSERT_GT(bytes.size(), 8u);
  // The first signature byte is not a letter; the three after it spell PNG.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST(Host, WithoutAFormInputGoesNowhereAndThereIsNoPicture) {
  THeadlessHost host;
  EXPECT_EQ(host.Surface(), nullptr);
  host.MouseMove(10, 10);
  host.Click(10, 10);
  host.PressKey('A');
  host.MouseWheel(1, 1, 120);
  // False means that nothing took the key.
  EXPECT_FALSE(host.KeyDown(VK_TAB));
  EXPECT_THROW(host.SavePng(OutPath("controls_host_none.png")), EInvalidOperation);
  // The host registers with the application when it is built, before any form is shown.
  EXPECT_EQ(Application.Host(), &host);
}

TEST(Host, TheHostLeavesTheApplicationWhenDestroyed) {
  {
    THeadlessHost host;
    EXPECT_EQ(Application.Host(), &host);
  }
  EXPECT_EQ(Application.Host(), nullptr);
}

struct CharCase {
  WORD key;
  TShiftState shift;
  // Empty for keys that make no character.
  std::string expected;  // the KeyPress entries
};

class Chars : public ControlsTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(Chars, PressKeyMakesTheCharacterOfTheKey) {
  auto* e = Add<TestCustom>("e", 0, 0, 20, 20);
  e->SetTabStop(true);
  e->SetFocus();
  log.clear();
  host.PressKey(GetParam().key, GetParam().shift);
  const Log presses = Only(log, {"KeyPress"});
  // An absent KeyPress is turned into an empty string so that it can be compared with the table.
  EXPECT_EQ(presses.empty() ? std::string() : presses[0], GetParam().expected);
}

// Letters come out small unless shift is held, and ctrl with A gives character code 1. Escape
// still makes a character, code 27, but arrows and function keys make none.
INSTANTIATE_TEST_SUITE_P(Controls, Chars,
                         ::testing::Values(CharCase{'A', {}, "e:KeyPress(a)"},
                                           CharCase{'A', {ssShift}, "e:KeyPress(A)"},
                                           CharCase{'A', {ssCtrl}, std::string("e:KeyPress(") + char(1) + ")"},
                                           CharCase{'7', {}, "e:KeyPress(7)"},
                                           CharCase{'1', {ssShift}, "e:KeyPress(!)"},
                                           CharCase{VK_SPACE, {}, "e:KeyPress( )"},
                                           CharCase{VK_ESCAPE, {}, std::string("e:KeyPress(") + char(27) + ")"},
                                           CharCase{VK_UP, {}, ""}, CharCase{VK_F5, {}, ""}));

TEST_F(ControlsTest, InputCallsRunTheLoop) {
  auto* a = Add<TestGraphic>("a", 10, 10, 20, 20);
  EXPECT_EQ(a->Paints, 0);
  // The point lies outside the control, which covers 10 to 29 both ways, so the paint does not
  // come from the pointer entering it.
  host.MouseMove(100, 100);
  EXPECT_EQ(a->Paints, 1) << "after an input the loop paints what is pending";
  EXPECT_EQ(host.MousePos(), (TPoint{100, 100}));
  host.MouseDown(100, 100, mbRight);
  EXPECT_EQ(host.Buttons(), (TShiftState{ssRight}));
  host.MouseUp(100, 100, mbRight);
  EXPECT_TRUE(host.Buttons().Empty());
}

TEST_F(ControlsTest, ShowingAnotherFormMovesTheInput) {
  auto* other = new TForm(nullptr);
  other->SetBounds(0, 0, 50, 50);
  Log otherLog;
  // The second form's control writes to its own log, which keeps its entries apart from the
  // fixture's.
  auto* b = new TestGraphic(other, &otherLog, "b");
  b->SetBounds(0, 0, 50, 50);
  b->SetParent(other);
  host.Show(other);
  EXPECT_EQ(host.Surface(), other->Surface());
  host.Click(5, 5);
  EXPECT_EQ(Only(otherLog, {"Click"}), (Log{"b:Click"}));
  EXPECT_EQ(Screen.FormCount(), 2);
  EXPECT_EQ(Screen.Forms(1), other);
  // Two forms are listed at 0 and 1; an index past the end gives null.
  EXPECT_EQ(Screen.Forms(2), nullptr);
  // Deleting the shown form must detach it from both the host and the screen.
  delete other;
  EXPECT_EQ(host.Form(), nullptr);
  EXPECT_EQ(Screen.FormCount(), 1);
}

TEST(Forms, OnCreateRunsOnceAndOnDestroyWhenTheFormGoes) {
  std::vector<std::string> events;
  auto* form = new TForm(nullptr);
  // Assigned after the constructor has run, yet still called, so OnCreate waits for the first
  // Show.
  form->OnCreate = [&](TObject*) { events.push_back("create"); };
  form->OnShow = [&](TObject*) { events.push_back("show"); };
  form->OnHide = [&](TObject*) { events.push_back("hide"); };
  form->OnDestroy = [&](TObject*) { events.push_back("destroy"); };
  form->Show();
  form->Hide();
  form->Show();
  delete form;
  // The form is still showing when it is deleted, and no second "hide" is reported.
  EXPECT_EQ(events, (std::vector<std::string>{"create", "show", "hide", "show", "destroy"}));
}

TEST(Forms, CreateFormMakesTheFirstFormTheMainFormAndTheApplicationOwnsIt) {
  struct MyForm : TForm {
    using TForm::TForm;
  };
  ASSERT_EQ(Application.MainForm(), nullptr);
  MyForm* first = nullptr;
  MyForm* second = nullptr;
  Application.CreateForm(first);
  Application.CreateForm(second);
  EXPECT_EQ(Application.MainForm(), first);
  EXPECT_EQ(first->Owner(), &Application);
  EXPECT_EQ(Application->ComponentCount(), 2) << "Application answers -> as well";
  // The application owns both forms, so deleting them by hand must also take them off its list, or
  // the final count would not be 0.
  delete second;
  delete first;
  EXPECT_EQ(Application.MainForm(), nullptr);
  EXPECT_EQ(Application.ComponentCount(), 0);
}

TEST(ScreenObject, IsTheScreenOfTheDeviceContexts) {
  EXPECT_EQ(Screen.Width(), 1920);
  EXPECT_EQ(Screen->Height(), 1080);
  EXPECT_EQ(Screen.PixelsPerInch(), 96);
  HCURSOR custom = LoadCursorA(nullptr, IDC_HELP);
  Screen.SetCursors(5, custom);
  EXPECT_EQ(Screen.Cursors(5), custom);
  EXPECT_EQ(Screen.Cursors(6), Screen.Cursors(crArrow)) << "an unknown number gives the arrow";
  Screen.SetCursors(crArrow, custom);
  EXPECT_EQ(Screen.Cursors(crArrow), custom);
  // Screen is shared by the whole program, so later tests that compare with crArrow would
  // otherwise find the help cursor.
  Screen.SetCursors(crArrow, LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace
