// The .CMN file: the .CHR content blank-separated, four identifiers or four
// values to a line, no end line.
#include <gtest/gtest.h>

#include <string>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

TEST(CmnWriter, WritesTheExampleByteForByte) {
  const WriterRun run = runWriter(Format::cmn, exampleTable());
  EXPECT_EQ(run.file, crLfLines({
                          blanks("····2···3"),
                          blanks("·CU·······PB·······ZN······"),
                          blanks("····1·S0001····A·········402530··1053015"),
                          blanks("···.12500000E+02L···.20000000E+01B···.12500000E+03·"),
                          blanks("····2·S0002····B·········402545··1053030"),
                          blanks("··-.32500000E+01····.70000000E+01····.50000000E+00·"),
                      }));
  EXPECT_EQ(run.console, "") << "the writer asks nothing";
}

TEST(CmnWriter, WithoutRecordsWritesOnlyTheCountsAndIdentifiers) {
  DataTable table = exampleTable();
  table.rows.clear();
  EXPECT_EQ(runWriter(Format::cmn, table).file,
            crLfLines({blanks("····0···3"), blanks("·CU·······PB·······ZN······")}));
}

// n columns named C1, C2, ... with values 1, 2, ... coded L; one record.
DataTable columnsTable(int n) {
  DataTable table;
  table.fileId = "WIDTHS";
  DataRow row = makeRow("R", "S", 1, 2, {}, "");
  for (int i = 1; i <= n; ++i) {
    table.columnIds.push_back("C" + std::to_string(i));
    row.values.push_back(static_cast<float>(i));
    row.codes += 'L';
  }
  table.rows = {row};
  return table;
}

struct LineShape {
  int columns;
  std::vector<std::size_t> idLineLengths;
  std::vector<std::size_t> valueLineLengths;
};

class CmnLineBreaks : public ::testing::TestWithParam<LineShape> {};

TEST_P(CmnLineBreaks, FourEntriesToALineAndNoEmptyLineAfterAFullOne) {
  const LineShape& shape = GetParam();
  const auto lines = splitCrLf(runWriter(Format::cmn, columnsTable(shape.columns)).file);
  const std::size_t idLines = shape.idLineLengths.size();
  ASSERT_EQ(lines.size(), 1 + idLines + 1 + shape.valueLineLengths.size());
  for (std::size_t i = 0; i < idLines; ++i) EXPECT_EQ(lines[1 + i].size(), shape.idLineLengths[i]) << i;
  EXPECT_EQ(lines[1 + idLines].size(), 40u);
  for (std::size_t i = 0; i < shape.valueLineLengths.size(); ++i)
    EXPECT_EQ(lines[2 + idLines + i].size(), shape.valueLineLengths[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(ColumnCounts, CmnLineBreaks,
                         ::testing::Values(LineShape{0, {0}, {0}}, LineShape{1, {9}, {17}},
                                           LineShape{4, {36}, {68}}, LineShape{5, {36, 9}, {68, 17}},
                                           LineShape{8, {36, 36}, {68, 68}},
                                           LineShape{9, {36, 36, 9}, {68, 68, 17}}));

TEST(CmnWriter, FiveColumnsPutTheFifthEntryOnALineOfItsOwn) {
  const auto lines = splitCrLf(runWriter(Format::cmn, columnsTable(5)).file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], blanks("·C1·······C2·······C3·······C4······"));
  EXPECT_EQ(lines[2], blanks("·C5······"));
  EXPECT_EQ(lines[5], blanks("···.50000000E+01L"));
}

TEST(CmnWriter, WithoutColumnsEachBlockIsOneEmptyLine) {
  DataTable table;
  table.fileId = "NOCOLS";
  table.rows = {makeRow("R1", "X", 1, 2, {}, ""), makeRow("R2", "Y", 3, 4, {}, "")};
  EXPECT_EQ(runWriter(Format::cmn, table).file,
            crLfLines({
                blanks("····2···0"),
                "",
                blanks("····1·R1·······X··············1········2"),
                "",
                blanks("····2·R2·······Y··············3········4"),
                "",
            }));
}

TEST(CmnWriter, ANegativeSevenDigitLatitudeFollowsTheIdentifierDirectly) {
  DataTable table;
  table.fileId = "COORDS";
  table.rows = {makeRow("S0001", "SECOND", -1234567, 12345678, {}, "")};
  const auto lines = splitCrLf(runWriter(Format::cmn, table).file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], blanks("····1·S0001····SECOND··-1234567·12345678"));
}

TEST(CmnWriter, NumbersRecordsFromOneWhateverTheirLeadingWord) {
  DataTable table = exampleTable();
  table.rows[0].leadingWord = 500;
  table.rows[1].leadingWord = -7;
  const auto lines = splitCrLf(runWriter(Format::cmn, table).file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2].substr(0, 6), blanks("····1·"));
  EXPECT_EQ(lines[4].substr(0, 6), blanks("····2·"));
}

}  // namespace
}  // namespace vnt::testing
