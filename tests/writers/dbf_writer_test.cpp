// The .DBF table byte for byte: file header, field descriptors, records and
// their value texts, the one question, and the damaged data files.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <string>
#include <string_view>

#include "recordio/field_edit.h"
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
  int decimals;         // the numeric column's declared decimals
  std::string numeric;  // the numeric column's text; then left-justified
  std::string numericLeft;
  std::string character;
  std::string characterLeft;
};

class DbfValueText : public ::testing::TestWithParam<ValueCase> {};

// Column 1 is numeric (never qualified), column 2 a character field (record 2
// carries a code); record 1 holds the value in both, record 2 a zero, so that
// the numeric field declares the decimals the value fits.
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
  EXPECT_EQ(columnDescriptor(plain, 1), descriptor("NUM", 'N', 12, c.decimals));
  const WriterRun left = runWriter(Format::dbf, table, "Y\n");
  EXPECT_EQ(valueText(left, 2, 1, 1), blanks(c.numericLeft));
  EXPECT_EQ(valueText(left, 2, 1, 2), blanks(c.characterLeft));
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, DbfValueText,
    ::testing::Values(
        ValueCase{123.45f, 'B', 5, "···123.45000", "123.45000000", "···123.4500B", "123.4500000B"},
        ValueCase{123.45f, ' ', 5, "···123.45000", "123.45000000", "···123.4500·", "123.4500000·"},
        ValueCase{2500000.0f, 'L', 4, "2500000.0000", "2500000.0000", "2500000.000L", "2500000.000L"},
        // Four decimals in a character field below the split, three from it
        // on; a numeric field takes as many as it declares.
        ValueCase{999999.9f, 'G', 5, "999999.90000", "999999.90000", "999999.9000G", "999999.9000G"},
        ValueCase{1000000.0f, 'G', 4, "1000000.0000", "1000000.0000", "1000000.000G", "1000000.000G"},
        ValueCase{0.0f, 'B', 5, "······.00000", ".00000000000", "······.0000B", ".0000000000B"},
        ValueCase{-0.0f, 'B', 5, "······.00000", ".00000000000", "······.0000B", ".0000000000B"},
        ValueCase{-0.5f, 'N', 5, "·····-.50000", "-.5000000000", "·····-.5000N", "-.500000000N"},
        ValueCase{-99999.99f, 'H', 5, "-99999.99000", "-99999.99000", "-99999.9900H", "-99999.9900H"},
        // Just below and just beyond what each decimal count holds: at most
        // 11 - decimals characters before the point, 12 for a whole number.
        ValueCase{-100000.0f, 'L', 4, "-100000.0000", "-100000.0000", "-100000.000L", "-100000.000L"},
        ValueCase{9999999.0f, ' ', 4, "9999999.0000", "9999999.0000", "9999999.000·", "9999999.000·"},
        ValueCase{-999999.9f, ' ', 4, "-999999.9000", "-999999.9000", "-999999.900·", "-999999.900·"},
        ValueCase{10000000.0f, ' ', 3, "10000000.000", "10000000.000", "10000000.00·", "10000000.00·"},
        ValueCase{-1000000.0f, ' ', 3, "-1000000.000", "-1000000.000", "-1000000.00·", "-1000000.00·"},
        ValueCase{12345678.0f, '*', 3, "12345680.000", "12345680.000", "12345680.00*", "12345680.00*"},
        ValueCase{-1234567.0f, 'L', 3, "-1234567.000", "-1234567.000", "-1234567.00L", "-1234567.00L"},
        ValueCase{99999990.0f, ' ', 3, "99999990.000", "99999990.000", "99999990.00·", "99999990.00·"},
        ValueCase{-9999999.0f, ' ', 3, "-9999999.000", "-9999999.000", "-9999999.00·", "-9999999.00·"},
        ValueCase{1.0e8f, ' ', 2, "100000000.00", "100000000.00", "100000000.0·", "100000000.0·"},
        ValueCase{-1.0e7f, ' ', 2, "-10000000.00", "-10000000.00", "-10000000.0·", "-10000000.0·"},
        ValueCase{123456789.0f, 'B', 2, "123456800.00", "123456800.00", "123456800.0B", "123456800.0B"},
        ValueCase{999999900.0f, ' ', 2, "999999900.00", "999999900.00", "999999900.0·", "999999900.0·"},
        ValueCase{-99999990.0f, ' ', 2, "-99999990.00", "-99999990.00", "-99999990.0·", "-99999990.0·"},
        ValueCase{1.0e9f, 'B', 1, "1000000000.0", "1000000000.0", "1000000000.B", "1000000000.B"},
        ValueCase{-1.0e8f, 'B', 1, "-100000000.0", "-100000000.0", "-100000000.B", "-100000000.B"},
        ValueCase{9.999999e9f, ' ', 1, "9999999000.0", "9999999000.0", "9999999000.·", "9999999000.·"},
        ValueCase{-999999900.0f, ' ', 1, "-999999900.0", "-999999900.0", "-999999900.·", "-999999900.·"},
        // Whole numbers: no point, blanks after one that is left-justified.
        ValueCase{1.0e10f, 'B', 0, "·10000000000", "10000000000·", "***********B", "***********B"},
        ValueCase{-1.0e9f, ' ', 0, "·-1000000000", "-1000000000·", "***********·", "***********·"},
        ValueCase{9.999999e11f, ' ', 0, "999999900000", "999999900000", "***********·", "***********·"},
        ValueCase{-9.999999e10f, ' ', 0, "-99999990000", "-99999990000", "***********·", "***********·"},
        // No form holds it, or it is no number: an empty numeric field,
        // asterisks and the code in a character field. The zero of the other
        // record keeps its five decimals.
        ValueCase{1.0e12f, 'L', 5, "············", "············", "***********L", "***********L"},
        ValueCase{-1.0e11f, 'L', 5, "············", "············", "***********L", "***********L"},
        ValueCase{1.0e31f, 'L', 5, "············", "············", "***********L", "***********L"},
        ValueCase{std::numeric_limits<float>::max(), 'L', 5, "············", "············", "***********L",
                  "***********L"},
        ValueCase{-std::numeric_limits<float>::max(), 'L', 5, "············", "············", "***********L",
                  "***********L"},
        ValueCase{std::numeric_limits<float>::denorm_min(), 'T', 5, "······.00000", ".00000000000", "······.0000T",
                  ".0000000000T"},
        ValueCase{notANumber, 'T', 5, "············", "············", "***********T", "***********T"},
        ValueCase{infinity, 'T', 5, "············", "············", "***********T", "***********T"},
        ValueCase{-infinity, 'T', 5, "············", "············", "***********T", "***********T"}));

