// The .DAT file as a Golden Software-style program reads a comma-separated
// table: gnumeric's CSV import (ssconvert) reads every line as the chosen
// columns' values, to seven significant digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/outside_readers.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

class DatReader : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(DatReader, GnumericReadsEveryValueAsWritten) {
  const std::string ssconvert = findProgram("ssconvert");
  VNT_REQUIRE_TOOL(!ssconvert.empty(), "ssconvert (gnumeric)");
  const std::vector<int>& columns = GetParam();
  const DataTable table = randomTable(2024, 12, 40);

  std::string typed = std::to_string(columns.size()) + "\n";
  for (int column : columns) typed += std::to_string(column) + "\n";
  const WriterRun run = runWriter(Format::dat, table, typed);
  ASSERT_EQ(run.failureCode, 0);
  const auto rows = readWithGnumeric(ssconvert, run.file, "TABLE.DAT", "Gnumeric_stf:stf_csvtab");
  ASSERT_FALSE(::testing::Test::HasFailure());

  ASSERT_EQ(rows.size(), table.rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), columns.size()) << "record " << k + 1;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const float expected = table.rows[k].values[static_cast<std::size_t>(columns[j] - 1)];
      char* end = nullptr;
      const double read = std::strtod(rows[k][j].c_str(), &end);
      // Read as a number, not kept as text: the spreadsheet writes it anew.
      EXPECT_EQ(*end, '\0') << "'" << rows[k][j] << "' is not a number";
      EXPECT_NE(rows[k][j].front(), ' ') << "'" << rows[k][j] << "' was kept as text";
      EXPECT_NEAR(read, expected, 5.0001e-7 * std::fabs(expected))
          << "record " << k + 1 << ", field " << j + 1 << ": " << rows[k][j];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Gnumeric, DatReader,
                         ::testing::Values(std::vector<int>{3}, std::vector<int>{12, 1, 5, 5, 7}));

}  // namespace
}  // namespace vnt::testing
