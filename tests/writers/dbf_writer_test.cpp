// The .DBF table byte for byte: file header, field descriptors, records and
// their value texts, the one question, and the damaged data files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

const std::string question = "DO YOU WANT THE QUALIFIED VALUES TO BE LEFT-JUSTIFIED? Y/N: ";

std::string byte(int value) { return std::string(1, static_cast<char>(value)); }

// A 32-byte field descriptor.
std::string descriptor(std::string_view name, char type, int length, int decimals) {
  std::string bytes(32, '\0');
  bytes.replace(0, name.size(), name);
  bytes[11] = type;
  bytes[16] = static_cast<char>(length);
  bytes[17] = static_cast<char>(decimals);
  return bytes;
}

const std::string fixedDescriptors = descriptor("PRIME_ID", 'C', 8, 0) + descriptor("SECND_ID", 'C', 8, 0) +
                                     descriptor("LAT_DMS", 'N', 8, 0) + descriptor("LON_DMS", 'N', 8, 0);

// The 32-byte file header of a table written on 2005-03-07.
std::string fileHeader(std::int32_t records, int columns) {
  return byte(0x03) + byte(105) + byte(3) + byte(7) + le32(records) + le16(32 * columns + 161) +
         le16(12 * columns + 33) + std::string(17, '\0') + byte(0x01) + std::string(2, '\0');
}

// The bytes of the table header: file header, descriptors, terminator.
std::size_t tableHeaderLength(int columns) { return 32 * static_cast<std::size_t>(columns) + 161; }

// One column's descriptor as it stands in a written file.
std::string columnDescriptor(const WriterRun& run, int column) {
  return run.file.substr(32 * (4 + static_cast<std::size_t>(column) - 1) + 32, 32);
}

// Record k's value text of column i (both from 1) in a table of n columns.
std::string valueText(const WriterRun& run, int columns, int k, int column) {
  const std::size_t record = tableHeaderLength(columns) + (12 * static_cast<std::size_t>(columns) + 33) * (k - 1);
  return run.file.substr(record + 33 + 12 * (static_cast<std::size_t>(column) - 1), 12);
}

TEST(DbfWriter, WritesTheExampleByteForByte) {
  // CU and PB carry codes in record 1: character fields; ZN is numeric.
  const WriterRun run = runWriter(Format::dbf, exampleTable(), "N\n");
  const std::string expected =
      fileHeader(2, 3) + fixedDescriptors + descriptor("CU", 'C', 12, 0) + descriptor("PB", 'C', 12, 0) +
      descriptor("ZN", 'N', 12, 5) + "\x0D" +
      blanks("·S0001···A·········402530·1053015····12.5000L·····2.0000B···125.00000") +
      blanks("·S0002···B·········402545·1053030····-3.2500······7.0000·······.50000");
  EXPECT_EQ(run.file, expected);
  EXPECT_EQ(run.failureCode, 0);
  EXPECT_EQ(run.console, question);
}

TEST(DbfWriter, LeftJustifiesEveryColumnWhenAsked) {
  for (const std::string yes : {"Y\n", "y\n", "yes\n"}) {
    const WriterRun run = runWriter(Format::dbf, exampleTable(), yes);
    const std::string records = run.file.substr(tableHeaderLength(3));
    EXPECT_EQ(records, blanks("·S0001···A·········402530·1053015"
                              "12.50000000L" "2.000000000B" "125.00000000"
                              "·S0002···B·········402545·1053030"
                              "-3.25000000·" "7.000000000·" ".50000000000"))
        << yes;
  }
  for (const std::string no : {"N\n", "\n", "X\n", " Y\n"}) {
    const WriterRun run = runWriter(Format::dbf, exampleTable(), no);
    EXPECT_EQ(valueText(run, 3, 1, 3), blanks("···125.00000")) << no;
  }
}

struct ValueCase {
  float value;
  char code;            // the character column's code for this value
  std::string numeric;  // the numeric column's text; then left-justified
  std::string numericLeft;
  std::string character;
  std::string characterLeft;
};

class DbfValueText : public ::testing::TestWithParam<ValueCase> {};

