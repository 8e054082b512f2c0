// The .KLD posting file: the quoted run identifier, the count line, the
// heading line with its fixed literals and quoted identifiers in capitals,
// then per record the quoted row identifier, latitude and longitude from
// value columns signed by the hemisphere answers, three zero fields and the
// chosen values as 13-character pieces ("-00000" for code B). And the
// whole .KLD dialogue as a script on a pipe receives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

// The heading line's literals: PRIME_ID in columns 1-10, LATITUDE 12-21,
// LONGITUD 26-35, ANGLE 40-46, LAT_POST 52-61, LONG_POST 64-74.
const std::string headingStart =
    blanks(R"("PRIME_ID"·"LATITUDE"····"LONGITUD"····"ANGLE"·····"LAT_POST"··"LONG_POST")");

// The heading line for these identifiers (as the file shows them).
std::string heading(const std::vector<std::string>& ids) {
  std::string line = headingStart;
  if (ids.empty()) return line;
  line += "     ";
  for (const auto& id : ids) line += "\"" + ident(id) + "\"   ";
  line.resize(line.size() - 3);
  return line;
}

// A record line: the F14.6 fields of latitude and longitude and the pieces
// given with "·" for blanks.
std::string recordLine(const std::string& rowId, const std::string& latitude, const std::string& longitude,
                       const std::string& pieces = "") {
  std::string line = "\"" + ident(rowId) + "\"," + blanks(latitude) + " " + blanks(longitude) +
                     "           0           0           0";
  if (!pieces.empty()) line += "     " + blanks(pieces);
  return line;
}

// The file's last line ("<none>" when there is none).
std::string lastLine(const WriterRun& run) {
  const auto lines = splitCrLf(run.file);
  return lines.empty() ? "<none>" : lines.back();
}

std::string runIdLine(const std::string& runId) {
  std::string padded = runId;
  padded.resize(80, ' ');
  return " \"" + padded + "\"";
}

// Five columns in mixed case; codes on the latitude and longitude columns.
DataTable kldTable() {
  DataTable table;
  table.fileId = "KLDTEST";
  table.columnIds = {"cu", "lat", "Long", "zn", "au"};
  table.rows = {
      makeRow("S0001", "A", 1, 2, {12.5f, 40.5f, 105.25f, 0.0f, 0.05f}, " LBBG"),
      makeRow("S0002", "B", 3, 4, {-3.25f, -12.5f, -7.125f, 1234567.0f, 1.0E31f}, "N T H"),
      makeRow("S0003", "C", 5, 6, {7.0f, 123456789.0f, 0.0f, 2.5f, -0.000004f}, "     "),
  };
  return table;
}

TEST(KeldorWriter, WritesThePreambleAndOneLinePerRecord) {
  // The guess confirmed; zn, cu, au; southern, western.
  const WriterRun run = runWriter(Format::kld, kldTable(), "Y\n3\n4\n1\n5\nN\nY\nMY RUN\n");
  ASSERT_EQ(run.failureCode, 0) << run.console;
  EXPECT_EQ(run.file,
            crLfLines({
                runIdLine("MY RUN"),
                blanks("·····3···········3"),
                heading({"ZN", "CU", "AU"}),
                // Codes on latitude (L) and longitude (B) are ignored; B on
                // zn gives -00000, G on au is dropped.
                recordLine("S0001", "····-40.500000", "···-105.250000",
                           "-00000·······" "····12.50000·" "······.05000·"),
                // Stored negatives stay negative; overfull pieces.
                recordLine("S0002", "····-12.500000", "·····-7.125000",
                           "************·" "····-3.25000·" "************·"),
                // Overfull latitude; a longitude of zero shows no sign; a
                // value that rounds away shows no sign either.
                recordLine("S0003", "**************", "·······.000000",
                           "·····2.50000·" "·····7.00000·" "······.00000·"),
            }));
  // The listing kept the identifiers' case; the file has them in capitals.
  EXPECT_NE(run.console.find(" 1) cu        2) lat       3) Long      4) zn        5) au      "),
            std::string::npos)
      << run.console;
  EXPECT_EQ(run.beeps, 0);
}

TEST(KeldorWriter, HeadingLiteralsStandAtTheirColumns) {
  for (const auto& [literal, column] : std::vector<std::pair<std::string, std::size_t>>{
           {"\"PRIME_ID\"", 1}, {"\"LATITUDE\"", 12}, {"\"LONGITUD\"", 26}, {"\"ANGLE\"", 40},
           {"\"LAT_POST\"", 52}, {"\"LONG_POST\"", 64}}) {
    EXPECT_EQ(headingStart.find(literal), column - 1) << literal;
  }
  EXPECT_EQ(headingStart.size(), 74u);
  EXPECT_EQ(heading({"A"}).find("\"A       \""), 79u);
}

