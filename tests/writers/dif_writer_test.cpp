// The .DIF file: three questions, a header section, the label tuple and one
// tuple per record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "writer_harness.h"

namespace vnt::testing {
namespace {

// Two records, columns CU and ZN.
DataTable difExampleTable() {
  DataTable table;
  table.fileId = "EXAMPLE";
  table.columnIds = {"CU", "ZN"};
  table.rows = {makeRow("S0001", "A", 402530, 1053015, {12.5f, 125.0f}, "L "),
                makeRow("S0002", "B", 402545, -1053030, {-3.25f, 0.5f}, " G")};
  return table;
}

// "0," and a count right-justified in four columns.
std::string countLine(int count) {
  const std::string digits = std::to_string(count);
  return "0," + std::string(4 - digits.size(), ' ') + digits;
}

std::vector<std::string> header(int vectors, int tuples) {
  return {"TABLE", "0,1", "\"\"", "VECTORS", countLine(vectors), "\"\"",
          "TUPLES", countLine(tuples), "\"\"", "DATA", "0,0", "\"\""};
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(DifWriter, WritesTheExampleByteForByte) {
  const WriterRun run = runWriter(Format::dif, difExampleTable(), "Y\nY\nY\n");
  const std::vector<std::string> expected = joined({
      header(8, 3),
      {"-1,0", "BOT"},
      {"1,0", blanks("\"SMPL··ID\"")},
      {"1,0", blanks("\"SECND·ID\"")},
      {"1,0", blanks("\"LAT·····\"")},
      {"1,0", blanks("\"LONG····\"")},
      {"1,0", blanks("\"CU······\"")},
      {"1,0", blanks("\"·\"")},
      {"1,0", blanks("\"ZN······\"")},
      {"1,0", blanks("\"·\"")},
      {"-1,0", "BOT"},
      {"1,0", blanks("\"S0001···\"")},
      {"1,0", blanks("\"A·······\"")},
      {blanks("0,··402530"), "V"},
      {blanks("0,·1053015"), "V"},
      {blanks("0,········12.50000"), "V"},
      {"1,0", "\"L\""},
      {blanks("0,·······125.00000"), "V"},
      {"1,0", blanks("\"·\"")},
      {"-1,0", "BOT"},
      {"1,0", blanks("\"S0002···\"")},
      {"1,0", blanks("\"B·······\"")},
      {blanks("0,··402545"), "V"},
      {blanks("0,-1053030"), "V"},
      {blanks("0,········-3.25000"), "V"},
      {"1,0", blanks("\"·\"")},
      {blanks("0,··········.50000"), "V"},
      {"1,0", "\"G\""},
      {"-1,0", "EOD"},
  });
  ASSERT_EQ(expected.size(), 68u);
  EXPECT_EQ(run.file, crLfLines(expected));
}

TEST(DifWriter, AsksTheThreeQuestionsAsWritten) {
  const WriterRun run = runWriter(Format::dif, difExampleTable(), "Y\nY\nY\n");
  // The first character of each console line controls the line and is not
  // shown; each prompt keeps its line open for the answer, and (input not
  // being a terminal here) nothing echoes the typed answers.
  EXPECT_EQ(run.console, "DO YOU WANT TO INCLUDE:\r\n"
                         "     THE SECONDARY ROW ID? Y/N: "
                         "     THE LAT-LONG VALUES?  Y/N: "
                         "     THE QUALIFING CODES?  Y/N: ");
}

TEST(DifWriter, WithAllAnswersNoEveryTupleHoldsTheIdentifierAndTheValues) {
  const WriterRun run = runWriter(Format::dif, difExampleTable(), "N\nN\nN\n");
  EXPECT_EQ(run.file, crLfLines(joined({
                          header(3, 3),
                          {"-1,0", "BOT"},
                          {"1,0", blanks("\"SMPL··ID\"")},
                          {"1,0", blanks("\"CU······\"")},
                          {"1,0", blanks("\"ZN······\"")},
                          {"-1,0", "BOT"},
                          {"1,0", blanks("\"S0001···\"")},
                          {blanks("0,········12.50000"), "V"},
                          {blanks("0,·······125.00000"), "V"},
                          {"-1,0", "BOT"},
                          {"1,0", blanks("\"S0002···\"")},
                          {blanks("0,········-3.25000"), "V"},
                          {blanks("0,··········.50000"), "V"},
                          {"-1,0", "EOD"},
                      })));
}

struct Answers {
  std::string typed;
  bool secondaryId;
  bool latLong;
  bool qualifierCodes;
};

class DifAnswers : public ::testing::TestWithParam<Answers> {};

// Only the first character counts, and only Y or y means yes.
TEST_P(DifAnswers, SetTheCellsOfEveryTuple) {
  const Answers& answers = GetParam();
  const auto lines = splitCrLf(runWriter(Format::dif, difExampleTable(), answers.typed).file);
  const int vectors = 1 + (answers.secondaryId ? 1 : 0) + (answers.latLong ? 2 : 0) +
                      2 * (answers.qualifierCodes ? 2 : 1);
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[4], countLine(vectors));
  const auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
  EXPECT_EQ(count(blanks("\"SECND·ID\"")), answers.secondaryId ? 1 : 0);
  EXPECT_EQ(count(blanks("\"A·······\"")), answers.secondaryId ? 1 : 0);
  EXPECT_EQ(count(blanks("\"LONG····\"")), answers.latLong ? 1 : 0);
  EXPECT_EQ(count(blanks("0,·1053015")), answers.latLong ? 1 : 0);
  EXPECT_EQ(count("\"L\""), answers.qualifierCodes ? 1 : 0);
  EXPECT_EQ(count(blanks("\"·\"")), answers.qualifierCodes ? 2 + 2 : 0);  // 2 labels, 2 blank codes
  // Header, then three tuples (labels, two records) of a BOT item and
  // `vectors` cells, then EOD; every item is two lines.
  EXPECT_EQ(lines.size(), 12u + 3u * (2 + 2 * vectors) + 2u);
}

INSTANTIATE_TEST_SUITE_P(TypedLines, DifAnswers,
                         ::testing::Values(Answers{"YES\nyes\nY\n", true, true, true},
                                           Answers{"N\nX\n\n", false, false, false},
                                           Answers{"y\nNO\nyikes\n", true, false, true},
                                           Answers{"\nY\n Y\n", false, true, false}));

// A negative record count means no records too: one tuple, the labels.
TEST(DifWriter, WithoutRecordsWritesTheLabelTupleBetweenTwoBots) {
  DataTable none = difExampleTable();
  none.rows.clear();
  DataTable negative = difExampleTable();
  negative.recordCountOverride = -5;
  for (const DataTable& table : {none, negative}) {
    EXPECT_EQ(runWriter(Format::dif, table, "N\nN\nN\n").file,
              crLfLines(joined({header(3, 1),
                                {"-1,0", "BOT"},
                                {"1,0", blanks("\"SMPL··ID\"")},
                                {"1,0", blanks("\"CU······\"")},
                                {"1,0", blanks("\"ZN······\"")},
                                {"-1,0", "BOT"},
                                {"-1,0", "EOD"}})));
  }
}

TEST(DifWriter, ASingleRecordEndsWithEodAndNoFurtherBot) {
  DataTable table = difExampleTable();
  table.rows.resize(1);
  const auto lines = splitCrLf(runWriter(Format::dif, table, "N\nN\nN\n").file);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BOT"), 2);
  EXPECT_EQ(lines[lines.size() - 3], "V");
  EXPECT_EQ(lines[lines.size() - 2], "-1,0");
  EXPECT_EQ(lines.back(), "EOD");
}

TEST(DifWriter, WithoutColumnsATupleHoldsOnlyTheIdentifiersAndCoordinates) {
  DataTable table;
  table.fileId = "NOCOLS";
  table.rows = {makeRow("P1", "S1", 5, -1234567, {}, ""), makeRow("P2", "S2", 6, 7, {}, "")};
  const auto lines = splitCrLf(runWriter(Format::dif, table, "y\ny\ny\n").file);
  EXPECT_EQ(lines, joined({header(4, 3),
                           {"-1,0", "BOT"},
                           {"1,0", blanks("\"SMPL··ID\"")},
                           {"1,0", blanks("\"SECND·ID\"")},
                           {"1,0", blanks("\"LAT·····\"")},
                           {"1,0", blanks("\"LONG····\"")},
                           {"-1,0", "BOT"},
                           {"1,0", blanks("\"P1······\"")},
                           {"1,0", blanks("\"S1······\"")},
                           {blanks("0,·······5"), "V"},
                           {"0,-1234567", "V"},
                           {"-1,0", "BOT"},
                           {"1,0", blanks("\"P2······\"")},
                           {"1,0", blanks("\"S2······\"")},
                           {blanks("0,·······6"), "V"},
                           {blanks("0,·······7"), "V"},
                           {"-1,0", "EOD"}}));
}

struct Indicator {
  float value;
  char code;
  std::string expected;  // the value indicator line
};

// A zero carrying B, L, G or H is left as an empty cell; every other value
// is a number.
TEST(DifWriter, BlankValueIndicatorOnlyForAZeroWithCodeBLGOrH) {
  const std::vector<Indicator> cases = {
      {0.0f, 'B', " "}, {0.0f, 'L', " "}, {0.0f, 'G', " "}, {0.0f, 'H', " "}, {-0.0f, 'L', " "},
      {0.0f, 'N', "V"}, {0.0f, 'T', "V"}, {0.0f, '*', "V"}, {0.0f, ' ', "V"}, {1.5f, 'B', "V"},
      {-2.0f, 'L', "V"}, {1.0e-30f, 'G', "V"},
  };
  DataTable table;
  table.fileId = "ZEROS";
  table.columnIds = {"AG"};
  for (const Indicator& c : cases) table.rows.push_back(makeRow("P", "S", 0, 0, {c.value}, std::string(1, c.code)));
  const auto lines = splitCrLf(runWriter(Format::dif, table, "N\nN\nN\n").file);
  // Each record's tuple: BOT item (2), identifier (2), value (2); the first
  // tuple's BOT starts at line 19 (after header and label tuple).
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::size_t indicatorLine = 18 + 6 * i + 5;
    ASSERT_LT(indicatorLine, lines.size());
    EXPECT_EQ(lines[indicatorLine], cases[i].expected) << "value " << cases[i].value << " code '" << cases[i].code << "'";
  }
}

struct NumberCase {
  float value;
  char code;
  std::string numberLine;  // · for a blank
  std::string indicator;
};

// One column, one record per case: every number line holds a number. A value
// that fits F16.5 keeps its field; one too wide for it is written in full
// (the shortest exponent form that reads back as the same 32-bit real),
// right-justified in the field's 16 columns; not-a-number is a value not
// available and an infinity an error value, each with the number 0.
TEST(DifWriter, EveryNumberLineHoldsANumber) {
  const float largest = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<NumberCase> cases = {
      {12.5f, ' ', "0,········12.50000", "V"},
      {123456.789f, ' ', "0,····123456.80000", "V"},
      // Just below and at each end of F16.5's reach.
      {9.999999e9f, ' ', "0,9999999000.00000", "V"},
      {1.0e10f, ' ', "0,·········1.0E+10", "V"},
      {-999999900.0f, ' ', "0,-999999900.00000", "V"},
      {-1.0e9f, 'L', "0,········-1.0E+09", "V"},
      {1.2345678e10f, ' ', "0,···1.2345678E+10", "V"},
      {-2.5e10f, 'B', "0,········-2.5E+10", "V"},
      {1.0e31f, '*', "0,·········1.0E+31", "V"},
      {largest, ' ', "0,···3.4028235E+38", "V"},
      {-largest, ' ', "0,··-3.4028235E+38", "V"},
      // The smallest reals, and both zeros, show as zero.
      {std::numeric_limits<float>::min(), ' ', "0,··········.00000", "V"},
      {std::numeric_limits<float>::denorm_min(), ' ', "0,··········.00000", "V"},
      {-std::numeric_limits<float>::denorm_min(), ' ', "0,··········.00000", "V"},
      {0.0f, ' ', "0,··········.00000", "V"},
      {-0.0f, ' ', "0,··········.00000", "V"},
      {-0.0f, 'L', "0,··········.00000", " "},
      {-99999.99f, ' ', "0,····-99999.99000", "V"},
      {nan, ' ', "0,··········.00000", "NA"},
      {nan, 'B', "0,··········.00000", "NA"},
      {inf, ' ', "0,··········.00000", "ERROR"},
      {-inf, 'G', "0,··········.00000", "ERROR"},
  };
  DataTable table;
  table.fileId = "NUMBERS";
  table.columnIds = {"V"};
  for (const NumberCase& c : cases) table.rows.push_back(makeRow("P", "S", 0, 0, {c.value}, std::string(1, c.code)));
  const auto lines = splitCrLf(runWriter(Format::dif, table, "N\nN\nN\n").file);
  // Each record's tuple: BOT item (2), identifier (2), value (2); the first
  // tuple's BOT starts at line 19 (after header and label tuple).
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::size_t numberLine = 18 + 6 * i + 4;
    ASSERT_LT(numberLine + 1, lines.size());
    EXPECT_EQ(lines[numberLine], blanks(cases[i].numberLine)) << "value " << cases[i].value;
    EXPECT_EQ(lines[numberLine + 1], cases[i].indicator) << "value " << cases[i].value;
  }
}

