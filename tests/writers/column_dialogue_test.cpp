// The column selection dialogue as a script on a pipe receives it (no echo
// of the answers, no line end before them): the listing, the count question,
// the field prompts and the coordinate prompts with their range messages and
// warning beeps, in the standard and the .KLD wording.
#include "writers/column_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

// C1, C2, ... Cn.
std::vector<std::string> numberedIds(int n) {
  std::vector<std::string> ids;
  for (int i = 1; i <= n; ++i) ids.push_back("C" + std::to_string(i));
  return ids;
}

// --- The listing ---------------------------------------------------------------------

struct ListingCase {
  std::string name;
  std::vector<std::string> ids;
  DialogueVariant heading;
  std::string expected;
};

class Listing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(Listing, ShowsTheHeadingAndFiveEntriesToALine) {
  const ListingCase& c = GetParam();
  DialogueFixture dialogue("");
  listColumnIds(dialogue.context().console, identOf("EXAMPLE"), columnIdsOf(c.ids),
                static_cast<std::int16_t>(c.ids.size()), c.heading);
  EXPECT_EQ(dialogue.transcript(), c.expected);
  EXPECT_EQ(dialogue.beeps(), 0);
}

const std::string standardHeading = "\r\n\r\n    VANTREL INPUT FILE ID IS: EXAMPLE  ;   COLUMN   IDS ARE:\r\n";

