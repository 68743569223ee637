// Numeric and string conventions of the run-time library.

#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Round and Trunc clamp to these two limits: in their tables 1e30 and +infinity give kMax, -1e30
// and -infinity give kMin, and a NaN gives 0.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// As an expected value in the StrToFloatValid and PowerExact tables this stands for "the result
// must be a NaN". Those tests branch on std::isnan, because a NaN compares unequal even to itself.
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// Tests that change the process-wide separators put them back.
class SeparatorGuard {
public:
  // Takes its copies on construction, so a guard has to be declared before the test assigns a
  // separator. The destructor then restores both, also when the test body is left early.
  SeparatorGuard() : decimal_(DecimalSeparator), thousands_(ThousandSeparator) {}
  ~SeparatorGuard() {
    DecimalSeparator = decimal_;
    ThousandSeparator = thousands_;
  }

private:
  char decimal_;
  char thousands_;
};

// ---------------------------------------------------------------------------
// Round and Trunc

struct IntCase {
  // Extended rather than double, so that the L literals in the tables reach the function under
  // test with all their bits.
  Extended value;
  int64_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of IntCase.
// It prints 18 significant digits, which is not enough to separate the neighbours of one half from
// 0.5 itself: 0.5 - 2^-65 also shows as 5.00000000000000000E-1.
void PrintTo(const IntCase& c, std::ostream* os) {
  char text[kFloatTextCapacity];
  FloatToText(text, sizeof text, c.value, ffExponent, 18, 0);
  *os << text << " -> " << c.expected;
}

// 2^62: from there on the extended format has no bits below one half, and a
// double none below one, so these cases fail if the value passes through a
// double.
constexpr Extended kTwoTo62 = 4611686018427387904.0L;

class RoundTable : public ::testing::TestWithParam<IntCase> {};

TEST_P(RoundTable, RoundsToNearestWithTiesToEven) { EXPECT_EQ(Round(GetParam().value), GetParam().expected); }

// A tie goes to the even neighbour: 2^62 + 1.5 lies between ...905 and ...906 and gives ...906.
// 4503599627370497.5 is just above 2^52, where doubles are spaced 1 apart, so a double would lose
// the half. 9223372036854775808 is 2^63, one more than kMax, and must clamp rather than wrap to a
// negative number.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTable,
    ::testing::Values(IntCase{2.5L, 2}, IntCase{3.5L, 4}, IntCase{-2.5L, -2}, IntCase{-3.5L, -4}, IntCase{0.5L, 0},
                      IntCase{1.5L, 2}, IntCase{-0.5L, 0}, IntCase{-1.5L, -2}, IntCase{0.0L, 0}, IntCase{-0.0L, 0},
                      IntCase{2.4999999L, 2}, IntCase{2.5000001L, 3}, IntCase{-2.5000001L, -3}, IntCase{7.0L, 7},
                      // The largest extended value below one half: adding 0.5 and flooring gives 1.
                      IntCase{std::nextafter(0.5L, 0.0L), 0}, IntCase{-std::nextafter(0.5L, 0.0L), 0},
                      // Ties that a double cannot hold.
                      IntCase{4503599627370497.5L, 4503599627370498}, IntCase{kTwoTo62 + 0.5L, 4611686018427387904},
                      IntCase{kTwoTo62 + 1.5L, 4611686018427387906}, IntCase{-kTwoTo62 - 0.5L, -4611686018427387904},
                      // The limits and beyond.
                      IntCase{9223372036854775807.0L, kMax}, IntCase{-9223372036854775808.0L, kMin},
                      IntCase{9223372036854775808.0L, kMax}, IntCase{-9223372036854777856.0L, kMin},
                      IntCase{1e30L, kMax}, IntCase{-1e30L, kMin}, IntCase{kInf, kMax}, IntCase{-kInf, kMin},
                      IntCase{kNaN, 0}, IntCase{-kNaN, 0}));

// The two checks together leave a single answer: the result must be one of the two neighbours, and
// it must be the even one. For k = -3 the tie is -2.5, the neighbours are -3 and -2, and only -2
// passes.
TEST(Round, EveryTieBetweenSmallIntegersGoesToTheEvenNeighbour) {
  for (int k = -1000; k <= 1000; ++k) {
    Extended tie = k + 0.5L;
    int64_t r = Round(tie);
    // In C++ the remainder of a negative odd number is -1, so comparing with 0 works for both
    // signs where comparing with 1 would not.
    EXPECT_EQ(r % 2, 0) << "Round(" << k << ".5)";
    EXPECT_TRUE(r == k || r == k + 1) << "Round(" << k << ".5) = " << r;
  }
}

