// The .EPA file: the preamble (file identifier, count, identifiers), then
// per record the chosen values in 16-character pieces, five to a line, or
// all on one line with the quoted row identifiers; qualified values are
// 1.0E31.
#include <gtest/gtest.h>

#include <string>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

// Eight columns, one per qualifier letter in record 1; record 2 has no
// codes. Values 1.5 * column number (record 1), their negatives (record 2).
DataTable epaTable() {
  DataTable table;
  table.fileId = "EPATEST";
  table.columnIds = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"};
  std::vector<float> values;
  std::vector<float> negatives;
  for (int i = 1; i <= 8; ++i) {
    values.push_back(1.5f * static_cast<float>(i));
    negatives.push_back(-1.5f * static_cast<float>(i));
  }
  table.rows = {makeRow("S0001", "ABCDEFGH", 402530, 1053015, values, " BLNGTH*"),
                makeRow("S0002", "B", 402545, 1053030, negatives, "        ")};
  return table;
}

// The E14.7 field of 1.5 * column (negative: of record 2), and of 1.0E31.
const std::string mark = blanks("··.1000000E+32");
std::string value(int column, bool negative = false) {
  static const char* const digits[] = {"", "1500000E+01", "3000000E+01", "4500000E+01", "6000000E+01",
                                       "7500000E+01", "9000000E+01", "1050000E+02", "1200000E+02"};
  return (negative ? " -." : "  .") + std::string(digits[column]);
}
const std::string gap = "  ";  // the blanks that complete a piece

