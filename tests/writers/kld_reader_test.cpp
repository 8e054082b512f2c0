// The .KLD file as KELDOR reads it: a small Fortran program (built with
// gfortran, tests/writers/readers/kld_reader.f90) reads every line with
// list-directed input; what it reads must be the run identifier, the
// counts, the quoted field names and, per record, the row identifier, the
// hemisphere-signed latitude and longitude, three zeros and the chosen
// values (0 where the value carries code B).
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int kldLatitudeColumn = 7;
constexpr int kldLongitudeColumn = 31;

// Random values brought within what F12.5 holds (five digits before the
// point), so that every field is a number; larger ones are overfull
// fields, which no list-directed reader takes.
DataTable kldReaderTable() {
  DataTable table = withLatLongColumns(randomTable(1066, 60, 40), kldLatitudeColumn, kldLongitudeColumn);
  for (DataRow& row : table.rows) {
    for (float& value : row.values) {
      while (std::fabs(value) >= 99999.0f) value /= 100.0f;
    }
  }
  return table;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct KldReaderCase {
  std::string name;
  std::vector<int> columns;  // the selection, in field order
  bool northern;
  bool western;
};

class KldReader : public ::testing::TestWithParam<KldReaderCase> {};

TEST_P(KldReader, ReadsEveryItemAsWritten) {
  const std::string reader = fortranReader("kld_reader");
  VNT_REQUIRE_TOOL(!reader.empty(), "gfortran");
  const KldReaderCase& c = GetParam();
  const DataTable table = kldReaderTable();
  const std::string runId = "RUN 1066 - HASTINGS, SHEET 7/B";

  std::string typed = "Y\n" + std::to_string(c.columns.size()) + "\n";
  for (int column : c.columns) typed += std::to_string(column) + "\n";
  typed += std::string(c.northern ? "Y" : "N") + "\n" + (c.western ? "Y" : "N") + "\n" + runId + "\n";
  const WriterRun run = runWriter(Format::kld, table, typed);
  ASSERT_EQ(run.failureCode, 0) << run.console;
  TempDir dir;
  writeFileBytes(dir / "TABLE.KLD", run.file);
  const ProgramRun read = runBuiltProgram(reader, {"TABLE.KLD"}, "", dir.path());
  ASSERT_EQ(read.exitStatus, 0) << read.out << read.err;

  std::istringstream out(read.out);
  std::string line;
  const auto next = [&] {
    std::getline(out, line);
    return line;
  };
  // A value as the file has it: 7 significant digits, and no more than the
  // five decimals of F12.5 (six of F14.6); then the reader's own 32-bit
  // real (half a unit in its 24th bit).
  const auto expectRead = [&](float expected, const std::string& what) {
    const double got = std::strtod(next().c_str(), nullptr);
    const double magnitude = std::fabs(expected);
    EXPECT_NEAR(got, expected, std::max(5.0e-7 * magnitude, 5.0e-6) + 6.0e-8 * magnitude + 1e-12)
        << what << ": " << line;
  };

  std::string paddedRunId = runId;
  paddedRunId.resize(80, ' ');
  EXPECT_EQ(next(), "[" + paddedRunId + "]");
  EXPECT_EQ(next(), std::to_string(table.rows.size()));
  EXPECT_EQ(next(), std::to_string(c.columns.size()));
  for (const std::string name : {"PRIME_ID", "LATITUDE", "LONGITUD", "ANGLE", "LAT_POST", "LONG_POST"}) {
    EXPECT_EQ(next(), "[" + name + "]");
  }
  for (int column : c.columns) {
    EXPECT_EQ(next(), "[" + trimmed(ident(table.columnIds[static_cast<std::size_t>(column - 1)])) + "]");
  }
  for (std::size_t k = 0; k < table.rows.size(); ++k) {
    const DataRow& row = table.rows[k];
    const std::string record = "record " + std::to_string(k + 1);
    EXPECT_EQ(next(), "[" + ident(row.primaryId) + "]") << record;
    const float latitude = row.values[kldLatitudeColumn - 1];
    const float longitude = row.values[kldLongitudeColumn - 1];
    expectRead(c.northern ? latitude : -std::fabs(latitude), record + ", latitude");
    expectRead(c.western ? -std::fabs(longitude) : longitude, record + ", longitude");
    for (int posting = 0; posting < 3; ++posting) expectRead(0.0f, record + ", posting field");
    for (std::size_t j = 0; j < c.columns.size(); ++j) {
      const auto column = static_cast<std::size_t>(c.columns[j] - 1);
      expectRead(row.codes[column] == 'B' ? 0.0f : row.values[column], record + ", field " + std::to_string(j + 1));
    }
  }
  EXPECT_EQ(next(), "END " + std::to_string(table.rows.size()));
}

std::vector<int> fortyEightColumns() {
  std::vector<int> columns;
  for (int i = 60; columns.size() < 48; --i) {
    if (i != kldLatitudeColumn && i != kldLongitudeColumn) columns.push_back(i);
  }
  return columns;
}

INSTANTIATE_TEST_SUITE_P(
    Gfortran, KldReader,
    ::testing::Values(KldReaderCase{"NoVariablesNorthEast", {}, true, false},
                      KldReaderCase{"FourVariablesSouthWest", {60, 1, 1, 33}, false, true},
                      KldReaderCase{"FortyEightVariablesSouthEast", fortyEightColumns(), false, false},
                      KldReaderCase{"FortyEightVariablesNorthWest", fortyEightColumns(), true, true}),
    [](const ::testing::TestParamInfo<KldReaderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vnt::testing
