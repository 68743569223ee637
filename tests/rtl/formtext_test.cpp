// The form-file text: parsing into a tree, the error messages with their
// places, and writing the tree back.

#include "rtl/FormText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The message of the EFormError that parsing text raises.
std::string ParseError(const std::string& text) {
  // Just EFormError is turned into text. Another exception type passes through and fails the
  // calling test.
  try {
    ParseForm(text, "f.dfm");
  } catch (const EFormError& e) {
    return e.what();
  }
  // Lets a text that parses by mistake fail the comparison with a readable result.
  return "no error";
}

// Wraps the text as the one property of a small form, so a value is read by the same path as in a
// real file. The failed size check does not stop the function; at(0) then throws if there is no
// property.
FormValue ValueOf(const std::string& valueText) {
  FormObject o = ParseForm("object A: T\n  P = " + valueText + "\nend\n", "v.dfm");
  EXPECT_EQ(o.properties.size(), 1u);
  return o.properties.at(0).value;
}

TEST(FormText, ParsesObjectsPropertiesAndPlaces) {
  const std::string text =
      "object PanelForm: TForm\n"
      "  Width = 640\n"
      "  Font.Name = 'Tahoma'\n"
      "  object SMeter1: TSMeter\n"
      "    Position = 55.5\n"
      "    FaceOptions = [ShowMargin, ShowMainTicks]\n"
      "  end\n"
      "  object TLabel\n"
      "  end\n"
      "end\n";
  FormObject root = ParseForm(text, "panel.dfm");
  EXPECT_EQ(root.name, "PanelForm");
  EXPECT_EQ(root.className, "TForm");
  // Places are one-based, and an object's place is that of its 'object' keyword.
  EXPECT_EQ(root.line, 1);
  EXPECT_EQ(root.column, 1);
  // ASSERT leaves the test on a wrong size, so the indexing below cannot run past the end of the
  // vector.
  ASSERT_EQ(root.properties.size(), 2u);
  EXPECT_EQ(root.properties[0].name, "Width");
  EXPECT_EQ(root.properties[0].line, 2);
  EXPECT_EQ(root.properties[0].column, 3);
  EXPECT_EQ(root.properties[0].value.integer, 640);
  EXPECT_EQ(root.properties[0].value.line, 2);
  // In "  Width = 640" the name begins at column 3, the equals sign is at 9 and the value begins
  // at 11. Property and value keep separate places.
  EXPECT_EQ(root.properties[0].value.column, 11);
  // A dotted property name stays one string; it is not split into nested properties.
  EXPECT_EQ(root.properties[1].name, "Font.Name");
  EXPECT_EQ(root.properties[1].value.type, FormValue::Type::String);
  EXPECT_EQ(root.properties[1].value.text, "Tahoma");
  ASSERT_EQ(root.children.size(), 2u);
  const FormObject& m = root.children[0];
  EXPECT_EQ(m.name, "SMeter1");
  EXPECT_EQ(m.className, "TSMeter");
  EXPECT_EQ(m.line, 4);
  EXPECT_EQ(m.column, 3);
  ASSERT_EQ(m.properties.size(), 2u);
  EXPECT_EQ(m.properties[0].value.type, FormValue::Type::Float);
  EXPECT_EQ(m.properties[0].value.text, "55.5");
  EXPECT_EQ(m.properties[1].value.type, FormValue::Type::Set);
  EXPECT_EQ(m.properties[1].value.members, (std::vector<std::string>{"ShowMargin", "ShowMainTicks"}));
  // A single name after 'object' is the class, and the object's own name is left empty.
  EXPECT_EQ(root.children[1].name, "");
  EXPECT_EQ(root.children[1].className, "TLabel");
}

TEST(FormText, KeywordsIgnoreCaseAndLineEndsMayBeCrLf) {
  FormObject root = ParseForm("OBJECT a: TForm\r\n  X = 1\r\n  Object b: TB\r\n  END\r\nEnd\r\n", "k.dfm");
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].line, 3);
  EXPECT_EQ(root.children[0].column, 3);
}

