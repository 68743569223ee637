// The form-file parser: text to a tree of objects, properties and values.
//
// A hand-written scanner and a recursive-descent parser whose only recursion
// is object nesting, bounded by kMaxFormDepth. Every loop consumes input, so
// no text makes it hang, and every error names the place it was found.

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "rtl/FormText.h"

// Turns form text into a tree of FormObject, or the text of a single value into a FormValue, and
// throws EFormError at the first mistake. The Parser looks one token ahead: a method that reads an
// object or a value starts with its first token already in tok_ and leaves there the token that
// follows. Tokens come from the Scanner on demand, which moves through the text and keeps the line
// number and line start in step with its position, so that errors and results carry places.
EFormError::EFormError(const std::string& file, int line, int column, const std::string& what)
    : Exception(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what),
      file_(file),
      line_(line),
      column_(column),
      what_(what) {}

// The value is stored as integer and as number, so either field can be read. hexForm records only
// how it was written: $10 and 16 both give integer 16.
FormValue FormValue::Int(int64_t v, bool hexForm) {
  FormValue f;
  f.type = Type::Integer;
  f.integer = v;
  f.number = static_cast<long double>(v);
  f.hex = hexForm;
  return f;
}
// The literal is kept beside the converted number, so the digits survive as written: 0.10 keeps
// its final zero.
FormValue FormValue::Float(long double v, std::string literal) {
  FormValue f;
  f.type = Type::Float;
  f.number = v;
  f.text = std::move(literal);
  return f;
}
FormValue FormValue::Str(std::string s) {
  FormValue f;
  f.type = Type::String;
  f.text = std::move(s);
  return f;
}
FormValue FormValue::Ident(std::string name) {
  FormValue f;
  f.type = Type::Ident;
  f.text = std::move(name);
  return f;
}
FormValue FormValue::SetOf(std::vector<std::string> names) {
  FormValue f;
  f.type = Type::Set;
  f.members = std::move(names);
  return f;
}
FormValue FormValue::ListOf(std::vector<FormValue> values) {
  FormValue f;
  f.type = Type::List;
  f.items = std::move(values);
  return f;
}
FormValue FormValue::Bin(std::vector<uint8_t> data) {
  FormValue f;
  f.type = Type::Binary;
  f.bytes = std::move(data);
  return f;
}

namespace {

enum class Tok { End, Ident, Integer, Float, String, Binary, Symbol };

// A piece of the text with the position of its first character. kind decides which of the other
// fields hold data; the default, End, is what Next returns when the text runs out.
struct Token {
  Tok kind = Tok::End;
  int line = 1, column = 1;
  char symbol = 0;   // Symbol
  std::string text;  // Ident name, String bytes, Float literal
  int64_t integer = 0;
  bool hex = false;
  long double number = 0;
  std::vector<uint8_t> bytes;
};

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Gives -1 for a character that is no hex digit, so callers test for >= 0 before they use the
// result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point up to 0x10FFFF that is no surrogate; ScanString checks both before the
// call. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Supplies the "found ..." half of an error. Numbers, strings and binary data are named by kind
// alone, which keeps long contents out of the message.
std::string Describe(const Token& t) {
  switch (t.kind) {
    case Tok::End: return "the end of the file";
    case Tok::Ident: return "'" + t.text + "'";
    case Tok::Integer:
    case Tok::Float: return "a number";
    case Tok::String: return "a string";
    case Tok::Binary: return "binary data";
    case Tok::Symbol: return std::string("'") + t.symbol + "'";
  }
  return "?";
}

// Holds a view of the text and a reference to the file name, so both must outlive it.
class Scanner {
public:
  Scanner(std::string_view text, const std::string& file) : s_(text), file_(file) {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a UTF-8 byte-order mark
  }

  [[noreturn]] void Fail(int line, int column, const std::string& what) const {
    throw EFormError(file_, line, column, what);
  }

