// Output editing of single fields: the fixed texts every writer relies on,
// and the fast rounding of 32-bit reals against the general one. The sweeps
// against an independent reference are in field_edit_reference_test.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "edited_fields.h"
#include "recordio/field_edit.h"

namespace vnt {
namespace {

using testing::exponent;
using testing::fixed;
using testing::integer;
using testing::RealCase;
using testing::realEditingExamples;
using testing::text;

TEST(FieldEdit, RealFieldsGiveTheirExactTexts) {
  for (const RealCase& c : realEditingExamples) {
    const std::string got =
        c.descriptor == 'E' ? exponent(c.width, c.decimals, c.value) : fixed(c.width, c.decimals, c.value);
    EXPECT_EQ(got, c.field) << c.descriptor << c.width << "." << c.decimals << " of " << c.value;
  }
}

TEST(FieldEdit, EveryE158OfA32BitRealEndsItsMantissaWithZero) {
  EXPECT_EQ(exponent(15, 8, 1.2345678f), "  .12345680E+01");
  EXPECT_EQ(exponent(15, 8, 3.1415927f), "  .31415930E+01");
  EXPECT_EQ(exponent(15, 8, -7.0f), " -.70000000E+01");
}

TEST(FieldEdit, SixtyFourBitRealsKeepSixteenDigits) {
  EXPECT_EQ(fixed(24, 10, 123456.789), "       123456.7890000000");
  EXPECT_EQ(exponent(24, 17, 0.1), "  .10000000000000000E+00");
  EXPECT_EQ(exponent(24, 17, 1.0 / 3.0), "  .33333333333333330E+00");
  EXPECT_EQ(fixed(11, 3, 9.9996), "     10.000");
  // Exponents of three digits take the place of the letter.
  EXPECT_EQ(exponent(12, 5, 1.5e150), "  .15000+151");
  EXPECT_EQ(exponent(12, 5, -1.5e-150), " -.15000-149");
}

TEST(FieldEdit, InfinitiesAndNanFillTheField) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float v : {inf, -inf, nan}) {
    EXPECT_EQ(exponent(15, 8, v), "***************");
    EXPECT_EQ(fixed(11, 4, v), "***********");
    EXPECT_EQ(exponent(14, 7, static_cast<double>(v)), "**************");
    EXPECT_EQ(fixed(10, 2, static_cast<double>(v)), "**********");
  }
}

std::string fullReal(float v) {
  std::string s(maxFullRealLength, '?');
  s.resize(editFullReal(s.data(), v));
  return s;
}

TEST(FieldEdit, FullRealIsTheShortestExponentFormWithAPoint) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.0e10f, "1.0E+10"},          {-1.0e9f, "-1.0E+09"},         {2.5e10f, "2.5E+10"},
      {1.2345679e10f, "1.2345679E+10"}, {-9.999999e9f, "-9.999999E+09"}, {1.0e31f, "1.0E+31"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {-std::numeric_limits<float>::max(), "-3.4028235E+38"},
      {std::numeric_limits<float>::min(), "1.1754944E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.0E-45"},
      {0.1f, "1.0E-01"},             {-0.0f, "-0.0E+00"},           {16777217.0f, "1.6777216E+07"},
  };
  for (const auto& c : cases) EXPECT_EQ(fullReal(c.value), c.text) << c.value;
}

// Read back as a 32-bit real, and also as a 64-bit one rounded to 32 bits
// (as a spreadsheet reads it), the text gives the value itself; one digit
// fewer would not.
TEST(FieldEdit, FullRealReadsBackAsTheSameValue) {
  std::mt19937 random(20240519);
  for (int i = 0; i < 50000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = fullReal(value);
    ASSERT_LE(text.size(), maxFullRealLength) << text;
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), value) << text;
    const std::size_t letter = text.find('E');
    const std::size_t digits = letter - (text[0] == '-' ? 2 : 1);  // without the sign and the point
    if (digits > 2) {
      char shorter[32];
      std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits) - 2, static_cast<double>(value));
      EXPECT_NE(std::strtof(shorter, nullptr), value) << text << " is not the shortest: " << shorter;
    }
  }
}

TEST(FieldEdit, Integers) {
  struct Case {
    std::int64_t value;
    int width;
    const char* field;
  } cases[] = {
      {7, 2, " 7"},           {-5, 2, "-5"},           {-10, 2, "**"},      {0, 5, "    0"},
      {402530, 8, "  402530"}, {-1053015, 11, "   -1053015"}, {100, 2, "**"}, {-12345, 5, "*****"},
      {-2147483648LL, 11, "-2147483648"}, {2147483647, 10, "2147483647"}, {32767, 5, "32767"},
  };
  for (const Case& c : cases) EXPECT_EQ(integer(c.width, c.value), c.field) << c.value << " in I" << c.width;
}

TEST(FieldEdit, Text) {
  EXPECT_EQ(text(4, "ABCDEFGH"), "ABCD");
  EXPECT_EQ(text(10, "ABCDEFGH"), "  ABCDEFGH");
  EXPECT_EQ(text(8, "S0001   "), "S0001   ");
  EXPECT_EQ(text(3, ""), "   ");
}

// The fast rounding of 32-bit reals against the general (16-digit text) one.
TEST(FieldEdit, FastRoundingAgreesWithTheGeneralOne) {
  std::mt19937 random(12345);
  for (int i = 0; i < 2000000; ++i) {
    const float v = std::fabs(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    if (!std::isfinite(v)) continue;
    const int decimals = static_cast<int>(random() % 10);
    const Notation n = (i & 1) ? Notation::fixed : Notation::exponent;
    if (n == Notation::exponent && decimals == 0) continue;
    ASSERT_EQ(roundDecimal(v, n, decimals), roundDecimal(static_cast<double>(v), n, decimals, 7))
        << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(v) << std::dec << " d=" << decimals;
  }
}

// Every positive float, E15.8 and F11.4 (a few minutes): run by hand with
// --gtest_also_run_disabled_tests after touching the fast rounding.
TEST(FieldEdit, DISABLED_FastRoundingAgreesForEveryFloat) {
  for (std::uint32_t bits = 1; bits < 0x7F800000u; ++bits) {
    const float v = std::bit_cast<float>(bits);
    ASSERT_EQ(roundDecimal(v, Notation::exponent, 8), roundDecimal(static_cast<double>(v), Notation::exponent, 8, 7))
        << std::hex << bits;
    ASSERT_EQ(roundDecimal(v, Notation::fixed, 4), roundDecimal(static_cast<double>(v), Notation::fixed, 4, 7))
        << std::hex << bits;
  }
}

}  // namespace
}  // namespace vnt
