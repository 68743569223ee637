#pragma once
// Numeric and string conventions of the run-time library.
//
// Rounding follows the banker's rule (ties to even), truncation goes toward
// zero and integer division truncates toward zero (C++ already does).
// Arithmetic that the controls do "in extended precision" uses long double,
// which is the 80-bit x87 format on the x86-64 targets we build for.

#include <cstdint>
#include <stdexcept>
#include <string>

using Extended = long double;
using Single = float;

// The base of every exception the platform raises itself.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Round to nearest, ties to even. NaN gives 0; values beyond the range of
// int64_t saturate at its limits (a defined result instead of undefined
// behaviour).
int64_t Round(Extended value);
// Truncate toward zero, with the same NaN and saturation rules as Round.
int64_t Trunc(Extended value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The process-wide decimal separator used by FloatToStrF; '.' at start-up.
// Like the rest of the user-interface state it belongs to that thread.
extern char DecimalSeparator;

// Formats value in the given format.
//  ffFixed:   rounded to at most `precision` significant digits and exactly
//             `digits` decimals (no separator when digits is 0), a leading
//             '-' for negative values, at least one digit before the
//             separator, no thousands separators; scientific notation when
//             the integer part has more digits than `precision`.
//  ffGeneral: the shortest form with up to `precision` significant digits,
//             no trailing zeros; exponent form ("1.5E+20") when the number
//             needs more than `precision` integer digits or is below 1E-5;
//             `digits` is the minimum number of exponent digits.
//  ffExponent: d.dddE+xx with `precision` significant digits.
// NaN reads "NAN", infinities "INF" and "-INF". precision is clamped to 1..18.
std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
std::string FloatToStr(Extended value);  // ffGeneral, 15 digits

std::string IntToStr(int64_t value);
// Decimal integer with optional sign; throws Exception("'s' is not a valid integer value").
int64_t StrToInt(const std::string& s);
// Removes leading and trailing characters up to and including space (control characters too).
std::string Trim(const std::string& s);
std::string UpperCase(const std::string& s);  // ASCII only
std::string LowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b);  // ASCII case-insensitive

Extended Log10(Extended x);
Extended Power(Extended base, Extended exponent);