// Each mode would spoil at least one value if Round relied on it: rounding down turns 2.6 into 2
// and -2.4 into -3, rounding up turns 2.5 into 3 and -3.5 into -3, and rounding toward zero turns
// 2.6 into 2.
TEST(Round, DoesNotDependOnTheFloatingPointRoundingMode) {
  int saved = std::fegetround();
  for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    EXPECT_EQ(Round(2.5L), 2);
    EXPECT_EQ(Round(-3.5L), -4);
    EXPECT_EQ(Round(2.6L), 3);
    EXPECT_EQ(Round(-2.4L), -2);
  }
  // The mode outlives the test, so leaving it changed would affect the arithmetic of tests that
  // run later in the same process. The EXPECT checks above do not return on failure, so this line
  // is still reached.
  std::fesetround(saved);
}

class TruncTable : public ::testing::TestWithParam<IntCase> {};

TEST_P(TruncTable, TruncatesTowardZero) { EXPECT_EQ(Trunc(GetParam().value), GetParam().expected); }

// The negative fractions tell truncation from flooring: -2.9 gives -2, not -3. Converting an
// out-of-range value or a NaN to int64_t with a plain cast is undefined in C++, so the last rows
// pin the results that Trunc has to choose itself: the nearer limit, or 0 for a NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruncTable,
    ::testing::Values(IntCase{2.9L, 2}, IntCase{-2.9L, -2}, IntCase{0.99L, 0}, IntCase{-0.99L, 0}, IntCase{2.5L, 2},
                      IntCase{-2.5L, -2}, IntCase{5.0L, 5}, IntCase{kTwoTo62 + 0.5L, 4611686018427387904},
                      IntCase{-kTwoTo62 - 0.5L, -4611686018427387904}, IntCase{9223372036854775807.0L, kMax},
                      IntCase{-9223372036854775808.0L, kMin}, IntCase{9223372036854775808.0L, kMax},
                      IntCase{1e300L, kMax}, IntCase{-1e300L, kMin}, IntCase{kInf, kMax}, IntCase{-kInf, kMin},
                      IntCase{kNaN, 0}));

// ---------------------------------------------------------------------------
// FloatToStrF

struct FormatCase {
  // The literal's suffix matters. 0.1L is rounded once to extended, 0.95 carries the error of the
  // nearest double, and 33.333336f that of the nearest float, about 33.3333359.
  Extended value;
  int precision;
  // The meaning depends on the format: the number of decimals for ffFixed, ffNumber and
  // ffCurrency, but the minimum number of exponent digits for ffGeneral and ffExponent.
  int digits;
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  char text[kFloatTextCapacity];
  FloatToText(text, sizeof text, c.value, ffExponent, 18, 0);
  *os << "(" << text << ", " << c.precision << ", " << c.digits << ") -> \"" << c.expected << "\"";
}

class FixedFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FixedFormat, Writes) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FloatToStrF(c.value, ffFixed, c.precision, c.digits), c.expected);
}

// Precision limits the significant digits before digits fills up the decimals: 33.333336f with 7
// and 6 becomes 33.33334 and then gains a zero. The choice of notation follows the rounding:
// 9999999.96 rounds to 10000000, eight integer digits against a precision of 7, and so takes the
// exponent form. There digits turns into the minimum exponent width, which is why 123.456 with 2
// and 2 ends in E+02.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedFormat,
    ::testing::Values(FormatCase{0, 7, 1, "0.0"}, FormatCase{33.333336f, 7, 1, "33.3"},
                      FormatCase{1500 / 1000.0, 7, 1, "1.5"}, FormatCase{33.333336, 7, 1, "33.3"},
                      // A negative value that rounds to zero loses its sign, -0 too.
                      FormatCase{-0.04, 7, 1, "0.0"}, FormatCase{-0.0L, 7, 2, "0.00"},
                      FormatCase{-1e-30L, 7, 2, "0.00"}, FormatCase{-0.05, 7, 1, "-0.1"},
                      FormatCase{-12.25, 7, 2, "-12.25"},
                      // Half away from zero on the decimal digits.
                      FormatCase{2.5, 7, 0, "3"}, FormatCase{-2.5, 7, 0, "-3"}, FormatCase{0.125, 7, 2, "0.13"},
                      FormatCase{-0.125, 7, 2, "-0.13"}, FormatCase{0.5, 7, 0, "1"}, FormatCase{0.45, 7, 0, "0"},
                      FormatCase{0.0049, 7, 2, "0.00"}, FormatCase{0.005, 7, 2, "0.01"},
                      // The double nearest 0.95 lies below it, but its first digit already decides.
                      FormatCase{0.95, 7, 0, "1"},
                      // Exactly `digits` decimals, zeros appended; no separator for 0.
                      FormatCase{1, 7, 3, "1.000"}, FormatCase{1234.5, 7, 0, "1235"},
                      FormatCase{-1234.5, 18, 3, "-1234.500"}, FormatCase{0.001, 7, 5, "0.00100"},
                      FormatCase{1e-30L, 7, 2, "0.00"}, FormatCase{100, 7, 0, "100"},
                      // At most `precision` significant digits; the rest of the decimals are zeros.
                      FormatCase{33.333336f, 7, 4, "33.3333"}, FormatCase{33.333336f, 7, 5, "33.33334"},
                      FormatCase{33.333336f, 7, 6, "33.333340"}, FormatCase{1234567.89, 7, 2, "1234568.00"},
                      FormatCase{0.123456789, 3, 6, "0.123000"},
                      // A carry through every digit adds an integer digit.
                      FormatCase{99.96, 3, 1, "100.0"}, FormatCase{9.96, 7, 1, "10.0"}, FormatCase{0.96, 7, 0, "1"},
                      // More integer digits than `precision`: the exponent form with `precision` digits.
                      FormatCase{12345678000.0, 8, 0, "1.2345678E+10"}, FormatCase{12345678, 7, 1, "1.234568E+7"},
                      FormatCase{9999999.96, 7, 1, "1.000000E+7"}, FormatCase{123.456, 2, 2, "1.2E+02"},
                      FormatCase{-1.5e20L, 3, 0, "-1.50E+20"}, FormatCase{1e4000L, 4, 1, "1.000E+4000"},
                      FormatCase{9999999, 7, 1, "9999999.0"},
                      // Precision clamps to 1..18 and digits to 0..18.
                      FormatCase{1.23456789, 0, 3, "1.000"}, FormatCase{1.23456789, -5, 3, "1.000"},
                      FormatCase{1.5, 30, 30, "1.500000000000000000"}, FormatCase{2.75, 7, -1, "3"},
                      // 18 digits of an extended value.
                      FormatCase{123456789012345678.0L, 18, 0, "123456789012345678"},
                      FormatCase{0.1L, 18, 18, "0.100000000000000000"}));