// The code cell follows whatever indicator the value has.
TEST(DifWriter, QualifierCodeCellFollowsAnUnfitValue) {
  DataTable table;
  table.fileId = "CODES";
  table.columnIds = {"V", "W"};
  table.rows = {makeRow("P", "S", 0, 0, {std::numeric_limits<float>::infinity(), 3.0e10f}, "TN")};
  const auto lines = splitCrLf(runWriter(Format::dif, table, "N\nN\nY\n").file);
  ASSERT_GE(lines.size(), 36u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 28, lines.begin() + 36),
            (std::vector<std::string>{blanks("0,··········.00000"), "ERROR", "1,0", "\"T\"",
                                      blanks("0,·········3.0E+10"), "V", "1,0", "\"N\""}));
}

// Latitude and longitude fill I8; one with more characters is written with
// all its digits.
TEST(DifWriter, CoordinatesTooWideForEightColumnsKeepAllTheirDigits) {
  struct Case {
    std::int32_t latitude, longitude;
    std::string latitudeLine, longitudeLine;
  };
  const std::vector<Case> cases = {
      {99999999, -9999999, "0,99999999", "0,-9999999"},
      {100000000, -10000000, "0,100000000", "0,-10000000"},
      {2147483647, -2147483647 - 1, "0,2147483647", "0,-2147483648"},
      {0, 402530, "0,·······0", "0,··402530"},
  };
  DataTable table;
  table.fileId = "COORDS";
  for (const Case& c : cases) table.rows.push_back(makeRow("P", "S", c.latitude, c.longitude, {}, ""));
  const auto lines = splitCrLf(runWriter(Format::dif, table, "N\nY\nN\n").file);
  // Header 12, label tuple 8; each record's tuple: BOT, identifier, latitude,
  // longitude, two lines each.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::size_t latitudeLine = 20 + 8 * i + 4;
    ASSERT_LT(latitudeLine + 3, lines.size());
    EXPECT_EQ(lines[latitudeLine], blanks(cases[i].latitudeLine));
    EXPECT_EQ(lines[latitudeLine + 1], "V");
    EXPECT_EQ(lines[latitudeLine + 2], blanks(cases[i].longitudeLine));
    EXPECT_EQ(lines[latitudeLine + 3], "V");
  }
}