TEST(FormText, ByteOrderMarkIsSkipped) {
  // The three bytes EF BB BF are the UTF-8 byte order mark. If they were not skipped, the text
  // would not begin with 'object' and the parse would fail.
  FormObject root = ParseForm("\xEF\xBB\xBFobject a: TForm\nend\n", "b.dfm");
  EXPECT_EQ(root.name, "a");
}

// hex tells how the literal was written, apart from its value, so that a number read as $FF can be
// written back in hex.
struct IntCase {
  const char* text;
  int64_t value;
  bool hex;
};

TEST(FormText, Integers) {
  // Hex digits fill a 64-bit pattern: $ff00000f stays positive because the sign bit is clear,
  // while sixteen F digits give -1. The decimal minimum needs care, since its magnitude,
  // 9223372036854775808, does not fit in int64_t before the sign is applied.
  const IntCase cases[] = {
      {"0", 0, false},
      {"640", 640, false},
      {"-5", -5, false},
      {"+7", 7, false},
      {"$FF", 255, true},
      {"$ff00000f", 0xFF00000F, true},
      {"-$10", -16, true},
      {"9223372036854775807", std::numeric_limits<int64_t>::max(), false},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min(), false},
      {"$FFFFFFFFFFFFFFFF", -1, true},
      {"$8000000000000000", std::numeric_limits<int64_t>::min(), true},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    FormValue v = ValueOf(c.text);
    // A wrong type ends the whole test here, so the cases after it are not run.
    ASSERT_EQ(v.type, FormValue::Type::Integer);
    EXPECT_EQ(v.integer, c.value);
    EXPECT_EQ(v.hex, c.hex);
  }
}

struct FloatCase {
  const char* text;
  long double value;
};

TEST(FormText, Floats) {
  // A literal too small for the type becomes zero, as 1e-99999 shows, while one that is too large
  // is an error, tested among the messages below. "2.5e-3" must equal 0.0025L exactly, so the
  // conversion has to round correctly.
  const FloatCase cases[] = {
      {"55.5", 55.5L},     {"-0.25", -0.25L}, {"1e3", 1000.0L},   {"1.5E+20", 1.5e20L},
      {"2.5e-3", 0.0025L}, {"+1.0", 1.0L},    {"1e-99999", 0.0L},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    FormValue v = ValueOf(c.text);
    ASSERT_EQ(v.type, FormValue::Type::Float);
    EXPECT_EQ(v.number, c.value);
  }
  // A minus sign before INF makes it a number; without the sign the same letters are a name.
  // Infinity is checked by its class and sign, not against a literal.
  FormValue ninf = ValueOf("-INF");
  ASSERT_EQ(ninf.type, FormValue::Type::Float);
  EXPECT_TRUE(std::isinf(ninf.number) && ninf.number < 0);
  EXPECT_EQ(ValueOf("INF").type, FormValue::Type::Ident) << "unsigned INF and NAN stay names";
  // The literal is kept as written so a reader can convert it exactly.
  EXPECT_EQ(ValueOf("-2.50e1").text, "-2.50e1");
}

// value is a std::string because an expected result may hold a zero byte, which would cut a C
// string short.
struct StringCase {
  const char* text;
  std::string value;
};