// The separator is read at the time of the call, so an assignment takes effect on the next
// conversion. Any character is used as it stands, and with zero decimals it does not appear at
// all.
TEST(FixedFormat, UsesTheProcessWideDecimalSeparator) {
  SeparatorGuard guard;
  DecimalSeparator = ',';
  EXPECT_EQ(FloatToStrF(1.5, ffFixed, 7, 1), "1,5");
  // The analog meter writes 1500 as "1k5" by setting the separator to 'k'.
  DecimalSeparator = 'k';
  EXPECT_EQ(FloatToStrF(1500 / 1000.0, ffFixed, 7, 1), "1k5");
  EXPECT_EQ(FloatToStrF(2000 / 1000.0, ffFixed, 7, 0), "2");
  EXPECT_EQ(FloatToStrF(2e6 / 1e6, ffFixed, 7, 1), "2k0");
}

class GeneralFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GeneralFormat, Writes) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FloatToStrF(c.value, ffGeneral, c.precision, c.digits), c.expected);
}

// General notation drops trailing zeros, so 100 stays "100" and 0.1 + 0.2 becomes "0.3" at 8
// digits. The value is rounded before the notation is chosen: 99999999.6 rounds to 100000000,
// which has nine integer digits against a precision of 8, and is written 1E+8.
INSTANTIATE_TEST_SUITE_P(
    RulerLabels, GeneralFormat,
    ::testing::Values(FormatCase{0, 8, 1, "0"}, FormatCase{-0.0L, 8, 1, "0"}, FormatCase{1, 8, 1, "1"},
                      FormatCase{0.5, 8, 1, "0.5"}, FormatCase{12.5, 8, 1, "12.5"}, FormatCase{100, 8, 1, "100"},
                      FormatCase{500, 8, 1, "500"}, FormatCase{-500, 8, 1, "-500"}, FormatCase{-2.25, 8, 1, "-2.25"},
                      FormatCase{123456789, 8, 1, "1.2345679E+8"}, FormatCase{0.1 + 0.2, 8, 1, "0.3"},
                      FormatCase{7000.1 + 0.4, 8, 1, "7000.5"}, FormatCase{-120, 8, 1, "-120"},
                      FormatCase{1e-6, 8, 1, "1E-6"}, FormatCase{-1e-6, 8, 1, "-1E-6"},
                      FormatCase{1.5e-7, 8, 1, "1.5E-7"}, FormatCase{33.333336, 8, 1, "33.333336"},
                      FormatCase{33.333336f, 8, 1, "33.333336"},
                      // 1E-5 is the smallest magnitude written in fixed notation.
                      FormatCase{1e-5, 8, 1, "0.00001"}, FormatCase{0.00012345, 8, 1, "0.00012345"},
                      FormatCase{9.9999e-6, 8, 1, "9.9999E-6"},
                      // Up to `precision` integer digits stay fixed; a carry can push a value out.
                      FormatCase{12345678, 8, 1, "12345678"}, FormatCase{99999999.6, 8, 1, "1E+8"},
                      FormatCase{1e100L, 8, 1, "1E+100"}, FormatCase{-2.5e-300L, 8, 1, "-2.5E-300"},
                      // digits is the minimum number of exponent digits, at most 4.
                      FormatCase{2.5e20, 8, 0, "2.5E+20"}, FormatCase{2.5e20, 8, 3, "2.5E+020"},
                      FormatCase{2.5e20, 8, 9, "2.5E+0020"}, FormatCase{1e-6, 8, 0, "1E-6"}));

