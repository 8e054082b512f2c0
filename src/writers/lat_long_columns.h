// Which two value columns hold latitude and longitude (.KLD, and the
// latitude/longitude contents of .QNT): guessed from the column identifiers
// and confirmed by the user, or typed by the user.
#pragma once

#include <cstdint>

#include "datafile/data_file.h"

namespace vnt {

// The columns the dialogue offers for confirmation: the column of the first
// "LAT" and that of the first "LONG" in the joined identifiers, whatever
// their case, when "LAT" starts within the first three characters of an
// identifier and "LONG" within the first four, and the two are different
// columns. Both 0 when there is no such guess.
struct LatLongGuess {
  std::int16_t latitudeColumn = 0;
  std::int16_t longitudeColumn = 0;
  bool found() const { return latitudeColumn != 0; }
};
LatLongGuess guessLatLongColumns(std::int16_t columnCount, const ColumnIds& columnIds);

// Guesses the columns from the first "LAT" and the first "LONG" in the
// joined identifiers, whatever their case, and asks the user to confirm the
// guess; without a usable guess, or when the user declines it, asks for both
// column numbers. On return both columns lie between 1 and columnCount (at
// least 1). The identifiers themselves are left as they are.
void confirmLatLongColumns(std::int16_t columnCount, const ColumnIds& columnIds, std::int16_t& latitudeColumn,
                           std::int16_t& longitudeColumn);

}  // namespace vnt
