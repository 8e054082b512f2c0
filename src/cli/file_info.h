// vntconv --info: what a user needs to know of a data file before choosing a
// format and its answers. The whole file is read, so that a damaged file is
// found: the identifier, the record count, the numbered column identifiers,
// per column how many values carry each qualifier code, the latitude and
// longitude columns the dialogue would offer and those --lat-long auto
// would take, and the damage in the failure report's words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/column_choice.h"
#include "datafile/data_file.h"
#include "recordio/os_files.h"
#include "writers/lat_long_columns.h"

namespace vnt::cli {

struct ColumnInfo {
  std::string identifier;  // as text (column_names.h)
  // How many of the values read carry each code, in the order of
  // qualifierLetters (blank first).
  std::array<std::int32_t, 8> codeCounts{};
};

struct FileInfo {
  std::string name;  // the file's path
  bool headerRead = false;
  HeaderRecord header;
  std::vector<ColumnInfo> columns;
  std::int32_t recordsRead = 0;
  LatLongGuess dialogueGuess;       // what the dialogue offers to confirm
  LatLongCandidates autoCandidates;  // what --lat-long auto finds
  // The failure report's words when the file is damaged (its header, or a
  // record, cannot be read as the header announces); none when it is sound.
  std::optional<std::string> damage;
};

// Reads the whole file. A file that cannot be opened (missing, a directory,
// not readable) is no damaged data file: its failure is thrown
// (RunFailure), as the conversion reports it.
FileInfo inspectDataFile(OsFiles& os, const std::string& path);

// Plain text for people, several lines.
std::string infoText(const FileInfo& info);
// One JSON document on one line (and its line end), for scripts.
std::string infoJson(const FileInfo& info);

}  // namespace vnt::cli
