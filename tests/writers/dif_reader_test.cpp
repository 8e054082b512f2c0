// The .DIF file as a spreadsheet program reads it: gnumeric's converter turns
// it into CSV, and every cell must match the data file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/outside_readers.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

TEST(DifReader, GnumericReadsEveryCellAsWritten) {
  const std::string ssconvert = findProgram("ssconvert");
  VNT_REQUIRE_TOOL(!ssconvert.empty(), "ssconvert (gnumeric)");

  const DataTable table = randomTable(4711, 7, 40);
  const WriterRun run = runWriter(Format::dif, table, "Y\nY\nY\n");
  const auto rows = readWithGnumeric(ssconvert, run.file, "TABLE.DIF", "Gnumeric_dif:dif");
  ASSERT_FALSE(::testing::Test::HasFailure());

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
