// Which two value columns hold latitude and longitude (.KLD, and the
// latitude/longitude contents of .QNT): guessed from the column identifiers
// and confirmed by the user, or typed by the user.
#pragma once

#include <cstdint>

#include "datafile/data_file.h"
#include "screen/run_context.h"

namespace vnt {

// Guesses the columns from the first "LAT" and the first "LONG" in the
// joined identifiers, whatever their case, and asks the user to confirm the
// guess; without a usable guess, or when the user declines it, asks for both
// column numbers. On return both columns lie between 1 and columnCount (at
// least 1). The identifiers themselves are left as they are.
void confirmLatLongColumns(RunContext& context, std::int16_t columnCount, const ColumnIds& columnIds,
                           std::int16_t& latitudeColumn, std::int16_t& longitudeColumn);

}  // namespace vnt
