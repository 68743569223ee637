// The bookmarks on the panel, on the headless host: the list shows the
// file's bookmarks, a click or the keys choose one and the receiver takes
// its frequency, mode and width; Add puts the tuning in the list and writes
// the file back, and a write that fails is said on the panel and loses
// nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Panel.h"
#include "vcl/Host.h"

namespace {

using Mode = PanelReceiver::Mode;
namespace fs = std::filesystem;

struct BookmarkPanelFixture : ::testing::Test {
  THeadlessHost host;
  std::unique_ptr<TFrontPanel> panel;
  fs::path dir;
  const std::vector<Bookmark> marks = {{7131400, Mode::LSB, 2700, "Net, evenings"},
                                       {7050000, Mode::CW, 500, ""},
                                       {7190000, Mode::AM, 0, "customary width"},
                                       {9500000, Mode::AM, 9000, "outside the band"}};

  void SetUp() override {
    dir = fs::temp_directory_path() / ("panel_bookmarks_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    panel = std::make_unique<TFrontPanel>(nullptr, 60);  // the simulated band, 7000 .. 7200 kHz
    host.Show(panel.get());
    host.PaintPending();
  }
  void TearDown() override {
    panel.reset();
    fs::remove_all(dir);
  }
  TBookmarkSection* Section() const { return panel->Bookmarks(); }
  TBookmarkList* List() const { return Section()->List(); }
  void ClickRow(int row) {
    const TPoint p = List()->ClientToScreen({40, 3 + row * TBookmarkList::kRowHeight + 5});
    host.Click(p.X, p.Y);
  }
  void ExpectTuned(const Bookmark& b, double width) {
    EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), b.frequencyHz);
    EXPECT_EQ(panel->Receiver().GetMode(), b.mode);
    EXPECT_EQ(panel->Keys()->Mode(), static_cast<int>(b.mode)) << "the mode key shows it";
    EXPECT_DOUBLE_EQ(panel->Receiver().Bandwidth(), width);
  }
};

TEST_F(BookmarkPanelFixture, AClickOrTheKeysChooseABookmarkAndTuneThere) {
  Section()->SetBookmarks(marks, (dir / "marks.csv").string());
  ASSERT_EQ(List()->Rows().size(), marks.size());
  EXPECT_EQ(List()->Rows()[0], "7131.400 kHz  LSB 2.7k  Net, evenings");
  EXPECT_EQ(List()->Rows()[1], "7050.000 kHz  CW 0.5k");

  ClickRow(0);
  ExpectTuned(marks[0], 2700);
  EXPECT_EQ(panel->ActiveControl(), List()) << "a click focuses the list";
  EXPECT_EQ(panel->Readout()->ReadoutText(), "7131.400 kHz");

  host.PressKey(VK_DOWN);
  EXPECT_EQ(List()->ItemIndex(), 1);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), marks[0].frequencyHz) << "moving the selection tunes nothing";
  host.PressKey(VK_RETURN);
  ExpectTuned(marks[1], 500);

  // Width 0: the mode's customary (or last chosen) width.
  host.PressKey(VK_DOWN);
  host.PressKey(VK_RETURN);
  ExpectTuned(marks[2], radio::DefaultBandwidthHz(Mode::AM));

  // A bookmark beyond the recording's band changes nothing and says so.
  host.PressKey(VK_DOWN);
  host.PressKey(VK_RETURN);
  ExpectTuned(marks[2], radio::DefaultBandwidthHz(Mode::AM));
  EXPECT_EQ(Section()->StatusText(), "9500.000 kHz is outside the band");
  host.PressKey(VK_DOWN);
  EXPECT_EQ(List()->ItemIndex(), 3) << "the selection stops at the end";
  host.PressKey(VK_HOME);
  EXPECT_EQ(List()->ItemIndex(), 0);
}

TEST_F(BookmarkPanelFixture, AddWritesTheTuningBackToTheFile) {
  const fs::path file = dir / "marks.csv";
  Section()->SetBookmarks({marks[0]}, file.string());
  panel->SelectMode(Mode::USB);
  panel->SelectBandwidth(2400);
  panel->Tune(7074000);
  const TPoint add = Section()->AddKey()->ClientToScreen({10, 10});
  host.Click(add.X, add.Y);
  ASSERT_EQ(Section()->Bookmarks().size(), 2u);
  const Bookmark added{7074000, Mode::USB, 2400, ""};
  EXPECT_EQ(Section()->Bookmarks()[1], added);
  EXPECT_EQ(bookmarks::Read(file.string()), Section()->Bookmarks());
  EXPECT_EQ(List()->Rows().size(), 2u);
  EXPECT_EQ(List()->ItemIndex(), 1);
  EXPECT_EQ(Section()->StatusText(), "saved 2 to " + file.string());
}

TEST_F(BookmarkPanelFixture, AFailedWriteIsShownAndLosesNothing) {
  const fs::path file = dir / "no such folder" / "marks.csv";
  Section()->SetBookmarks({marks[0]}, file.string());
  panel->Tune(7100000);
  EXPECT_FALSE(Section()->Add(panel->CurrentBookmark("first")));
  EXPECT_EQ(Section()->StatusText().rfind("not saved: " + file.string(), 0), 0u) << Section()->StatusText();
  EXPECT_EQ(Section()->Bookmarks().size(), 2u);
  EXPECT_EQ(List()->Rows().size(), 2u);
  // Once the folder is there, the next Add writes them all.
  fs::create_directories(file.parent_path());
  panel->Tune(7110000);
  EXPECT_TRUE(Section()->Add(panel->CurrentBookmark("second")));
  ASSERT_EQ(bookmarks::Read(file.string()).size(), 3u);
  EXPECT_EQ(bookmarks::Read(file.string())[1].name, "first");
}

TEST_F(BookmarkPanelFixture, WithoutAFileTheListStartsEmptyAndAddKeepsItForTheRun) {
  EXPECT_TRUE(List()->Rows().empty());
  ClickRow(0);  // on the empty list: nothing to choose
  EXPECT_TRUE(Section()->Bookmarks().empty());
  EXPECT_TRUE(Section()->Add(panel->CurrentBookmark({})));
  EXPECT_EQ(List()->Rows().size(), 1u);
  EXPECT_EQ(Section()->StatusText(), "added; not kept after the run (no --bookmarks file)");
}

TEST_F(BookmarkPanelFixture, ALongListScrollsToTheSelection) {
  std::vector<Bookmark> many;
  for (int i = 0; i < 40; ++i) many.push_back({7000000.0 + i * 5000, Mode::AM, 0, "station " + std::to_string(i)});
  Section()->SetBookmarks(many, {});
  List()->SetFocus();
  host.PressKey(VK_END);
  EXPECT_EQ(List()->ItemIndex(), 39);
  EXPECT_EQ(List()->TopIndex(), 40 - List()->VisibleRows());
  host.PressKey(VK_RETURN);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), 7195000);
  // The wheel scrolls; a click then chooses the row under it.
  const TPoint p = List()->ClientToScreen({40, 20});
  host.MouseWheel(p.X, p.Y, 100 * WHEEL_DELTA);
  EXPECT_EQ(List()->TopIndex(), 0);
  ClickRow(2);
  EXPECT_DOUBLE_EQ(panel->Receiver().Tuning(), 7010000);
}

}  // namespace