TEST(FormText, Strings) {
  // Codes up to 255 stand for one byte, so #200 gives C8. Larger codes are encoded as UTF-8: #8364
  // is 0x20AC and becomes E2 82 AC. Within quotes a doubled quote is one quote, so '''' is a
  // single character. Literals are split after \x9F because the following "e" would otherwise be
  // read as another hex digit.
  const StringCase cases[] = {
      {"''", ""},
      {"'S-units'", "S-units"},
      {"'it''s'", "it's"},
      {"''''", "'"},
      {"'a'#13#10'b'", "a\r\nb"},
      {"#65#66", "AB"},
      {"#$41'x'", "Ax"},
      {"#0", std::string(1, '\0')},
      {"#200", "\xC8"},
      {"#8364", "\xE2\x82\xAC"},
      {"#1114111", "\xF4\x8F\xBF\xBF"},
      {"'ab' +\n    'cd' + 'ef'", "abcdef"},
      {"'Gr\xC3\xB6\xC3\x9F"
       "e'",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"'tab\there'", "tab\there"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.text);
    FormValue v = ValueOf(c.text);
    ASSERT_EQ(v.type, FormValue::Type::String);
    EXPECT_EQ(v.text, c.value);
  }
}

TEST(FormText, IdentifiersSetsListsAndBinary) {
  FormValue id = ValueOf("Form1.Button1Click");
  EXPECT_EQ(id.type, FormValue::Type::Ident);
  EXPECT_EQ(id.text, "Form1.Button1Click");

  FormValue empty = ValueOf("[]");
  EXPECT_EQ(empty.type, FormValue::Type::Set);
  EXPECT_TRUE(empty.members.empty());
  // Blanks and line breaks are allowed around the members and the commas.
  FormValue set = ValueOf("[ fsBold ,fsItalic,\n fsUnderline ]");
  EXPECT_EQ(set.members, (std::vector<std::string>{"fsBold", "fsItalic", "fsUnderline"}));

  // Items have no separator but blanks. 'b' #9'c' is two items because of the blank after 'b',
  // while #9'c' has none inside and is one string, a tab and "c". With 'a', 12, name and 1.5 that
  // makes six.
  FormValue list = ValueOf("(\n 'a'\n 'b' #9'c'\n 12 name 1.5)");
  ASSERT_EQ(list.type, FormValue::Type::List);
  ASSERT_EQ(list.items.size(), 6u);
  EXPECT_EQ(list.items[0].text, "a");
  EXPECT_EQ(list.items[1].text, "b") << "a blank ends an item";
  EXPECT_EQ(list.items[2].text, "\tc");
  EXPECT_EQ(list.items[3].integer, 12);
  EXPECT_EQ(list.items[4].type, FormValue::Type::Ident);
  EXPECT_EQ(list.items[5].type, FormValue::Type::Float);
  EXPECT_EQ(ValueOf("()").items.size(), 0u);

  // Hex digits are read in pairs, in either case. Blanks and line breaks may stand between pairs,
  // so "1A2b" gives the bytes 1A and 2B.
  FormValue bin = ValueOf("{ 00 ff\n  1A2b }");
  ASSERT_EQ(bin.type, FormValue::Type::Binary);
  EXPECT_EQ(bin.bytes, (std::vector<uint8_t>{0x00, 0xFF, 0x1A, 0x2B}));
  EXPECT_TRUE(ValueOf("{}").bytes.empty());
}

TEST(FormText, ParseFormValueStandsAlone) {
  EXPECT_EQ(ParseFormValue("[a, b]", "cmd").members.size(), 2u);
  EXPECT_EQ(ParseFormValue(" 12 ", "cmd").integer, 12);
  try {
    // The second argument is used as the file part of the message. Line and column count within
    // the value text itself, so "script:4" is followed by 1:4, the place of "13".
    ParseFormValue("12 13", "script:4");
    // Reached if nothing was thrown; without it a parse that wrongly accepts the text would pass.
    FAIL();
  } catch (const EFormError& e) {
    EXPECT_STREQ(e.what(), "script:4:1:4: expected the end of the value, found a number");
  }
}

// text is a std::string and not a C string, because one case holds a zero byte in the middle.
struct ErrorCase {
  const char* name;
  std::string text;
  const char* message;  // the whole message
};

// Puts each 'object' on its own line, so the object at depth n begins at line n, column 1.
// Nested(2) is two 'object' lines followed by two 'end' lines.
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "object o" + std::to_string(i) + ": T\n";
  for (int i = 0; i < depth; ++i) s += "end\n";
  return s;
}