  // The first character picks the kind of token, and the order of the tests matters: a sign is
  // tried as part of a number before it can become a symbol. At the end of the text each further
  // call returns End again.
  Token Next() {
    SkipBlanks();
    Token t;
    t.line = line_;
    t.column = Column();
    if (pos_ >= s_.size()) return t;
    char c = s_[pos_];
    if (IsIdentStart(c)) {
      t.kind = Tok::Ident;
      t.text = ScanIdent();
      return t;
    }
    if (IsDigit(c) || c == '$') return ScanNumber(t, false);
    // A sign belongs to a number only if a digit or '$' follows directly, so +5 is one Integer
    // token. In 'a' +'b' a quote follows, and the '+' drops through to the symbols, where the
    // parser uses it to join the strings.
    if ((c == '-' || c == '+') && pos_ + 1 < s_.size()) {
      char d = s_[pos_ + 1];
      if (IsDigit(d) || d == '$') {
        ++pos_;
        return ScanNumber(t, c == '-');
      }
      // Without a sign, INF has already taken the name branch above and reaches the parser as an
      // Ident. With one it becomes a Float, and a '+' is dropped from its text.
      if (IsIdentStart(d)) {
        // Only the infinities take a sign: -INF, +INF.
        size_t save = pos_;
        ++pos_;
        std::string name = ScanIdent();
        if (SameText(name, "INF")) {
          t.kind = Tok::Float;
          t.text = (c == '-' ? "-INF" : "INF");
          t.number =
              c == '-' ? -std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::infinity();
          return t;
        }
        pos_ = save;
        Fail(t.line, t.column, "expected a number after '" + std::string(1, c) + "'");
      }
    }
    if (c == '\'' || c == '#') return ScanString(t);
    if (c == '{') return ScanBinary(t);
    if (c == '=' || c == ':' || c == '[' || c == ']' || c == '(' || c == ')' || c == ',' || c == '+' || c == '-' ||
        c == '}') {
      ++pos_;
      t.kind = Tok::Symbol;
      t.symbol = c;
      return t;
    }
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127)
      Fail(t.line, t.column, std::string("expected a name, value or punctuation, found '") + c + "'");
    Fail(t.line, t.column, "expected a name, value or punctuation, found the byte #" + std::to_string(u));
  }

private:
  // Columns start at 1 and count bytes, so a tab counts as one and a two-byte UTF-8 character as
  // two.
  int Column() const { return static_cast<int>(pos_ - lineStart_) + 1; }

