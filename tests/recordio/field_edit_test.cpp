// Output editing of single fields: the fixed texts every writer relies on,
// and a randomized comparison of Fw.d / Ew.d against an independent,
// string-based computation from the exact decimal value of each float.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "recordio/field_edit.h"

namespace vnt {
namespace {

std::string fixed(int w, int d, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  editFixed(s.data(), w, d, v);
  return s;
}
std::string fixed(int w, int d, double v) {
  std::string s(static_cast<std::size_t>(w), '?');
  editFixed(s.data(), w, d, v);
  return s;
}
std::string exponent(int w, int d, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  editExponent(s.data(), w, d, v);
  return s;
}
std::string exponent(int w, int d, double v) {
  std::string s(static_cast<std::size_t>(w), '?');
  editExponent(s.data(), w, d, v);
  return s;
}
std::string integer(int w, std::int64_t v) {
  std::string s(static_cast<std::size_t>(w), '?');
  editInteger(s.data(), w, v);
  return s;
}
std::string text(int w, std::string_view v) {
  std::string s(static_cast<std::size_t>(w), '?');
  editText(s.data(), w, v);
  return s;
}

struct RealCase {
  float value;
  char descriptor;  // 'E' or 'F'
  int width;
  int decimals;
  const char* field;
};

// Examples of the editing rules ("." in a field is the point,
// blanks are blanks).
const RealCase realEditingExamples[] = {
    {12.5f, 'E', 14, 7, "  .1250000E+02"},
    {-3.25f, 'E', 14, 7, " -.3250000E+01"},
    {0.0f, 'E', 14, 7, "  .0000000E+00"},
    {0.001f, 'E', 14, 7, "  .1000000E-02"},
    {123456.789f, 'E', 14, 7, "  .1234568E+06"},
    {1.0E31f, 'E', 14, 7, "  .1000000E+32"},
    {12.5f, 'E', 15, 8, "  .12500000E+02"},
    {-0.5f, 'E', 15, 8, " -.50000000E+00"},
    {1.0E31f, 'E', 15, 8, "  .10000000E+32"},
    {12.5f, 'F', 11, 3, "     12.500"},
    {1234.5678f, 'F', 11, 3, "   1234.568"},
    {0.0f, 'F', 11, 3, "       .000"},
    {-0.0006f, 'F', 11, 3, "      -.001"},
    {-0.0004f, 'F', 11, 3, "       .000"},
    {-3.25f, 'F', 12, 5, "    -3.25000"},
    {1.0E31f, 'F', 12, 5, "************"},
    {0.5f, 'F', 14, 6, "       .500000"},
    {-105.25f, 'F', 14, 6, "   -105.250000"},
    {123456.789f, 'F', 16, 5, "    123456.80000"},
    // Rounding that carries into a new digit, halves away from zero, no
    // decimals, negative values that round to zero (no sign), negative zero,
    // and fields just wide enough or too narrow.
    {9.9996f, 'F', 11, 3, "     10.000"},
    {0.9996f, 'F', 11, 3, "      1.000"},
    {-0.25f, 'F', 6, 3, " -.250"},
    {0.0f, 'F', 5, 0, "   0."},
    {0.4f, 'F', 5, 0, "   0."},
    {-0.4f, 'F', 5, 0, "   0."},
    {0.6f, 'F', 5, 0, "   1."},
    {-2.5f, 'F', 5, 0, "  -3."},
    {-0.0f, 'E', 14, 7, "  .0000000E+00"},
    {-0.0f, 'F', 11, 3, "       .000"},
    {0.00004f, 'F', 11, 3, "       .000"},  // beyond one place past the last decimal
    {99999.9921875f, 'E', 14, 7, "  .9999999E+05"},
    {9.99994f, 'E', 14, 5, "    .99999E+01"},
    {9.999996f, 'E', 14, 5, "    .10000E+02"},
    {1.0E-10f, 'E', 15, 8, "  .10000000E-09"},
    {-1.0E-10f, 'E', 14, 7, " -.1000000E-09"},
    {12345.0f, 'F', 8, 3, "********"},
    {-123.5f, 'F', 8, 3, "-123.500"},
    {-1234.5f, 'F', 8, 3, "********"},
    {-0.5f, 'E', 13, 8, "*************"},
};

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

// --- Independent reference ---------------------------------------------------------

// The exact decimal value of a float as 0.<digits> x 10^point, digits without
// leading or trailing zeros, computed with plain big-number arithmetic.
struct ExactDecimal {
  std::string digits;
  int point = 0;
};

ExactDecimal exactDecimal(float value) {
  int e = 0;
  const float fraction = std::frexp(std::fabs(value), &e);
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  int power = e - 24;  // |value| = mantissa x 2^power
  // Base 10^9 limbs, least significant first.
  std::vector<std::uint32_t> limbs{static_cast<std::uint32_t>(mantissa % 1000000000),
                                   static_cast<std::uint32_t>(mantissa / 1000000000)};
  auto multiply = [&](std::uint32_t by) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * by + carry;
      limb = static_cast<std::uint32_t>(t % 1000000000);
      carry = t / 1000000000;
    }
    while (carry) {
      limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000));
      carry /= 1000000000;
    }
  };
  int decimalShift = 0;  // value = N x 10^-decimalShift
  if (power >= 0) {
    for (int i = 0; i < power; ++i) multiply(2);
  } else {
    for (int i = 0; i < -power; ++i) multiply(5);
    decimalShift = -power;
  }
  std::string n;
  for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
    std::string part = std::to_string(*it);
    if (!n.empty()) part.insert(0, 9 - part.size(), '0');
    if (!(n.empty() && *it == 0)) n += part;
  }
  ExactDecimal result;
  result.point = static_cast<int>(n.size()) - decimalShift;
  while (!n.empty() && n.back() == '0') n.pop_back();
  result.digits = n;
  return result;
}

