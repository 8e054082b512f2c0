// What a data file looks like as a GDAL layer, decided from its header
// alone: the layer's name, the fields' names, and which two value columns
// (if any) give each feature its point. Plain functions, no GDAL types.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/column_names.h"
#include "datafile/data_file.h"

namespace vnt::gdal {

// The fixed fields, named as the .DBF table names them.
inline constexpr const char* primeIdField = "PRIME_ID";
inline constexpr const char* secondIdField = "SECND_ID";
inline constexpr const char* latitudeDmsField = "LAT_DMS";
inline constexpr const char* longitudeDmsField = "LON_DMS";
// Appended to a column's field name for the field of its qualifier codes.
inline constexpr const char* codeFieldSuffix = "_Q";

// The layer's name: the file identifier, or the file name's root (the name
// without its folders and its last extension) when the identifier is blank.
std::string layerName(const HeaderRecord& header, std::string_view fileName);

// The value and code field names of each column, in column order. A column's
// name is its identifier (identifierText), "COL" and its number when that is
// empty; its code field's name is that name followed by "_Q". Each name is
// made unique, in the order the fields stand (the four fixed ones first,
// then per column its value and its code field), against every name before
// it, without regard to letter case, by appending "_2", "_3", ... (the first
// that is free).
struct ColumnFieldNames {
  std::string value;
  std::string code;
};
std::vector<ColumnFieldNames> columnFieldNames(const HeaderRecord& header);

// Where the points come from, 0-based column numbers, and the hemispheres'
// sign rules: a southern latitude and a western longitude are made negative
// (a stored negative value stays negative); otherwise the stored signs stand.
struct PointColumns {
  int latitude = 0;
  int longitude = 0;
  bool southern = false;
  bool western = false;
};

// A wrong open option, with a message for the user.
struct OptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The open options as given (null when not given).
struct PointOptions {
  const char* latitude = nullptr;   // LAT: a column identifier or number
  const char* longitude = nullptr;  // LONG
  const char* latitudeHemisphere = nullptr;   // LAT_HEMISPHERE: NORTH or SOUTH
  const char* longitudeHemisphere = nullptr;  // LONG_HEMISPHERE: EAST or WEST
};

// The point columns: those the LAT and LONG options name (both or neither
// must be given), else the first column whose identifier begins with "LAT"
// and the first whose identifier begins with "LONG" (leading blanks and
// letter case aside), when there are two such columns. Nothing when there
// are none: the layer then has no geometry. Throws OptionError.
std::optional<PointColumns> choosePointColumns(const HeaderRecord& header, const PointOptions& options);

// A stored 32-bit value as a GIS program's 64-bit Real: the double nearest
// to the shortest decimal that reads back as the same 32-bit value (0.1f
// gives 0.1, not 0.100000001490116). The value is kept whole (narrowed back
// to 32 bits it is the stored value) and shows as the laboratory wrote it;
// writers of text formats also print it in fewer digits and less time.
// Not-a-number and the infinities stay as they are.
double decimalValue(float value);

// The coordinate of a point from a stored value (as decimalValue gives
// it), under the sign rule.
inline double signedCoordinate(float value, bool negative) {
  const double stored = decimalValue(value);
  return negative && stored > 0 ? -stored : stored;
}

}  // namespace vnt::gdal
