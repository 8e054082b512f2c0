// The writing side of the data file: a whole table in memory, written as a
// VANTREL data file through the record layer. Used by vntmake and by the
// tests to build their data files; the converter itself never writes one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recordio/record_layer.h"

namespace vnt {

struct DataRow {
  std::string primaryId;    // blank-padded / cut to 8 bytes when written
  std::string secondaryId;
  std::int32_t latitude = 0;
  std::int32_t longitude = 0;
  std::vector<float> values;     // one per column
  std::string codes;             // one qualifier letter per column (" BLNGTH*"); short = blanks
  std::int16_t leadingWord = 0;
};

struct DataTable {
  std::string fileId;
  std::vector<std::string> columnIds;
  std::vector<DataRow> rows;
  // Written instead of rows.size() / columnIds.size() when set, to build
  // damaged files (a header announcing more records than there are, ...).
  std::optional<std::int16_t> recordCountOverride;
  std::optional<std::int16_t> columnCountOverride;
};

// Writes the table through the record layer to an already opened record
// container unit (header record, then one data record per row).
void writeDataTable(FileTable& files, Unit unit, const DataTable& table);

// Opens `path` as a record container unit of the table, writes the table
// and closes the file.
void writeDataFile(FileTable& files, std::string_view path, const DataTable& table);
// The same on a table of its own over the platform layer `os`; after a
// failure (thrown as the RunFailure) the file is closed with what was
// written.
void writeDataFile(OsFiles& os, std::string_view path, const DataTable& table);

// The plain-text table format read by vntmake (see README). Throws
// std::runtime_error with a line number on malformed input.
DataTable parseDataTable(std::string_view text);

}  // namespace vnt