// The count question's largest answer, and what a file of that many
// columns looks like with it. Columns LAT, LONG, C3, C4, ...
struct ColumnCountCase {
  std::string name;
  int columns;
  std::string typedCount;  // the count answers
  int maximum;
  int variables;
  std::size_t headingLength;
  std::size_t lineLength;
};

class KeldorColumnCount : public ::testing::TestWithParam<ColumnCountCase> {};

TEST_P(KeldorColumnCount, OffersTheSmallerOfTheColumnsAndFiftyLessTwo) {
  const ColumnCountCase& c = GetParam();
  DataTable table;
  table.fileId = "COUNTS";
  table.columnIds = {"LAT", "LONG"};
  for (int i = 3; i <= c.columns; ++i) table.columnIds.push_back("C" + std::to_string(i));
  std::vector<float> values(static_cast<std::size_t>(c.columns), 1.0f);
  table.rows = {makeRow("S0001", "A", 0, 0, values, std::string(values.size(), ' '))};
  std::string typed = "Y\n" + c.typedCount;
  for (int field = 1; field <= c.variables; ++field) typed += std::to_string(field + 2) + "\n";
  typed += "Y\nN\nRUN\n";

  const WriterRun run = runWriter(Format::kld, table, typed);
  ASSERT_EQ(run.failureCode, 0) << run.console;
  const std::string max = (c.maximum < 10 ? "(MAX=  " : "(MAX= ") + std::to_string(c.maximum) + "): ";
  EXPECT_NE(run.console.find(max), std::string::npos) << run.console;
  const auto lines = splitCrLf(run.file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(16), (c.variables < 10 ? " " : "") + std::to_string(c.variables));
  EXPECT_EQ(lines[2].size(), c.headingLength);
  EXPECT_EQ(lines[3].size(), c.lineLength);
}

INSTANTIATE_TEST_SUITE_P(
    KeldorWriter, KeldorColumnCount,
    ::testing::Values(
        // Only 0 is accepted; the lines end after LONG_POST and the third zero.
        ColumnCountCase{"TwoColumnsOfferNone", 2, "1\n0\n", 0, 0, 74, 76},
        ColumnCountCase{"TenColumnsOfferEight", 10, "9\n8\n", 8, 8, 76 + 13 * 8, 81 + 13 * 8},
        ColumnCountCase{"SixtyColumnsOfferFortyEight", 60, "49\n48\n", 48, 48, 76 + 13 * 48, 81 + 13 * 48},
        ColumnCountCase{"ACountOfZeroAsksNoField", 10, "0\n", 8, 0, 74, 76}),
    [](const ::testing::TestParamInfo<ColumnCountCase>& info) { return info.param.name; });

TEST(KeldorWriter, TwoColumnsGiveLatitudeAndLongitudeOnly) {
  DataTable table;
  table.fileId = "TWO";
  table.columnIds = {"LAT", "LONG"};
  table.rows = {makeRow("S0001", "A", 0, 0, {40.5f, 105.25f}, "BB")};
  const WriterRun run = runWriter(Format::kld, table, "Y\n1\n0\nY\nN\nRUN\n");
  EXPECT_EQ(run.beeps, 1);
  EXPECT_NE(run.console.find("(MAX=  0): NEED AN INTEGER FROM 0 TO  0\r\n"), std::string::npos) << run.console;
  EXPECT_EQ(run.file, crLfLines({runIdLine("RUN"), blanks("·····1···········0"), headingStart,
                                 blanks(R"("S0001···",·····40.500000·····105.250000)"
                                        "···········0···········0···········0")}));
}

// Records in the header's count: none, or a negative count, give the
// preamble only.
TEST(KeldorWriter, WithoutRecordsTheFileHoldsThePreambleOnly) {
  for (const std::int16_t count : {0, -3}) {
    DataTable table = kldTable();
    table.rows.clear();
    table.recordCountOverride = count;
    const WriterRun run = runWriter(Format::kld, table, "Y\n1\n4\nN\nN\nEMPTY\n");
    EXPECT_EQ(run.file, crLfLines({runIdLine("EMPTY"), blanks(count == 0 ? "·····0···········1" : "····-3···········1"),
                                   heading({"ZN"})}))
        << count;
  }
}

