#include "cli/column_choice.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "cli/usage_error.h"
#include "datafile/column_names.h"

namespace vnt::cli {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ColumnNumber namedColumn(std::string_view option, std::string_view reference, const InputFile& file) {
  const std::string name(option);
  const std::string_view wanted = trimmed(reference);
  const int n = usableColumnCount(file.header);
  if (wanted.empty()) throw UsageError(name + ": a column is named by its number or identifier, not by nothing");
  if (allDigits(wanted)) {
    int number = 0;
    const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    if (error == std::errc() && end == wanted.data() + wanted.size() && number >= 1 && number <= n) {
      return static_cast<ColumnNumber>(number);
    }
    throw UsageError(name + ": there is no column " + std::string(wanted) + ": " + file.name +
                     (n == 0 ? " has no columns" : " has columns 1 to " + std::to_string(n)));
  }
  const std::vector<int> found = columnsNamed(file.header, wanted);
  if (found.empty()) throw UsageError(name + ": " + file.name + " has no column " + std::string(wanted));
  if (found.size() > 1) {
    throw UsageError(name + ": " + std::string(wanted) + " names more than one column of " + file.name + ": " +
                     columnListText(file.header, found) + "; give its number");
  }
  return static_cast<ColumnNumber>(found.front() + 1);
}

std::vector<ColumnNumber> namedColumns(std::string_view option, std::string_view list, const InputFile& file) {
  std::vector<ColumnNumber> columns;
  if (trimmed(list).empty()) return columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
    columns.push_back(namedColumn(option, item, file));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return columns;
}

LatLongColumns latLongColumns(const CommandLine& line, const InputFile& file) {
  if (line.latitude && line.longitude) {
    return LatLongColumns{namedColumn("--lat", *line.latitude, file), namedColumn("--long", *line.longitude, file)};
  }
  const LatLongCandidates candidates = latLongCandidates(file.header);
  if (candidates.single()) {
    return LatLongColumns{static_cast<ColumnNumber>(candidates.latitudes.front() + 1),
                          static_cast<ColumnNumber>(candidates.longitudes.front() + 1)};
  }
  throw UsageError("--lat-long auto: " + file.name +
                   " needs exactly one column whose identifier begins with LAT and one with LONG (LAT: " +
                   columnListText(file.header, candidates.latitudes) +
                   "; LONG: " + columnListText(file.header, candidates.longitudes) +
                   "); name the columns with --lat and --long");
}

LatLongCandidates latLongCandidates(const HeaderRecord& header) {
  return LatLongCandidates{columnsBeginningWith(header, "LAT"), columnsBeginningWith(header, "LONG")};
}

std::string columnListText(const HeaderRecord& header, const std::vector<int>& columns) {
  if (columns.empty()) return "none";
  std::string list;
  for (const int c : columns) {
    if (!list.empty()) list += ", ";
    list += identifierText(header.columnIds[c]) + " (column " + std::to_string(c + 1) + ")";
  }
  return list;
}

}  // namespace vnt::cli