// Column 1 is numeric (never qualified), column 2 a character field (record 2
// carries a code); record 1 holds the value in both.
TEST_P(DbfValueText, IsEditedAsTwelveCharacters) {
  const ValueCase& c = GetParam();
  DataTable table;
  table.fileId = "VALUES";
  table.columnIds = {"NUM", "CHR"};
  table.rows = {makeRow("R1", "", 0, 0, {c.value, c.value}, std::string(" ") + c.code),
                makeRow("R2", "", 0, 0, {0.0f, 0.0f}, " T")};
  const WriterRun plain = runWriter(Format::dbf, table, "N\n");
  EXPECT_EQ(valueText(plain, 2, 1, 1), blanks(c.numeric));
  EXPECT_EQ(valueText(plain, 2, 1, 2), blanks(c.character));
  const WriterRun left = runWriter(Format::dbf, table, "Y\n");
  EXPECT_EQ(valueText(left, 2, 1, 1), blanks(c.numericLeft));
  EXPECT_EQ(valueText(left, 2, 1, 2), blanks(c.characterLeft));
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, DbfValueText,
    ::testing::Values(
        ValueCase{123.45f, 'B', "···123.45000", "123.45000000", "···123.4500B", "123.4500000B"},
        ValueCase{123.45f, ' ', "···123.45000", "123.45000000", "···123.4500·", "123.4500000·"},
        ValueCase{2500000.0f, 'L', "2500000.0000", "2500000.0000", "2500000.000L", "2500000.000L"},
        // Four decimals below the split, three from it on.
        ValueCase{999999.9f, 'G', "999999.90000", "999999.90000", "999999.9000G", "999999.9000G"},
        ValueCase{1000000.0f, 'G', "1000000.0000", "1000000.0000", "1000000.000G", "1000000.000G"},
        ValueCase{0.0f, 'B', "······.00000", ".00000000000", "······.0000B", ".0000000000B"},
        ValueCase{-0.5f, 'N', "·····-.50000", "-.5000000000", "·····-.5000N", "-.500000000N"},
        ValueCase{-99999.99f, 'H', "-99999.99000", "-99999.99000", "-99999.9900H", "-99999.9900H"},
        // Too wide for four decimals: one fewer at a time until it fits.
        ValueCase{-100000.0f, 'L', "-100000.0000", "-100000.0000", "-100000.000L", "-100000.000L"},
        ValueCase{12345678.0f, '*', "12345680.000", "12345680.000", "12345680.00*", "12345680.00*"},
        ValueCase{-1234567.0f, 'L', "-1234567.000", "-1234567.000", "-1234567.00L", "-1234567.00L"},
        ValueCase{123456789.0f, 'B', "123456800.00", "123456800.00", "123456800.0B", "123456800.0B"},
        ValueCase{1.0e9f, 'B', "1000000000.0", "1000000000.0", "1000000000.B", "1000000000.B"},
        ValueCase{-1.0e8f, 'B', "-100000000.0", "-100000000.0", "-100000000.B", "-100000000.B"},
        // No form holds it: an empty numeric field, asterisks and the code
        // in a character field.
        ValueCase{1.0e31f, 'L', "************", "************", "***********L", "***********L"},
        ValueCase{1.0e10f, 'B', "************", "************", "***********B", "***********B"},
        ValueCase{-1.0e9f, ' ', "************", "************", "***********·", "***********·"},
        ValueCase{notANumber, 'T', "************", "************", "***********T", "***********T"},
        ValueCase{-infinity, 'T', "************", "************", "***********T", "***********T"}));

TEST(DbfWriter, OneQualifiedValueMakesACharacterField) {
  DataTable table;
  table.fileId = "ONE";
  table.columnIds = {"A", "B", "C"};
  table.rows = {makeRow("R1", "", 0, 0, {1.0f, 2.0f, 3.0f}, "   "),
                makeRow("R2", "", 0, 0, {4.0f, 5.0f, 6.0f}, "   "),
                makeRow("R3", "", 0, 0, {7.0f, 8.0f, 9.0f}, " H ")};
  const WriterRun run = runWriter(Format::dbf, table, "N\n");
  EXPECT_EQ(columnDescriptor(run, 1), descriptor("A", 'N', 12, 5));
  EXPECT_EQ(columnDescriptor(run, 2), descriptor("B", 'C', 12, 0));
  EXPECT_EQ(columnDescriptor(run, 3), descriptor("C", 'N', 12, 5));
  EXPECT_EQ(valueText(run, 3, 1, 2), blanks("·····2.0000·"));
  EXPECT_EQ(valueText(run, 3, 3, 2), blanks("·····8.0000H"));
  EXPECT_EQ(valueText(run, 3, 3, 1), blanks("·····7.00000"));
  EXPECT_EQ(run.console, question);
}

TEST(DbfWriter, WithoutCharacterFieldsAsksNothingAndJustifiesNothing) {
  DataTable table;
  table.fileId = "PLAIN";
  table.columnIds = {"A"};
  table.rows = {makeRow("R1", "", 0, 0, {1.5f}, " ")};
  const WriterRun run = runWriter(Format::dbf, table, "Y\n");  // typed, but never read
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.failureCode, 0);
  EXPECT_EQ(valueText(run, 1, 1, 1), blanks("·····1.50000"));
}

TEST(DbfWriter, WithoutColumnsWritesTheFourFixedFields) {
  DataTable table;
  table.fileId = "NOCOLS";
  table.rows = {makeRow("R1", "X", 1, -2, {}, ""), makeRow("R2", "Y", 3, 4, {}, "")};
  const WriterRun run = runWriter(Format::dbf, table, "");
  EXPECT_EQ(run.file, fileHeader(2, 0) + fixedDescriptors + "\x0D" +
                          blanks("·R1······X··············1······-2") +
                          blanks("·R2······Y··············3·······4"));
  EXPECT_EQ(run.file.size(), 161u + 2 * 33u);
  EXPECT_EQ(run.console, "");

  // A negative column count means no columns: the lengths in the header
  // still match the descriptors and records that follow.
  table.columnCountOverride = -3;
  EXPECT_EQ(runWriter(Format::dbf, table, "").file, run.file);
}

