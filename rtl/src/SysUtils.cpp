// Numeric and string conventions of the run-time library.

#include "rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

char DecimalSeparator = '.';
char ThousandSeparator = ',';

namespace {

// Blanks are the space and every control character; bytes above 127 (parts
// of UTF-8 sequences) are text.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// ---------------------------------------------------------------------------
// Rounding to integers

namespace {

// 2^63 as an extended value: the first value above the range of int64_t.
constexpr Extended kTwoTo63 = 9223372036854775808.0L;

// Converts a value that already holds a whole number (or NaN or an infinity)
// to int64_t, saturating at the limits. Every extended value of magnitude
// 2^63 or more is a whole number, so no fraction is lost at the boundaries.
int64_t SaturateWhole(Extended whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kTwoTo63) return std::numeric_limits<int64_t>::max();
  if (whole < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(whole);
}

}  // namespace

int64_t Round(Extended value) {
  if (!std::isfinite(value)) return SaturateWhole(value);
  // The rounding is spelt out rather than left to the floating-point
  // environment, whose rounding mode a host may have changed. value - whole
  // is exact: both share value's binade or whole is zero.
  Extended whole = std::trunc(value);
  Extended frac = value - whole;
  Extended half = std::fabs(frac);
  if (half > 0.5L || (half == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) whole += frac > 0 ? 1.0L : -1.0L;
  return SaturateWhole(whole);
}

int64_t Trunc(Extended value) { return SaturateWhole(std::trunc(value)); }

// ---------------------------------------------------------------------------
// Number to text

namespace {

// The significant digits with which a value is first written: one more than
// the 19.3 digits the 64-bit mantissa carries, so the decimal rounding that
// follows sees the value and not an earlier rounding of it.
constexpr int kSourceDigits = 20;
constexpr int kMaxPrecision = 18;
constexpr int kMaxExponentDigits = 4;

// A decimal number 0.d1 d2 ... dn x 10^exponent; zero has no digits.
struct Decimal {
  char digits[kSourceDigits + 1] = {};
  int count = 0;
  int exponent = 0;
  bool negative = false;
};

void StripTrailingZeros(Decimal& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.exponent = 0;
}

// Writes a finite value with kSourceDigits significant digits. to_chars is
// exact and, unlike printf, does not depend on the C locale.
Decimal ToDecimal(Extended value) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  char text[64];
  auto [end, ec] =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, kSourceDigits - 1);
  if (ec != std::errc()) return d;  // cannot happen with this buffer size
  // The text reads "d.dddddddddddddddddddde+XX".
  const char* p = text;
  while (p < end && *p != 'e') {
    if (*p >= '0' && *p <= '9' && d.count < kSourceDigits) d.digits[d.count++] = *p;
    ++p;
  }
  int exp10 = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp10);
  d.exponent = exp10 + 1;
  StripTrailingZeros(d);
  return d;
}