TEST(FormText, ErrorsNameFileLineColumnAndWhatWasExpected) {
  const ErrorCase cases[] = {
      {"empty", "", "f.dfm:1:1: expected 'object' to begin the form, found the end of the file"},
      {"not an object", "Width = 3", "f.dfm:1:1: expected 'object' to begin the form, found 'Width'"},
      {"unterminated string", "object a: T\n  Caption = 'abc\n  X = 1\nend\n",
       "f.dfm:2:13: expected a closing quote for the string begun here, before the end of the line"},
      {"string at end of file", "object a: T\n  Caption = 'abc",
       "f.dfm:2:13: expected a closing quote for the string begun here, before the end of the line"},
      {"unterminated set", "object a: T\n  S = [a, b\n  X = 1\nend\n",
       "f.dfm:3:3: expected ',' or ']' in the set begun at 2:7, found 'X'"},
      {"set at end of file", "object a: T\n  S = [a,", "f.dfm:2:10: expected a set member, found the end of the file"},
      {"missing end", "object a: T\n  X = 1\n  object b: T\n  end\n",
       "f.dfm:5:1: expected 'end' for the object a begun at 1:1, found the end of the file"},
      {"missing inner end", "object a: T\n  object b: T\n    X = 1\n",
       "f.dfm:4:1: expected 'end' for the object b begun at 2:3, found the end of the file"},
      {"letters in a number", "object a: T\n  X = 12ab\nend\n", "f.dfm:2:7: expected a number, found 'a' in it"},
      {"point without digits", "object a: T\n  X = 1.\nend\n", "f.dfm:2:9: expected a digit after the decimal point"},
      {"empty exponent", "object a: T\n  X = 1e+\nend\n", "f.dfm:2:10: expected a digit in the exponent"},
      {"dollar alone", "object a: T\n  X = $\nend\n", "f.dfm:2:7: expected hex digits after '$'"},
      {"hex too long", "object a: T\n  X = $10000000000000000\nend\n",
       "f.dfm:2:7: expected a hex number of at most 16 digits (64 bits)"},
      {"integer too large", "object a: T\n  X = 9223372036854775808\nend\n",
       "f.dfm:2:7: expected an integer within 64 bits"},
      {"integer too small", "object a: T\n  X = -9223372036854775809\nend\n",
       "f.dfm:2:7: expected an integer within 64 bits"},
      {"float too large", "object a: T\n  X = 1e99999\nend\n",
       "f.dfm:2:7: expected a float within the range of extended floats"},
      {"sign before a name", "object a: T\n  X = -abc\nend\n", "f.dfm:2:7: expected a number after '-'"},
      {"unknown character", "object a: T\n  X = @\nend\n",
       "f.dfm:2:7: expected a name, value or punctuation, found '@'"},
      {"nul byte", std::string("object a: T\n  X = ") + '\0' + "\nend\n",
       "f.dfm:2:7: expected a name, value or punctuation, found the byte #0"},
      {"missing equals", "object a: T\n  X 1\nend\n",
       "f.dfm:2:5: expected '=' after the property name X, found a number"},
      {"missing value", "object a: T\n  X =\nend\n", "f.dfm:3:1: expected a value, found 'end'"},
      {"property after child", "object a: T\n  object b: T\n  end\n  X = 1\nend\n",
       "f.dfm:4:3: expected 'object' or 'end' (properties come before child objects), found 'X'"},
      {"trailing text", "object a: T\nend\nend\n",
       "f.dfm:3:1: expected the end of the file after the form's last 'end', found 'end'"},
      {"no class", "object a:\nend\n", "f.dfm:2:1: expected a class name after ':', found 'end'"},
      {"no name", "object\nend\n", "f.dfm:2:1: expected the object's name or class, found 'end'"},
      {"dotted name", "object a.b: T\nend\n", "f.dfm:1:8: expected a name without dots, found 'a.b'"},
      {"dot at end of name", "object a: T\n  Font. = 1\nend\n", "f.dfm:2:8: expected a name after '.'"},
      {"inherited", "object a: T\n  inherited b: T\n  end\nend\n",
       "f.dfm:2:3: expected 'object' (inherited and inline objects are not supported), found 'inherited'"},
      {"odd hex digits", "object a: T\n  D = { 0A1 }\nend\n",
       "f.dfm:2:12: expected a second hex digit (binary data comes in pairs)"},
      {"bad hex digit", "object a: T\n  D = { 0G }\nend\n",
       "f.dfm:2:10: expected a second hex digit (binary data comes in pairs)"},
      {"unterminated binary", "object a: T\n  D = { 0A\n",
       "f.dfm:3:1: expected '}' to close the binary data begun at 2:7"},
      {"unterminated list", "object a: T\n  L = ( 'a'\n",
       "f.dfm:3:1: expected ')' to close the list begun at 2:7, found the end of the file"},
      {"set in a list", "object a: T\n  L = ( [a] )\nend\n",
       "f.dfm:2:9: expected a string, number, name or ')' in the list begun at 2:7, found '['"},
      {"code without digits", "object a: T\n  C = 'a'#\nend\n", "f.dfm:2:10: expected a character code after '#'"},
      {"code too large", "object a: T\n  C = #1114112\nend\n",
       "f.dfm:2:7: expected a character code of at most 1114111"},
      {"surrogate code", "object a: T\n  C = #55296\nend\n", "f.dfm:2:7: expected a character code, not a surrogate"},
      {"plus without string", "object a: T\n  C = 'a' + 3\nend\n",
       "f.dfm:2:13: expected a string after '+', found a number"},
      {"text glued to a string", "object a: T\n  C = 'a'b\nend\n",
       "f.dfm:2:10: expected a quote or '#' to go on with the string"},
      {"too deep", Nested(kMaxFormDepth + 1), "f.dfm:65:1: expected objects nested at most 64 deep"},
  };
  // The whole message is compared, so a change of wording in the parser has to be made here too.
  // EXPECT goes on after a mismatch, and one run shows every case that differs.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseError(c.text), c.message);
  }
}

