// The .QNT file read as a comma-separated table: gnumeric's CSV import
// (ssconvert) reads X, Y and Z, or X, Y and the row identifier, of every
// line; the numbers equal the data to seven significant digits, latitude
// and longitude with their hemisphere signs.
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

constexpr int qntLatitudeColumn = 4;
constexpr int qntLongitudeColumn = 9;

struct QntReaderCase {
  std::string name;
  std::string typed;
  int x;  // columns; 0 for Z: the row identifier instead
  int y;
  int z;
  bool southern;
  bool western;
};

class QntReader : public ::testing::TestWithParam<QntReaderCase> {};

TEST_P(QntReader, GnumericReadsEveryLineAsWritten) {
  const std::string ssconvert = findProgram("ssconvert");
  VNT_REQUIRE_TOOL(!ssconvert.empty(), "ssconvert (gnumeric)");
  const QntReaderCase& c = GetParam();
  const DataTable table = withLatLongColumns(randomTable(1492, 12, 40), qntLatitudeColumn, qntLongitudeColumn);
  const WriterRun run = runWriter(Format::qnt, table, c.typed);
  ASSERT_EQ(run.failureCode, 0) << run.console;
  const auto rows = readWithGnumeric(ssconvert, run.file, "TABLE.QNT", "Gnumeric_stf:stf_csvtab");
  ASSERT_FALSE(::testing::Test::HasFailure());

  const auto expectNumber = [](const std::string& field, float expected, const std::string& what) {
    char* end = nullptr;
    const double read = std::strtod(field.c_str(), &end);
    // Read as a number, not kept as text: the spreadsheet writes it anew.
    EXPECT_EQ(*end, '\0') << what << ": '" << field << "' is not a number";
    EXPECT_NE(field.front(), ' ') << what << ": '" << field << "' was kept as text";
    EXPECT_NEAR(read, expected, 5.0001e-7 * std::fabs(expected)) << what << ": " << field;
  };

  ASSERT_EQ(rows.size(), table.rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const DataRow& row = table.rows[k];
    const std::string record = "record " + std::to_string(k + 1);
    ASSERT_EQ(rows[k].size(), 3u) << record;
    float x = row.values[static_cast<std::size_t>(c.x - 1)];
    float y = row.values[static_cast<std::size_t>(c.y - 1)];
    if (c.southern) x = -std::fabs(x);
    if (c.western) y = -std::fabs(y);
    expectNumber(rows[k][0], x, record + ", X");
    expectNumber(rows[k][1], y, record + ", Y");
    if (c.z != 0) {
      expectNumber(rows[k][2], row.values[static_cast<std::size_t>(c.z - 1)], record + ", Z");
    } else {
      // The identifier as text, without the blanks around it.
      std::string id = ident(row.primaryId);
      while (id.back() == ' ') id.pop_back();
      EXPECT_EQ(rows[k][2], id) << record;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gnumeric, QntReader,
    ::testing::Values(QntReaderCase{"XYValue", "1\n3\n12\n1\n", 3, 12, 1, false, false},
                      QntReaderCase{"XYRowId", "2\n7\n7\n", 7, 7, 0, false, false},
                      QntReaderCase{"LatLongValueSouthWest", "3\nY\n1\n2\n5\n", qntLatitudeColumn, qntLongitudeColumn, 5,
                                    true, true},
                      QntReaderCase{"LatLongRowIdNorthEast", "4\nY\n2\n1\n", qntLatitudeColumn, qntLongitudeColumn, 0,
                                    false, false}),
    [](const ::testing::TestParamInfo<QntReaderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vnt::testing