TEST(DbfWriter, WithoutRecordsWritesTheHeaderAlone) {
  DataTable table = exampleTable();
  table.rows.clear();
  const WriterRun run = runWriter(Format::dbf, table, "");
  EXPECT_EQ(run.file, fileHeader(0, 3) + fixedDescriptors + descriptor("CU", 'N', 12, 5) +
                          descriptor("PB", 'N', 12, 5) + descriptor("ZN", 'N', 12, 5) + "\x0D");
  EXPECT_EQ(run.console, "");
}

TEST(DbfWriter, NegativeRecordCountGivesAnEmptyTableNotFourBillionRecords) {
  for (const std::int16_t count : {std::int16_t{-2}, std::int16_t{-32768}}) {
    DataTable table = exampleTable();
    table.recordCountOverride = count;
    const WriterRun run = runWriter(Format::dbf, table, "");
    EXPECT_EQ(run.failureCode, 0);
    EXPECT_EQ(run.file.substr(4, 4), le32(0)) << count;
    EXPECT_EQ(run.file.size(), tableHeaderLength(3)) << count;
  }
}

struct DateCase {
  CalendarDate date;
  std::string bytes;  // year - 1900, month, day
};

class DbfDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(DbfDate, IsTodaysDateFromTheClock) {
  const WriterRun run = runWriter(Format::dbf, exampleTable(), "N\n", GetParam().date);
  EXPECT_EQ(run.file.substr(1, 3), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Dates, DbfDate,
                         ::testing::Values(DateCase{{1999, 12, 31, 6}, byte(99) + byte(12) + byte(31)},
                                           DateCase{{2005, 3, 7, 2}, byte(105) + byte(3) + byte(7)},
                                           DateCase{{2000, 1, 1, 7}, byte(100) + byte(1) + byte(1)}));

TEST(DbfWriter, CoordinatesAreEightCharacterIntegers) {
  DataTable table;
  table.fileId = "COORD";
  table.rows = {makeRow("R1", "", 394512, -1234567, {}, ""), makeRow("R2", "", 0, 99999999, {}, "")};
  const WriterRun run = runWriter(Format::dbf, table, "");
  EXPECT_EQ(run.file.substr(161 + 17, 16), blanks("··394512-1234567"));
  EXPECT_EQ(run.file.substr(161 + 33 + 17, 16), blanks("·······099999999"));
}

TEST(DbfWriter, IdentifiersGoOutAsTheyStand) {
  DataTable table;
  table.fileId = "IDS";
  table.rows = {makeRow(std::string("\x80\xE4 a\x01", 5), "  lead", 0, 0, {}, "")};
  const WriterRun run = runWriter(Format::dbf, table, "");
  EXPECT_EQ(run.file.substr(161, 17), std::string(" \x80\xE4 a\x01   ") + "  lead  ");
}

TEST(DbfWriter, FieldNamesAreValidAndDistinct) {
  DataTable table;
  table.fileId = "NAMES";
  table.columnIds = {"ph", "2ND_SAMP", "AS-1", "AS.1", "PRIME_ID", "lat_dms", "", "FE 2O3"};
  table.rows = {makeRow("R1", "", 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}, "")};
  const WriterRun run = runWriter(Format::dbf, table, "");
  const std::vector<std::string> names = {"PH", "XND_SAMP", "AS_1", "AS_12", "PRIME_I2", "LAT_DMS2", "X", "FE_2O3"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(columnDescriptor(run, static_cast<int>(i) + 1), descriptor(names[i], 'N', 12, 5)) << names[i];
  }
}

TEST(DbfWriter, FileLengthFollowsTheColumnAndRecordCounts) {
  for (const int columns : {1, 5, 37, 100}) {
    DataTable table = sampleTable(columns, 4);
    const WriterRun run = runWriter(Format::dbf, table, "N\n");
    EXPECT_EQ(run.file.size(), 32u * columns + 161 + 4u * (12 * columns + 33)) << columns;
    EXPECT_NE(run.file.back(), '\x1A');
  }
}

TEST(DbfWriter, OutputGoesOutInWholeBlocks) {
  const WriterRun run = runWriter(Format::dbf, sampleTable(100, 300), "N\n");
  ASSERT_EQ(run.failureCode, 0);
  const std::size_t total = run.file.size();
  ASSERT_GT(total, 10u * 16384);
  EXPECT_EQ(run.outputWrites.size(), (total + 16383) / 16384);
  for (std::size_t i = 0; i + 1 < run.outputWrites.size(); ++i) EXPECT_EQ(run.outputWrites[i], 16384u) << i;
}

// The first pass reads every record before anything is written or asked.
TEST(DbfWriter, DataFileShortOfRecordsFailsBeforeTheFirstByte) {
  DataTable table = exampleTable();
  table.recordCountOverride = 3;
  const WriterRun run = runWriter(Format::dbf, table, "N\n");
  EXPECT_EQ(run.failureCode, 6501);
  EXPECT_EQ(run.file, "");
  EXPECT_EQ(run.console, "");
}

}  // namespace
}  // namespace vnt::testing