// Rounds a digit string half up to `keep` digits; returns true on a carry
// out of the first digit (the string is then "1").
bool roundDigits(std::string& digits, int keep) {
  if (static_cast<int>(digits.size()) <= keep) return false;
  const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  if (!up) return false;
  for (int i = keep - 1; i >= 0; --i) {
    if (digits[static_cast<std::size_t>(i)] == '9') {
      digits[static_cast<std::size_t>(i)] = '0';
    } else {
      ++digits[static_cast<std::size_t>(i)];
      return false;
    }
  }
  digits.assign(1, '1');
  return true;
}

std::string referenceField(float value, char descriptor, int width, int decimals) {
  std::string body;
  const bool negative = std::signbit(value);
  ExactDecimal x = exactDecimal(value);
  std::string digits = x.digits;
  int point = x.point;
  if (!digits.empty() && roundDigits(digits, 16)) ++point;
  if (digits.empty()) point = 0;

  if (descriptor == 'E') {
    if (!digits.empty() && roundDigits(digits, std::min(decimals, 7))) ++point;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::string mantissa = digits;
    mantissa.resize(static_cast<std::size_t>(decimals), '0');
    char exp[24];
    std::snprintf(exp, sizeof exp, "E%c%02d", point < 0 ? '-' : '+', std::abs(point));
    if (negative && !digits.empty()) body += '-';
    body.append(".").append(mantissa).append(exp);
  } else {
    int shown = decimals + point;
    if (digits.empty() || shown < 0) {
      digits.clear();
    } else if (roundDigits(digits, std::min(shown, 7))) {
      ++point;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) {
      body = decimals == 0 ? "0." : ".";
      body.append(static_cast<std::size_t>(decimals), '0');
    } else {
      shown = decimals + point;
      std::string all = digits;
      all.resize(static_cast<std::size_t>(shown), '0');
      std::string whole, fraction;
      if (point > 0) {
        whole = all.substr(0, static_cast<std::size_t>(point));
        fraction = all.substr(static_cast<std::size_t>(point));
      } else {
        fraction.assign(static_cast<std::size_t>(-point), '0');
        fraction += all;
      }
      if (negative) body += '-';
      body.append(whole).append(".").append(fraction);
    }
  }
  if (static_cast<int>(body.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

struct Descriptor {
  char kind;
  int width;
  int decimals;
};
const Descriptor descriptorsUsed[] = {
    {'E', 15, 8}, {'E', 14, 7}, {'E', 12, 3}, {'F', 11, 3}, {'F', 16, 5}, {'F', 11, 4},
    {'F', 14, 6}, {'F', 12, 5}, {'F', 10, 0}, {'F', 13, 2}, {'F', 20, 9},
};

void expectMatchesReference(float v) {
  for (const Descriptor& d : descriptorsUsed) {
    const std::string got = d.kind == 'E' ? exponent(d.width, d.decimals, v) : fixed(d.width, d.decimals, v);
    const std::string want = referenceField(v, d.kind, d.width, d.decimals);
    ASSERT_EQ(got, want) << d.kind << d.width << "." << d.decimals << " of bits 0x" << std::hex
                         << std::bit_cast<std::uint32_t>(v);
  }
}

TEST(FieldEditReference, ReferenceGivesTheExactTextsOfTheExamples) {
  for (const RealCase& c : realEditingExamples)
    EXPECT_EQ(referenceField(c.value, c.descriptor, c.width, c.decimals), c.field) << c.value;
}

TEST(FieldEditReference, RandomFloatsOfEveryMagnitude) {
  std::mt19937 random(20240501);
  for (int i = 0; i < 60000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(v)) continue;
    expectMatchesReference(v);
  }
}

TEST(FieldEditReference, RandomFloatsOfTheMagnitudesDataHolds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> decade(-8.0, 9.0);
  for (int i = 0; i < 60000; ++i) {
    const float v = static_cast<float>(std::pow(10.0, decade(random)) * (random() & 1 ? -1 : 1));
    expectMatchesReference(v);
  }
}

// Floats next to every kind of half-way point: m-digit numbers plus one half
// unit, for every shown digit count, and powers of ten.
TEST(FieldEditReference, FloatsAroundRoundingBoundaries) {
  std::mt19937 random(99);
  for (int i = 0; i < 40000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 8);
    const double low = std::pow(10.0, digits - 1);
    const double d = std::floor(low + (low * 9.0) * (random() / 4294967296.0));
    const int scale = static_cast<int>(random() % 30) - 18;
    const float boundary = static_cast<float>((d + 0.5) * std::pow(10.0, scale));
    float v = boundary;
    for (int step = 0; step < 3; ++step) v = std::nextafter(v, 0.0f);
    for (int step = 0; step < 7; ++step, v = std::nextafter(v, std::numeric_limits<float>::max()))
      expectMatchesReference(v);
  }
  for (int p = -44; p <= 38; ++p) {
    float v = static_cast<float>(std::pow(10.0, p));
    for (int step = 0; step < 3; ++step) v = std::nextafter(v, 0.0f);
    for (int step = 0; step < 7; ++step, v = std::nextafter(v, std::numeric_limits<float>::max()))
      expectMatchesReference(v);
  }
}

// The fast rounding of 32-bit reals against the general (16-digit text) one.
TEST(FieldEditReference, FastRoundingAgreesWithTheGeneralOne) {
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
TEST(FieldEditReference, DISABLED_FastRoundingAgreesForEveryFloat) {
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
