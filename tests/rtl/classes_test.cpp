// String lists.

#include "rtl/Classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the lines out through begin() and end(), so a test compares the whole content at once and
// a mismatch prints both vectors.
std::vector<std::string> Lines(const TStringList& list) { return {list.begin(), list.end()}; }

TStringList ListOf(std::initializer_list<const char*> lines) {
  TStringList list;
  for (const char* s : lines) list.Add(s);
  return list;
}

// Runs f and returns the message of the EStringListError it raises.
template <class F>
std::string ListErrorOf(F f) {
  // An exception of another type is not caught here. It leaves the helper, and gtest reports it as
  // a failure of the test.
  try {
    f();
  } catch (const EStringListError& e) {
    return e.Message();
  }
  // Reached when f raises nothing. The text differs from the expected messages, so a missing
  // exception shows up as a failed comparison.
  return "no EStringListError";
}

TEST(StringList, AddReturnsTheIndexOfTheNewLine) {
  TStringList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add("first"), 0);
  EXPECT_EQ(list.Add("second"), 1);
  // An empty string is a line of its own and takes an index.
  EXPECT_EQ(list.Add(""), 2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(0), "first");
  EXPECT_EQ(list[1], "second");
  EXPECT_EQ(list.Strings(2), "");
}

TEST(StringList, SetStringsReplacesOneLine) {
  TStringList list = ListOf({"a", "b", "c"});
  list.SetStrings(1, "B");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "B", "c"}));
}

TEST(StringList, InsertPutsTheLineBeforeTheIndex) {
  TStringList list = ListOf({"b", "d"});
  list.Insert(0, "a");
  // The index counts in the list as the first Insert left it: a, b, d. Index 2 is therefore the
  // place before "d".
  list.Insert(2, "c");
  list.Insert(list.Count(), "e");  // Count appends
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(StringList, DeleteRemovesOneLineAndClearAll) {
  TStringList list = ListOf({"a", "b", "c"});
  list.Delete(1);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "c"}));
  // "c" moved down to index 1 when "b" went. Deleting from the back keeps both indexes valid;
  // after Delete(0) first, Delete(1) would be out of bounds.
  list.Delete(1);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
  list = ListOf({"x", "y"});
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Text(), "");
}

// One call to be refused: operation is matched against the names in the test body, and index is
// passed to that call.
struct BadIndexCase {
  const char* operation;
  int index;
};

// gtest finds this by argument-dependent lookup and uses it to show the parameter. Without it the
// struct would be printed as raw bytes.
void PrintTo(const BadIndexCase& c, std::ostream* os) { *os << c.operation << "(" << c.index << ")"; }

class StringListBadIndex : public ::testing::TestWithParam<BadIndexCase> {};

TEST_P(StringListBadIndex, RaisesEStringListErrorWithTheIndex) {
  const BadIndexCase& c = GetParam();
  TStringList list = ListOf({"a", "b", "c"});
  std::string op = c.operation;
  // One branch runs per case. An operation name that matches no branch leaves the sentinel text
  // from ListErrorOf, so a misspelt case fails and does not pass silently.
  std::string message = ListErrorOf([&] {
    if (op == "Strings") (void)list.Strings(c.index);
    if (op == "operator[]") (void)list[c.index];
    if (op == "SetStrings") list.SetStrings(c.index, "x");
    if (op == "Delete") list.Delete(c.index);
    if (op == "Insert") list.Insert(c.index, "x");
  });
  EXPECT_EQ(message, "List index out of bounds (" + std::to_string(c.index) + ")");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c"})) << "a refused call changes nothing";
}

// With three lines, reading, replacing and deleting accept 0 to 2, so 3 is the first bad index.
// Insert also accepts 3, which appends, so its first bad index is 4. The largest int covers a
// bounds check that would overflow if it added to the index.
INSTANTIATE_TEST_SUITE_P(Cases, StringListBadIndex,
                         ::testing::Values(BadIndexCase{"Strings", -1}, BadIndexCase{"Strings", 3},
                                           BadIndexCase{"operator[]", 3}, BadIndexCase{"SetStrings", 3},
                                           BadIndexCase{"SetStrings", -7}, BadIndexCase{"Delete", 3},
                                           BadIndexCase{"Delete", -1}, BadIndexCase{"Insert", 4},
                                           BadIndexCase{"Insert", -1}, BadIndexCase{"Strings", 2147483647}));

TEST(StringList, ErrorsAreExceptionsOfThePlatform) {
  TStringList empty;
  // Catching by the base class shows that code which knows just Exception can handle list errors
  // too.
  try {
    (void)empty.Strings(0);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (0)");
  }
}