// Precision clamps to 1..18 here as well. 1e14 has 15 integer digits and stays fixed, while 1e15
// has 16 and does not. The last two rows differ only in the literal: at 18 digits the error of the
// double 1.23456789 becomes visible, that of the extended value does not.
INSTANTIATE_TEST_SUITE_P(Precision, GeneralFormat,
                         ::testing::Values(FormatCase{1 / 3.0L, 15, 0, "0.333333333333333"},
                                           FormatCase{2 / 3.0L, 5, 0, "0.66667"}, FormatCase{1e15, 15, 0, "1E+15"},
                                           FormatCase{1e14, 15, 0, "100000000000000"},
                                           FormatCase{123456789012345678.0L, 15, 0, "1.23456789012346E+17"},
                                           FormatCase{0.125, 2, 0, "0.13"}, FormatCase{2.5, 1, 0, "3"},
                                           FormatCase{25, 1, 0, "3E+1"}, FormatCase{1.23456789, 0, 0, "1"},
                                           FormatCase{1.23456789L, 40, 0, "1.23456789"},
                                           FormatCase{1.23456789, 40, 0, "1.23456788999999989"}));

TEST(GeneralFormat, FloatToStrUsesFifteenDigits) {
  EXPECT_EQ(FloatToStr(0.1), "0.1");
  EXPECT_EQ(FloatToStr(1 / 3.0), "0.333333333333333");
  EXPECT_EQ(FloatToStr(-2.5e20), "-2.5E+20");
  EXPECT_EQ(FloatToStr(55.5f), "55.5");
}

TEST(GeneralFormat, EighteenDigitsReadBackToTheSameDouble) {
  // A double needs 17 significant digits to be read back; 18 from the
  // 20-digit decimal form keep it. Seeded, so a failure repeats.
  std::mt19937_64 random(20240501);
  // Drawing the raw 64 bits instead of a value range spreads the samples over all exponents, so
  // very large and very small magnitudes are tested as often as ordinary ones.
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    uint64_t b = bits(random);
    double x;
    std::memcpy(&x, &b, sizeof x);
    // Bit patterns with all exponent bits set are infinities and NaNs. A NaN would fail the
    // comparison below even if it were read back properly.
    if (!std::isfinite(x)) continue;
    std::string text = FloatToStrF(x, ffGeneral, 18, 0);
    // StrToFloat returns an Extended, so the result is narrowed to double before it is compared.
    // The message carries the bit pattern, which identifies the failing value exactly.
    EXPECT_EQ(static_cast<double>(StrToFloat(text)), x) << text << " (bits " << std::hex << b << ")";
  }
}

class ExponentFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExponentFormat, Writes) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FloatToStrF(c.value, ffExponent, c.precision, c.digits), c.expected);
}

// Unlike general notation, this one keeps trailing zeros, so the mantissa has exactly `precision`
// digits. 9.9999 at three digits carries to 10.0 and is renormalized to 1.00E+1. Zero is written
// with exponent 0 and without a sign, and an exponent width of 9 clamps to 4.
INSTANTIATE_TEST_SUITE_P(Cases, ExponentFormat,
                         ::testing::Values(FormatCase{1.5, 4, 2, "1.500E+00"}, FormatCase{-1234.5, 5, 0, "-1.2345E+3"},
                                           FormatCase{0.00012345, 3, 4, "1.23E-0004"},
                                           FormatCase{0.00012355, 3, 4, "1.24E-0004"}, FormatCase{0, 3, 2, "0.00E+00"},
                                           FormatCase{-0.0L, 3, 0, "0.00E+0"}, FormatCase{9.9999, 3, 1, "1.00E+1"},
                                           FormatCase{5, 1, 1, "5E+0"},
                                           FormatCase{12345678000.0, 8, 0, "1.2345678E+10"},
                                           FormatCase{1e-4000L, 2, 0, "1.0E-4000"},
                                           FormatCase{1.5, 2, 9, "1.5E+0000"}));

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, GroupsThousands) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FloatToStrF(c.value, ffNumber, c.precision, c.digits), c.expected);
  // ffCurrency adds no currency sign; it has to give the same text as ffNumber.
  EXPECT_EQ(FloatToStrF(c.value, ffCurrency, c.precision, c.digits), c.expected);
}

