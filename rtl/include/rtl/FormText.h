#pragma once
// The form-file text: a parser into a tree and a writer back to text.
//
//   object PanelForm: TForm
//     Width = 640
//     Font.Name = 'Tahoma'
//     object SMeter1: TSMeter
//       Position = 55.5
//       FaceOptions = [ShowMargin, ShowMainTicks]
//       Caption = 'S-'#13#10'units'
//       Labels = ( 'a' 'b' )
//       Data = { 0A1B }
//       OnOverMax = SMeter1OverMax
//     end
//   end
//
// Syntax, exactly:
//  - an object is `object NAME: CLASS` (or `object CLASS` for an unnamed one),
//    then its properties, then its child objects, then `end`; keywords match
//    without regard to case; objects nest at most kMaxFormDepth deep;
//  - a property is `NAME = VALUE` where NAME may be dotted (`Font.Name`);
//  - values: integers, decimal or `$` hex, with an optional sign, within 64
//    bits (hex: up to 16 digits, the bits of a two's-complement number);
//    floats (a decimal point or an exponent: 1.5, -2e3, 1.5E+20); `INF`,
//    `-INF` and `NAN` name the special floats; 'strings' with '' for a quote,
//    joined with #nn or #$hh character codes ('a'#13#10'b'; a code up to
//    255 is that byte, a higher one the character's UTF-8 bytes) and
//    continued over lines with `+`; the writer quotes printable ASCII and
//    well-formed UTF-8 and writes every other byte as #nn; identifiers
//    (True, clRed, Button1Click); sets `[a, b]`; lists `( item item )` of
//    scalar values; binary data `{ hex digits }`, white space allowed
//    between pairs.
// Errors are EFormError with the message `FILE:LINE:COLUMN: expected ...`,
// lines and columns counted from 1 (a column counts bytes).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

constexpr int kMaxFormDepth = 64;

class EFormError : public Exception {
public:
  EFormError(const std::string& file, int line, int column, const std::string& what);
  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  int Column() const { return column_; }
  // The text after "FILE:LINE:COLUMN: ".
  const std::string& What() const { return what_; }

private:
  std::string file_;
  int line_, column_;
  std::string what_;
};

struct FormValue {
  enum class Type { Integer, Float, String, Ident, Set, List, Binary };
  Type type = Type::Integer;
  int line = 0, column = 0;
  int64_t integer = 0;     // Integer
  bool hex = false;        // Integer: written (and read) as $hex
  long double number = 0;  // Float (also the value of an Integer)
  // Float: the literal as written, so a reader can convert it straight to the
  // precision it needs (a Single read through an Extended could round twice);
  // String: the bytes; Ident: the name.
  std::string text;
  std::vector<std::string> members;  // Set
  std::vector<FormValue> items;      // List (scalars only)
  std::vector<uint8_t> bytes;        // Binary

  static FormValue Int(int64_t v, bool hex = false);
  static FormValue Float(long double v, std::string literal);
  static FormValue Str(std::string s);
  static FormValue Ident(std::string name);
  static FormValue SetOf(std::vector<std::string> names);
  static FormValue ListOf(std::vector<FormValue> values);
  static FormValue Bin(std::vector<uint8_t> data);
};

struct FormProperty {
  std::string name;  // may be dotted
  FormValue value;
  int line = 0, column = 0;
};

struct FormObject {
  std::string name;  // empty for an unnamed object
  std::string className;
  int line = 0, column = 0;
  std::vector<FormProperty> properties;
  std::vector<FormObject> children;
};

// Parses a whole form: exactly one root object, then the end of the text.
FormObject ParseForm(std::string_view text, const std::string& fileName);
// Parses one value standing alone (a host's `set Name.Prop VALUE`).
FormValue ParseFormValue(std::string_view text, const std::string& fileName);

// Writes the tree with two spaces of indentation per level and "\n" line ends.
std::string WriteFormText(const FormObject& root);
// One value as it appears after `=`.
std::string FormatFormValue(const FormValue& value);

// The shortest decimal forms that read back as exactly the same value.
std::string FormatSingle(float v);
std::string FormatDouble(double v);
std::string FormatExtended(long double v);
// A 'quoted'#nn string literal for any bytes.
std::string QuoteFormString(const std::string& s);