  void SkipBlanks() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++pos_;
        // Only the line feed counts as a new line; the CR of a CR LF pair is skipped as a blank,
        // so the pair counts once.
        ++line_;
        lineStart_ = pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else {
        break;
      }
    }
  }

  std::string ScanIdent() {
    size_t start = pos_;
    while (true) {
      while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
      // A dotted name such as Font.Name is one token. The parser decides where dots are allowed.
      if (pos_ < s_.size() && s_[pos_] == '.') {
        if (pos_ + 1 < s_.size() && IsIdentStart(s_[pos_ + 1])) {
          ++pos_;
          continue;
        }
        Fail(line_, Column() + 1, "expected a name after '.'");
      }
      break;
    }
    return std::string(s_.substr(start, pos_ - start));
  }

  // After an optional sign (already consumed). t holds the number's start.
  Token ScanNumber(Token& t, bool negative) {
    if (s_[pos_] == '$') {
      ++pos_;
      uint64_t bits = 0;
      int digits = 0;
      while (pos_ < s_.size() && HexDigit(s_[pos_]) >= 0) {
        // Leading zeros count towards the 16 digits. The limit keeps the shift below from pushing
        // bits out at the top.
        if (++digits > 16) Fail(t.line, t.column, "expected a hex number of at most 16 digits (64 bits)");
        bits = (bits << 4) | static_cast<uint64_t>(HexDigit(s_[pos_]));
        ++pos_;
      }
      if (digits == 0) Fail(t.line, t.column, "expected hex digits after '$'");
      CheckNumberEnd(t);
      if (negative) bits = ~bits + 1;  // two's complement, modulo 2^64
      t.kind = Tok::Integer;
      // The 64 bits are reinterpreted as signed, so $FFFFFFFFFFFFFFFF is -1, the same value as
      // -$1.
      t.integer = static_cast<int64_t>(bits);
      t.hex = true;
      t.number = static_cast<long double>(t.integer);
      return t;
    }
    size_t start = pos_;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    // A decimal point or an exponent makes a Float even of a whole value: 1E3 is a Float, 1000 an
    // Integer.
    bool isFloat = false;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (pos_ >= s_.size() || !IsDigit(s_[pos_])) Fail(line_, Column(), "expected a digit after the decimal point");
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
      isFloat = true;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (pos_ >= s_.size() || !IsDigit(s_[pos_])) Fail(line_, Column(), "expected a digit in the exponent");
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
      isFloat = true;
    }
    CheckNumberEnd(t);
    // The sign is left out because from_chars accepts no leading '+'. The branches below apply it
    // to the result.
    std::string_view digits = s_.substr(start, pos_ - start);
    if (isFloat) {
      long double v = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      if (ec == std::errc::result_out_of_range) {
        // Beyond the range of extended floats (about 1E4932); a value that
        // only underflows to zero is taken as that.
        bool tiny = false;
        // Both overflow and underflow arrive as result_out_of_range, so the sign of the exponent
        // tells them apart: 1E-6000 becomes 0, while 1E6000 is refused.
        for (size_t i = 0; i < digits.size(); ++i)
          if ((digits[i] == 'e' || digits[i] == 'E') && i + 1 < digits.size() && digits[i + 1] == '-') tiny = true;
        if (!tiny) Fail(t.line, t.column, "expected a float within the range of extended floats");
        v = 0;
      } else if (ec != std::errc() || p != digits.data() + digits.size()) {
        Fail(t.line, t.column, "expected a number");
      }
      t.kind = Tok::Float;
      t.text = (negative ? "-" : "") + std::string(digits);
      t.number = negative ? -v : v;
      return t;
    }
    // Decimal integer: the magnitude may reach 2^63 for a negative number.
    uint64_t mag = 0;
    const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (char c : digits) {
      uint64_t d = static_cast<uint64_t>(c - '0');
      // Tests before multiplying, so mag cannot wrap. For 9223372036854775808 the last digit is 8
      // and mag is 922337203685477580: the positive limit gives 922337203685477579 and fails, the
      // negative one gives 922337203685477580 and passes.
      if (mag > (limit - d) / 10) Fail(t.line, t.column, "expected an integer within 64 bits");
      mag = mag * 10 + d;
    }
    t.kind = Tok::Integer;
    // Negating in unsigned arithmetic covers a magnitude of 2^63, which has no positive int64_t:
    // ~mag + 1 leaves its bits unchanged, and they read as the smallest int64_t.
    t.integer = negative ? static_cast<int64_t>(~mag + 1) : static_cast<int64_t>(mag);
    t.number = static_cast<long double>(t.integer);
    return t;
  }

  // Refuses characters run together with a number, so 12ab or 1.2.3 is an error at the number's
  // start instead of a row of tokens.
  void CheckNumberEnd(const Token& t) {
    if (pos_ < s_.size() && (IsIdentChar(s_[pos_]) || s_[pos_] == '.' || s_[pos_] == '$'))
      Fail(t.line, t.column, "expected a number, found '" + std::string(1, s_[pos_]) + "' in it");
  }

  // A run of 'quoted' parts and #nn codes with nothing between them.
  Token ScanString(Token& t) {
    // Parts are joined as they come: 'It''s'#13#10 gives It's followed by the bytes 13 and 10, the
    // doubled quote standing for one.
    t.kind = Tok::String;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\'') {
        // The missing quote is noticed only at the end of the line, so the place of the opening
        // one is saved for the error.
        int qline = line_, qcol = Column();
        ++pos_;
        while (true) {
          if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r')
            Fail(qline, qcol, "expected a closing quote for the string begun here, before the end of the line");
          if (s_[pos_] == '\'') {
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
              t.text += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          t.text += s_[pos_++];
        }
      } else if (c == '#') {
        int hcol = Column();
        ++pos_;
        uint32_t code = 0;
        int digits = 0;
        bool hexCode = pos_ < s_.size() && s_[pos_] == '$';
        if (hexCode) ++pos_;
        while (pos_ < s_.size() && (hexCode ? HexDigit(s_[pos_]) >= 0 : IsDigit(s_[pos_]))) {
          code = code * (hexCode ? 16 : 10) + static_cast<uint32_t>(hexCode ? HexDigit(s_[pos_]) : s_[pos_] - '0');
          // Testing at each digit also prevents overflow: at most 0x10FFFF is carried into the
          // next step, and 16 times that still fits in 32 bits.
          if (code > 0x10FFFF) Fail(line_, hcol, "expected a character code of at most 1114111");
          ++pos_;
          ++digits;
        }
        if (digits == 0) Fail(line_, hcol, "expected a character code after '#'");
        // Surrogates are halves of a UTF-16 pair, not characters. A character above 0xFFFF is
        // written as one code, such as #$1F600.
        if (code >= 0xD800 && code <= 0xDFFF) Fail(line_, hcol, "expected a character code, not a surrogate");
        // Codes up to 255 are single bytes (as the writer writes bytes that
        // are not text); higher ones are characters, stored as UTF-8.
        if (code <= 0xFF)
          t.text += static_cast<char>(code);
        else
          AppendUtf8(t.text, code);
      } else {
        break;
      }
    }
    // A code takes digits for as long as they last, so #65B stops after 65 and fails at the B,
    // which would otherwise begin a new name.
    if (pos_ < s_.size() && IsIdentChar(s_[pos_]))
      Fail(line_, Column(), "expected a quote or '#' to go on with the string");
    return t;
  }

  // Blanks and line breaks may stand between pairs but not inside one: {0A FF} gives the bytes 10
  // and 255, {0 A} fails. Empty braces give no bytes.
  Token ScanBinary(Token& t) {
    t.kind = Tok::Binary;
    ++pos_;  // '{'
    while (true) {
      SkipBlanks();
      if (pos_ >= s_.size())
        Fail(line_, Column(),
             "expected '}' to close the binary data begun at " + std::to_string(t.line) + ":" +
                 std::to_string(t.column));
      char c = s_[pos_];
      if (c == '}') {
        ++pos_;
        return t;
      }
      int hi = HexDigit(c);
      if (hi < 0) Fail(line_, Column(), "expected a hex digit or '}' in binary data");
      if (pos_ + 1 >= s_.size() || HexDigit(s_[pos_ + 1]) < 0)
        Fail(line_, Column() + 1, "expected a second hex digit (binary data comes in pairs)");
      t.bytes.push_back(static_cast<uint8_t>(hi * 16 + HexDigit(s_[pos_ + 1])));
      pos_ += 2;
    }
  }

  std::string_view s_;
  const std::string& file_;
  size_t pos_ = 0;
  int line_ = 1;
  size_t lineStart_ = 0;
};