TEST(FormText, ErrorCarriesItsParts) {
  try {
    ParseForm("object a: T\n  X = @\nend\n", "dir/f.dfm");
    FAIL();
  } catch (const EFormError& e) {
    // The parts are held separately from the full text: What() lacks the file, line and column
    // that what() puts in front.
    EXPECT_EQ(e.File(), "dir/f.dfm");
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.Column(), 7);
    EXPECT_EQ(e.What(), "expected a name, value or punctuation, found '@'");
  }
}

TEST(FormText, NestingUpToTheLimitIsAccepted) {
  // The limit itself is still allowed; one level more is the "too deep" error case above.
  FormObject root = ParseForm(Nested(kMaxFormDepth), "deep.dfm");
  int depth = 1;
  // Follows the first child down to an object without children. The root counts as level 1, hence
  // the start value.
  for (const FormObject* o = &root; !o->children.empty(); o = &o->children[0]) ++depth;
  EXPECT_EQ(depth, kMaxFormDepth);
}

// Must be byte for byte what WriteFormText produces, including the two-blank indent, the blanks
// inside brackets and braces and the final line feed. The damage test below also starts from it,
// so an edit here changes those cases as well.
const char* const kSample =
    "object PanelForm: TForm\n"
    "  Width = 640\n"
    "  Color = $FF00000F\n"
    "  Caption = 'It''s'#13#10'done'\n"
    "  Ratio = 55.5\n"
    "  Font.Style = [fsBold, fsItalic]\n"
    "  Empty = []\n"
    "  Labels = ( 'a' 'b' 3 )\n"
    "  NoLabels = ( )\n"
    "  Data = { 00FF }\n"
    "  NoData = { }\n"
    "  OnClick = PanelFormClick\n"
    "  object SMeter1: TSMeter\n"
    "    Position = -1.0e-05\n"
    "    object TLabel\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST(FormText, WriterReproducesCanonicalText) { EXPECT_EQ(WriteFormText(ParseForm(kSample, "s.dfm")), kSample); }

