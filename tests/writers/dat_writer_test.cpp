// The .DAT file: up to five chosen columns per line in E14.7, separated by
// a comma and a blank; nothing else.
#include <gtest/gtest.h>

#include <string>

#include "writer_harness.h"

namespace vnt::testing {
namespace {

// Columns CU, PB, ZN; three records with (ZN, CU) = (125.0, 12.5),
// (0.5, -3.25), (1000000.0, 0.001). PB carries qualifier codes, which the
// file never shows.
DataTable datExampleTable() {
  DataTable table;
  table.fileId = "EXAMPLE";
  table.columnIds = {"CU", "PB", "ZN"};
  table.rows = {makeRow("S0001", "A", 402530, 1053015, {12.5f, 1.0f, 125.0f}, " B "),
                makeRow("S0002", "B", 402545, 1053030, {-3.25f, 2.0f, 0.5f}, "L* "),
                makeRow("S0003", "C", 402560, 1053045, {0.001f, 0.0f, 1000000.0f}, "  G")};
  return table;
}

TEST(DatWriter, WritesTheExampleByteForByte) {
  // Two variables: field 1 is column 3, field 2 column 1.
  const WriterRun run = runWriter(Format::dat, datExampleTable(), "2\n3\n1\n");
  EXPECT_EQ(run.failureCode, 0);
  EXPECT_EQ(run.file, crLfLines({blanks("··.1250000E+03,···.1250000E+02"),
                                 blanks("··.5000000E+00,··-.3250000E+01"),
                                 blanks("··.1000000E+07,···.1000000E-02")}));
  EXPECT_EQ(run.beeps, 0);
}

struct SelectionCase {
  std::string name;
  std::string typed;
  std::vector<std::string> lines;
};

class DatSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(DatSelection, WritesTheChosenColumnsInFieldOrder) {
  EXPECT_EQ(runWriter(Format::dat, datExampleTable(), GetParam().typed).file, crLfLines(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    DatWriter, DatSelection,
    ::testing::Values(
        // One variable: the 14-character field alone, no comma.
        SelectionCase{"OneVariable", "1\n1\n",
                      {blanks("··.1250000E+02"), blanks("·-.3250000E+01"), blanks("··.1000000E-02")}},
        // A column chosen twice is written twice; codes never show.
        SelectionCase{"RepeatedColumn", "3\n2\n2\n1\n",
                      {blanks("··.1000000E+01,···.1000000E+01,···.1250000E+02"),
                       blanks("··.2000000E+01,···.2000000E+01,··-.3250000E+01"),
                       blanks("··.0000000E+00,···.0000000E+00,···.1000000E-02")}},
        // Three columns offer three: 4 is refused first.
        SelectionCase{"AllThreeOfThree", "4\n3\n1\n2\n3\n",
                      {blanks("··.1250000E+02,···.1000000E+01,···.1250000E+03"),
                       blanks("·-.3250000E+01,···.2000000E+01,···.5000000E+00"),
                       blanks("··.1000000E-02,···.0000000E+00,···.1000000E+07")}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(DatWriter, FiveVariablesMakeSeventyEightCharacterLines) {
  DataTable table;
  table.fileId = "WIDE";
  for (int i = 1; i <= 12; ++i) table.columnIds.push_back("C" + std::to_string(i));
  std::vector<float> values;
  for (int i = 1; i <= 12; ++i) values.push_back(static_cast<float>(i) * -1.5f);
  table.rows = {makeRow("S1", "A", 0, 0, values, std::string(12, 'T'))};
  const WriterRun run = runWriter(Format::dat, table, "6\n5\n12\n1\n7\n7\n2\n");
  EXPECT_EQ(run.file, crLfLines({blanks("·-.1800000E+02,··-.1500000E+01,··-.1050000E+02,··-.1050000E+02,··"
                                        "-.3000000E+01")}));
  EXPECT_EQ(splitCrLf(run.file)[0].size(), 78u);
  EXPECT_EQ(run.beeps, 1);
  EXPECT_NE(run.console.find("(MAX=  5): NEED AN INTEGER FROM 1 TO  5\r\n"), std::string::npos) << run.console;
}

TEST(DatWriter, WithoutRecordsTheFileIsEmptyEvenWhenItHeldSomething) {
  DataTable table = datExampleTable();
  table.rows.clear();
  const WriterRun run = runWriter(Format::dat, table, "1\n1\n", std::string("an older .DAT file\r\n"));
  EXPECT_EQ(run.failureCode, 0);
  EXPECT_TRUE(run.fileExists);
  EXPECT_EQ(run.file, "");
}

}  // namespace
}  // namespace vnt::testing
