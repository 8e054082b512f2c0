#include "writers/text_search.h"

namespace vnt {

void convertCase(char* text, std::int16_t length, std::int16_t mode) {
  if (mode != toUpperCase && mode != toLowerCase) return;
  const unsigned char first = mode == toUpperCase ? 'a' : 'A';
  const unsigned char last = mode == toUpperCase ? 'z' : 'Z';
  const int shift = mode == toUpperCase ? -32 : 32;
  for (std::int16_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= first && c <= last) text[i] = static_cast<char>(c + shift);
  }
}

std::int16_t findPattern(const char* text, std::int32_t textLength, const char* pattern,
                         std::int16_t patternLength, char wildcard) {
  const std::int32_t candidates = textLength - patternLength + 1;
  if (candidates <= 0) return -1;
  if (pattern[0] == wildcard) return -2;
  for (std::int32_t p = 0; p < candidates; ++p) {
    std::int16_t i = 0;
    while (i < patternLength && (pattern[i] == wildcard || pattern[i] == text[p + i])) ++i;
    if (i == patternLength) return static_cast<std::int16_t>(p + 1);
  }
  return 0;
}

}  // namespace vnt
