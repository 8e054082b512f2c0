#include "recordio/field_read.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vnt {
namespace {

bool isIgnoredBlank(char c) { return c == ' ' || c == '\t'; }

// The field without its blanks (BN); numeric fields are short, so a small
// fixed buffer will do and anything longer is cut (its blanks are gone and it
// could not fit a 10-character F field anyway).
struct Squeezed {
  char text[160];
  std::size_t size = 0;
  explicit Squeezed(std::string_view field) {
    for (char c : field)
      if (!isIgnoredBlank(c) && size < sizeof text) text[size++] = c;
  }
  std::string_view view() const { return {text, size}; }
};

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

// Digits in a radix; false on an empty or bad digit string. The value is
// clamped far beyond any receiving integer, so overflow shows as a range error.
bool parseDigits(std::string_view digits, int radix, std::int64_t& value) {
  if (digits.empty()) return false;
  constexpr std::int64_t ceiling = std::int64_t{1} << 40;
  value = 0;
  for (char c : digits) {
    const int d = digitValue(c);
    if (d >= radix) return false;
    value = value * radix + d;
    if (value > ceiling) value = ceiling;
  }
  return true;
}

}  // namespace

bool readIntegerField(std::string_view field, std::int64_t low, std::int64_t high, std::int64_t& value) {
  const Squeezed squeezed(field);
  std::string_view s = squeezed.view();
  if (s.empty()) {
    value = 0;
    return low <= 0 && 0 <= high;
  }
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int radix = 10;
  if (const auto hash = s.find('#'); hash != std::string_view::npos) {
    if (hash == 0) {
      radix = 16;
    } else {
      std::int64_t r = 0;
      if (!parseDigits(s.substr(0, hash), 10, r) || r < 2 || r > 36) return false;
      radix = static_cast<int>(r);
    }
    s.remove_prefix(hash + 1);
  }
  std::int64_t magnitude = 0;
  if (!parseDigits(s, radix, magnitude)) return false;
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result < low || result > high) return false;
  value = result;
  return true;
}

bool readRealField(std::string_view field, int decimals, float& value) {
  const Squeezed squeezed(field);
  const std::string_view s = squeezed.view();
  if (s.empty()) {
    value = 0.0f;
    return true;
  }
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';

  // Mantissa digits (leading zeros dropped), the position of the point.
  std::string mantissa;
  mantissa.reserve(s.size());
  bool sawPoint = false;
  bool sawDigit = false;
  long long pointShift = 0;  // digits after the point
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      sawDigit = true;
      if (sawPoint) ++pointShift;
      if (!(mantissa.empty() && c == '0')) mantissa += c;
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
  }
  if (!sawDigit) return false;

  long long exponent = 0;
  if (i < s.size()) {
    const char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') ++i;
    else if (c != '+' && c != '-') return false;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    if (i == s.size()) return false;  // an exponent without digits
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (!sawPoint) pointShift = decimals;

  if (mantissa.empty()) {
    value = negative ? -0.0f : 0.0f;
    return true;
  }
  // value = 0.mantissa x 10^(mantissa digits - pointShift + exponent)
  const long long scale = exponent - pointShift;
  const long long magnitudeOrder = static_cast<long long>(mantissa.size()) + scale;  // the value < 10^this
  if (magnitudeOrder > 40) return false;
  if (magnitudeOrder < -50) {
    value = negative ? -0.0f : 0.0f;
    return true;
  }
  std::string text = mantissa;
  text += 'e';
  text += std::to_string(scale);
  double parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc()) return false;
  const float narrowed = static_cast<float>(parsed);
  if (std::isinf(narrowed)) return false;
  value = negative ? -narrowed : narrowed;
  return true;
}

}  // namespace vnt
