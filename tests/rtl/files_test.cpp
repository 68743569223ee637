// Whole-file input and output: what the readers of outside input refuse,
// and writes that fail leave nothing that looks complete.
#include "rtl/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zd_files_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  fs::path dir_;
};

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EFileError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST_F(FilesTest, ReadsRegularFilesWholeAndTheirHeads) {
  Write("a.txt", "hello, world");
  EXPECT_EQ(ReadWholeFile(Path("a.txt")), "hello, world");
  EXPECT_EQ(ReadFileHead(Path("a.txt"), 5), "hello");
  EXPECT_EQ(ReadFileHead(Path("a.txt"), 100), "hello, world");
  Write("empty", "");
  EXPECT_EQ(ReadWholeFile(Path("empty")), "");
  EXPECT_EQ(ReadWholeFile(Path("a.txt"), 12), "hello, world") << "a file of exactly the cap is read";
}

// Every input that is not a regular file of bounded size is refused with the
// file's name and the reason, and none of them blocks or reads for ever.
TEST_F(FilesTest, RefusesWhatIsNotABoundedRegularFile) {
  Write("big", std::string(100, 'x'));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path, what, expected;
    std::uintmax_t cap;
    bool alsoHead;  // the head of a file is refused for the same reason (size is not checked for a head)
  };
  const Case cases[] = {
      {Path("missing"), "form", "form " + Path("missing") + ": cannot read: No such file or directory", 1000, true},
      {dir_.string(), "script", "script " + dir_.string() + ": it is a directory", 1000, true},
      {Path("fifo"), "", Path("fifo") + ": it is a pipe (FIFO), not a regular file", 1000, true},
      {"/dev/zero", "form", "form /dev/zero: it is a device, not a regular file", 1000, true},
      {Path("big"), "", Path("big") + ": it is larger than 99 bytes", 99, false},
      {Path("big"), "", Path("big") + ": it is larger than 0 bytes", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] { ReadWholeFile(c.path, c.cap, c.what); }), c.expected);
    if (c.alsoHead) {
      EXPECT_EQ(MessageOf([&] { ReadFileHead(c.path, 4, c.what); }), c.expected) << "head of " << c.path;
    }
  }
}

TEST_F(FilesTest, WritesWholeFilesAndReplacesOldOnes) {
  Write("out", std::string(1000, 'o'));
  WriteWholeFile(Path("out"), "new");
  EXPECT_EQ(ReadWholeFile(Path("out")), "new");
  WriteWholeFile("/dev/null", "discarded");
}

// A full device: the error says so, and the device itself stays.
TEST_F(FilesTest, AFullDeviceIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(MessageOf([] { WriteWholeFile("/dev/full", "x"); }), "/dev/full: cannot write: No space left on device");
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(FilesTest, AWriteThatFailsRemovesThePartialFile) {
  // A file size limit makes writes beyond it fail (EFBIG) as a full disk
  // does, even for root; the signal it raises by default is ignored here.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string message = MessageOf([&] { WriteWholeFile(Path("partial"), std::string(10000, 'p')); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(message, Path("partial") + ": cannot write: File too large");
  EXPECT_FALSE(fs::exists(Path("partial"))) << "a partial file is left that looks complete";
}

TEST_F(FilesTest, WritingToAFolderOrAMissingFolderSaysWhy) {
  EXPECT_EQ(MessageOf([&] { WriteWholeFile(dir_.string(), "x"); }),
            dir_.string() + ": cannot write: it is a directory");
  EXPECT_EQ(MessageOf([&] { WriteWholeFile(Path("no/such/file"), "x"); }),
            Path("no/such/file") + ": cannot write: No such file or directory");
}

TEST_F(FilesTest, ReplacingAFileKeepsItsLinkAndPermissionsAndLeavesNoTemporary) {
  Write("list", "old");
  fs::permissions(Path("list"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Path("list"), Path("link"));
  ReplaceFile(Path("link"), "new");
  EXPECT_TRUE(fs::is_symlink(Path("link"))) << "the link stays a link";
  EXPECT_EQ(ReadWholeFile(Path("list")), "new");
  EXPECT_EQ(fs::status(Path("list")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // A new file where none was; nothing else in the folder.
  ReplaceFile(Path("fresh"), "x");
  EXPECT_EQ(ReadWholeFile(Path("fresh")), "x");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(FilesTest, AReplaceThatFailsLeavesTheOldContent) {
  Write("list", "old");
  // Something planted under the temporary file's name is not followed.
  const std::string planted = Path("list") + ".tmp" + std::to_string(::getpid());
  fs::create_symlink(Path("elsewhere"), planted);
  EXPECT_NE(MessageOf([&] { ReplaceFile(Path("list"), "new"); }).find(Path("list") + ": cannot write beside it"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(Path("elsewhere")));
  EXPECT_EQ(ReadWholeFile(Path("list")), "old");
  fs::remove(planted);
  // What is not a regular file is not replaced.
  fs::create_directories(Path("folder"));
  EXPECT_EQ(MessageOf([&] { ReplaceFile(Path("folder"), "x"); }),
            Path("folder") + ": cannot replace it: it is not a regular file");
  EXPECT_TRUE(fs::is_directory(Path("folder")));
}

}  // namespace
