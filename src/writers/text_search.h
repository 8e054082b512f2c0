// Two small text operations on fixed character fields: changing the case of
// letters in place, and finding a pattern that may hold a wildcard.
#pragma once

#include <cstdint>

namespace vnt {

constexpr std::int16_t toUpperCase = 1;
constexpr std::int16_t toLowerCase = 2;

// Changes the first `length` characters in place: mode 1 turns a-z into
// capitals, mode 2 turns A-Z into small letters. Every other character, any
// other mode and a length below 1 leave the text as it is.
void convertCase(char* text, std::int16_t length, std::int16_t mode);

// The first position p (1-based) at which every pattern character equals the
// wildcard or the text character at p + i - 1; 0 when there is none. -1 when
// the pattern is longer than the text, -2 when the pattern begins with the
// wildcard (neither searches).
std::int16_t findPattern(const char* text, std::int32_t textLength, const char* pattern,
                         std::int16_t patternLength, char wildcard);

}  // namespace vnt