// A column declares the decimals its widest value fits, and every value of it
// is written with just those: a reader that holds the field as declared
// (NUMERIC(12, 3), say) rounds nothing away and refuses nothing.
TEST(DbfWriter, ColumnsMixingSmallAndLargeValuesDeclareWhatAllOfThemFit) {
  DataTable table;
  table.fileId = "MIXED";
  table.columnIds = {"SMALL", "GRID", "PPB", "HUGE", "ODD", "QUAL"};
  table.rows = {makeRow("R1", "", 0, 0, {0.5f, 0.5f, 0.5f, 0.5f, 12.5f, 1.0f}, "     L"),
                makeRow("R2", "", 0, 0, {-3.25f, 4500000.0f, 12345678.0f, 1.5e10f, 1.0e31f, 2.0f}, "      "),
                makeRow("R3", "", 0, 0, {12.345f, -3.25f, -0.0006f, 79.092995f, notANumber, 3.0f}, "      ")};
  for (const std::string typed : {"N\n", "Y\n"}) {
    const WriterRun run = runWriter(Format::dbf, table, typed);
    EXPECT_EQ(columnDescriptor(run, 1), descriptor("SMALL", 'N', 12, 5));
    EXPECT_EQ(columnDescriptor(run, 2), descriptor("GRID", 'N', 12, 4));
    EXPECT_EQ(columnDescriptor(run, 3), descriptor("PPB", 'N', 12, 3));
    EXPECT_EQ(columnDescriptor(run, 4), descriptor("HUGE", 'N', 12, 0));
    // A value no form holds leaves the others their five decimals.
    EXPECT_EQ(columnDescriptor(run, 5), descriptor("ODD", 'N', 12, 5));
  }
  const WriterRun run = runWriter(Format::dbf, table, "N\n");
  const std::vector<std::vector<std::string>> texts = {
      {"······.50000", "·······.5000", "········.500", "···········1", "····12.50000"},
      {"····-3.25000", "4500000.0000", "12345680.000", "·15000000000", "············"},
      {"····12.34500", "·····-3.2500", "·······-.001", "··········79", "············"}};
  for (int k = 1; k <= 3; ++k) {
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(valueText(run, 6, k, i), blanks(texts[k - 1][i - 1])) << "record " << k << " column " << i;
    }
  }
  // Left-justified, the decimals gain zeros; a whole number gains blanks.
  const WriterRun left = runWriter(Format::dbf, table, "Y\n");
  EXPECT_EQ(valueText(left, 6, 1, 3), ".50000000000");
  EXPECT_EQ(valueText(left, 6, 3, 2), "-3.250000000");
  EXPECT_EQ(valueText(left, 6, 2, 4), blanks("15000000000·"));
  EXPECT_EQ(valueText(left, 6, 3, 4), blanks("79··········"));
  EXPECT_EQ(valueText(left, 6, 2, 5), blanks("············"));
}