TEST(StringList, IndexOfIgnoresAsciiCaseAndFindsTheFirst) {
  // "beta" and "BETA" are equal when case is ignored, so looking for "Beta" has two matches and
  // must give the lower index, 1.
  TStringList list = ListOf({"Alpha", "beta", "BETA", ""});
  EXPECT_EQ(list.IndexOf("alpha"), 0);
  EXPECT_EQ(list.IndexOf("Beta"), 1);
  EXPECT_EQ(list.IndexOf(""), 3);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  // The whole line has to match; a prefix of "Alpha" is not enough.
  EXPECT_EQ(list.IndexOf("alph"), -1);
  EXPECT_EQ(TStringList().IndexOf("a"), -1);
}

TEST(StringList, AssignCopiesTheLines) {
  TStringList source = ListOf({"one", "two"});
  TStringList target = ListOf({"old", "older", "oldest"});
  target.Assign(source);
  EXPECT_EQ(Lines(target), (std::vector<std::string>{"one", "two"}));
  // The copy is independent of its source.
  source.SetStrings(0, "changed");
  source.Add("three");
  EXPECT_EQ(Lines(target), (std::vector<std::string>{"one", "two"}));
  // Assigning a list to itself must keep its lines. An Assign that cleared the target before
  // copying would lose them here.
  target.Assign(target);
  EXPECT_EQ(Lines(target), (std::vector<std::string>{"one", "two"}));
  target.Assign(TStringList());
  EXPECT_EQ(target.Count(), 0);
}

TEST(StringList, TextEndsEveryLineWithALineFeed) {
  EXPECT_EQ(TStringList().Text(), "");
  EXPECT_EQ(ListOf({"a"}).Text(), "a\n");
  EXPECT_EQ(ListOf({"a", "b"}).Text(), "a\nb\n");
  // Two empty lines give two line feeds, while an empty list gives no text, so the number of lines
  // can be told from the text.
  EXPECT_EQ(ListOf({"", ""}).Text(), "\n\n");
}

struct SetTextCase {
  const char* text;
  std::vector<std::string> lines;
};

// PrintToString escapes control characters, so a failing case shows \r and \n and not real line
// breaks.
void PrintTo(const SetTextCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.text)); }

class StringListSetText : public ::testing::TestWithParam<SetTextCase> {};

TEST_P(StringListSetText, SplitsAtCrLfAndCrLf) {
  // The list starts with content, so the comparison also proves that SetText replaces the old
  // lines and does not append to them.
  TStringList list = ListOf({"previous", "content"});
  list.SetText(GetParam().text);
  EXPECT_EQ(Lines(list), GetParam().lines);
}

// A break ends a line and does not begin another: "a\n" is one line, "\n" is one empty line and ""
// is none. CR LF counts as one break, so "a\r\r\nb" splits at CR and then at CR LF, giving "a", ""
// and "b".
INSTANTIATE_TEST_SUITE_P(Cases, StringListSetText,
                         ::testing::Values(SetTextCase{"", {}}, SetTextCase{"a", {"a"}}, SetTextCase{"a\n", {"a"}},
                                           SetTextCase{"a\nb", {"a", "b"}}, SetTextCase{"a\r\nb\r\n", {"a", "b"}},
                                           SetTextCase{"a\rb\r", {"a", "b"}}, SetTextCase{"a\n\nb", {"a", "", "b"}},
                                           SetTextCase{"\n", {""}}, SetTextCase{"\r\n\r\n", {"", ""}},
                                           // LF CR is two breaks, CR CR LF too.
                                           SetTextCase{"a\n\rb", {"a", "", "b"}},
                                           SetTextCase{"a\r\r\nb", {"a", "", "b"}},
                                           SetTextCase{"one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
                                           SetTextCase{" spaced \t\n", {" spaced \t"}}, SetTextCase{"\r", {""}}));

TEST(StringList, TextReadsBackThroughSetText) {
  // The empty line and the outer blanks must survive. None of the lines holds a break of its own;
  // such a line would come back as two.
  TStringList list = ListOf({"S1", "", "S9+20", " x "});
  TStringList copy;
  copy.SetText(list.Text());
  EXPECT_TRUE(copy == list);
}

TEST(StringList, IsAnObjectAndCopiesByValue) {
  TStringList original = ListOf({"a"});
  TObject* object = &original;
  EXPECT_NE(dynamic_cast<TStringList*>(object), nullptr);
  TStringList copy = original;
  copy.Add("b");
  EXPECT_EQ(original.Count(), 1);
  EXPECT_EQ(copy.Count(), 2);
}

}  // namespace