class Parser {
public:
  // Reads the first token at once, so a scanning error can be thrown before Form or LoneValue is
  // called.
  Parser(std::string_view text, const std::string& file) : sc_(text, file) { Advance(); }

  FormObject Form() {
    if (!IsKeyword("object")) Expected("'object' to begin the form");
    // The root counts as depth 1, so exactly kMaxFormDepth levels are accepted.
    FormObject root = Object(1);
    if (tok_.kind != Tok::End) Expected("the end of the file after the form's last 'end'");
    return root;
  }

  FormValue LoneValue() {
    FormValue v = Value();
    if (tok_.kind != Tok::End) Expected("the end of the value");
    return v;
  }

private:
  void Advance() { tok_ = sc_.Next(); }

  [[noreturn]] void Expected(const std::string& what) {
    sc_.Fail(tok_.line, tok_.column, "expected " + what + ", found " + Describe(tok_));
  }

  // Keywords are ordinary Ident tokens, so a place that accepts a name must itself turn away the
  // words it reserves.
  bool IsKeyword(const char* kw) const { return tok_.kind == Tok::Ident && SameText(tok_.text, kw); }
  bool IsSymbol(char c) const { return tok_.kind == Tok::Symbol && tok_.symbol == c; }

  static bool IsPlainName(const std::string& s) { return s.find('.') == std::string::npos; }

  // Called with tok_ on 'object', and returns with tok_ just past the matching 'end'.
  FormObject Object(int depth) {
    if (depth > kMaxFormDepth)
      sc_.Fail(tok_.line, tok_.column, "expected objects nested at most " + std::to_string(kMaxFormDepth) + " deep");
    FormObject obj;
    obj.line = tok_.line;
    obj.column = tok_.column;
    Advance();  // 'object'
    if (tok_.kind != Tok::Ident || IsKeyword("end") || IsKeyword("object")) Expected("the object's name or class");
    if (!IsPlainName(tok_.text)) Expected("a name without dots");
    // The first name can be either of two things: before a ':' it is the object's name, otherwise
    // it is the class and the name stays empty.
    std::string first = tok_.text;
    Advance();
    if (IsSymbol(':')) {
      Advance();
      if (tok_.kind != Tok::Ident || IsKeyword("end") || IsKeyword("object")) Expected("a class name after ':'");
      if (!IsPlainName(tok_.text)) Expected("a class name without dots");
      obj.name = first;
      obj.className = tok_.text;
      Advance();
    } else {
      obj.className = first;
    }
    // Properties first, then child objects, then 'end'.
    while (true) {
      // An 'end' closes the innermost open object. If a child lacks its own, it takes its
      // parent's, and the error names the root as unclosed.
      if (tok_.kind == Tok::End)
        sc_.Fail(tok_.line, tok_.column,
                 "expected 'end' for the object " + (obj.name.empty() ? obj.className : obj.name) + " begun at " +
                     std::to_string(obj.line) + ":" + std::to_string(obj.column) + ", found the end of the file");
      if (IsKeyword("end")) {
        Advance();
        return obj;
      }
      if (IsKeyword("object")) {
        // The child consumes its own 'end', so the loop goes on with what follows it.
        obj.children.push_back(Object(depth + 1));
        continue;
      }
      if (tok_.kind == Tok::Ident && (IsKeyword("inherited") || IsKeyword("inline")))
        Expected("'object' (inherited and inline objects are not supported)");
      if (tok_.kind != Tok::Ident) Expected("a property name, 'object' or 'end'");
      if (!obj.children.empty()) Expected("'object' or 'end' (properties come before child objects)");
      FormProperty p;
      // Name and position are saved here because Advance overwrites tok_.
      p.name = tok_.text;
      p.line = tok_.line;
      p.column = tok_.column;
      Advance();
      if (!IsSymbol('=')) Expected("'=' after the property name " + p.name);
      Advance();
      p.value = Value();
      // A repeated property name is neither merged nor refused; both entries stay, in source
      // order.
      obj.properties.push_back(std::move(p));
    }
  }

