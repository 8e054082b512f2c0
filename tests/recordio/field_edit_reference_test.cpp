// Fw.d and Ew.d of many floats (random ones of every magnitude, the
// magnitudes data holds, and neighbours of every kind of rounding boundary)
// against an independent, string-based computation from the exact decimal
// value of each float. The reference is slow: these sweeps take minutes under
// the sanitizers, and run in the builds without them only (the editing itself
// is tested under the sanitizers in field_edit_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "edited_fields.h"

namespace vnt {
namespace {

using testing::exponent;
using testing::fixed;
using testing::RealCase;
using testing::realEditingExamples;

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

}  // namespace
}  // namespace vnt
