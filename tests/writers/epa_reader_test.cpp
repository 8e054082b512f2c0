// The .EPA file as the EPA programs read it: a small Fortran program (built
// with gfortran, tests/writers/readers/epa_reader.f90) reads the preamble
// and every record with list-directed input, values spread over several
// lines or followed by the quoted row identifier; what it reads must be the
// data file's values, 1.0E31 where a value carries a qualifier code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/outside_readers.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

struct EpaReaderCase {
  std::string name;
  std::vector<int> columns;  // the selection, in field order
  bool rowIds;
};

class EpaReader : public ::testing::TestWithParam<EpaReaderCase> {};

TEST_P(EpaReader, ReadsEveryValueAndIdentifierAsWritten) {
  const std::string reader = fortranReader("epa_reader");
  VNT_REQUIRE_TOOL(!reader.empty(), "gfortran");
  const EpaReaderCase& c = GetParam();
  const DataTable table = randomTable(1989, 60, 30);

  std::string typed = std::to_string(c.columns.size()) + "\n";
  for (int column : c.columns) typed += std::to_string(column) + "\n";
  typed += c.rowIds ? "Y\n" : "N\n";
  const WriterRun run = runWriter(Format::epa, table, typed);
  ASSERT_EQ(run.failureCode, 0);
  TempDir dir;
  writeFileBytes(dir / "TABLE.EPA", run.file);
  const ProgramRun read = runBuiltProgram(reader, {"TABLE.EPA", c.rowIds ? "1" : "0"}, "", dir.path());
  ASSERT_EQ(read.exitStatus, 0) << read.out << read.err;

  std::istringstream out(read.out);
  std::string line;
  const auto next = [&] {
    std::getline(out, line);
    return line;
  };
  EXPECT_EQ(next(), "[" + ident(table.fileId) + "]");
  EXPECT_EQ(next(), std::to_string(c.columns.size()));
  for (int column : c.columns) EXPECT_EQ(next(), "[" + ident(table.columnIds[column - 1]) + "]");
  for (std::size_t k = 0; k < table.rows.size(); ++k) {
    const DataRow& row = table.rows[k];
    for (std::size_t j = 0; j < c.columns.size(); ++j) {
      const auto column = static_cast<std::size_t>(c.columns[j] - 1);
      const float expected = row.codes[column] == ' ' ? row.values[column] : 1.0E31f;
      const double got = std::strtod(next().c_str(), nullptr);
      // Seven significant digits in the file.
      EXPECT_NEAR(got, expected, 5.0001e-7 * std::fabs(expected))
          << "record " << k + 1 << ", field " << j + 1 << ": " << line;
    }
    if (c.rowIds) {
      EXPECT_EQ(next(), "[" + ident(row.primaryId) + ident(row.secondaryId).substr(0, 2) + "]");
    }
  }
  EXPECT_EQ(next(), "END " + std::to_string(table.rows.size()));
}

std::vector<int> firstColumns(int n) {
  std::vector<int> columns;
  for (int i = 1; i <= n; ++i) columns.push_back(i);
  return columns;
}

INSTANTIATE_TEST_SUITE_P(
    Gfortran, EpaReader,
    ::testing::Values(EpaReaderCase{"OneVariableWithRowIds", {7}, true},
                      EpaReaderCase{"SixVariablesOverTwoLines", {60, 1, 2, 2, 33, 5}, false},
                      EpaReaderCase{"SixVariablesWithRowIds", {60, 1, 2, 2, 33, 5}, true},
                      EpaReaderCase{"FortyEightVariablesOverTenLines", firstColumns(48), false},
                      EpaReaderCase{"FortyEightVariablesOnOneLine", firstColumns(48), true}),
    [](const ::testing::TestParamInfo<EpaReaderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vnt::testing