// A line end inside a string cell would end its line early for a reader and
// put every later line out of step.
TEST(DifWriter, LineEndBytesInIdentifiersBecomeBlanks) {
  DataTable table;
  table.fileId = "BYTES";
  table.columnIds = {"A\nB"};
  table.rows = {makeRow("P\r1", "S\r\n2", 0, 0, {1.0f}, " ")};
  const auto lines = splitCrLf(runWriter(Format::dif, table, "Y\nN\nN\n").file);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), blanks("\"A·B·····\"")), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), blanks("\"P·1·····\"")), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), blanks("\"S··2····\"")), 1);
  EXPECT_EQ(lines.size(), 12u + 2 + 2 * 3 + 2 + 2 * 3 + 2);
}

// A count of 10000 or more would overflow four columns; it is written in full.
TEST(DifWriter, TupleCountIsWrittenInFullOnceItOutgrowsFourColumns) {
  for (const auto& [records, expectedLine] :
       std::vector<std::pair<int, std::string>>{{9998, "0,9999"}, {9999, "0,10000"}, {12345, "0,12346"}}) {
    DataTable table;
    table.fileId = "MANY";
    table.rows.assign(records, makeRow("P", "S", 0, 0, {}, ""));
    const auto lines = splitCrLf(runWriter(Format::dif, table, "N\nN\nN\n").file);
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[6], "TUPLES");
    EXPECT_EQ(lines[7], expectedLine) << records << " records";
    EXPECT_EQ(lines[4], blanks("0,···1"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "BOT"), records + 1);
  }
}

}  // namespace
}  // namespace vnt::testing
