#include "support/outside_readers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string_view>

#include "support/program_runner.h"

namespace vnt::testing {

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / name;
    if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

std::string fortranReader(const std::string& name) {
  static TempDir built;
  static std::map<std::string, std::string> programs;
  const auto known = programs.find(name);
  if (known != programs.end()) return known->second;

  const std::string gfortran = findProgram("gfortran");
  if (gfortran.empty()) return {};
  const std::string source = std::string(VNT_SOURCE_DIR) + "/tests/writers/readers/" + name + ".f90";
  const std::string program = (built / name).string();
  const ProgramRun compiled =
      runBuiltProgram(gfortran, {"-O1", "-std=f2008", "-o", program, source}, "", built.path(), 120);
  EXPECT_EQ(compiled.exitStatus, 0) << compiled.out << compiled.err;
  if (compiled.exitStatus != 0) return {};
  programs[name] = program;
  return program;
}

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::vector<std::string>> readWithGnumeric(const std::string& ssconvert, const std::string& bytes,
                                                       const std::string& fileName, const std::string& importType) {
  TempDir dir;
  writeFileBytes(dir / fileName, bytes);
  const ProgramRun converted = runBuiltProgram(
      ssconvert, {"--import-type=" + importType, "--export-type=Gnumeric_stf:stf_csv", fileName, "TABLE.CSV"}, "",
      dir.path(), 120);
  EXPECT_EQ(converted.exitStatus, 0) << converted.err;
  if (converted.exitStatus != 0) return {};
  return parseCsv(readFileBytes(dir / "TABLE.CSV"));
}

namespace {

std::string randomIdentifier(std::mt19937& random) {
  static constexpr std::string_view first = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view rest = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";
  const int length = std::uniform_int_distribution<int>(1, 8)(random);
  std::string id(1, first[std::uniform_int_distribution<std::size_t>(0, first.size() - 1)(random)]);
  for (int i = 1; i < length; ++i) {
    id += rest[std::uniform_int_distribution<std::size_t>(0, rest.size() - 1)(random)];
  }
  return id;
}

}  // namespace

DataTable randomTable(std::uint32_t seed, int columns, int rows) {
  std::mt19937 random(seed);
  constexpr std::string_view codes = " BLNGTH*";
  DataTable table;
  table.fileId = "READER";
  for (int i = 0; i < columns; ++i) table.columnIds.push_back(randomIdentifier(random));
  for (int k = 0; k < rows; ++k) {
    DataRow row;
    row.primaryId = randomIdentifier(random);
    row.secondaryId = randomIdentifier(random);
    row.latitude = std::uniform_int_distribution<std::int32_t>(-9999999, 99999999)(random);
    row.longitude = std::uniform_int_distribution<std::int32_t>(-9999999, 99999999)(random);
    for (int j = 0; j < columns; ++j) {
      const char code = codes[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
      const bool zero = std::uniform_int_distribution<int>(0, 3)(random) == 0;
      const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-4.0, 7.0)(random));
      const double sign = std::uniform_int_distribution<int>(0, 1)(random) ? -1.0 : 1.0;
      row.values.push_back(zero ? 0.0f : static_cast<float>(sign * magnitude));
      row.codes += code;
    }
    table.rows.push_back(row);
  }
  return table;
}

DataTable withLatLongColumns(DataTable table, int latitude, int longitude) {
  for (std::string& id : table.columnIds) std::replace(id.begin(), id.end(), 'L', 'K');
  table.columnIds[static_cast<std::size_t>(latitude - 1)] = "LATITUDE";
  table.columnIds[static_cast<std::size_t>(longitude - 1)] = "LONGITUD";
  return table;
}

}  // namespace vnt::testing