  // Reads the values that may also be list items. Sets, lists and binary data are not among them,
  // so lists do not nest.
  FormValue Scalar() {
    FormValue v;
    // A joined string spans several tokens; the value gets the position of the first.
    int line = tok_.line, column = tok_.column;
    switch (tok_.kind) {
      case Tok::Integer:
        v = FormValue::Int(tok_.integer, tok_.hex);
        Advance();
        break;
      case Tok::Float:
        v = FormValue::Float(tok_.number, tok_.text);
        Advance();
        break;
      case Tok::Ident:
        // If a property's value is left out before 'end', this reports it there. Otherwise 'end'
        // would become the value and the object would seem unclosed.
        if (IsKeyword("end") || IsKeyword("object")) Expected("a value");
        v = FormValue::Ident(tok_.text);
        Advance();
        break;
      case Tok::String: {
        std::string s = std::move(tok_.text);
        Advance();
        // 'a' + 'b': a string continued on the next line.
        while (IsSymbol('+')) {
          Advance();
          if (tok_.kind != Tok::String) Expected("a string after '+'");
          s += tok_.text;
          Advance();
        }
        v = FormValue::Str(std::move(s));
        break;
      }
      default: Expected("a value");
    }
    v.line = line;
    v.column = column;
    return v;
  }

  FormValue Value() {
    int line = tok_.line, column = tok_.column;
    FormValue v;
    if (IsSymbol('[')) {
      Advance();
      std::vector<std::string> names;
      // [] is an empty set. After a comma another member must follow, so [a,] is an error.
      if (!IsSymbol(']')) {
        while (true) {
          if (tok_.kind != Tok::Ident) Expected("a set member");
          names.push_back(tok_.text);
          Advance();
          if (IsSymbol(']')) break;
          if (!IsSymbol(',')) Expected("',' or ']' in the set begun at " + Where(line, column));
          Advance();
        }
      }
      Advance();  // ']'
      v = FormValue::SetOf(std::move(names));
    } else if (IsSymbol('(')) {
      Advance();
      std::vector<FormValue> items;
      // Only blanks separate items, and a comma is refused. ('a' 'b') has two items, but ('a' +
      // 'b') has one, because Scalar joins the strings.
      while (!IsSymbol(')')) {
        if (tok_.kind == Tok::End) Expected("')' to close the list begun at " + Where(line, column));
        if (tok_.kind != Tok::Integer && tok_.kind != Tok::Float && tok_.kind != Tok::String && tok_.kind != Tok::Ident)
          Expected("a string, number, name or ')' in the list begun at " + Where(line, column));
        items.push_back(Scalar());
      }
      Advance();  // ')'
      v = FormValue::ListOf(std::move(items));
    } else if (tok_.kind == Tok::Binary) {
      // Moving the bytes out of tok_ is fine because Advance replaces the token next.
      v = FormValue::Bin(std::move(tok_.bytes));
      Advance();
    } else {
      // Scalar has set the position itself, so the assignments below are not needed.
      return Scalar();
    }
    v.line = line;
    v.column = column;
    return v;
  }

  static std::string Where(int line, int column) { return std::to_string(line) + ":" + std::to_string(column); }

  Scanner sc_;
  Token tok_;
};

}  // namespace

// An error leaves by exception, so the caller never receives a half-built tree.
FormObject ParseForm(std::string_view text, const std::string& fileName) {
  Parser p(text, fileName);
  return p.Form();
}

// Accepts what may stand after a property's '=', and nothing after it. Empty text is an error, and
// positions count from the start of the text given here.
FormValue ParseFormValue(std::string_view text, const std::string& fileName) {
  Parser p(text, fileName);
  return p.LoneValue();
}