TEST(FormText, WriteReadWriteIsIdentical) {
  // Valid but untidy: keywords in mixed case, several properties on one line, a string joined with
  // '+', odd blanks and no final line feed. The joined string becomes 'ab', but 'p' and 'q' in the
  // list have no '+' between them and stay two items.
  const std::string messy =
      "OBJECT PanelForm :TForm Width=640 Caption='a'+\n'b' S=[x,y]\n"
      "object b: T L=('p'\n'q') end End";
  std::string once = WriteFormText(ParseForm(messy, "m.dfm"));
  // Feeding the writer's own output back shows that its layout is stable: a second pass must
  // change nothing.
  std::string twice = WriteFormText(ParseForm(once, "m.dfm"));
  EXPECT_EQ(once, twice);
  EXPECT_EQ(once,
            "object PanelForm: TForm\n"
            "  Width = 640\n"
            "  Caption = 'ab'\n"
            "  S = [x, y]\n"
            "  object b: T\n"
            "    L = ( 'p' 'q' )\n"
            "  end\n"
            "end\n");
}

TEST(FormText, LongBinaryIsWrittenOverLinesAndReadBack) {
  // Built by hand and not parsed, so the writer is tested with a tree that has no places from a
  // source text.
  FormObject root;
  root.name = "a";
  root.className = "T";
  std::vector<uint8_t> data(100);
  // 37 is odd, so the 100 values modulo 256 are all different, and a lost or swapped byte cannot
  // go unnoticed. The first two are 00 and 25 in hex, which is the "0025" looked for below.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37);
  FormProperty p;
  p.name = "Data";
  p.value = FormValue::Bin(data);
  root.properties.push_back(p);
  std::string text = WriteFormText(root);
  // Long data starts on a new line, indented two blanks deeper than the property; short data stays
  // on one line, as in kSample.
  EXPECT_NE(text.find("  Data = {\n    0025"), std::string::npos) << text;
  EXPECT_EQ(ParseForm(text, "b.dfm").properties.at(0).value.bytes, data);
}

TEST(FormText, QuotedStringsRoundTripEveryByte) {
  std::string all;
  // The counter is an int because an 8-bit type could not reach 256 and the loop would not end.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string quoted = QuoteFormString(all);
  // The string includes the quote, both line-end characters and the zero byte, so the quoted form
  // must survive the parser's rule that a string ends with its line.
  EXPECT_EQ(ValueOf(quoted).text, all);
  EXPECT_EQ(QuoteFormString(""), "''");
  EXPECT_EQ(QuoteFormString("it's"), "'it''s'");
  EXPECT_EQ(QuoteFormString("a\r\nb"), "'a'#13#10'b'");
  EXPECT_EQ(QuoteFormString("\xC3\xB6"), "'\xC3\xB6'") << "well-formed UTF-8 stays text";
  // C3 opens a two-byte sequence, but "(" cannot continue it. The broken byte becomes a code and
  // the bracket stays in quotes, so reading back gives the same two bytes.
  EXPECT_EQ(QuoteFormString("\xC3("), "#195'('") << "a broken sequence is written as codes";
  EXPECT_EQ(QuoteFormString("\xED\xA0\x80"), "#237#160#128") << "an encoded surrogate is not text";
}

struct ShortestCase {
  float value;
  const char* text;
};

