#pragma once
// Numeric and string conventions of the run-time library.
//
// Rounding follows the banker's rule (ties to even), truncation goes toward
// zero and integer division truncates toward zero (C++ already does).
// Arithmetic that the controls do "in extended precision" uses long double,
// which is the 80-bit x87 format on the x86-64 targets we build for.

#include <cstddef>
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

// Round to nearest, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), computed
// on the full extended value. NaN gives 0; values beyond the range of int64_t
// (infinities included) saturate at its limits, a defined result instead of
// undefined behaviour.
int64_t Round(Extended value);
// Truncate toward zero, with the same NaN and saturation rules as Round.
int64_t Trunc(Extended value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The process-wide decimal separator used by FloatToStrF and StrToFloat; '.'
// at start-up. Like the rest of the user-interface state it belongs to that
// thread.
extern char DecimalSeparator;
// The thousands separator of ffNumber and ffCurrency; ',' at start-up.
extern char ThousandSeparator;

// Formats value in the given format.
//
// The value is first written with 20 significant decimal digits (exactly, so
// every bit of the extended value counts), and that decimal string is then
// rounded half away from zero to the digits the format keeps: 2.5 with
// ffFixed, 7, 0 reads "3" and 0.125 with ffFixed, 7, 2 reads "0.13".
//
//  ffFixed:   rounded to at most `precision` significant digits and at most
//             `digits` decimals, written with exactly `digits` decimals
//             (zeros appended, no separator when digits is 0), a leading
//             '-' for negative values, at least one digit before the
//             separator, no thousands separators. When the rounded integer
//             part has more digits than `precision`, the ffExponent form
//             with `precision` digits is written instead ("1.2345678E+10"),
//             with `digits` (at most 4) as its minimum of exponent digits.
//  ffNumber:  as ffFixed, with ThousandSeparator between groups of three
//             integer digits.
//  ffCurrency: as ffNumber; this platform writes no currency symbol.
//  ffGeneral: the shortest form with up to `precision` significant digits,
//             no trailing zeros and no separator when there are no decimals.
//             Fixed notation when the rounded value has at most `precision`
//             integer digits and is at least 1E-5 in magnitude; otherwise
//             the exponent form "1.5E+20" / "1E-6" without trailing zeros in
//             the mantissa, `digits` (0..4) being the minimum number of
//             exponent digits.
//  ffExponent: "-d.dddE+xx" with exactly `precision` significant digits;
//             `digits` (0..4) is the minimum number of exponent digits, and
//             the exponent always has a sign and at least one digit.
//  Any other format value is treated as ffGeneral.
//
// A value that rounds to zero is written without a minus sign in every
// format (-0.04 with ffFixed, 7, 1 reads "0.0"; -0.0 reads "0"). NaN reads
// "NAN", infinities "INF" and "-INF", in every format. precision is clamped
// to 1..18, digits to 0..18 (0..4 where it counts exponent digits).
std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
std::string FloatToStr(Extended value);  // ffGeneral, 15 digits

// A buffer always large enough for FloatToText (with the terminating NUL).
inline constexpr std::size_t kFloatTextCapacity = 64;
// FloatToStrF into a caller buffer, without allocating (for paint code).
// Writes at most size - 1 characters and a terminating NUL (nothing when
// size is 0) and returns the length of the whole text, as snprintf does.
std::size_t FloatToText(char* buffer, std::size_t size, Extended value, TFloatFormat format, int precision, int digits);

// Reads a decimal number written with DecimalSeparator: optional blanks,
// an optional sign, digits with an optional separator and fraction, an
// optional exponent (E or e, optional sign, digits), optional blanks; "NAN",
// "INF" and "-INF" (any case) read back what FloatToStrF writes. Throws
// Exception("'s' is not a valid floating point value") otherwise. Values too
// large for the extended format read as infinities, too small ones as zero.
Extended StrToFloat(const std::string& s);
bool TryStrToFloat(const std::string& s, Extended& value);

std::string IntToStr(int64_t value);
// Decimal integer with an optional sign and nothing else (no blanks), within
// the range of int64_t; throws Exception("'s' is not a valid integer value").
int64_t StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int64_t& value);
// Removes leading and trailing characters up to and including space (control characters too).
std::string Trim(const std::string& s);
std::string UpperCase(const std::string& s);  // ASCII only
std::string LowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b);  // ASCII case-insensitive

// Decimal logarithm: Log10(0) is -INF, a negative argument or NaN gives NaN.
// The exact powers of ten 1 ... 1E27 give whole numbers exactly.
Extended Log10(Extended x);
// base raised to exponent. Power(x, 0) is 1 for every x (NaN included) and
// Power(0, y) is 0 for y > 0 and +INF for y < 0. An integral exponent is
// done by repeated multiplication, so small integral powers are exact
// (Power(10, 3) is 1000, Power(-2, 3) is -8); a negative base with a
// non-integral exponent has no real result and gives NaN, as does a NaN
// base or exponent (apart from exponent 0).
Extended Power(Extended base, Extended exponent);
