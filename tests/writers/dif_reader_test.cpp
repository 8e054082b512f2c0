// The .DIF file as a spreadsheet program reads it: gnumeric's converter turns
// it into CSV, and every cell must match the data file, values and
// coordinates too wide for their fields included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "support/outside_readers.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

// The rows gnumeric reads must hold every cell of the table: identifiers,
// coordinates with all their digits, every value (to the five decimals and
// seven digits of F16.5; one too wide for that field exactly, as the same
// 32-bit real), not-a-number as #N/A, an infinity's error value as an empty
// cell (gnumeric leaves those), and the code cells.
void checkRows(const DataTable& table, const std::vector<std::vector<std::string>>& rows) {
  const std::size_t columns = table.columnIds.size();
  const std::size_t cells = 4 + 2 * columns;
  ASSERT_EQ(rows.size(), 1 + table.rows.size());

  std::vector<std::string> labels = {"SMPL  ID", "SECND ID", "LAT     ", "LONG    "};
  for (const auto& id : table.columnIds) {
    labels.push_back(ident(id));
    labels.push_back(" ");
  }
  EXPECT_EQ(rows[0], labels);

  for (std::size_t k = 0; k < table.rows.size(); ++k) {
    const DataRow& data = table.rows[k];
    const auto& row = rows[1 + k];
    const std::string where = "record " + std::to_string(k + 1);
    ASSERT_EQ(row.size(), cells) << where;
    EXPECT_EQ(row[0], ident(data.primaryId)) << where;
    EXPECT_EQ(row[1], ident(data.secondaryId)) << where;
    EXPECT_EQ(row[2], std::to_string(data.latitude)) << where;
    EXPECT_EQ(row[3], std::to_string(data.longitude)) << where;
    for (std::size_t j = 0; j < columns; ++j) {
      const float value = data.values[j];
      const char code = data.codes[j];
      const std::string& cell = row[4 + 2 * j];
      const std::string whereCell = where + " column " + std::to_string(j + 1) + " value " + std::to_string(value);
      EXPECT_EQ(row[5 + 2 * j], std::string(1, code)) << whereCell;
      if (std::isnan(value)) {
        EXPECT_EQ(cell, "#N/A") << whereCell;
        continue;
      }
      if (std::isinf(value) || (value == 0.0f && (code == 'B' || code == 'L' || code == 'G' || code == 'H'))) {
        EXPECT_EQ(cell, "") << whereCell << " is an empty cell";
        continue;
      }
      ASSERT_FALSE(cell.empty()) << whereCell;
      char* end = nullptr;
      const double read = std::strtod(cell.c_str(), &end);
      EXPECT_EQ(*end, '\0') << whereCell << ": '" << cell << "' is not a number";
      if (value >= 1.0e10f || value <= -1.0e9f) {
        EXPECT_EQ(static_cast<float>(read), value) << whereCell << ": '" << cell << "'";
      } else {
        // Five decimals, at most seven significant digits.
        const double tolerance = std::max(0.50001e-5, 5.0001e-7 * std::fabs(value));
        EXPECT_NEAR(read, value, tolerance) << whereCell;
      }
    }
  }
}

std::vector<std::vector<std::string>> readDif(const DataTable& table) {
  const std::string ssconvert = findProgram("ssconvert");
  if (ssconvert.empty()) return {};
  const WriterRun run = runWriter(Format::dif, table, "Y\nY\nY\n");
  return readWithGnumeric(ssconvert, run.file, "TABLE.DIF", "Gnumeric_dif:dif");
}

TEST(DifReader, GnumericReadsEveryCellAsWritten) {
  VNT_REQUIRE_TOOL(!findProgram("ssconvert").empty(), "ssconvert (gnumeric)");
  const DataTable table = randomTable(4711, 7, 40);
  const auto rows = readDif(table);
  ASSERT_FALSE(::testing::Test::HasFailure());
  checkRows(table, rows);
}

// Values beyond F16.5 and coordinates beyond I8 among ordinary ones, in every
// column: the rest of each row is read all the same.
TEST(DifReader, GnumericReadsValuesTooWideForTheirFieldsAndTheRestOfTheRow) {
  VNT_REQUIRE_TOOL(!findProgram("ssconvert").empty(), "ssconvert (gnumeric)");
  const std::vector<float> edges = {1.0e10f, -1.0e9f, 9.999999e9f, -999999900.0f, 1.2345678e10f, -2.5e25f,
                                    1.0e31f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(), -0.0f,
                                    std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
  const std::vector<std::int32_t> coordinates = {99999999, -9999999, 100000000, -10000000, 2147483647,
                                                 -2147483647 - 1};
  DataTable table = randomTable(1993, 5, 30);
  for (std::size_t k = 0; k < table.rows.size(); ++k) {
    DataRow& row = table.rows[k];
    row.values[k % row.values.size()] = edges[k % edges.size()];
    row.values[(k + 2) % row.values.size()] = edges[(k + 5) % edges.size()];
    (k % 2 == 0 ? row.latitude : row.longitude) = coordinates[k % coordinates.size()];
  }
  const auto rows = readDif(table);
  ASSERT_FALSE(::testing::Test::HasFailure());
  checkRows(table, rows);
}

}  // namespace
}  // namespace vnt::testing
