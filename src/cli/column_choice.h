// Columns as a user names them on the command line: by number (1 for the
// first column, as the dialogue's listing numbers them) or by identifier,
// whatever its letter case; and the latitude and longitude columns, named or
// taken from identifiers that begin with LAT and LONG when asked for.
// Every name that does not lead to exactly one column of the data file is a
// usage error that says why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/format_answers.h"
#include "writers/format_options.h"

namespace vnt::cli {

// One column: digits are its number, anything else its identifier (the
// identifier without the blanks around it). An identifier that two columns
// share is refused: the user gives the number instead.
ColumnNumber namedColumn(std::string_view option, std::string_view reference, const InputFile& file);

// A comma-separated list ("CU,PB,3"), in order; a column may come twice.
// An empty list gives no columns.
std::vector<ColumnNumber> namedColumns(std::string_view option, std::string_view list, const InputFile& file);

// The latitude and longitude columns: those --lat and --long name, or with
// --lat-long auto the one column whose identifier begins with LAT and the
// one whose identifier begins with LONG (leading blanks and letter case
// aside). When there are none or several of either, nothing is taken: the
// usage error names the columns that begin so.
struct LatLongColumns {
  ColumnNumber latitude = 0;
  ColumnNumber longitude = 0;
};
LatLongColumns latLongColumns(const CommandLine& line, const InputFile& file);

// The columns (0-based) whose identifiers begin with LAT and with LONG:
// --lat-long auto takes them when there is exactly one of each.
struct LatLongCandidates {
  std::vector<int> latitudes;
  std::vector<int> longitudes;
  bool single() const { return latitudes.size() == 1 && longitudes.size() == 1; }
};
LatLongCandidates latLongCandidates(const HeaderRecord& header);

// "LAT (column 3), LATDMS (column 7)", or "none".
std::string columnListText(const HeaderRecord& header, const std::vector<int>& columns);

}  // namespace vnt::cli