// Only B changes a piece, whatever its value; every other letter leaves
// the stored number.
TEST(KeldorWriter, CodeBGivesMinusZeroesAndEveryOtherCodeIsDropped) {
  DataTable table;
  table.fileId = "CODES";
  table.columnIds = {"LAT", "LONG", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9"};
  table.rows = {makeRow("S0001", "A", 0, 0, {1.0f, 2.0f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 0.0f},
                        "  " " BLNGTH*B")};
  const WriterRun run = runWriter(Format::kld, table, "Y\n9\n3\n4\n5\n6\n7\n8\n9\n10\n11\nY\nN\nR\n");
  const std::string value = "·····2.50000·";
  const std::string b = "-00000·······";
  EXPECT_EQ(lastLine(run),
            recordLine("S0001", "······1.000000", "······2.000000",
                       value + b + value + value + value + value + value + value + b));
}

struct HemisphereCase {
  std::string name;
  std::string northern;  // the typed answers
  std::string western;
  float latitude;  // stored
  float longitude;
  std::string latitudeField;  // written
  std::string longitudeField;
};

class KeldorHemispheres : public ::testing::TestWithParam<HemisphereCase> {};

// Latitude is made negative unless the answer is northern, longitude when
// the answer is western; a stored negative value stays negative.
TEST_P(KeldorHemispheres, SignLatitudeAndLongitude) {
  const HemisphereCase& c = GetParam();
  DataTable table;
  table.fileId = "HEMI";
  table.columnIds = {"LAT", "LONG"};
  table.rows = {makeRow("S0001", "A", 0, 0, {c.latitude, c.longitude}, "  ")};
  const WriterRun run = runWriter(Format::kld, table, "Y\n0\n" + c.northern + "\n" + c.western + "\nR\n");
  EXPECT_EQ(lastLine(run), recordLine("S0001", c.latitudeField, c.longitudeField));
  EXPECT_EQ(run.beeps, 0);  // no answer is refused
}

INSTANTIATE_TEST_SUITE_P(
    KeldorWriter, KeldorHemispheres,
    ::testing::Values(
        HemisphereCase{"NorthEast", "Y", "N", 12.5f, 105.25f, "·····12.500000", "····105.250000"},
        HemisphereCase{"SouthEast", "N", "N", 12.5f, 105.25f, "····-12.500000", "····105.250000"},
        HemisphereCase{"NorthWest", "y", "y", 12.5f, 105.25f, "·····12.500000", "···-105.250000"},
        HemisphereCase{"SouthWest", "n", "Yes", 12.5f, 105.25f, "····-12.500000", "···-105.250000"},
        HemisphereCase{"EmptyAnswersAreSouthAndEast", "", "", 12.5f, 105.25f, "····-12.500000",
                       "····105.250000"},
        HemisphereCase{"OnlyTheFirstCharacterCounts", " Y", "X", 12.5f, 105.25f, "····-12.500000",
                       "····105.250000"},
        HemisphereCase{"StoredNegativesStayNorthEast", "Y", "N", -12.5f, -105.25f, "····-12.500000",
                       "···-105.250000"},
        HemisphereCase{"StoredNegativesStaySouthWest", "N", "Y", -12.5f, -105.25f, "····-12.500000",
                       "···-105.250000"}),
    [](const ::testing::TestParamInfo<HemisphereCase>& info) { return info.param.name; });

// Manual entry may name one column for both: both rules change its value.
TEST(KeldorWriter, OneColumnForBothTakesBothSignRules) {
  DataTable table;
  table.fileId = "SAME";
  table.columnIds = {"CU", "PB", "ZN"};
  table.rows = {makeRow("S0001", "A", 0, 0, {40.5f, 3.0f, 9.0f}, "   ")};
  for (const auto& [answers, field] : std::vector<std::pair<std::string, std::string>>{
           {"Y\nN\n", "·····40.500000"}, {"N\nN\n", "····-40.500000"}, {"Y\nY\n", "····-40.500000"}}) {
    const WriterRun run = runWriter(Format::kld, table, "1\n1\n1\n2\n" + answers + "R\n");
    EXPECT_EQ(lastLine(run), recordLine("S0001", field, field, "·····3.00000·")) << answers;
  }
}

TEST(KeldorWriter, TheRunIdentifierTakesEightyCharacters) {
  const std::string eighty = "Run of 2005-03-07, \tsheet 4 " + std::string(52, 'x');
  for (const auto& [typed, written] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"  two, words", "  two, words"}, {eighty, eighty}, {eighty + "CUT OFF", eighty}}) {
    const WriterRun run = runWriter(Format::kld, kldTable(), "Y\n0\nY\nN\n" + typed + "\n");
    const std::string line = splitCrLf(run.file).front();
    EXPECT_EQ(line, runIdLine(written)) << typed;
    EXPECT_EQ(line.size(), 83u);
  }
}

