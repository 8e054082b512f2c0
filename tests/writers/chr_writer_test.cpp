// The .CHR file: counts, one identifier per line, a record line and one line
// per value for every record, and the end-of-file line.
#include <gtest/gtest.h>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

const std::string endLine = "\x1A";

TEST(ChrWriter, WritesTheExampleByteForByte) {
  const WriterRun run = runWriter(Format::chr, exampleTable());
  EXPECT_EQ(run.file, crLfLines({
                          blanks("····2,··3"),
                          blanks("CU······"),
                          blanks("PB······"),
                          blanks("ZN······"),
                          blanks("····1,S0001···,A·······,··402530,·1053015"),
                          blanks("··.12500000E+02,L"),
                          blanks("··.20000000E+01,B"),
                          blanks("··.12500000E+03,·"),
                          blanks("····2,S0002···,B·······,··402545,·1053030"),
                          blanks("·-.32500000E+01,·"),
                          blanks("··.70000000E+01,·"),
                          blanks("··.50000000E+00,·"),
                          endLine,
                      }));
  EXPECT_EQ(run.console, "") << "the writer asks nothing";
}

TEST(ChrWriter, WithoutRecordsWritesCountsIdentifiersAndTheEndLine) {
  DataTable table = exampleTable();
  table.rows.clear();
  EXPECT_EQ(runWriter(Format::chr, table).file,
            crLfLines({blanks("····0,··3"), blanks("CU······"), blanks("PB······"), blanks("ZN······"),
                       endLine}));
}

TEST(ChrWriter, WithoutColumnsEachBlockIsOneEmptyLine) {
  DataTable table;
  table.fileId = "NOCOLS";
  table.rows = {makeRow("R1", "X", 1, 2, {}, ""), makeRow("R2", "Y", 3, 4, {}, "")};
  EXPECT_EQ(runWriter(Format::chr, table).file,
            crLfLines({
                blanks("····2,··0"),
                "",
                blanks("····1,R1······,X·······,·······1,·······2"),
                "",
                blanks("····2,R2······,Y·······,·······3,·······4"),
                "",
                endLine,
            }));

  table.rows.clear();
  EXPECT_EQ(runWriter(Format::chr, table).file, crLfLines({blanks("····0,··0"), "", endLine}));
}

TEST(ChrWriter, NumbersRecordsFromOneWhateverTheirLeadingWord) {
  DataTable table;
  table.fileId = "LEADING";
  table.columnIds = {"AU"};
  for (std::int16_t leading : {77, -1, 3}) {
    DataRow row = makeRow("P", "S", 0, 0, {1.0f}, "N");
    row.leadingWord = leading;
    table.rows.push_back(row);
  }
  const auto lines = splitCrLf(runWriter(Format::chr, table).file);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[2].substr(0, 6), blanks("····1,"));
  EXPECT_EQ(lines[4].substr(0, 6), blanks("····2,"));
  EXPECT_EQ(lines[6].substr(0, 6), blanks("····3,"));
  EXPECT_EQ(lines[3], blanks("··.10000000E+01,N"));
}

TEST(ChrWriter, CoordinatesFillOrOverflowTheirEightColumns) {
  DataTable table;
  table.fileId = "COORDS";
  table.rows = {makeRow("A", "B", -1234567, 99999999, {}, ""),
                makeRow("A", "B", -12345678, 100000000, {}, "")};
  const auto lines = splitCrLf(runWriter(Format::chr, table).file);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], blanks("····1,A·······,B·······,-1234567,99999999"));
  EXPECT_EQ(lines[4], blanks("····2,A·······,B·······,********,********"));
}

}  // namespace
}  // namespace vnt::testing
