#include "recordio/field_edit.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vnt {
namespace {

constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// 10^k as long double for k in [-64, 64]. Exact up to 10^27; elsewhere within
// a few units of the last place, far below what the fast rounding needs.
constexpr int tableReach = 64;
constexpr std::array<long double, 2 * tableReach + 1> longPowersOfTen = [] {
  std::array<long double, 2 * tableReach + 1> p{};
  long double v = 1.0L;
  for (int k = 0; k <= tableReach; ++k) {
    p[tableReach + k] = v;
    p[tableReach - k] = 1.0L / v;
    v *= 10.0L;
  }
  return p;
}();

long double tenTo(int k) { return longPowersOfTen[static_cast<std::size_t>(k + tableReach)]; }

void fillAsterisks(char* out, int width) {
  if (width > 0) std::memset(out, '*', static_cast<std::size_t>(width));
}

// Writes `count` digits of `value` (zero-padded on the left) at out.
void putDigits(char* out, std::uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

void editFixedRounded(char* out, int width, int decimals, bool negative, const RoundedDecimal& r) {
  if (decimals < 0) return fillAsterisks(out, width);
  if (r.digits == 0) {
    // No nonzero digit shows: no sign, and "0." only when there are no
    // decimals to carry the point.
    const int length = decimals == 0 ? 2 : decimals + 1;
    if (length > width) return fillAsterisks(out, width);
    char* p = out;
    p = std::fill_n(p, width - length, ' ');
    if (decimals == 0) *p++ = '0';
    *p++ = '.';
    std::fill_n(p, decimals, '0');
    return;
  }
  const int integerDigits = r.exponent > 0 ? r.exponent : 0;
  const int length = (negative ? 1 : 0) + integerDigits + 1 + decimals;
  if (length > width) return fillAsterisks(out, width);

  char digits[20];
  putDigits(digits, r.digits, r.count);
  int next = 0;  // index into the shown digit stream; beyond r.count it is "0"
  auto take = [&]() { return next < r.count ? digits[next++] : (++next, '0'); };

  char* p = std::fill_n(out, width - length, ' ');
  if (negative) *p++ = '-';
  for (int i = 0; i < integerDigits; ++i) *p++ = take();
  *p++ = '.';
  const int leadingZeros = r.exponent < 0 ? -r.exponent : 0;
  for (int i = 0; i < decimals; ++i) *p++ = i < leadingZeros ? '0' : take();
}

void editExponentRounded(char* out, int width, int decimals, bool negative, const RoundedDecimal& r) {
  if (decimals < 1) return fillAsterisks(out, width);
  const int exponent = r.digits == 0 ? 0 : r.exponent;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > 999) return fillAsterisks(out, width);
  const bool signed_ = negative && r.digits != 0;
  const int length = (signed_ ? 1 : 0) + 1 + decimals + 4;
  if (length > width) return fillAsterisks(out, width);

  char* p = std::fill_n(out, width - length, ' ');
  if (signed_) *p++ = '-';
  *p++ = '.';
  if (r.digits == 0) {
    p = std::fill_n(p, decimals, '0');
  } else {
    putDigits(p, r.digits, r.count);
    p = std::fill_n(p + r.count, decimals - r.count, '0');
  }
  if (magnitude <= 99) {
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    putDigits(p, static_cast<std::uint64_t>(magnitude), 2);
  } else {
    // Three exponent digits take the place of the letter.
    *p++ = exponent < 0 ? '-' : '+';
    putDigits(p, static_cast<std::uint64_t>(magnitude), 3);
  }
}

// The shown digit count (before the cap) for a value with this exponent;
// negative when the value lies wholly beyond the last decimal.
int shownDigits(Notation notation, int decimals, int exponent) {
  return notation == Notation::fixed ? decimals + exponent : decimals;
}

}  // namespace

void editInteger(char* out, int width, std::int64_t value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  const int length = static_cast<int>(end - p);
  if (length > width) return fillAsterisks(out, width);
  std::memcpy(std::fill_n(out, width - length, ' '), p, static_cast<std::size_t>(length));
}