// Keeps the first `keep` significant digits, rounding half away from zero on
// the decimal string. keep <= 0 keeps nothing before the first digit: the
// value becomes zero, or 10^exponent when keep is 0 and the first digit is
// 5 or more.
void RoundDecimal(Decimal& d, int keep) {
  if (keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    d.exponent = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // Every kept digit carried over (or none was kept): 0.999 -> 1.00.
      d.digits[0] = '1';
      d.count = 1;
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
}

// A bounded writer that counts what does not fit, as snprintf does.
class TextSink {
public:
  TextSink(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
  void Put(char c) {
    if (buffer_ != nullptr && length_ + 1 < size_) buffer_[length_] = c;
    ++length_;
  }
  void Put(const char* s) {
    while (*s) Put(*s++);
  }
  std::size_t Finish() {
    if (buffer_ != nullptr && size_ > 0) buffer_[std::min(length_, size_ - 1)] = '\0';
    return length_;
  }

private:
  char* buffer_;
  std::size_t size_;
  std::size_t length_ = 0;
};

char DigitAt(const Decimal& d, int i) { return i >= 0 && i < d.count ? d.digits[i] : '0'; }

// Fixed notation with exactly `decimals` decimals; the digits have already
// been rounded to fit.
void WriteFixed(TextSink& out, const Decimal& d, int decimals, char thousands) {
  if (d.negative && d.count > 0) out.Put('-');
  if (d.exponent <= 0) {
    out.Put('0');
  } else {
    for (int i = 0; i < d.exponent; ++i) {
      if (thousands != '\0' && i > 0 && (d.exponent - i) % 3 == 0) out.Put(thousands);
      out.Put(DigitAt(d, i));
    }
  }
  if (decimals > 0) {
    out.Put(DecimalSeparator);
    for (int j = 0; j < decimals; ++j) out.Put(DigitAt(d, d.exponent + j));
  }
}

// "d.dddE+xx" with `mantissa` significant digits (zeros appended) and at
// least `minExponentDigits` exponent digits, never fewer than one.
void WriteExponent(TextSink& out, const Decimal& d, int mantissa, int minExponentDigits) {
  if (d.negative && d.count > 0) out.Put('-');
  out.Put(DigitAt(d, 0));
  if (mantissa > 1) {
    out.Put(DecimalSeparator);
    for (int i = 1; i < mantissa; ++i) out.Put(DigitAt(d, i));
  }
  out.Put('E');
  int exp10 = d.count > 0 ? d.exponent - 1 : 0;
  out.Put(exp10 < 0 ? '-' : '+');
  char digits[12];
  int n = 0;
  for (unsigned e = static_cast<unsigned>(exp10 < 0 ? -exp10 : exp10); e != 0 || n == 0; e /= 10)
    digits[n++] = static_cast<char>('0' + e % 10);
  for (int i = n; i < minExponentDigits; ++i) out.Put('0');
  while (n > 0) out.Put(digits[--n]);
}

void FormatFloat(TextSink& out, Extended value, TFloatFormat format, int precision, int digits) {
  if (std::isnan(value)) {
    out.Put("NAN");
    return;
  }
  if (std::isinf(value)) {
    out.Put(value < 0 ? "-INF" : "INF");
    return;
  }
  precision = std::clamp(precision, 1, kMaxPrecision);
  digits = std::clamp(digits, 0, kMaxPrecision);
  int exponentDigits = std::min(digits, kMaxExponentDigits);
  Decimal d = ToDecimal(value);

  switch (format) {
    case ffExponent:
      RoundDecimal(d, precision);
      WriteExponent(out, d, precision, exponentDigits);
      return;
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      // At most `precision` significant digits and at most `digits` decimals.
      RoundDecimal(d, std::min(precision, d.exponent + digits));
      if (d.exponent > precision) {
        WriteExponent(out, d, precision, exponentDigits);
      } else {
        WriteFixed(out, d, digits, format == ffFixed ? '\0' : ThousandSeparator);
      }
      return;
    }
    case ffGeneral:
    default:
      RoundDecimal(d, precision);
      if (d.count == 0) {
        out.Put('0');
      } else if (d.exponent <= precision && d.exponent >= -4) {
        // -4 is the exponent of 0.00001 (0.1 x 10^-4), the smallest value
        // written in fixed notation.
        WriteFixed(out, d, std::max(0, d.count - d.exponent), '\0');
      } else {
        WriteExponent(out, d, d.count, exponentDigits);
      }
      return;
  }
}

}  // namespace

std::size_t FloatToText(char* buffer, std::size_t size, Extended value, TFloatFormat format, int precision,
                        int digits) {
  TextSink out(buffer, size);
  FormatFloat(out, value, format, precision, digits);
  return out.Finish();
}

std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
  char text[kFloatTextCapacity];
  std::size_t n = FloatToText(text, sizeof text, value, format, precision, digits);
  return std::string(text, std::min(n, sizeof text - 1));
}

std::string FloatToStr(Extended value) { return FloatToStrF(value, ffGeneral, 15, 0); }

// ---------------------------------------------------------------------------
// Text to number

namespace {

// For a number "ddd.ddde[+-]ddd" that is not zero: the decimal exponent of
// its first significant digit plus one (1 for 1.5, 0 for 0.5, -1 for 0.05),
// saturated far beyond any exponent of the extended format.
long DecimalMagnitude(const std::string& plain) {
  constexpr long kFar = 100000;
  std::size_t e = plain.find('e');
  std::string mantissa = plain.substr(0, e);
  long exponent = 0;
  if (e != std::string::npos) {
    std::size_t i = e + 1;
    bool negative = i < plain.size() && plain[i] == '-';
    if (i < plain.size() && (plain[i] == '+' || plain[i] == '-')) ++i;
    for (; i < plain.size(); ++i) exponent = std::min(kFar, exponent * 10 + (plain[i] - '0'));
    if (negative) exponent = -exponent;
  }
  std::size_t point = mantissa.find('.');
  if (point == std::string::npos) point = mantissa.size();
  std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string::npos) return -kFar;  // zero
  long place = first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
  return std::clamp(place + exponent, -kFar, kFar);
}

}  // namespace

