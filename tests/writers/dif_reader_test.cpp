// The .DIF file as a spreadsheet program reads it: gnumeric's converter turns
// it into CSV, and every cell must match the data file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

// Rows of CSV fields; quoted fields may hold commas and doubled quotes.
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

std::string padded(const std::string& id) { return (id + std::string(8, ' ')).substr(0, 8); }

// Identifiers that a spreadsheet keeps as text: starting with a letter, no
// double quote (DIF strings cannot hold one).
std::string randomIdentifier(std::mt19937& random) {
  static constexpr std::string_view first = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view rest = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";
  const int length = std::uniform_int_distribution<int>(1, 8)(random);
  std::string id(1, first[std::uniform_int_distribution<std::size_t>(0, first.size() - 1)(random)]);
  for (int i = 1; i < length; ++i) id += rest[std::uniform_int_distribution<std::size_t>(0, rest.size() - 1)(random)];
  return id;
}

DataTable readerTable() {
  std::mt19937 random(4711);
  constexpr std::string_view codes = " BLNGTH*";
  DataTable table;
  table.fileId = "READER";
  const int columns = 7;
  for (int i = 0; i < columns; ++i) table.columnIds.push_back(randomIdentifier(random));
  for (int k = 0; k < 40; ++k) {
    DataRow row = makeRow(randomIdentifier(random), randomIdentifier(random),
                          std::uniform_int_distribution<std::int32_t>(-9999999, 99999999)(random),
                          std::uniform_int_distribution<std::int32_t>(-9999999, 99999999)(random), {}, "");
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

TEST(DifReader, GnumericReadsEveryCellAsWritten) {
  const std::string ssconvert = findProgram("ssconvert");
  if (ssconvert.empty()) GTEST_SKIP() << "ssconvert (gnumeric) is not installed";

  const DataTable table = readerTable();
  const WriterRun run = runWriter(Format::dif, table, "Y\nY\nY\n");
  TempDir dir;
  writeFileBytes(dir / "TABLE.DIF", run.file);
  const ProgramRun converted =
      runBuiltProgram(ssconvert, {"--import-type=Gnumeric_dif:dif", "--export-type=Gnumeric_stf:stf_csv",
                                  "TABLE.DIF", "TABLE.CSV"},
                      "", dir.path(), 120);
  ASSERT_EQ(converted.exitStatus, 0) << converted.err;
  const auto rows = parseCsv(readFileBytes(dir / "TABLE.CSV"));

  const std::size_t columns = table.columnIds.size();
  const std::size_t cells = 4 + 2 * columns;
  ASSERT_EQ(rows.size(), 1 + table.rows.size());

  std::vector<std::string> labels = {"SMPL  ID", "SECND ID", "LAT     ", "LONG    "};
  for (const auto& id : table.columnIds) {
    labels.push_back(padded(id));
    labels.push_back(" ");
  }
  EXPECT_EQ(rows[0], labels);

  for (std::size_t k = 0; k < table.rows.size(); ++k) {
    const DataRow& data = table.rows[k];
    const auto& row = rows[1 + k];
    const std::string where = "record " + std::to_string(k + 1);
    ASSERT_EQ(row.size(), cells) << where;
    EXPECT_EQ(row[0], padded(data.primaryId)) << where;
    EXPECT_EQ(row[1], padded(data.secondaryId)) << where;
    EXPECT_EQ(row[2], std::to_string(data.latitude)) << where;
    EXPECT_EQ(row[3], std::to_string(data.longitude)) << where;
    for (std::size_t j = 0; j < columns; ++j) {
      const float value = data.values[j];
      const char code = data.codes[j];
      const std::string& cell = row[4 + 2 * j];
      const std::string whereCell = where + " column " + std::to_string(j + 1);
      if (value == 0.0f && (code == 'B' || code == 'L' || code == 'G' || code == 'H')) {
        EXPECT_EQ(cell, "") << whereCell << ": a zero with code " << code << " is an empty cell";
      } else {
        ASSERT_FALSE(cell.empty()) << whereCell;
        char* end = nullptr;
        const double read = std::strtod(cell.c_str(), &end);
        EXPECT_EQ(*end, '\0') << whereCell << ": '" << cell << "' is not a number";
        // Five decimals, at most seven significant digits.
        const double tolerance = std::max(0.50001e-5, 5.0001e-7 * std::fabs(value));
        EXPECT_NEAR(read, value, tolerance) << whereCell;
      }
      EXPECT_EQ(row[5 + 2 * j], std::string(1, code)) << whereCell;
    }
  }
}

}  // namespace
}  // namespace vnt::testing