// Grouping works on the rounded digits: 999.96 with one decimal becomes 1000.0 and only then needs
// a separator. The minus sign does not count as a digit, so -1234 is written -1,234.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFormat,
                         ::testing::Values(FormatCase{1234567.891, 10, 2, "1,234,567.89"},
                                           FormatCase{-1234, 7, 0, "-1,234"}, FormatCase{999, 7, 1, "999.0"},
                                           FormatCase{1000, 7, 0, "1,000"}, FormatCase{999.96, 7, 1, "1,000.0"},
                                           FormatCase{123456, 7, 0, "123,456"}, FormatCase{0.5, 7, 2, "0.50"}));

// Exchanging the two usual characters exposes code that writes either one as a fixed literal, or
// that replaces one after the other and mixes them up.
TEST(NumberFormat, UsesTheThousandSeparator) {
  SeparatorGuard guard;
  ThousandSeparator = '.';
  DecimalSeparator = ',';
  EXPECT_EQ(FloatToStrF(1234567.25, ffNumber, 10, 2), "1.234.567,25");
}

// The sign is kept for infinities but dropped for NaNs. Precision and digits have no effect, so
// ffFixed appends no decimals here.
TEST(FloatFormats, SpecialValuesReadTheSameInEveryFormat) {
  for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency}) {
    EXPECT_EQ(FloatToStrF(kNaN, f, 7, 1), "NAN") << f;
    EXPECT_EQ(FloatToStrF(-kNaN, f, 7, 1), "NAN") << f;
    EXPECT_EQ(FloatToStrF(kInf, f, 7, 1), "INF") << f;
    EXPECT_EQ(FloatToStrF(-kInf, f, 7, 1), "-INF") << f;
  }
}

TEST(FloatFormats, AnUnknownFormatIsGeneral) {
  EXPECT_EQ(FloatToStrF(12.5, static_cast<TFloatFormat>(42), 8, 1), "12.5");
}

TEST(FloatFormats, SeparatorsDoNotFollowTheCLocale) {
  // The digits come from to_chars, so a host's C locale cannot slip its own
  // separator in. Switch only when a locale with a comma is installed.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // A later setlocale call may overwrite the string that the first one returned, so the name is
  // copied before the loop tries other locales.
  std::string saved = previous ? previous : "C";
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      switched = true;
      break;
    }
  }
  // Returning here needs no cleanup, because a setlocale call that fails leaves the current locale
  // as it was.
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(FloatToStrF(1.5, ffFixed, 7, 2), "1.50");
  EXPECT_EQ(FloatToStrF(1.5e20, ffGeneral, 8, 1), "1.5E+20");
  EXPECT_EQ(StrToFloat("2.25"), 2.25L);
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FloatToText, WritesIntoTheCallerBufferLikeSnprintf) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The returned length leaves out the terminating NUL, as the four characters of "33.3" show.
  EXPECT_EQ(FloatToText(buffer, sizeof buffer, 33.333336, ffFixed, 7, 1), 4u);
  EXPECT_STREQ(buffer, "33.3");

  // Too small: cut, terminated, and the whole length reported.
  std::memset(buffer, 'x', sizeof buffer);
  // The whole text is "-1234.50", eight characters. A capacity of 4 leaves room for three of them
  // and the NUL, and the byte just past the capacity must keep its 'x'.
  EXPECT_EQ(FloatToText(buffer, 4, -1234.5, ffFixed, 7, 2), 8u);
  EXPECT_STREQ(buffer, "-12");
  EXPECT_EQ(buffer[4], 'x');

  // With a capacity of 0 nothing is written, so a null buffer is allowed and the call only
  // measures the text. The next check shows that a real buffer stays untouched too.
  EXPECT_EQ(FloatToText(nullptr, 0, 1.5, ffGeneral, 8, 1), 3u);
  buffer[0] = 'x';
  EXPECT_EQ(FloatToText(buffer, 0, 1.5, ffGeneral, 8, 1), 3u);
  EXPECT_EQ(buffer[0], 'x');
}

TEST(FloatToText, TheCapacityHoldsTheLongestTexts) {
  SeparatorGuard guard;
  // Each value stretches a different part of the text. The first, in ffNumber with 18 decimals,
  // takes a sign, 18 digits, five thousand separators, the decimal separator and 18 decimals: 43
  // characters. The very small and very large ones need four exponent digits.
  const Extended values[] = {-999999999999999999.0L, -0.123456789012345678L, -1.23456789012345678e-4000L,
                             -std::numeric_limits<Extended>::max(), -std::numeric_limits<Extended>::denorm_min()};
  for (Extended v : values) {
    for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency}) {
      char buffer[kFloatTextCapacity];
      std::size_t n = FloatToText(buffer, sizeof buffer, v, f, 18, 18);
      // Strictly less, because the length excludes the terminating NUL. A length equal to the
      // capacity would mean that the text had been cut.
      EXPECT_LT(n, kFloatTextCapacity) << buffer;
      EXPECT_EQ(FloatToStrF(v, f, 18, 18), buffer);
    }
  }
}

