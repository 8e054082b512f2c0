#include "writers/dbf_field_names.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "writers/text_search.h"

namespace vnt {

namespace {

constexpr char nonLetterReplacement = 'X';
constexpr char characterReplacement = '_';
constexpr char nameFiller = '\0';

bool isCapitalLetter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 'A' && code <= 'Z';
}

bool isUsedBy(const Ident& name, std::span<const Ident> fixedNames, std::span<const Ident> columnNames) {
  return std::find(fixedNames.begin(), fixedNames.end(), name) != fixedNames.end() ||
         std::find(columnNames.begin(), columnNames.end(), name) != columnNames.end();
}

// The name's first characters followed by the digits of k, NUL-padded.
Ident numberedName(const Ident& name, int k) {
  const std::string digits = std::to_string(k);
  const std::size_t kept =
      std::min<std::size_t>(static_cast<std::size_t>(significantLength(name)), name.size() - digits.size());
  Ident numbered{};
  std::copy_n(name.begin(), kept, numbered.begin());
  std::copy(digits.begin(), digits.end(), numbered.begin() + static_cast<std::ptrdiff_t>(kept));
  return numbered;
}

}  // namespace

std::int16_t significantLength(const Ident& identifier) {
  std::int16_t position = static_cast<std::int16_t>(identifier.size());
  while (position > 0 && (identifier[position - 1] == ' ' || identifier[position - 1] == '\0')) --position;
  return position;
}

std::int16_t searchSortedTable(std::int16_t count, char key, const char* table) {
  if (count < 1) return 0;
  const auto wanted = static_cast<unsigned char>(key);
  int low = 0;
  int high = count + 1;
  int probe = std::max(count / 2, 1);
  for (;;) {
    const auto element = static_cast<unsigned char>(table[probe - 1]);
    if (wanted == element) return static_cast<std::int16_t>(probe);
    if (wanted < element) {
      high = probe;
    } else {
      low = probe;
    }
    if (high - low <= 1) return 0;
    probe = low + (high - low) / 2;
  }
}

void makeDbfFieldName(Ident& identifier) {
  convertCase(identifier.data(), static_cast<std::int16_t>(identifier.size()), toUpperCase);
  if (!isCapitalLetter(identifier[0])) identifier[0] = nonLetterReplacement;
  const std::int16_t length = significantLength(identifier);
  std::fill(identifier.begin() + length, identifier.end(), nameFiller);
  for (std::int16_t i = 1; i < length; ++i) {
    if (searchSortedTable(fieldNameCharacterCount, identifier[i], fieldNameCharacters) == 0) {
      identifier[i] = characterReplacement;
    }
  }
}

void makeFieldNamesDistinct(std::span<const Ident> fixedNames, std::span<Ident> columnNames) {
  for (std::size_t i = 0; i < columnNames.size(); ++i) {
    const std::span<const Ident> earlierColumns = columnNames.first(i);
    if (!isUsedBy(columnNames[i], fixedNames, earlierColumns)) continue;
    // The 900 names of three-digit k differ from each other, and a table
    // has at most 103 earlier fields: the search ends.
    for (int k = 2;; ++k) {
      const Ident candidate = numberedName(columnNames[i], k);
      if (!isUsedBy(candidate, fixedNames, earlierColumns)) {
        columnNames[i] = candidate;
        break;
      }
    }
  }
}

}  // namespace vnt