std::vector<std::string> preamble(std::vector<std::string> ids) {
  std::vector<std::string> lines = {"EPATEST ", (ids.size() < 10 ? " " : "") + std::to_string(ids.size())};
  for (const auto& id : ids) lines.push_back(ident(id));
  return lines;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(EpaWriter, SixVariablesTakeAnEightyAndAFourteenCharacterLine) {
  // Columns 1 and 3 to 7: record 1 has codes on all but column 1.
  const WriterRun run = runWriter(Format::epa, epaTable(), "6\n1\n3\n4\n5\n6\n7\nN\n");
  EXPECT_EQ(run.failureCode, 0);
  const auto expected = joined(
      preamble({"C1", "C3", "C4", "C5", "C6", "C7"}),
      {value(1) + gap + mark + gap + mark + gap + mark + gap + mark + gap, mark,
       value(1, true) + gap + value(3, true) + gap + value(4, true) + gap + value(5, true) + gap +
           value(6, true) + gap,
       value(7, true)});
  EXPECT_EQ(run.file, crLfLines(expected));
  EXPECT_EQ(expected[8].size(), 80u);
}

TEST(EpaWriter, EveryQualifiedValueIsTheMarkWhateverItsLetter) {
  const WriterRun run = runWriter(Format::epa, epaTable(), "8\n1\n2\n3\n4\n5\n6\n7\n8\n\n");
  const auto lines = splitCrLf(run.file);
  ASSERT_EQ(lines.size(), 10u + 4u);
  EXPECT_EQ(lines[10], value(1) + gap + mark + gap + mark + gap + mark + gap + mark + gap);
  EXPECT_EQ(lines[11], mark + gap + mark + gap + mark);
  EXPECT_EQ(lines[12], value(1, true) + gap + value(2, true) + gap + value(3, true) + gap + value(4, true) +
                           gap + value(5, true) + gap);
  EXPECT_EQ(lines[13], value(6, true) + gap + value(7, true) + gap + value(8, true));
}

TEST(EpaWriter, OneVariableWithRowIdsIsAThirtyCharacterLine) {
  const WriterRun run = runWriter(Format::epa, epaTable(), "1\n1\nY\n");
  // The secondary identifier gives only its first two characters.
  EXPECT_EQ(run.file, crLfLines(joined(preamble({"C1"}), {value(1) + gap + " 'S0001   AB' ",
                                                          value(1, true) + gap + " 'S0002   B ' "})));
  EXPECT_EQ(splitCrLf(run.file)[3].size(), 30u);
}

TEST(EpaWriter, ARepeatedColumnStandsTwiceInThePreambleAndTheLines) {
  const WriterRun run = runWriter(Format::epa, epaTable(), "3\n8\n2\n8\nyes\n");
  EXPECT_EQ(run.file, crLfLines(joined(preamble({"C8", "C2", "C8"}),
                                       {mark + gap + mark + gap + mark + gap + " 'S0001   AB' ",
                                        value(8, true) + gap + value(2, true) + gap + value(8, true) + gap +
                                            " 'S0002   B ' "})));
}

TEST(EpaWriter, FortyEightVariablesFillTenLinesOrOneOf782Characters) {
  DataTable table;
  table.fileId = "EPATEST";
  for (int i = 1; i <= 60; ++i) table.columnIds.push_back("C" + std::to_string(i));
  table.rows = {makeRow("S0001", "ZZ", 0, 0, std::vector<float>(60, 7.0f), std::string(60, ' '))};
  std::string typed = "49\n48\n";
  for (int i = 1; i <= 48; ++i) typed += std::to_string(i) + "\n";
  const std::string piece = blanks("··.7000000E+01··");

  const WriterRun without = runWriter(Format::epa, table, typed + "N\n");
  EXPECT_EQ(without.beeps, 1);
  EXPECT_NE(without.console.find("(MAX= 48): NEED AN INTEGER FROM 1 TO 48\r\n"), std::string::npos);
  const auto lines = splitCrLf(without.file);
  ASSERT_EQ(lines.size(), 50u + 10u);
  EXPECT_EQ(lines[1], "48");
  for (std::size_t i = 50; i < 59; ++i) EXPECT_EQ(lines[i], piece + piece + piece + piece + piece) << i;
  EXPECT_EQ(lines[59], piece + piece + blanks("··.7000000E+01"));

  const WriterRun with = runWriter(Format::epa, table, typed + "y\n");
  const auto longLine = splitCrLf(with.file).back();
  ASSERT_EQ(longLine.size(), 782u);
  EXPECT_EQ(longLine.substr(0, 16), piece);
  EXPECT_EQ(longLine.substr(768), " 'S0001   ZZ' ");
}

struct RowIdAnswer {
  std::string typed;
  bool included;
};

class EpaRowIdAnswer : public ::testing::TestWithParam<RowIdAnswer> {};

// Only the first character counts; only Y or y includes them; no re-ask.
TEST_P(EpaRowIdAnswer, DecidesTheRowIdentifierPiece) {
  const WriterRun run = runWriter(Format::epa, epaTable(), "1\n1\n" + GetParam().typed);
  const std::string line = splitCrLf(run.file)[3];
  EXPECT_EQ(line, GetParam().included ? value(1) + gap + " 'S0001   AB' " : value(1));
  EXPECT_EQ(run.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(EpaWriter, EpaRowIdAnswer,
                         ::testing::Values(RowIdAnswer{"Y\n", true}, RowIdAnswer{"y\n", true},
                                           RowIdAnswer{"Yes please\n", true}, RowIdAnswer{"N\n", false},
                                           RowIdAnswer{"n\n", false}, RowIdAnswer{"X\n", false},
                                           RowIdAnswer{"\n", false}, RowIdAnswer{" Y\n", false}));

TEST(EpaWriter, WithoutRecordsTheFileHoldsThePreambleOnly) {
  DataTable table = epaTable();
  table.rows.clear();
  EXPECT_EQ(runWriter(Format::epa, table, "2\n2\n1\nY\n").file, crLfLines(preamble({"C2", "C1"})));
}

TEST(EpaWriter, TheNoticeComesFirstAndTheRowIdQuestionLast) {
  DataTable table = epaTable();
  table.columnIds.resize(3);
  for (auto& row : table.rows) {
    row.values.resize(3);
    row.codes.resize(3);
  }
  const WriterRun run = runWriter(Format::epa, table, "1\n2\nN\n");
  EXPECT_EQ(run.console,
            "NOTE: QUALIFIED VALUES ARE REPLACED BY THE NUMERIC VALUE 1.E31"
            "\r\n\r\n"
            "\r\n    VANTREL INPUT FILE ID IS: EPATEST  ;   COLUMN   IDS ARE:\r\n"
            "\r\n 1) C1        2) C2        3) C3      "
            "\r\n"
            "\r\nHOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  3): "
            "\r\nENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE YOU WANT"
            "\r\nTHEM TO BE ON THE ASCII OUTPUT FILE."
            "\r\nENTER COLUMN NUMBER OF VANTREL VARIABLE FOR FIELD NO. 1: "
            "DO YOU WANT THE VANTREL ROW IDS PUT INTO THE OUTPUT FILE? Y/N: ");
}

// --- Every column-choosing writer -----------------------------------------------------------

struct TooFewCase {
  std::string name;
  Format format;
  std::optional<std::string> existing;
};

class TooFewColumns : public ::testing::TestWithParam<TooFewCase> {};

// A data file without columns can answer no count question: the run ends
// with a failure report before the first question, and the output file is
// as it was (a new one is not left behind).
TEST_P(TooFewColumns, EndTheRunBeforeAnyQuestionAndWriteNothing) {
  DataTable table;
  table.fileId = "NOCOLS";
  table.rows = {makeRow("S0001", "A", 1, 2, {}, "")};
  const WriterRun run = runWriter(GetParam().format, table, "1\n1\n", GetParam().existing);
  EXPECT_EQ(run.failureCode, 6513);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.fileExists, GetParam().existing.has_value());
  EXPECT_EQ(run.file, GetParam().existing.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(
    ColumnWriters, TooFewColumns,
    ::testing::Values(TooFewCase{"DatNewOutput", Format::dat, std::nullopt},
                      TooFewCase{"DatExistingOutput", Format::dat, "old .DAT\r\n"},
                      TooFewCase{"EpaNewOutput", Format::epa, std::nullopt},
                      TooFewCase{"EpaExistingOutput", Format::epa, "old .EPA\r\n"},
                      TooFewCase{"KldNewOutput", Format::kld, std::nullopt},
                      TooFewCase{"KldExistingOutput", Format::kld, "old .KLD\r\n"},
                      TooFewCase{"QntNewOutput", Format::qnt, std::nullopt},
                      TooFewCase{"QntExistingOutput", Format::qnt, "old .QNT\r\n"}),
    [](const ::testing::TestParamInfo<TooFewCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vnt::testing
