// The form-file writer: a tree back to text, and the number and string forms
// it uses.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "rtl/FormText.h"

namespace {

// Turns a shortest to_chars result into a float literal our parser reads
// back as a float: "1" becomes "1.0"; infinities and NaN get their names.
std::string FloatLiteral(const char* begin, const char* end, bool isNan, bool isInf, bool negative) {
  if (isNan) return "NAN";
  if (isInf) return negative ? "-INF" : "INF";
  std::string s(begin, end);
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

template <class F>
std::string Shortest(F v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "NAN";  // cannot happen with a 64-byte buffer
  return FloatLiteral(buf, p, std::isnan(v), std::isinf(v), std::signbit(v));
}

bool IsPrintableAscii(unsigned char c) { return c >= 32 && c < 127; }

// The length of a well-formed UTF-8 sequence (of a character from U+0080 up)
// starting at s[i], or 0.
size_t Utf8Length(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values beyond U+10FFFF are not text.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void WriteObject(std::string& out, const FormObject& obj, int depth) {
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out += indent + "object ";
  if (!obj.name.empty()) out += obj.name + ": ";
  out += obj.className + "\n";
  std::string inner = indent + "  ";
  for (const FormProperty& p : obj.properties) {
    out += inner + p.name + " = ";
    if (p.value.type == FormValue::Type::Binary && p.value.bytes.size() > 32) {
      // Long binary data: 32 bytes a line under the property.
      static const char* hex = "0123456789ABCDEF";
      out += "{";
      for (size_t i = 0; i < p.value.bytes.size(); ++i) {
        if (i % 32 == 0) out += "\n" + inner + "  ";
        out += hex[p.value.bytes[i] >> 4];
        out += hex[p.value.bytes[i] & 15];
      }
      out += "}\n";
    } else {
      out += FormatFormValue(p.value) + "\n";
    }
  }
  for (const FormObject& c : obj.children) WriteObject(out, c, depth + 1);
  out += indent + "end\n";
}

}  // namespace

std::string FormatSingle(float v) { return Shortest(v); }
std::string FormatDouble(double v) { return Shortest(v); }
std::string FormatExtended(long double v) { return Shortest(v); }

std::string QuoteFormString(const std::string& s) {
  if (s.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = IsPrintableAscii(c) ? 1 : (c >= 0x80 ? Utf8Length(s, i) : 0);
    if (n > 0) {
      if (!quoted) {
        out += '\'';
        quoted = true;
      }
      if (c == '\'') out += '\'';
      out.append(s, i, n);
      i += n;
    } else {
      if (quoted) {
        out += '\'';
        quoted = false;
      }
      out += '#' + std::to_string(c);
      ++i;
    }
  }
  if (quoted) out += '\'';
  return out;
}

std::string FormatFormValue(const FormValue& v) {
  switch (v.type) {
    case FormValue::Type::Integer: {
      if (!v.hex) return std::to_string(v.integer);
      // Hex keeps its digits: 8 for a value that fits 32 bits, else 16.
      uint64_t bits = static_cast<uint64_t>(v.integer);
      char buf[24];
      if (bits <= 0xFFFFFFFFu)
        std::snprintf(buf, sizeof buf, "$%08llX", static_cast<unsigned long long>(bits));
      else
        std::snprintf(buf, sizeof buf, "$%016llX", static_cast<unsigned long long>(bits));
      return buf;
    }
    case FormValue::Type::Float:
      if (!v.text.empty()) return v.text;
      return FormatExtended(v.number);
    case FormValue::Type::String: return QuoteFormString(v.text);
    case FormValue::Type::Ident: return v.text;
    case FormValue::Type::Set: {
      std::string out = "[";
      for (size_t i = 0; i < v.members.size(); ++i) {
        if (i > 0) out += ", ";
        out += v.members[i];
      }
      return out + "]";
    }
    case FormValue::Type::List: {
      std::string out = "(";
      for (const FormValue& item : v.items) out += " " + FormatFormValue(item);
      return out + " )";
    }
    case FormValue::Type::Binary: {
      static const char* hex = "0123456789ABCDEF";
      std::string out = "{ ";
      for (uint8_t b : v.bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
      }
      if (!v.bytes.empty()) out += ' ';
      return out + "}";
    }
  }
  return {};
}

std::string WriteFormText(const FormObject& root) {
  std::string out;
  WriteObject(out, root, 0);
  return out;
}