// ---------------------------------------------------------------------------
// Text to numbers

TEST(IntToStr, WritesDecimalWithMinus) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(42), "42");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(kMax), "9223372036854775807");
  // The magnitude of kMin is 2^63, one more than an int64_t can hold, so the digits cannot be
  // obtained by simply negating the value.
  EXPECT_EQ(IntToStr(kMin), "-9223372036854775808");
}

struct IntTextCase {
  const char* text;
  int64_t value;
};

class StrToIntValid : public ::testing::TestWithParam<IntTextCase> {};

// StrToInt and TryStrToInt must agree on every accepted text; the first returns the value, the
// second stores it through its reference argument.
TEST_P(StrToIntValid, Reads) {
  EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
  int64_t v = 0;
  EXPECT_TRUE(TryStrToInt(GetParam().text, v));
  EXPECT_EQ(v, GetParam().value);
}

// Leading zeros do not switch to octal, so "007" is 7. Both ends of the int64_t range are
// accepted, including the minimum, whose digits without the sign would be too large.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntValid,
                         ::testing::Values(IntTextCase{"0", 0}, IntTextCase{"-0", 0}, IntTextCase{"+42", 42},
                                           IntTextCase{"-17", -17}, IntTextCase{"007", 7},
                                           IntTextCase{"9223372036854775807", kMax},
                                           IntTextCase{"-9223372036854775808", kMin}));

class StrToIntInvalid : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntInvalid, Refuses) {
  std::string text = GetParam();
  // Any value would do that the function would not store on refusal; 99 also differs from the 0
  // that a careless reset would leave.
  int64_t v = 99;
  EXPECT_FALSE(TryStrToInt(text, v));
  EXPECT_EQ(v, 99) << "a refused text leaves the value alone";
  try {
    StrToInt(text);
    // Reached only if StrToInt returns normally. Without this line a missing exception would let
    // the test pass.
    ADD_FAILURE() << "no exception for '" << text << "'";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
  }
}

// Stricter than StrToFloat, which accepts surrounding blanks. Numbers just outside the int64_t
// range are refused rather than clamped, unlike in Round and Trunc.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntInvalid,
                         ::testing::Values("", "-", "+", " 1", "1 ", "1.0", "0x10", "$10", "12a", "--1", "+-1",
                                           "9223372036854775808", "-9223372036854775809", "99999999999999999999"));

struct FloatTextCase {
  const char* text;
  Extended value;
};

class StrToFloatValid : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(StrToFloatValid, Reads) {
  Extended v = StrToFloat(GetParam().text);
  if (std::isnan(GetParam().value)) {
    EXPECT_TRUE(std::isnan(v));
  } else {
    EXPECT_EQ(v, GetParam().value);
  }
}

// The comparison is exact, so "0.1" has to be read in extended precision; a detour through double
// would not equal 0.1L. Range is judged on the whole number, not on the exponent alone:
// "1000e4930" is 1e4933 and overflows, although 1e4930 would fit. The last exponent does not even
// fit in 64 bits and still has to give infinity.
INSTANTIATE_TEST_SUITE_P(Cases, StrToFloatValid,
                         ::testing::Values(FloatTextCase{"1.5", 1.5L}, FloatTextCase{" 1.5\t", 1.5L},
                                           FloatTextCase{"-2.5e3", -2500.0L}, FloatTextCase{"1E-6", 1e-6L},
                                           FloatTextCase{"+.5", 0.5L}, FloatTextCase{"5.", 5.0L},
                                           FloatTextCase{"0.1", 0.1L}, FloatTextCase{"55.5", 55.5L},
                                           FloatTextCase{"1.2345679E+8", 123456790.0L}, FloatTextCase{"NAN", kNaN},
                                           FloatTextCase{"inf", kInf}, FloatTextCase{"-INF", -kInf},
                                           // Beyond the extended range: infinities and zero.
                                           FloatTextCase{"1e5000", kInf}, FloatTextCase{"-1e5000", -kInf},
                                           FloatTextCase{"1000e4930", kInf}, FloatTextCase{"1e-5000", 0.0L},
                                           FloatTextCase{"0.001e-4950", 0.0L},
                                           FloatTextCase{"1e99999999999999999999", kInf}));

