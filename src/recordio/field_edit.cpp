#include "recordio/field_edit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vnt {

// The editing of a 32-bit real (editFixed, editExponent) runs for every value
// of a conversion. Each of the two is compiled once with its whole usual path
// built in (the helpers marked always_inline) and kept out of its callers
// (noinline), so that the compiler's view of the callers cannot split it up:
// left to itself, it did, differently as the callers changed, at up to a
// tenth more cost per field.

namespace {

constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

void fillAsterisks(char* out, int width) {
  if (width > 0) std::memset(out, '*', static_cast<std::size_t>(width));
}

constexpr std::array<char, 200> digitPairs = [] {
  std::array<char, 200> p{};
  for (int i = 0; i < 100; ++i) {
    p[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    p[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return p;
}();

// Writes `count` digits of `value` (zero-padded on the left) at out, two at
// a time, in 32-bit arithmetic when the value allows.
template <class Unsigned>
void putDigitsAs(char* out, Unsigned value, int count) {
  while (count >= 2) {
    const auto pair = static_cast<std::size_t>(value % 100);
    value /= 100;
    count -= 2;
    std::memcpy(out + count, digitPairs.data() + 2 * pair, 2);
  }
  if (count == 1) out[0] = static_cast<char>('0' + value % 10);
}

// The 8 decimal digits of v < 10^8 at out.
[[gnu::always_inline]] inline void putEightDigits(char* out, std::uint32_t v) {
  const std::uint32_t high = v / 10000;
  const std::uint32_t low = v % 10000;
  std::memcpy(out, digitPairs.data() + 2 * (high / 100), 2);
  std::memcpy(out + 2, digitPairs.data() + 2 * (high % 100), 2);
  std::memcpy(out + 4, digitPairs.data() + 2 * (low / 100), 2);
  std::memcpy(out + 6, digitPairs.data() + 2 * (low % 100), 2);
}

void putDigits(char* out, std::uint64_t value, int count) {
  // Eight digits at a time from the right while the value needs 64 bits.
  while (value > 0xFFFFFFFFu && count > 8) {
    count -= 8;
    putEightDigits(out + count, static_cast<std::uint32_t>(value % 100000000));
    value /= 100000000;
  }
  if (value <= 0xFFFFFFFFu)
    putDigitsAs(out, static_cast<std::uint32_t>(value), count);
  else
    putDigitsAs(out, value, count);
}

// The blanks that right-justify a field: `count` of them at out. Fields are
// at least 8 wide and their blanks few, so one 8- or 16-byte store usually
// does (whatever it puts beyond the blanks is overwritten by the text).
char* putBlanks(char* out, int width, int count) {
  if (count <= 8 && width >= 8)
    std::memcpy(out, "        ", 8);
  else if (count <= 16 && width >= 16)
    std::memcpy(out, "                ", 16);
  else if (count > 0)
    std::memset(out, ' ', static_cast<std::size_t>(count));
  return out + count;
}

// Fw.d when no nonzero digit shows: no sign, and "0." only when there are no
// decimals to carry the point.
void editFixedZero(char* out, int width, int decimals) {
  const int length = decimals == 0 ? 2 : decimals + 1;
  if (length > width) return fillAsterisks(out, width);
  char* p = putBlanks(out, width, width - length);
  if (decimals == 0) *p++ = '0';
  *p++ = '.';
  for (int i = 0; i < decimals; ++i) *p++ = '0';
}

[[gnu::always_inline]] inline void editFixedRounded(char* out, int width, int decimals, bool negative,
                                                    const RoundedDecimal& r) {
  if (decimals < 0) return fillAsterisks(out, width);
  if (r.digits == 0) return editFixedZero(out, width, decimals);
  const int integerDigits = r.exponent > 0 ? r.exponent : 0;
  const int length = (negative ? 1 : 0) + integerDigits + 1 + decimals;
  if (length > width) return fillAsterisks(out, width);

  if (integerDigits <= 8 && decimals <= 8 && width <= 24) {
    // The common fields, put together right-aligned in a fixed area with
    // fixed-size moves instead of a loop per digit: the shown digits as one
    // number of units of the last decimal (below 10^16), its 16 digits
    // split at the point; the zeros ahead of the integer digits are then
    // blanked out.
    const std::uint64_t units = r.digits * powersOfTen[static_cast<std::size_t>(decimals + r.exponent - r.count)];
    char digits[16];
    putEightDigits(digits, static_cast<std::uint32_t>(units / 100000000));
    putEightDigits(digits + 8, static_cast<std::uint32_t>(units % 100000000));
    char field[40];
    std::memset(field, ' ', sizeof field);
    char* const end = field + sizeof field;
    char* const point = end - decimals - 1;
    std::memcpy(end - 8, digits + 8, 8);                 // the decimals (and some digits ahead)
    std::memcpy(point - 8, digits + 8 - decimals, 8);    // integer digits, zeros ahead
    *point = '.';
    char* const first = point - integerDigits;
    std::memcpy(first - 8, "        ", 8);
    if (negative) first[-1] = '-';
    return copyCharacters(out, end - width, static_cast<std::size_t>(width));
  }
  char* p = putBlanks(out, width, width - length);
  if (negative) *p++ = '-';
  if (integerDigits + decimals <= 19) {
    // The shown digits as one number of units of the last decimal (below
    // 10^19), split at the point.
    const std::uint64_t units = r.digits * powersOfTen[static_cast<std::size_t>(decimals + r.exponent - r.count)];
    const std::uint64_t unit = powersOfTen[static_cast<std::size_t>(decimals)];
    putDigits(p, units / unit, integerDigits);
    p += integerDigits;
    *p++ = '.';
    putDigits(p, units % unit, decimals);
    return;
  }
  // Wider fields: digit by digit.
  char digits[20];
  putDigits(digits, r.digits, r.count);
  int next = 0;  // index into the shown digit stream; beyond r.count it is "0"
  auto take = [&]() { return next < r.count ? digits[next++] : (++next, '0'); };
  for (int i = 0; i < integerDigits; ++i) *p++ = take();
  *p++ = '.';
  const int leadingZeros = r.exponent < 0 ? -r.exponent : 0;
  for (int i = 0; i < decimals; ++i) *p++ = i < leadingZeros ? '0' : take();
}

[[gnu::always_inline]] inline void editExponentRounded(char* out, int width, int decimals, bool negative,
                                                       const RoundedDecimal& r) {
  if (decimals < 1) return fillAsterisks(out, width);
  const int exponent = r.digits == 0 ? 0 : r.exponent;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > 999) return fillAsterisks(out, width);
  const bool signed_ = negative && r.digits != 0;
  const int length = (signed_ ? 1 : 0) + 1 + decimals + 4;
  if (length > width) return fillAsterisks(out, width);

  char* p = putBlanks(out, width, width - length);
  if (signed_) *p++ = '-';
  *p++ = '.';
  if (decimals >= 4 && decimals <= 8) {
    // The mantissa in one 8-digit piece, its shown digits followed by zeros;
    // what lands beyond it is overwritten by the exponent.
    const std::uint64_t scaled = r.digits * powersOfTen[static_cast<std::size_t>(8 - r.count)];
    putEightDigits(p, static_cast<std::uint32_t>(scaled));
    p += decimals;
  } else {
    putDigits(p, r.digits, r.count);
    p += r.count;
    for (int i = r.count; i < decimals; ++i) *p++ = '0';
  }
  if (magnitude <= 99) {
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    std::memcpy(p, digitPairs.data() + 2 * magnitude, 2);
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
  char* p = digits + sizeof digits;
  // Counted rather than taken from the pointers, so that the compiler knows
  // the text is never empty (and the copy below never huge).
  int length = 0;
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++length;
  } while (magnitude != 0);
  if (value < 0) {
    *--p = '-';
    ++length;
  }
  if (length > width) return fillAsterisks(out, width);
  copyCharacters(putBlanks(out, width, width - length), p, static_cast<std::size_t>(length));
}

void editText(char* out, int width, std::string_view value) {
  if (width <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
  if (value.size() >= w) {
    copyCharacters(out, value.data(), w);
  } else {
    char* p = putBlanks(out, width, static_cast<int>(w - value.size()));
    copyCharacters(p, value.data(), value.size());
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

namespace {

// A positive float as m x 2^e exactly (m below 2^24).
struct BinaryValue {
  std::uint64_t m;
  int e;
};

[[gnu::always_inline]] inline BinaryValue binaryValue(float magnitude) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  if (biased == 0) return {bits & 0x7FFFFFu, -149};
  return {(bits & 0x7FFFFFu) | 0x800000u, static_cast<int>(biased) - 150};
}

// m times a power of ten up to 10^12 (below 2^40) stays below 2^64.
constexpr int maxExactScale = 12;

// The decimal exponent of a 32-bit real by its binary exponent alone: a value
// m x 2^e with biased exponent b has exponent `low`, or low + 1 when its
// mantissa m reaches `threshold` (the value then reaches 10^low). Worked out
// once with 64-bit integers; `known` is false for the far-out exponents (and
// for subnormals) where they do not reach.
struct DecimalExponent {
  int low = 0;
  std::uint32_t threshold = 0;
  bool known = false;
};

constexpr std::array<DecimalExponent, 256> decimalExponents = [] {
  std::array<DecimalExponent, 256> table{};
  constexpr std::uint32_t never = 1u << 24;  // above every mantissa
  for (int b = 1; b < 255; ++b) {
    const int e = b - 150;               // value = m x 2^e, 2^23 <= m < 2^24
    const int e2 = b - 127;              // value in [2^e2, 2^(e2+1))
    const int k = (e2 * 78913) >> 18;    // floor(e2 * log10(2)): value >= 10^k
    const int p = k + 1;                 // does it reach 10^p?
    DecimalExponent& d = table[static_cast<std::size_t>(b)];
    d.low = p;
    if (p >= 0 && p <= 19 && e >= 0) {
      // m >= 10^p / 2^e, rounded up.
      const std::uint64_t power = powersOfTen[static_cast<std::size_t>(p)];
      const std::uint64_t t = e >= 64 ? 1 : (power >> e) + ((power & ((std::uint64_t{1} << e) - 1)) != 0 ? 1 : 0);
      d.threshold = t < never ? static_cast<std::uint32_t>(t) : never;
      d.known = true;
    } else if (p >= 0 && p <= 19) {
      // m >= 10^p x 2^-e.
      const int s = -e;
      const std::uint64_t power = powersOfTen[static_cast<std::size_t>(p)];
      d.threshold = s < 64 && power <= (never >> s) ? static_cast<std::uint32_t>(power << s) : never;
      d.known = true;
    } else if (p < 0 && e >= 0) {
      d.threshold = 0;  // at least 1
      d.known = true;
    } else if (p < 0 && -p <= 19 && -e < 64) {
      // m >= 2^-e / 10^-p, rounded up.
      const std::uint64_t power = powersOfTen[static_cast<std::size_t>(-p)];
      const std::uint64_t two = std::uint64_t{1} << -e;
      const std::uint64_t t = two / power + (two % power != 0 ? 1 : 0);
      d.threshold = t < never ? static_cast<std::uint32_t>(t) : never;
      d.known = true;
    }
  }
  return table;
}();

// The value times 10^scale as whole + rest / divisor, all exact; false when
// that does not fit 64 bits (divisor at most 2^62, so twice the rest fits).
[[gnu::always_inline]] inline bool scaleExactly(BinaryValue v, int scale, std::uint64_t& whole, std::uint64_t& rest,
                                                std::uint64_t& divisor) {
  if (scale > maxExactScale || scale < -18) return false;
  std::uint64_t a = v.m;
  std::uint64_t tens = 1;
  if (scale >= 0)
    a *= powersOfTen[static_cast<std::size_t>(scale)];
  else
    tens = powersOfTen[static_cast<std::size_t>(-scale)];
  if (v.e >= 0) {
    if (v.e >= 64 || a > (~std::uint64_t{0} >> v.e)) return false;
    a <<= v.e;
  }
  const int s = v.e < 0 ? -v.e : 0;
  if (s >= 62 || tens > (std::uint64_t{1} << (62 - s))) return false;
  divisor = tens << s;
  if (tens == 1) {
    // A power of two: shifts instead of a division.
    whole = a >> s;
    rest = a & (divisor - 1);
  } else {
    whole = a / divisor;
    rest = a % divisor;
  }
  return true;
}

// Rounding with exact 64-bit integer arithmetic, for the magnitudes data
// holds. Sets `handled` to false where the value is too large or too small
// for 64 bits, or lies so close below a half-way point that the 16-digit
// step decides.
[[gnu::always_inline]] inline RoundedDecimal roundExactly(float magnitude, Notation notation, int decimals,
                                                          bool& handled) {
  handled = true;
  const BinaryValue v = binaryValue(magnitude);
  const DecimalExponent& decimal = decimalExponents[std::bit_cast<std::uint32_t>(magnitude) >> 23];
  if (!decimal.known) {
    handled = false;
    return {};
  }
  const int exponent = decimal.low + (v.m >= decimal.threshold ? 1 : 0);

  const int wanted = shownDigits(notation, decimals, exponent);
  if (wanted < 0) return {};
  const int kept = wanted < 7 ? wanted : 7;
  // value x 10^scale has `kept` digits before its point.
  std::uint64_t whole = 0, rest = 0, divisor = 1;
  if (!scaleExactly(v, kept - exponent, whole, rest, divisor)) {
    handled = false;
    return {};
  }
  // A rest of a half or more rounds up. Just below a half, the value's
  // rounding to 16 significant digits (at least 9 digits beyond these) may
  // reach the half: within 2^-29 of it the general way decides.
  const std::uint64_t twice = 2 * rest;
  if (twice < divisor && divisor - twice <= (divisor >> 28)) {
    handled = false;
    return {};
  }
  const std::uint64_t q = whole + (twice >= divisor ? 1 : 0);
  if (q == 0) return {};
  if (q >= powersOfTen[static_cast<std::size_t>(kept)]) return {1, 1, exponent + 1};
  return {q, kept, exponent};
}

// roundDecimal for a 32-bit real.
[[gnu::always_inline]] inline RoundedDecimal roundFloat(float magnitude, Notation notation, int decimals) {
  if (magnitude == 0.0f) return {};
  bool handled = false;
  const RoundedDecimal exact = roundExactly(magnitude, notation, decimals, handled);
  if (handled) return exact;
  // Far-out magnitudes, and values right next to a half-way point: the
  // general conversion to 16 significant digits decides.
  return roundDecimal(static_cast<double>(magnitude), notation, decimals, 7);
}

}  // namespace

RoundedDecimal roundDecimal(float magnitude, Notation notation, int decimals) {
  return roundFloat(magnitude, notation, decimals);
}

[[gnu::noinline]] void editFixed(char* out, int width, int decimals, float value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editFixedRounded(out, width, decimals, std::signbit(value),
                   roundFloat(std::fabs(value), Notation::fixed, decimals));
}

void editFixed(char* out, int width, int decimals, double value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editFixedRounded(out, width, decimals, std::signbit(value),
                   roundDecimal(std::fabs(value), Notation::fixed, decimals, 16));
}

[[gnu::noinline]] void editExponent(char* out, int width, int decimals, float value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editExponentRounded(out, width, decimals, std::signbit(value),
                      roundFloat(std::fabs(value), Notation::exponent, decimals));
}

void editExponent(char* out, int width, int decimals, double value) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  editExponentRounded(out, width, decimals, std::signbit(value),
                      roundDecimal(std::fabs(value), Notation::exponent, decimals, 16));
}

std::size_t editFullReal(char* out, float value) {
  // The shortest digits that read back as the value: "d[.ddd]e[+-]dd".
  char buffer[32];
  const char* const text = buffer;
  const char* const end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* const letter = std::find(text, end, 'e');
  char* p = std::copy(text, letter, out);
  if (std::find(text, letter, '.') == letter) p = std::copy_n(".0", 2, p);
  *p++ = 'E';
  p = std::copy(letter + 1, end, p);
  return static_cast<std::size_t>(p - out);
}

}  // namespace vnt