// The most decimals with which the edited value fits a numeric field of 12:
// F11.4 and the code digit for 5, F12.d for 4 to 1, F13.0 without its point
// for 0; -1 for none.
int mostDecimalsEdited(float value) {
  char text[13];
  editFixed(text, 11, 4, value);
  if (text[0] != '*') return 5;
  for (int d = 4; d > 0; --d) {
    editFixed(text, 12, d, value);
    if (text[0] != '*') return d;
  }
  editFixed(text, 13, 0, value);
  return text[0] != '*' ? 0 : -1;
}

// The decimals of a column are found from the value's magnitude except right
// at each limit, where the rounding to seven digits may carry a value over
// it: every float near every limit, each in a column of its own, declares
// what its edited text fits.
TEST(DbfWriter, DecimalsAtEveryLimitAreWhatTheEditedTextFits) {
  std::vector<float> values;
  for (double limit = 1e5; limit <= 1e12; limit *= 10) {
    for (const double sign : {1.0, -1.0}) {
      const float low = static_cast<float>(sign * limit * (1 - 2e-6));
      const float high = static_cast<float>(sign * limit * (1 + 1e-6));
      for (float v = low; v != high; v = std::nextafter(v, high)) values.push_back(v);
    }
  }
  ASSERT_GT(values.size(), 400u);
  for (std::size_t first = 0; first < values.size(); first += 100) {
    DataTable table;
    table.fileId = "LIMITS";
    DataRow row = makeRow("R1", "", 0, 0, {}, "");
    for (std::size_t i = first; i < values.size() && i < first + 100; ++i) {
      table.columnIds.push_back("V");
      row.values.push_back(values[i]);
      row.codes += ' ';
    }
    table.rows = {row};
    const WriterRun run = runWriter(Format::dbf, table, "");
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      const int most = mostDecimalsEdited(row.values[i]);
      EXPECT_EQ(columnDescriptor(run, static_cast<int>(i) + 1)[17], most < 0 ? 5 : most)
          << std::setprecision(9) << row.values[i];
    }
  }
}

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
  table.rows = {makeRow("R1", "", 394512, -1234567, {}, ""), makeRow("R2", "", 0, 99999999, {}, ""),
                makeRow("R3", "", 100000000, -10000000, {}, ""), makeRow("R4", "", -2147483647 - 1, 2147483647, {}, "")};
  const WriterRun run = runWriter(Format::dbf, table, "");
  EXPECT_EQ(run.file.substr(161 + 17, 16), blanks("··394512-1234567"));
  EXPECT_EQ(run.file.substr(161 + 33 + 17, 16), blanks("·······099999999"));
  // Too wide for eight characters: the field is left empty.
  EXPECT_EQ(run.file.substr(161 + 2 * 33 + 17, 16), std::string(16, ' '));
  EXPECT_EQ(run.file.substr(161 + 3 * 33 + 17, 16), std::string(16, ' '));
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
