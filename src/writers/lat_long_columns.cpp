#include "writers/lat_long_columns.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/screen_primitives.h"
#include "writers/text_search.h"
#include "writers/writer_toolkit.h"

namespace vnt {

namespace {

constexpr std::size_t identLength = sizeof(Ident);

// The column whose identifier holds the first occurrence of `pattern` in
// the joined identifiers, when that occurrence starts within the first
// `lastStart` + 1 characters of an identifier; 0 when there is no such guess
// (no occurrence, or one further into an identifier or across two).
std::int16_t guessColumn(const char* joined, std::int32_t length, std::string_view pattern, int lastStart) {
  const auto patternLength = static_cast<std::int16_t>(pattern.size());
  const std::int16_t p = findPattern(joined, length, pattern.data(), patternLength, ' ');
  if (p < 1) return 0;
  const int offset = p - 1;
  if (offset % static_cast<int>(identLength) > lastStart) return 0;
  return static_cast<std::int16_t>(offset / static_cast<int>(identLength) + 1);
}

void askBothColumns(std::int16_t columnCount, std::int16_t& latitudeColumn, std::int16_t& longitudeColumn) {
  static const Layout latitudePrompt{R"(/, 6X, "WHICH VARIABLE IS LATITUDE? ", \)"};
  static const Layout longitudePrompt{R"(6X, "WHICH VARIABLE IS LONGITUDE? ", \)"};
  // A refused number brings the whole prompt back, its empty line too.
  latitudeColumn = askSilentlyUntilInRange(latitudePrompt, 1, columnCount);
  longitudeColumn = askSilentlyUntilInRange(longitudePrompt, 1, columnCount);
}

}  // namespace

LatLongGuess guessLatLongColumns(std::int16_t columnCount, const ColumnIds& columnIds) {
  // The identifiers are searched as one string, in capitals.
  const std::size_t n = columnCount > 0 ? static_cast<std::size_t>(std::min(columnCount, maxColumns)) : 0;
  const auto length = static_cast<std::int32_t>(identLength * n);
  std::array<char, identLength * maxColumns> joined{};
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(joined.data() + identLength * i, columnIds[i].data(), identLength);
  }
  convertCase(joined.data(), static_cast<std::int16_t>(length), toUpperCase);

  const std::int16_t latitudeGuess = guessColumn(joined.data(), length, "LAT", 2);
  const std::int16_t longitudeGuess = latitudeGuess == 0 ? 0 : guessColumn(joined.data(), length, "LONG", 3);
  if (longitudeGuess == 0 || longitudeGuess == latitudeGuess) return LatLongGuess{};
  return LatLongGuess{latitudeGuess, longitudeGuess};
}

void confirmLatLongColumns(std::int16_t columnCount, const ColumnIds& columnIds, std::int16_t& latitudeColumn,
                           std::int16_t& longitudeColumn) {
  static const Layout confirmation{R"(/, 6X, "LATITUDE = VARIABLE ", I3, /,
      6X, "LONGITUDE  = VARIABLE ", I3, /,
      9X, "IS THIS CORRECT? Y/N: ", \)"};
  static const Layout refusal{"A"};
  static constexpr std::string_view yesOrNo = " YOU MUST ANSWER YES OR NO.";

  const LatLongGuess guess = guessLatLongColumns(columnCount, columnIds);
  if (!guess.found()) {
    askBothColumns(columnCount, latitudeColumn, longitudeColumn);
    return;
  }
  const std::int16_t latitudeGuess = guess.latitudeColumn;
  const std::int16_t longitudeGuess = guess.longitudeColumn;

  for (;;) {
    writeConsole(confirmation, latitudeGuess, longitudeGuess);
    switch (readYesNoAnswer()) {
      case YesNo::yes:
        latitudeColumn = latitudeGuess;
        longitudeColumn = longitudeGuess;
        return;
      case YesNo::no:
        askBothColumns(columnCount, latitudeColumn, longitudeColumn);
        return;
      case YesNo::neither:
        warningBeep();
        writeConsole(refusal, yesOrNo);
        break;
    }
  }
}

}  // namespace vnt