TEST(FormText, SinglesAreWrittenShortest) {
  // Whole numbers keep a ".0", since "1" would be read back as an Integer. The smallest denormal
  // is about 1.4e-45, yet "1e-45" is enough because no other Single is nearer to it.
  const ShortestCase cases[] = {
      {55.5f, "55.5"},
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {-0.0f, "-0.0"},
      {1e20f, "1e+20"},
      {16777216.0f, "16777216.0"},
      {FLT_MAX, "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::infinity(), "INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), "NAN"},
  };
  // Comparing texts lets NaN and negative zero be tested directly; with == on floats NaN differs
  // from itself and -0.0 equals 0.0.
  for (const ShortestCase& c : cases) EXPECT_EQ(FormatSingle(c.value), c.text);
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  // Sixteen digits are enough here to get the same double back, and the shortest form stops there.
  EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.3333333333333333");
}

// Any finite Single, written and read back through the parser's literal,
// comes back with the same bits.
TEST(FormText, SinglesRoundTripExactly) {
  // The fixed seed makes the sequence of this generator the same in every run, so the case number
  // in a failure message can be reproduced.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 20000; ++i) {
    uint32_t bits = static_cast<uint32_t>(rng());
    // Random bits, and not random values, spread the cases over the exponents, denormals included.
    // Infinities and NaNs turn up too and are skipped.
    float f = std::bit_cast<float>(bits);
    if (!std::isfinite(f)) continue;
    std::string text = FormatSingle(f);
    FormValue v = ParseFormValue(text, "r");
    // The text must not be taken for an Integer: "-0.0" read as an integer would lose its sign.
    ASSERT_EQ(v.type, FormValue::Type::Float) << text;
    float back = 0;
    // Converts the kept literal straight to float. Going through v.number would round twice, first
    // to long double and then to float, and could end on a neighbouring value.
    auto [p, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), back);
    ASSERT_EQ(ec, std::errc()) << text;
    // Bits are compared so that 0.0 and -0.0 count as different.
    ASSERT_EQ(std::bit_cast<uint32_t>(back), bits) << text << " (seed 20240611, case " << i << ")";
  }
}

TEST(FormText, DoublesAndExtendedsRoundTripExactly) {
  // The 64-bit generator fills a whole double with each draw.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 5000; ++i) {
    double d = std::bit_cast<double>(rng());
    if (!std::isfinite(d)) continue;
    std::string text = FormatDouble(d);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(d)) << text;
  }
  // A third has no finite binary expansion, so its digits run through the full precision of the
  // type and a writer that stops too early is caught.
  const long double e = 1.0L / 3.0L;
  std::string text = FormatExtended(e);
  long double back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  EXPECT_EQ(back, e) << text;
}

// Every prefix of a valid form, and random bytes spliced into it, either
// parse or fail with an EFormError: never another exception, crash or hang.
TEST(FormText, DamagedTextFailsCleanly) {
  const std::string sample = kSample;
  // The bound is inclusive: the cases run from the empty text up to the complete sample.
  for (size_t n = 0; n <= sample.size(); ++n) {
    try {
      ParseForm(sample.substr(0, n), "p.dfm");
    } catch (const EFormError&) {
    }
  }
  std::mt19937 rng(99);
  for (int i = 0; i < 3000; ++i) {
    std::string s = sample;
    // Gives one to four edits. Two may hit the same byte, and a new byte may equal the old one, so
    // a case can leave the sample unchanged.
    int edits = 1 + static_cast<int>(rng() % 4);
    // The right side of an assignment is evaluated first, so the byte is drawn before the
    // position. Splitting the line in the other order would change the whole sequence of cases.
    for (int k = 0; k < edits; ++k) s[rng() % s.size()] = static_cast<char>(rng() % 256);
    try {
      FormObject o = ParseForm(s, "p.dfm");
      // What parses writes out and parses again to the same text.
      std::string once = WriteFormText(o);
      EXPECT_EQ(WriteFormText(ParseForm(once, "p.dfm")), once);
    } catch (const EFormError&) {
    }
  }
}

}  // namespace
