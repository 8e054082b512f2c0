// The latitude/longitude column guess and its confirmation, as a script on
// a pipe receives it: which identifier sets give a guess, what the user is
// shown and asked, and the columns that come back.
#include "writers/lat_long_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"

namespace vnt::testing {
namespace {

// The confirmation from a console that has just read an answer.
std::string confirmation(const std::string& latitude, const std::string& longitude) {
  return "\r\n     LATITUDE = VARIABLE " + latitude + "\r\n     LONGITUDE  = VARIABLE " + longitude +
         "\r\n        IS THIS CORRECT? Y/N: ";
}
const std::string mustAnswer = "<BEEP>YOU MUST ANSWER YES OR NO.\r\n";
// The manual entry's prompts after an answer (or at the start).
const std::string latitudePrompt = "\r\n     WHICH VARIABLE IS LATITUDE? ";
const std::string longitudePrompt = "     WHICH VARIABLE IS LONGITUDE? ";

struct GuessCase {
  std::string name;
  std::vector<std::string> ids;
  std::string typed;
  std::int16_t latitude;
  std::int16_t longitude;
  std::string transcript;
};

class LatLongGuess : public ::testing::TestWithParam<GuessCase> {};

TEST_P(LatLongGuess, OffersTheFirstOccurrencesOrAsksForBothColumns) {
  const GuessCase& c = GetParam();
  DialogueFixture dialogue(c.typed);
  const ColumnIds ids = columnIdsOf(c.ids);
  std::int16_t latitude = -1;
  std::int16_t longitude = -1;
  confirmLatLongColumns(static_cast<std::int16_t>(c.ids.size()), ids, latitude, longitude);
  EXPECT_EQ(latitude, c.latitude);
  EXPECT_EQ(longitude, c.longitude);
  EXPECT_EQ(dialogue.transcript(), c.transcript);
}

INSTANTIATE_TEST_SUITE_P(
    LatLongColumns, LatLongGuess,
    ::testing::Values(
        GuessCase{"SmallLettersAreFound", {"cu", "lat", "Long", "zn"}, "y\n", 2, 3, confirmation("  2", "  3")},
        GuessCase{"RightJustifiedInThreePlaces", {"CU", "PB", "LATITUDE", "LONGITUD"}, "Y\n", 3, 4,
                  confirmation("  3", "  4")},
        GuessCase{"LatAtThirdCharacterCounts", {"CU", "XXLAT", "LONG"}, "Y\n", 2, 3, confirmation("  2", "  3")},
        GuessCase{"LongAtFourthCharacterCounts", {"LAT", "XXXLONG"}, "Y\n", 1, 2, confirmation("  1", "  2")},
        // The first occurrence decides, even when a later identifier
        // begins with the pattern.
        GuessCase{"LatAtFourthCharacterGivesNoGuess", {"CU", "XXXLAT", "LATITUDE", "LONGITUD"}, "3\n4\n", 3, 4,
                  latitudePrompt + longitudePrompt},
        GuessCase{"LongAtFifthCharacterGivesNoGuess", {"LATITUDE", "XXXXLONG", "LONGITUD"}, "1\n3\n", 1, 3,
                  latitudePrompt + longitudePrompt},
        GuessCase{"LatAcrossTwoIdentifiersGivesNoGuess", {"XXXXXXLA", "TXXX", "LAT", "LONG"}, "3\n4\n", 3, 4,
                  latitudePrompt + longitudePrompt},
        GuessCase{"LatWithoutLongGivesNoGuess", {"LATITUDE", "CU"}, "1\n2\n", 1, 2,
                  latitudePrompt + longitudePrompt},
        GuessCase{"PlatinumIsOfferedAndDeclined", {"PLATINUM", "LATITUDE", "LONGITUD"}, "N\n2\n3\n", 2, 3,
                  confirmation("  1", "  3") + latitudePrompt + longitudePrompt},
        GuessCase{"OneIdentifierWithBothAsksWithoutConfirmation", {"CU", "LATLONG"}, "2\n2\n", 2, 2,
                  latitudePrompt + longitudePrompt},
        GuessCase{"NoGuessAtAll", {"CU", "PB"}, "1\n2\n", 1, 2, latitudePrompt + longitudePrompt},
        // Anything but Y, y, N or n: beep, message, the whole confirmation again.
        GuessCase{"OtherAnswersAreRefused", {"LAT", "LONG"}, "X\n\nyes\n", 1, 2,
                  confirmation("  1", "  2") + mustAnswer + confirmation("  1", "  2") + mustAnswer +
                      confirmation("  1", "  2")},
        GuessCase{"SmallNDeclines", {"LAT", "LONG"}, "n\n2\n1\n", 2, 1,
                  confirmation("  1", "  2") + latitudePrompt + longitudePrompt},
        // Out of range: the same prompt again, its empty line included,
        // with no beep and no message; both may name the same column.
        GuessCase{"ManualEntryRepeatsSilently", {"CU", "PB", "ZN", "AG"}, "0\n5\n2\n-1\n\n2\n", 2, 2,
                  latitudePrompt + latitudePrompt + latitudePrompt + longitudePrompt + longitudePrompt +
                      longitudePrompt}),
    [](const ::testing::TestParamInfo<GuessCase>& info) { return info.param.name; });

TEST(LatLongColumns, AHundredColumnsAreSearchedWhole) {
  std::vector<std::string> ids;
  for (int i = 1; i <= 98; ++i) ids.push_back("C" + std::to_string(i));
  ids.push_back("longitud");
  ids.push_back("latitude");
  DialogueFixture dialogue("Y\n");
  ColumnIds columnIds = columnIdsOf(ids);
  std::int16_t latitude = 0;
  std::int16_t longitude = 0;
  confirmLatLongColumns(100, columnIds, latitude, longitude);
  EXPECT_EQ(latitude, 100);
  EXPECT_EQ(longitude, 99);
  EXPECT_EQ(dialogue.transcript(), confirmation("100", " 99"));
}

}  // namespace
}  // namespace vnt::testing