class StrToFloatInvalid : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToFloatInvalid, Refuses) {
  std::string text = GetParam();
  Extended v = 99;
  EXPECT_FALSE(TryStrToFloat(text, v));
  EXPECT_EQ(v, 99);
  try {
    StrToFloat(text);
    ADD_FAILURE() << "no exception for '" << text << "'";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
  }
}

// Several of these are valid for the C function strtod, namely "0x1p3", "infinity" and "nan(1)",
// but are refused here. "1,5" fails because the comma is not the current decimal separator.
INSTANTIATE_TEST_SUITE_P(Cases, StrToFloatInvalid,
                         ::testing::Values("", " ", ".", "-", "e5", "1e", "1e+", "1,5", "--1", "1.5.2", "0x1p3",
                                           "infinity", "nan(1)", "1 2", "1e5x", "+-1"));

// The configured character replaces the point instead of being accepted beside it, so "1.5" is
// refused while the separator is a comma.
TEST(StrToFloat, ReadsWithTheDecimalSeparator) {
  SeparatorGuard guard;
  DecimalSeparator = ',';
  EXPECT_EQ(StrToFloat("1,5"), 1.5L);
  Extended v = 0;
  EXPECT_FALSE(TryStrToFloat("1.5", v));
}

TEST(StrToFloat, ReadsBackWhatFloatToStrFWrites) {
  // For 1.5e20 even ffFixed produces the exponent form, since the value has more than eight
  // integer digits, so this loop reads both notations back. For zero in the other two formats the
  // tolerance is 0, and the result must match exactly.
  for (Extended x : {0.0L, 1.0L, -2.25L, 33.3L, 1e-6L, 1.5e20L, 123456789.0L}) {
    for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed}) {
      std::string text = FloatToStrF(x, f, 8, 2);
      // Eight significant digits, and two decimals in fixed notation.
      double tolerance = std::fabs(static_cast<double>(x)) * 1e-7 + (f == ffFixed ? 0.005 : 0.0);
      EXPECT_NEAR(static_cast<double>(StrToFloat(text)), static_cast<double>(x), tolerance) << text;
    }
  }
}

// 1e-4940 lies below the smallest normal extended value, about 3.4e-4932, but above the smallest
// subnormal. Only a range is checked, so a result of zero passes as well.
TEST(StrToFloat, ASubnormalReadsAsATinyValue) {
  Extended v = StrToFloat("1e-4940");
  EXPECT_GE(v, 0.0L);
  EXPECT_LT(v, 1e-4930L);
}

// ---------------------------------------------------------------------------
// Strings

struct StringCase {
  const char* input;
  const char* expected;
};

class TrimTable : public ::testing::TestWithParam<StringCase> {};

TEST_P(TrimTable, RemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(Trim(GetParam().input), GetParam().expected);
}

// Bytes up to 0x20 are removed, while 0x7F and everything above stay. Where char is signed, 0xA0
// is negative, so a signed comparison with the blank would wrongly trim it. The literal after \x1f
// is split because the following 'a' would otherwise be taken as another hex digit.
INSTANTIATE_TEST_SUITE_P(Cases, TrimTable,
                         ::testing::Values(StringCase{"  a b  ", "a b"}, StringCase{"\t\r\n x\x01", "x"},
                                           StringCase{"", ""}, StringCase{"   ", ""}, StringCase{"abc", "abc"},
                                           StringCase{"\x1f"
                                                      "a\tb\x7f ",
                                                      "a\tb\x7f"},
                                           // Bytes of UTF-8 sequences are text, not blanks.
                                           StringCase{" \xC3\xA9 ", "\xC3\xA9"}, StringCase{"\xA0x\xA0", "\xA0x\xA0"}));

TEST(Trim, KeepsEmbeddedNulsInside) {
  // The explicit length of 7 is needed: built from the pointer alone, the string would end at the
  // embedded NUL.
  std::string s("  a\0b  ", 7);
  EXPECT_EQ(Trim(s), std::string("a\0b", 3));
}

// The characters @ [ ` { stand directly beside the letter ranges in ASCII and catch a range check
// that is off by one. The two-byte sequences are UTF-8 letters that have to pass through
// unchanged.
TEST(CaseConversion, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("abcXYZ 09_z\xC3\xA9"), "ABCXYZ 09_Z\xC3\xA9");
  EXPECT_EQ(LowerCase("ABCxyz @[`{\xC3\x89"), "abcxyz @[`{\xC3\x89");
  EXPECT_EQ(UpperCase(""), "");
}

TEST(SameText, ComparesWithoutRegardToAsciiCase) {
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_TRUE(SameText("", ""));
  EXPECT_FALSE(SameText("Hello", "Hello!"));
  EXPECT_FALSE(SameText("a", "b"));
  // '@' is 0x40 and '`' is 0x60, so they differ only in the bit that separates upper from lower
  // case. Ignoring that bit for every character would make them equal. The second bytes in the
  // next check, 0xA9 and 0x89, differ in the same bit.
  EXPECT_FALSE(SameText("@", "`"));  // neighbours of the letters stay apart
  EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));
}