// A data file of one column cannot hold latitude and longitude: refused
// before the notice, the output as it was.
TEST(KeldorWriter, OneColumnIsRefusedBeforeAnything) {
  DataTable table;
  table.fileId = "ONE";
  table.columnIds = {"LAT"};
  table.rows = {makeRow("S0001", "A", 0, 0, {1.0f}, " ")};
  for (const std::optional<std::string>& existing : {std::optional<std::string>(), std::optional<std::string>("old\r\n")}) {
    const WriterRun run = runWriter(Format::kld, table, "1\n1\n0\nY\nY\nR\n", existing);
    EXPECT_EQ(run.failureCode, 6513);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.waitedHundredths, 0);
    EXPECT_EQ(run.fileExists, existing.has_value());
    EXPECT_EQ(run.file, existing.value_or(""));
  }
}

// --- The dialogue ---------------------------------------------------------------------------

const std::string notice =
    "\r\n     PROGRAM AUTOMATICALLY INSERTS A ZERO IN VAR. 3, 4, AND 5 OF OUTPUT FILE."
    "\r\n     THESE ZEROES REPRESENT ANGLE OF POSTING AND LAT-LONG OF POSTING POSITIONS."
    "\r\n     THESE VALUES CAN BE CHANGED AS NEEDED BY PROGRAM KELDOR."
    "\r\n     THE DATA FORMAT IS CURRENTLY SET AT F12.5."
    "\r\n     A VALUE OF -00000 INDICATES A 0B VALUE IN THE VANTREL INPUT FILE."
    "\r\n     OTHER QUALIFYING CODES (L, N, AND G) ARE STRIPPED FROM THE VARIABLES."
    "\r\n\r\n";

TEST(KeldorWriter, TheWholeDialogueWithEveryRefusal) {
  DataTable table = kldTable();
  table.rows.clear();
  // Confirmation refused once; counts -1 and 4 refused; field 1: the
  // latitude and longitude columns, 0 and 6 refused; southern, eastern.
  const WriterRun run = runWriter(Format::kld, table, "X\nY\n-1\n4\n2\n2\n3\n0\n6\n5\n1\nn\n\nRUN 7\n");
  ASSERT_EQ(run.failureCode, 0) << run.console;
  const std::string confirmation =
      "\r\n     LATITUDE = VARIABLE   2"
      "\r\n     LONGITUDE  = VARIABLE   3"
      "\r\n        IS THIS CORRECT? Y/N: ";
  const std::string count =
      "\r\n     HOW MANY VARIABLES (DO NOT COUNT LAT, LONG)"
      "\r\n     DO YOU WANT ON THE OUTPUT FILE? (MAX=  3): ";
  const std::string field1 = "     ENTER COLUMN NUMBER OF VANTREL VARIABLE FOR FIELD NO. 1: ";
  const std::string field2 = "     ENTER COLUMN NUMBER OF VANTREL VARIABLE FOR FIELD NO. 2: ";
  EXPECT_EQ(run.console,
            notice +
                // The console is writing: both empty lines of the listing show.
                "\r\n\r\n\r\n    VANTREL INPUT FILE ID IS: KLDTEST  ;            COLUMN IDS ARE:\r\n"
                "\r\n 1) cu        2) lat       3) Long      4) zn        5) au      "
                "\r\n"
                "\r\n     ENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE"
                "\r\n     YOU WANT THEM TO BE ON THE ASCII OUTPUT FILE.  PROGRAM"
                "\r\n     REQUIRES LAT AND LONG VALUES TO BE PRESENT IN THE VANTREL FILE."
                "\r\n" +
                confirmation + "YOU MUST ANSWER YES OR NO.\r\n" + confirmation +  //
                count + "NEED AN INTEGER FROM 0 TO  3\r\n" +                        //
                count + "NEED AN INTEGER FROM 0 TO  3\r\n" + count +               //
                field1 + "LAT-LONG ALREADY ACCOUNTED FOR.\r\n" +                   //
                field1 + "LAT-LONG ALREADY ACCOUNTED FOR.\r\n" +                   //
                field1 + "NEED AN INTEGER FROM 1 TO   5\r\n" +                     //
                field1 + "NEED AN INTEGER FROM 1 TO   5\r\n" + field1 + field2 +   //
                "     ARE THE LOCATIONS IN THE NORTHERN HEMISPHERE? Y/N: "
                "     ARE THE LOCATIONS IN THE WESTERN HEMISPHERE? Y/N: "
                "     ENTER AN IDENTIFIER FOR THIS RUN (80 CHARACTERS OR LESS)");
  EXPECT_EQ(run.beeps, 7);
  // The notice's pause; no record, so no progress display.
  EXPECT_EQ(run.waitedHundredths, 300);
  EXPECT_EQ(run.file, crLfLines({runIdLine("RUN 7"), blanks("·····0···········2"), heading({"AU", "CU"})}));
}

}  // namespace
}  // namespace vnt::testing
