#include "gdal/layer_schema.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

namespace vnt::gdal {
namespace {

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Gives out names that differ from every earlier one without regard to case.
class UniqueNames {
 public:
  std::string take(const std::string& wanted) {
    std::string name = wanted;
    for (int suffix = 2; taken_.count(upper(name)) != 0; ++suffix) name = wanted + "_" + std::to_string(suffix);
    taken_.insert(upper(name));
    return name;
  }

 private:
  std::set<std::string> taken_;
};

// The column an option names: its number (1 to n) or its identifier.
int namedColumn(const HeaderRecord& header, const char* option, std::string_view value) {
  const int n = usableColumnCount(header);
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error == std::errc() && end == value.data() + value.size()) {
    if (number >= 1 && number <= n) return number - 1;
    throw OptionError(std::string(option) + "=" + std::string(value) + ": the file has columns 1 to " +
                      std::to_string(n));
  }
  const std::vector<int> named = columnsNamed(header, value);
  if (!named.empty()) return named.front();
  throw OptionError(std::string(option) + "=" + std::string(value) + ": no column has this identifier");
}

// The first column whose identifier begins with `prefix`, -1 when none does.
int columnBeginningWith(const HeaderRecord& header, std::string_view prefix) {
  const std::vector<int> found = columnsBeginningWith(header, prefix);
  return found.empty() ? -1 : found.front();
}

bool hemisphere(const char* option, const char* value, const char* usual, const char* other) {
  if (value == nullptr || upper(value) == usual) return false;
  if (upper(value) == other) return true;
  throw OptionError(std::string(option) + "=" + value + ": " + usual + " or " + other + " expected");
}

}  // namespace

std::string layerName(const HeaderRecord& header, std::string_view fileName) {
  std::string name = identifierText(header.fileId);
  if (!name.empty()) return name;
  const auto slash = fileName.find_last_of("/\\");
  std::string_view root = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const auto dot = root.rfind('.');
  if (dot != std::string_view::npos && dot > 0) root = root.substr(0, dot);
  return std::string(root);
}

std::vector<ColumnFieldNames> columnFieldNames(const HeaderRecord& header) {
  UniqueNames names;
  for (const char* fixed : {primeIdField, secondIdField, latitudeDmsField, longitudeDmsField}) names.take(fixed);
  std::vector<ColumnFieldNames> fields;
  for (int c = 0; c < usableColumnCount(header); ++c) {
    std::string wanted = identifierText(header.columnIds[c]);
    if (wanted.empty()) wanted = "COL" + std::to_string(c + 1);
    ColumnFieldNames field;
    field.value = names.take(wanted);
    field.code = names.take(field.value + codeFieldSuffix);
    fields.push_back(std::move(field));
  }
  return fields;
}

std::optional<PointColumns> choosePointColumns(const HeaderRecord& header, const PointOptions& options) {
  PointColumns columns;
  columns.southern = hemisphere("LAT_HEMISPHERE", options.latitudeHemisphere, "NORTH", "SOUTH");
  columns.western = hemisphere("LONG_HEMISPHERE", options.longitudeHemisphere, "EAST", "WEST");
  if ((options.latitude == nullptr) != (options.longitude == nullptr)) {
    throw OptionError("LAT and LONG are given together or not at all");
  }
  if (options.latitude != nullptr) {
    columns.latitude = namedColumn(header, "LAT", options.latitude);
    columns.longitude = namedColumn(header, "LONG", options.longitude);
    return columns;
  }
  columns.latitude = columnBeginningWith(header, "LAT");
  columns.longitude = columnBeginningWith(header, "LONG");
  if (columns.latitude < 0 || columns.longitude < 0) return std::nullopt;
  return columns;
}

double decimalValue(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  double decimal = value;
  std::from_chars(text, written.ptr, decimal);
  return decimal;
}

}  // namespace vnt::gdal