// ---------------------------------------------------------------------------
// Mathematics

TEST(Log10, PowersOfTenAndEdges) {
  EXPECT_EQ(Log10(1), 0.0L);
  EXPECT_EQ(Log10(10), 1.0L);
  EXPECT_EQ(Log10(1000), 3.0L);
  EXPECT_EQ(Log10(1e27L), 27.0L);
  // Neighbouring doubles around 2 are more than 1e-16 apart, so this tolerance amounts to
  // requiring exactly -2.0 after the conversion.
  EXPECT_NEAR(static_cast<double>(Log10(0.01L)), -2.0, 1e-18);
  // The meters divide by Log10(Max / Min): whole decades come out whole.
  for (int k = 0; k <= 27; ++k) {
    Extended decade = Power(10, k);
    EXPECT_EQ(Log10(decade), static_cast<Extended>(k)) << "10^" << k;
    EXPECT_NEAR(static_cast<double>(Log10(decade * 2)), k + 0.30102999566398120, 1e-14) << "2 x 10^" << k;
  }
  EXPECT_NEAR(static_cast<double>(Log10(2)), 0.30102999566398120, 1e-15);
  EXPECT_EQ(Log10(0), -kInf);
  EXPECT_TRUE(std::isnan(Log10(-1)));
  EXPECT_TRUE(std::isnan(Log10(kNaN)));
}

struct PowerCase {
  Extended base;
  Extended exponent;
  Extended expected;
};

class PowerExact : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerExact, Gives) {
  const PowerCase& c = GetParam();
  Extended r = Power(c.base, c.exponent);
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(r)) << c.base << " ^ " << c.exponent;
  } else {
    EXPECT_EQ(r, c.expected) << c.base << " ^ " << c.exponent;
  }
}

// An exponent of 0 gives 1 for any base, even a NaN. The exponent 1e30 is too large for an
// int64_t, so it must not be converted blindly. Negative whole exponents match the reciprocal of
// the exact power, as in 1 / 1000.0L. (-8)^(1/3) is a NaN, not -2. The underflow row 1e-78^64
// would be 1e-4992, below the smallest subnormal, and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerExact,
    ::testing::Values(PowerCase{0, 0, 1}, PowerCase{kNaN, 0, 1}, PowerCase{kInf, 0, 1}, PowerCase{5, 1, 5},
                      PowerCase{2, 10, 1024}, PowerCase{10, 3, 1000}, PowerCase{-2, 3, -8}, PowerCase{-2, 2, 4},
                      PowerCase{10, -1, 0.1L}, PowerCase{2, -2, 0.25L}, PowerCase{10, -3, 1 / 1000.0L},
                      PowerCase{0, 2, 0}, PowerCase{0, 0.5L, 0}, PowerCase{0, -1, kInf}, PowerCase{4, 0.5L, 2},
                      PowerCase{1, 1e30L, 1}, PowerCase{2, 100, 1267650600228229401496703205376.0L},
                      // 3^40 needs 64 bits: exact only by multiplication in extended precision.
                      PowerCase{3, 40, 12157665459056928801.0L}, PowerCase{-3, 39, -4052555153018976267.0L},
                      // A negative base with a fractional exponent has no real result.
                      PowerCase{-8, 1 / 3.0L, kNaN}, PowerCase{-2, 0.5L, kNaN}, PowerCase{kNaN, 2, kNaN},
                      PowerCase{2, kNaN, kNaN},
                      // Out of range: the overflow and underflow limits.
                      PowerCase{10, 5000, kInf}, PowerCase{1e-78L, 64, 0}, PowerCase{1e-100L, -64, kInf},
                      PowerCase{0.5L, 20000, 0}));

TEST(Power, MatchesTheLogarithmicFormForFractionalExponents) {
  EXPECT_NEAR(static_cast<double>(Power(10, 0.5L)), 3.1622776601683793, 1e-15);
  EXPECT_NEAR(static_cast<double>(Power(1000, 1 / 3.0L)), 10.0, 1e-14);
  // The analog meter's logarithmic labels: Min * (Max / Min)^f.
  EXPECT_NEAR(static_cast<double>(1 * Power(1000, 0.5L)), 31.622776601683793, 1e-13);
}

// Message() and what() must give the same text, with nothing added, so handlers that only know
// std::exception see the full message.
TEST(Exception, CarriesItsMessage) {
  Exception e("TSlideBar.SetThumbStyle: Bad value");
  EXPECT_EQ(e.Message(), "TSlideBar.SetThumbStyle: Bad value");
  EXPECT_STREQ(e.what(), "TSlideBar.SetThumbStyle: Bad value");
}

}  // namespace
