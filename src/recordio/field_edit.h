// Output editing of one field: each function writes exactly `width`
// characters at `out`, right-justified, or `width` asterisks when the edited
// text does not fit. No allocation, no stream or printf machinery: these run
// millions of times per conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vnt {

// Copies a few characters (a field, a literal, a short record) without a
// library call: up to 32 of them by two overlapping fixed-size moves.
inline void copyCharacters(char* to, const char* from, std::size_t n) {
  if (n < 4) {
    if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  } else if (n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else {
    std::memcpy(to, from, n);
  }
}

// Iw: optional "-", digits without leading zeros ("0" for zero).
void editInteger(char* out, int width, std::int64_t value);

// Aw: a shorter value is preceded by blanks; a longer one is cut to its
// first `width` characters.
void editText(char* out, int width, std::string_view value);

// Fw.d and Ew.d. A 32-bit real shows at most 7 significant digits, a 64-bit
// real at most 16. Infinities and NaN fill the field with asterisks.
void editFixed(char* out, int width, int decimals, float value);
void editFixed(char* out, int width, int decimals, double value);
void editExponent(char* out, int width, int decimals, float value);
void editExponent(char* out, int width, int decimals, double value);

// A 32-bit real written in full where a field is too narrow for it: an
// optional "-", the fewest significant digits that read back as the same
// 32-bit real (the first, the point, then the others or "0"), "E", the
// exponent's sign and at least two digits: 1.0E+10, -2.5E+09, 3.4028235E+38.
// The point is always there, so that readers taking a number without a point
// as a count of last decimals read it right too. `value` is finite; returns
// the length (at most maxFullRealLength).
inline constexpr std::size_t maxFullRealLength = 15;
std::size_t editFullReal(char* out, float value);

// --- The decimal conversion behind Fw.d and Ew.d (exposed for testing) --------

enum class Notation : std::uint8_t { fixed, exponent };

// A rounded magnitude: 0.<digits, written with `count` digits> x 10^exponent.
// digits == 0 means no nonzero digit shows (zero, or rounded away).
struct RoundedDecimal {
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
  bool operator==(const RoundedDecimal&) const = default;
};

// The value converted to 16 significant digits, then rounded once, half up,
// to the digits the descriptor shows (d + exponent for fixed, d for
// exponent), but to no more than maxDigits. A carry out of the first digit
// gives digits 1, count 1 and a raised exponent. `magnitude` is finite, >= 0.
RoundedDecimal roundDecimal(double magnitude, Notation notation, int decimals, int maxDigits);

// The same for a 32-bit real (maxDigits 7), computed the fast way; falls
// back to the general one when the value lies too close to a rounding
// boundary for the fast arithmetic to decide.
RoundedDecimal roundDecimal(float magnitude, Notation notation, int decimals);

}  // namespace vnt