std::string hundredColumns() {
  std::string text = standardHeading;
  for (int i = 1; i <= 100; ++i) {
    char entry[16];
    std::snprintf(entry, sizeof entry, " %2d) %-8s", i, ("C" + std::to_string(i)).c_str());
    if (i == 100) std::snprintf(entry, sizeof entry, " **) C100    ");
    // Each line's first entry gives up its leading blank as line control.
    text += (i % 5 == 1) ? "\r\n" + std::string(entry + 1) : std::string(entry);
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    ColumnDialogue, Listing,
    ::testing::Values(
        ListingCase{"ThreeColumns", {"CU", "PB", "ZN"}, DialogueVariant::standard,
                    standardHeading + "\r\n 1) CU        2) PB        3) ZN      "},
        ListingCase{"ElevenColumnsTakeThreeLines", numberedIds(11), DialogueVariant::standard,
                    standardHeading +
                        "\r\n 1) C1        2) C2        3) C3        4) C4        5) C5      "
                        "\r\n 6) C6        7) C7        8) C8        9) C9       10) C10     "
                        "\r\n11) C11     "},
        ListingCase{"IdentifiersAsStored", {"lat ", "Zn\x01x", "ABCDEFGH"}, DialogueVariant::standard,
                    standardHeading + "\r\n 1) lat       2) Zn\x01x      3) ABCDEFGH"},
        ListingCase{"KeldorHeading", {"LAT", "LONG"}, DialogueVariant::keldor,
                    "\r\n\r\n    VANTREL INPUT FILE ID IS: EXAMPLE  ;            COLUMN IDS ARE:\r\n"
                    "\r\n 1) LAT       2) LONG    "},
        ListingCase{"ColumnHundredOverfillsItsField", numberedIds(100), DialogueVariant::standard,
                    hundredColumns()}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

// --- The count question ------------------------------------------------------------------

const std::string countPrompt5 = "\r\nHOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  5): ";
// After an answer the console is not writing: the message takes the line
// without a line end, and the prompt's empty line gives one.
const std::string countAgain5 = "<BEEP>NEED AN INTEGER FROM 1 TO  5\r\n" + countPrompt5;

struct CountCase {
  std::string name;
  std::int16_t maximum;
  std::int16_t lowest;
  DialogueVariant prompt;
  std::string typed;
  std::int16_t answer;
  std::string transcript;
};

class CountQuestion : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountQuestion, AsksUntilTheCountIsInRange) {
  const CountCase& c = GetParam();
  DialogueFixture dialogue(c.typed);
  EXPECT_EQ(askVariableCount(dialogue.context(), c.maximum, c.lowest, c.prompt), c.answer);
  EXPECT_EQ(dialogue.transcript(), c.transcript);
}

const std::string keldorCountPrompt8 =
    "\r\n     HOW MANY VARIABLES (DO NOT COUNT LAT, LONG)"
    "\r\n     DO YOU WANT ON THE OUTPUT FILE? (MAX=  8): ";

INSTANTIATE_TEST_SUITE_P(
    ColumnDialogue, CountQuestion,
    ::testing::Values(
        CountCase{"AcceptsTheMaximum", 5, 1, DialogueVariant::standard, "5\n", 5, countPrompt5},
        CountCase{"RefusesAboveZeroNegativeAndEmpty", 5, 1, DialogueVariant::standard, "6\n0\n-1\n\n1\n", 1,
                  countPrompt5 + countAgain5 + countAgain5 + countAgain5 + countAgain5},
        CountCase{"OnlyTheFirstSixCharactersCount", 5, 1, DialogueVariant::standard, "000002999\n", 2,
                  countPrompt5},
        CountCase{"ThreeColumnsOfferThree", 3, 1, DialogueVariant::standard, "4\n3\n", 3,
                  "\r\nHOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  3): "
                  "<BEEP>NEED AN INTEGER FROM 1 TO  3\r\n"
                  "\r\nHOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  3): "},
        // A text that is no integer brings up the error box (with its beep)
        // and is read again at the same place, without a message.
        CountCase{"NonIntegerIsReadAgainUnderTheErrorBox", 5, 1, DialogueVariant::standard, "A\n1.5\n2\n", 2,
                  countPrompt5 + "<BEEP><BEEP>"},
        CountCase{"KeldorAcceptsZero", 8, 0, DialogueVariant::keldor, "0\n", 0, keldorCountPrompt8},
        CountCase{"KeldorRefusesNegativeAndAboveTheMaximum", 8, 0, DialogueVariant::keldor, "-1\n9\n8\n", 8,
                  keldorCountPrompt8 + "<BEEP>NEED AN INTEGER FROM 0 TO  8\r\n" + keldorCountPrompt8 +
                      "<BEEP>NEED AN INTEGER FROM 0 TO  8\r\n" + keldorCountPrompt8}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(CountQuestion, EndOfInputOnAPipeEndsTheRun) {
  DialogueFixture dialogue("9\n");
  const RunFailure failure = failureOf([&] { askVariableCount(dialogue.context(), 5, 1, DialogueVariant::standard); });
  EXPECT_EQ(failure.code, 6501);
  EXPECT_EQ(failure.fileName, "CON");
}

// --- The largest count and the too-few-columns refusal ----------------------------------

TEST(ColumnDialogue, LargestCountPerWriter) {
  struct Case {
    std::int16_t columns;
    std::int16_t limit;
    std::int16_t notCounted;
    std::int16_t maximum;
  };
  for (const Case c : {Case{12, 5, 0, 5}, Case{3, 5, 0, 3}, Case{1, 5, 0, 1}, Case{60, 48, 0, 48},
                       Case{3, 48, 0, 3}, Case{100, 48, 0, 48}, Case{60, 50, 2, 48}, Case{10, 50, 2, 8},
                       Case{2, 50, 2, 0}}) {
    EXPECT_EQ(maxVariablesFor(c.columns, c.limit, c.notCounted), c.maximum)
        << c.columns << " columns, limit " << c.limit;
  }
}

TEST(ColumnDialogue, TooFewColumnsEndTheRunBeforeAnyQuestion) {
  struct Case {
    std::int16_t columns;
    std::int16_t least;
    std::string description;  // "" when the file is accepted
  };
  const Case cases[] = {
      {0, leastColumnsToChoose, "no column to choose: the data file has 0 columns"},
      {-3, leastColumnsToChoose, "no column to choose: the data file has 0 columns"},
      {1, leastColumnsWithLatLong,
       "too few columns to choose from: the data file has 1 column, this format needs at least 2"},
      {0, leastColumnsWithLatLong, "no column to choose: the data file has 0 columns"},
      {1, leastColumnsToChoose, ""},
      {2, leastColumnsWithLatLong, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns, at least " + std::to_string(c.least));
    DialogueFixture dialogue("");
    dialogue.files().files["IN.VNT"].bytes = "K";
    WriterItems items(dialogue.fileTable());
    items.columnCount = c.columns;
    openFile(dialogue.fileTable(), items.inputUnit, "IN.VNT", FileForm::recordContainer, FileStatus::old);
    if (c.description.empty()) {
      requireColumnsToChoose(items, c.least);
      continue;
    }
    const RunFailure failure = failureOf([&] { requireColumnsToChoose(items, c.least); });
    EXPECT_EQ(failure.code, 6513);
    EXPECT_EQ(failure.operation, Operation::read);
    EXPECT_EQ(failure.fileName, "IN.VNT");
    EXPECT_EQ(failure.description, c.description);
    EXPECT_EQ(dialogue.transcript(), "");
  }
}

// --- The field prompts -------------------------------------------------------------------

std::string fieldPrompt(int field) {
  return "ENTER COLUMN NUMBER OF VANTREL VARIABLE FOR FIELD NO." + std::string(field < 10 ? " " : "") +
         std::to_string(field) + ": ";
}

TEST(FieldColumns, RefusedAnswersAskTheSameFieldAgainAndRepeatsAreTaken) {
  DialogueFixture dialogue("0\n13\n-5\n\n12\n12\n1\n");
  ColumnSelection selection;
  selection.variableCount = 3;
  askFieldColumns(dialogue.context(), selection, 12, {}, DialogueVariant::standard);
  EXPECT_EQ(selection.selectedColumns[0], 12);
  EXPECT_EQ(selection.selectedColumns[1], 12);
  EXPECT_EQ(selection.selectedColumns[2], 1);
  const std::string again = "<BEEP>NEED AN INTEGER FROM 1 TO  12\r\n" + fieldPrompt(1);
  EXPECT_EQ(dialogue.transcript(),
            fieldPrompt(1) + again + again + again + again + fieldPrompt(2) + fieldPrompt(3));
}

TEST(FieldColumns, FieldNumbersUpToFortyEight) {
  std::string typed;
  for (int i = 1; i <= 48; ++i) typed += std::to_string(i % 100 + 1) + "\n";
  DialogueFixture dialogue(typed);
  ColumnSelection selection;
  selection.variableCount = 48;
  askFieldColumns(dialogue.context(), selection, 100, {}, DialogueVariant::standard);
  EXPECT_EQ(selection.selectedColumns[47], 49);
  EXPECT_NE(dialogue.transcript().find(fieldPrompt(10) + fieldPrompt(11)), std::string::npos);
  EXPECT_TRUE(dialogue.transcript().ends_with(fieldPrompt(48)));
}

TEST(FieldColumns, KeldorRefusesTheLatitudeAndLongitudeColumns) {
  DialogueFixture dialogue("3\n4\n0\n11\n5\n4\n10\n");
  ColumnSelection selection;
  selection.variableCount = 2;
  const std::int16_t latLong[] = {3, 4};
  askFieldColumns(dialogue.context(), selection, 10, latLong, DialogueVariant::keldor);
  EXPECT_EQ(selection.selectedColumns[0], 5);
  EXPECT_EQ(selection.selectedColumns[1], 10);
  const std::string prompt1 = "     " + fieldPrompt(1);
  const std::string prompt2 = "\r\n     " + fieldPrompt(2);
  EXPECT_EQ(dialogue.transcript(),
            prompt1 + "<BEEP>LAT-LONG ALREADY ACCOUNTED FOR." + "\r\n" + prompt1 +
                "<BEEP>LAT-LONG ALREADY ACCOUNTED FOR." + "\r\n" + prompt1 +
                "<BEEP>NEED AN INTEGER FROM 1 TO  10" + "\r\n" + prompt1 +
                "<BEEP>NEED AN INTEGER FROM 1 TO  10" + "\r\n" + prompt1 +
                // After an accepted answer the console is not writing: no line end.
                prompt2.substr(2) + "<BEEP>LAT-LONG ALREADY ACCOUNTED FOR." + prompt2);
}

TEST(FieldColumns, ACountOfZeroAsksNothing) {
  DialogueFixture dialogue("");
  ColumnSelection selection;
  askFieldColumns(dialogue.context(), selection, 10, {}, DialogueVariant::keldor);
  EXPECT_EQ(dialogue.transcript(), "");
}

// --- The coordinate columns ---------------------------------------------------------------

TEST(CoordinateColumns, EachPromptIsAskedWholeAgainAfterARefusal) {
  DialogueFixture dialogue("0\n8\n7\n-1\n1\n\n7\n");
  EXPECT_EQ(askCoordinateColumn(dialogue.context(), CoordinatePrompt::xCoordinate, 7), 7);
  EXPECT_EQ(askCoordinateColumn(dialogue.context(), CoordinatePrompt::yCoordinate, 7), 1);
  EXPECT_EQ(askCoordinateColumn(dialogue.context(), CoordinatePrompt::zValue, 7), 7);
  const std::string x = "\r\n     ENTER COLUMN NUMBER OF X-COORDINATE: ";
  const std::string y = "     ENTER COLUMN NUMBER OF Y-COORDINATE: ";
  const std::string z = "     ENTER COLUMN NUMBER OF THE Z-VALUE: ";
  const std::string refused = "<BEEP>NEED A VALUE FROM 1 TO  7";
  EXPECT_EQ(dialogue.transcript(), x + refused + "\r\n" + x + refused + "\r\n" + x +  //
                                       y + refused + "\r\n" + y +                     //
                                       z + refused + "\r\n" + z);
  EXPECT_EQ(dialogue.beeps(), 4);
}

// --- Whole dialogues -----------------------------------------------------------------------

TEST(ColumnDialogue, StandardDialogueInOrder) {
  DialogueFixture dialogue("9\n2\n3\n1\n");
  WriterItems items(dialogue.fileTable());
  items.fileId = identOf("EXAMPLE");
  items.columnCount = 3;
  items.columnIds = columnIdsOf({"CU", "PB", "ZN"});
  const ColumnSelection selection = chooseColumns(dialogue.context(), items, 5);
  EXPECT_EQ(selection.variableCount, 2);
  EXPECT_EQ(selection.selectedColumns[0], 3);
  EXPECT_EQ(selection.selectedColumns[1], 1);
  const std::string count = "\r\nHOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  3): ";
  EXPECT_EQ(dialogue.transcript(),
            standardHeading + "\r\n 1) CU        2) PB        3) ZN      " + "\r\n" + count +
                "<BEEP>NEED AN INTEGER FROM 1 TO  3\r\n" + count +
                "\r\nENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE YOU WANT"
                "\r\nTHEM TO BE ON THE ASCII OUTPUT FILE."
                "\r\n" +
                fieldPrompt(1) + fieldPrompt(2));
}

// The identifiers are listed as stored and found whatever their case; the
// dialogue leaves them as they are (the .KLD heading's capitals are the
// writer's own input, keldorHeadings).
TEST(ColumnDialogue, KeldorDialogueListsAsStoredAndFindsSmallLetters) {
  DialogueFixture dialogue("Y\n3\n2\n1\n4\n3\n");
  WriterItems items(dialogue.fileTable());
  items.fileId = identOf("EXAMPLE");
  items.columnCount = 4;
  items.columnIds = columnIdsOf({"lat", "Long", "cu", "zn"});
  const KeldorColumns chosen = chooseKeldorColumns(dialogue.context(), items);
  EXPECT_EQ(chosen.latitudeColumn, 1);
  EXPECT_EQ(chosen.longitudeColumn, 2);
  EXPECT_EQ(chosen.selection.variableCount, 2);
  EXPECT_EQ(chosen.selection.selectedColumns[0], 4);
  EXPECT_EQ(chosen.selection.selectedColumns[1], 3);
  EXPECT_EQ(items.columnIds, columnIdsOf({"lat", "Long", "cu", "zn"}));

  const std::string count =
      "\r\n     HOW MANY VARIABLES (DO NOT COUNT LAT, LONG)"
      "\r\n     DO YOU WANT ON THE OUTPUT FILE? (MAX=  2): ";
  EXPECT_EQ(dialogue.transcript(),
            "\r\n\r\n    VANTREL INPUT FILE ID IS: EXAMPLE  ;            COLUMN IDS ARE:\r\n"
            "\r\n 1) lat       2) Long      3) cu        4) zn      "
            "\r\n"
            "\r\n     ENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE"
            "\r\n     YOU WANT THEM TO BE ON THE ASCII OUTPUT FILE.  PROGRAM"
            "\r\n     REQUIRES LAT AND LONG VALUES TO BE PRESENT IN THE VANTREL FILE."
            "\r\n"
            "\r\n     LATITUDE = VARIABLE   1"
            "\r\n     LONGITUDE  = VARIABLE   2"
            "\r\n        IS THIS CORRECT? Y/N: " +
                count + "<BEEP>NEED AN INTEGER FROM 0 TO  2\r\n" + count + "     " + fieldPrompt(1) +
                "<BEEP>LAT-LONG ALREADY ACCOUNTED FOR.\r\n     " + fieldPrompt(1) + "     " + fieldPrompt(2));
}

}  // namespace
}  // namespace vnt::testing