void editText(char* out, int width, std::string_view value) {
  if (width <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
  if (value.size() >= w) {
    std::memcpy(out, value.data(), w);
  } else {
    char* p = std::fill_n(out, w - value.size(), ' ');
    if (!value.empty()) std::memcpy(p, value.data(), value.size());
  }
}

RoundedDecimal roundDecimal(double magnitude, Notation notation, int decimals, int maxDigits) {
  if (magnitude == 0.0) return {};
  // 16 significant digits, correctly rounded: "d.ddddddddddddddde+XX".
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15);
  char digits[16];
  digits[0] = text[0];
  std::memcpy(digits + 1, text + 2, 15);
  int power = 0;
  std::from_chars(text + 18 + (text[18] == '+' ? 1 : 0), result.ptr, power);
  int exponent = power + 1;

  const int wanted = shownDigits(notation, decimals, exponent);
  if (wanted < 0) return {};
  const int kept = wanted < maxDigits ? wanted : (maxDigits < 16 ? maxDigits : 16);
  std::uint64_t q = 0;
  for (int i = 0; i < kept; ++i) q = q * 10 + static_cast<std::uint64_t>(digits[i] - '0');
  if (kept < 16 && digits[kept] >= '5') ++q;
  if (q == 0) return {};
  if (q >= powersOfTen[static_cast<std::size_t>(kept)]) return {1, 1, exponent + 1};
  return {q, kept, exponent};
}

RoundedDecimal roundDecimal(float magnitude, Notation notation, int decimals) {
  if (magnitude == 0.0f) return {};
  // magnitude lies in [2^e2, 2^(e2+1)), so floor(log10) is k or k + 1.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
  int e2 = static_cast<int>((bits >> 23) & 0xFF) - 127;
  if (e2 == -127) {
    int e = 0;
    std::frexp(magnitude, &e);
    e2 = e - 1;
  }
  int k = (e2 * 78913) >> 18;  // floor(e2 * log10(2))
  const long double v = magnitude;
  if (v >= tenTo(k + 1)) ++k;
  const int exponent = k + 1;

  const int wanted = shownDigits(notation, decimals, exponent);
  if (wanted < 0) return {};
  const int kept = wanted < 7 ? wanted : 7;
  // x has `kept` digits before its point. The 16-digit step can only matter
  // when the rest lies within 5e-10 of one half; the arithmetic is good to
  // about 1e-11 here, so near that point the exact path decides.
  const long double x = v * tenTo(kept - exponent);
  const std::uint64_t whole = static_cast<std::uint64_t>(x);
  const long double rest = x - static_cast<long double>(whole);
  if (rest > 0.5L - 1e-9L && rest < 0.5L + 1e-9L)
    return roundDecimal(static_cast<double>(magnitude), notation, decimals, 7);
  const std::uint64_t q = whole + (rest > 0.5L ? 1 : 0);
  if (q == 0) return {};
  if (q >= powersOfTen[static_cast<std::size_t>(kept)]) return {1, 1, exponent + 1};
  return {q, kept, exponent};
}

void editFixed(char* out, int width, int decimals, float value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editFixedRounded(out, width, decimals, std::signbit(value),
                   roundDecimal(std::fabs(value), Notation::fixed, decimals));
}

void editFixed(char* out, int width, int decimals, double value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editFixedRounded(out, width, decimals, std::signbit(value),
                   roundDecimal(std::fabs(value), Notation::fixed, decimals, 16));
}

void editExponent(char* out, int width, int decimals, float value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editExponentRounded(out, width, decimals, std::signbit(value),
                      roundDecimal(std::fabs(value), Notation::exponent, decimals));
}

void editExponent(char* out, int width, int decimals, double value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editExponentRounded(out, width, decimals, std::signbit(value),
                      roundDecimal(std::fabs(value), Notation::exponent, decimals, 16));
}

}  // namespace vnt