bool TryStrToFloat(const std::string& s, Extended& value) {
  const std::string text = Trim(s);
  if (SameText(text, "NAN")) {
    value = std::numeric_limits<Extended>::quiet_NaN();
    return true;
  }
  if (SameText(text, "INF") || SameText(text, "+INF") || SameText(text, "-INF")) {
    value = text[0] == '-' ? -std::numeric_limits<Extended>::infinity() : std::numeric_limits<Extended>::infinity();
    return true;
  }

  // Check the shape here and hand from_chars a copy with '.' as the
  // separator: from_chars takes neither a '+' nor another separator, and it
  // would accept forms ("inf", hex) that are not numbers of this syntax.
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
  auto takeDigits = [&] {
    int n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++n) plain += text[i];
    return n;
  };
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int mantissaDigits = takeDigits();
  if (i < text.size() && text[i] == DecimalSeparator) {
    plain += '.';
    ++i;
    mantissaDigits += takeDigits();
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      plain += text[i++];
    }
    if (takeDigits() == 0) return false;
  }
  if (i != text.size()) return false;

  Extended result = 0;
  auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), result);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the result alone when the value is beyond the
    // format's range; the place of the first significant digit tells
    // overflow from underflow.
    result = DecimalMagnitude(plain) > 0 ? std::numeric_limits<Extended>::infinity() : 0.0L;
  } else if (ec != std::errc() || ptr != plain.data() + plain.size()) {
    return false;
  }
  value = negative ? -result : result;
  return true;
}

Extended StrToFloat(const std::string& s) {
  Extended value = 0;
  if (!TryStrToFloat(s, value)) throw Exception("'" + s + "' is not a valid floating point value");
  return value;
}

std::string IntToStr(int64_t value) {
  char text[24];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  (void)ec;  // 24 characters hold every int64_t
  return std::string(text, end);
}

bool TryStrToInt(const std::string& s, int64_t& value) {
  const char* first = s.data();
  const char* last = s.data() + s.size();
  bool negative = false;
  if (first < last && (*first == '+' || *first == '-')) negative = *first++ == '-';
  if (first == last || *first < '0' || *first > '9') return false;
  // Accumulate the magnitude unsigned, so that the most negative value,
  // whose magnitude int64_t cannot hold, reads too.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (; first < last; ++first) {
    if (*first < '0' || *first > '9') return false;
    unsigned digit = static_cast<unsigned>(*first - '0');
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int64_t StrToInt(const std::string& s) {
  int64_t value = 0;
  if (!TryStrToInt(s, value)) throw Exception("'" + s + "' is not a valid integer value");
  return value;
}

// ---------------------------------------------------------------------------
// Strings

std::string Trim(const std::string& s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string UpperCase(const std::string& s) {
  std::string result(s);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

std::string LowerCase(const std::string& s) {
  std::string result(s);
  for (char& c : result) c = AsciiLower(c);
  return result;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Mathematics

Extended Log10(Extended x) {
  Extended r = std::log10(x);
  // The library's log10 may miss a whole decade by an ulp (log10(1000)
  // comes out just below 3), which would put a scale's end a hair short.
  // The powers of ten up to 10^27 are exact in the extended format (5^27
  // fits the 64-bit mantissa); for those the whole number is returned.
  constexpr int kExactDecades = 27;
  if (r > -0.5L && r < kExactDecades + 0.5L) {
    Extended k = std::round(r);
    if (x == Power(10, k)) return k;
  }
  return r;
}

Extended Power(Extended base, Extended exponent) {
  if (exponent == 0) return 1.0L;
  if (std::isnan(base) || std::isnan(exponent)) return std::numeric_limits<Extended>::quiet_NaN();
  if (base == 0) return exponent > 0 ? 0.0L : std::numeric_limits<Extended>::infinity();
  bool integral = std::trunc(exponent) == exponent;
  if (!integral) {
    if (base < 0) return std::numeric_limits<Extended>::quiet_NaN();
    return std::pow(base, exponent);
  }
  // Square and multiply for moderate integral exponents: while the exact
  // power fits the mantissa, so does every partial product, and the result
  // is exact. A result outside the normal range (overflow, or a subnormal
  // that has lost digits on the way) is left to pow, which rounds once.
  constexpr Extended kMaxSquaring = 64;
  if (std::fabs(exponent) <= kMaxSquaring) {
    auto n = static_cast<unsigned>(std::fabs(exponent));
    Extended result = 1.0L;
    Extended factor = base;
    while (true) {
      if (n & 1u) result *= factor;
      n >>= 1;
      if (n == 0) break;
      factor *= factor;
    }
    if (exponent < 0) result = 1.0L / result;
    if (std::isnormal(result)) return result;
  }
  return std::pow(base, exponent);
}
