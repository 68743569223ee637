// The bookmark list's file: what is read, what is refused (with its line),
// what is written back and how (a temporary file and a rename, so that a
// failed write leaves the old list).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BookmarkFile.h"

namespace {

using radio::Mode;
namespace fs = std::filesystem;

const std::string kHead = std::string(bookmarks::kHeader) + "\n";

// Turns a refusal into its message for an exact comparison. Text that Parse accepts gives an empty
// string, which matches none of the expected messages, and an exception of another type escapes
// and fails the test.
std::string ErrorOf(const std::string& text) {
  try {
    bookmarks::Parse(text, "marks.csv");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

TEST(BookmarkFile, ReadsTheFieldsAsCsvQuotesThem) {
  // One text holds the tolerated variations: a UTF-8 byte order mark before the header, a CRLF
  // line end, an empty line, a mode in lower case, a bandwidth left out (read as 0) and a last
  // line with no line end. Doubled quotes inside a quoted field stand for one.
  const std::vector<Bookmark> list = bookmarks::Parse("\xEF\xBB\xBF" + kHead +
                                                          "7131400,LSB,2700,\"Net, evenings\"\r\n"
                                                          "\n"
                                                          "100.1e6,wfm,0,\"He said \"\"hi\"\"\"\n"
                                                          "7050000,CW,,\n"
                                                          "198000,AM,9000,BBC R4 LW",
                                                      "marks.csv");
  const std::vector<Bookmark> expected = {{7131400, Mode::LSB, 2700, "Net, evenings"},
                                          {100.1e6, Mode::WFM, 0, "He said \"hi\""},
                                          {7050000, Mode::CW, 0, ""},
                                          {198000, Mode::AM, 9000, "BBC R4 LW"}};
  EXPECT_EQ(list, expected);
  EXPECT_TRUE(bookmarks::Parse("", "marks.csv").empty()) << "an empty file holds no bookmarks";
  EXPECT_TRUE(bookmarks::Parse(kHead, "marks.csv").empty());
}

TEST(BookmarkFile, RefusesABadLineNamingIt) {
  struct Case {
    // A std::string rather than a char pointer, because the last case carries a NUL byte. That
    // case passes its length explicitly, as construction from a bare literal would stop at the
    // NUL.
    std::string text;
    const char* error;
  } cases[] = {
      {"7131400,LSB,2700,x\n", "marks.csv:1: expected the header line frequency_hz,mode,bandwidth_hz,name"},
      {kHead + "7131400,LSX,2700,x\n", "marks.csv:2: unknown mode LSX (AM, ECSS, FM, LSB, USB, CW, DRM or WFM)"},
      {kHead + "\n7131400,LSB,2700\n", "marks.csv:3: expected 4 fields (frequency_hz,mode,bandwidth_hz,name), found 3"},
      {kHead + "7131400,LSB,2700,a,b\n",
       "marks.csv:2: expected 4 fields (frequency_hz,mode,bandwidth_hz,name), found 5"},
      {kHead + "7131k,LSB,2700,x\n", "marks.csv:2: frequency_hz is not a frequency in Hz (1 .. 1e12): 7131k"},
      {kHead + "-5,LSB,2700,x\n", "marks.csv:2: frequency_hz is not a frequency in Hz (1 .. 1e12): -5"},
      {kHead + "inf,LSB,2700,x\n", "marks.csv:2: frequency_hz is not a frequency in Hz (1 .. 1e12): inf"},
      {kHead + "2e12,LSB,2700,x\n", "marks.csv:2: frequency_hz is not a frequency in Hz (1 .. 1e12): 2e12"},
      {kHead + ",LSB,2700,x\n", "marks.csv:2: frequency_hz is not a frequency in Hz (1 .. 1e12): "},
      {kHead + "7131400,LSB,50,x\n", "marks.csv:2: bandwidth_hz is not 0 or a width of 100 .. 250000 Hz: 50"},
      {kHead + "7131400,LSB,wide,x\n", "marks.csv:2: bandwidth_hz is not 0 or a width of 100 .. 250000 Hz: wide"},
      {kHead + "7131400,LSB,2700,\"open\n", "marks.csv:2: a quoted field is not closed"},
      {kHead + "7131400,LSB,2700,\"a\"b\n", "marks.csv:2: text after a quoted field's closing quote"},
      {kHead + "7131400,LSB,2700,a\"b\n", "marks.csv:2: a quote inside a field that is not quoted"},
      {kHead + std::string("7131400,LSB,2700,a\0b\n", 22), "marks.csv:2: a control character in the line"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(BookmarkFile, WhatIsWrittenReadsBack) {
  // Values that a careless writer would lose: a comma and quotes in names, half a hertz, a leading
  // space, and the upper limits of 1e12 Hz and 250000 Hz.
  const std::vector<Bookmark> list = {{7131400, Mode::LSB, 2700, "Net, evenings"},
                                      {100.1e6, Mode::WFM, 0, "quote \" and, comma"},
                                      {7050000.5, Mode::CW, 500, ""},
                                      {1e12, Mode::ECSS, 250000, " leading space"}};
  const std::string text = bookmarks::Format(list);
  EXPECT_EQ(text.substr(0, kHead.size()), kHead);
  EXPECT_EQ(bookmarks::Parse(text, "marks.csv"), list);
}

struct BookmarkFolder : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("bookmarks_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // Write permission must come back first: a test that ended early may have left the folder
    // read-only, and its entries could not then be removed.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  static std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(BookmarkFolder, WritesThroughATemporaryFileAndKeepsTheOldOnFailure) {
  const fs::path file = dir / "marks.csv";
  const std::vector<Bookmark> one = {{7131400, Mode::LSB, 2700, "a"}};
  bookmarks::Write(file.string(), one);
  EXPECT_EQ(bookmarks::Read(file.string()), one);
  // Counts the folder's direct entries; the one expected is marks.csv.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file is left";

  // A folder that cannot be written to: the write fails, the list stays.
  if (::geteuid() != 0) {
    // Root is skipped above because permission bits do not stop it from writing.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // The list passed is empty, so a write that got through would show in the comparison with the
    // old bookmark below.
    EXPECT_THROW(bookmarks::Write(file.string(), {}), std::runtime_error);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(bookmarks::Read(file.string()), one);
  }
  // A rename that cannot replace its target (a folder by the list's name).
  const fs::path blocked = dir / "blocked.csv";
  // A file cannot be renamed over a folder, and the inner folder shows afterwards that the target
  // was left alone.
  fs::create_directories(blocked / "inside");
  try {
    bookmarks::Write(blocked.string(), one);
    ADD_FAILURE() << "a folder was replaced";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // The two are marks.csv and blocked.csv; the iterator does not descend, so the inner folder is
  // not counted.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary file is left";
}

TEST_F(BookmarkFolder, RefusesMissingHugeAndSpecialFilesAtOnce) {
  const fs::path huge = dir / "huge.csv";
  {
    std::ofstream out(huge, std::ios::binary);
    out << kHead;
    const std::string line = "7131400,LSB,2700,x\n";
    // Runs until the records alone pass the limit, whatever the header adds. With 19 bytes a line
    // and a limit of 1048576, that is 55189 lines or 1048591 bytes. The stream closes with the
    // block, so the file is complete before it is read.
    for (std::uintmax_t n = 0; n * line.size() <= bookmarks::kMaxFileBytes; ++n) out << line;
  }
  const fs::path fifo = dir / "fifo.csv";
  // A plain open for reading waits on a FIFO until a writer appears, and none does here, so a
  // reader that failed to refuse it would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path path;
    const char* says;
  } cases[] = {
      {dir / "missing.csv", "No such file"}, {huge, "larger than 1 MiB"}, {fifo, "not a regular file"}, {dir, ""}};
  for (const Case& c : cases) {
    try {
      bookmarks::Read(c.path.string());
      // Records the failure without leaving the loop, so the remaining paths are still tried.
      ADD_FAILURE() << c.path << " was read";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.path.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

}  // namespace
