// The .QNT file: per record two coordinates and a Z value (44 characters,
// bare commas) or the primary row identifier (40 characters, comma and
// blank), from the columns the user names or, for latitude/longitude, from
// the confirmed guess with the hemisphere signs. Codes are ignored. And the
// .QNT dialogue as a script on a pipe receives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

// Columns x, y, lat, long, cu; codes on every column of record 1.
DataTable qntTable() {
  DataTable table;
  table.fileId = "QNTTEST";
  table.columnIds = {"x", "y", "lat", "long", "cu"};
  table.rows = {makeRow("S0001", "A", 1, 2, {1000.5f, 2000.25f, 40.5f, 105.25f, 12.5f}, "BLNGT"),
                makeRow("S0002", "BB", 3, 4, {-1.5f, 0.0f, -40.5f, -105.25f, 1.0E31f}, "H*   ")};
  return table;
}

struct ContentCase {
  std::string name;
  std::string typed;
  std::vector<std::string> lines;
};

class QuintaContents : public ::testing::TestWithParam<ContentCase> {};

TEST_P(QuintaContents, WriteOneLinePerRecord) {
  const ContentCase& c = GetParam();
  const WriterRun run = runWriter(Format::qnt, qntTable(), c.typed);
  ASSERT_EQ(run.failureCode, 0) << run.console;
  EXPECT_EQ(run.file, crLfLines(c.lines));
  EXPECT_EQ(run.beeps, 0);
}

// E14.7 of the table's values.
const std::string x1 = "  .1000500E+04", y1 = "  .2000250E+04", lat1 = "  .4050000E+02", long1 = "  .1052500E+03",
                  cu1 = "  .1250000E+02";
const std::string x2 = " -.1500000E+01", y2 = "  .0000000E+00", lat2 = " -.4050000E+02", long2 = " -.1052500E+03",
                  cu2 = "  .1000000E+32";
const std::string southLat1 = " -.4050000E+02", westLong1 = " -.1052500E+03";

INSTANTIATE_TEST_SUITE_P(
    QuintaWriter, QuintaContents,
    ::testing::Values(
        ContentCase{"XYValue", "1\n1\n2\n5\n", {x1 + "," + y1 + "," + cu1, x2 + "," + y2 + "," + cu2}},
        ContentCase{"XYRowId", "2\n2\n1\n", {y1 + ", " + x1 + ", S0001   ", y2 + ", " + x2 + ", S0002   "}},
        // Latitude first; western and southern make both negative, and the
        // stored negatives stay negative.
        ContentCase{"LatLongValueSouthWest",
                    "3\nY\n1\n2\n5\n",
                    {southLat1 + "," + westLong1 + "," + cu1, lat2 + "," + long2 + "," + cu2}},
        ContentCase{"LatLongValueNorthEast",
                    "3\ny\n2\n1\n5\n",
                    {lat1 + "," + long1 + "," + cu1, lat2 + "," + long2 + "," + cu2}},
        ContentCase{"LatLongRowIdWest",
                    "4\nY\n1\n1\n",
                    {lat1 + ", " + westLong1 + ", S0001   ", lat2 + ", " + long2 + ", S0002   "}},
        ContentCase{"XYAndZTheSameColumn", "1\n5\n5\n5\n", {cu1 + "," + cu1 + "," + cu1, cu2 + "," + cu2 + "," + cu2}},
        // Z names the latitude column: it shows the signed value too.
        ContentCase{"ZIsTheSignedLatitude", "3\nY\n2\n2\n3\n",
                    {southLat1 + "," + long1 + "," + southLat1, lat2 + "," + long2 + "," + lat2}},
        // The guess declined, one column named for both: both rules apply.
        ContentCase{"OneColumnForLatitudeAndLongitude", "3\nN\n3\n3\n1\n2\n4\n",
                    {southLat1 + "," + southLat1 + "," + long1, lat2 + "," + lat2 + "," + long2}},
        ContentCase{"OneColumnNorthEastKeepsItsSign", "4\nN\n3\n3\n2\n1\n",
                    {lat1 + ", " + lat1 + ", S0001   ", lat2 + ", " + lat2 + ", S0002   "}}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

TEST(QuintaWriter, LineLengths) {
  EXPECT_EQ(splitCrLf(runWriter(Format::qnt, qntTable(), "1\n1\n2\n3\n").file)[0].size(), 44u);
  EXPECT_EQ(splitCrLf(runWriter(Format::qnt, qntTable(), "4\nY\n2\n1\n").file)[0].size(), 40u);
}

// The file is cut at its start, so an existing one is empty too.
TEST(QuintaWriter, WithoutRecordsTheFileIsEmptyEvenWhenItHeldSomething) {
  DataTable table = qntTable();
  table.rows.clear();
  for (const std::optional<std::string>& existing :
       {std::optional<std::string>(), std::optional<std::string>("old output\r\n")}) {
    const WriterRun run = runWriter(Format::qnt, table, "2\n1\n2\n", existing);
    EXPECT_EQ(run.failureCode, 0);
    EXPECT_TRUE(run.fileExists);
    EXPECT_EQ(run.file, "");
    EXPECT_EQ(run.waitedHundredths, 0);
  }
}

// --- The dialogue ---------------------------------------------------------------------------

// The listing from a console that has shown nothing yet: its first empty
// line gives no line end.
const std::string listing =
    "\r\n"
    "\r\n    VANTREL INPUT FILE ID IS: QNTTEST  ;   COLUMN   IDS ARE:\r\n"
    "\r\n 1) x         2) y         3) lat       4) long      5) cu      ";
const std::string contentQuestion =
    "\r\n"
    "\r\nDO YOU WANT THE OUTPUT FILE TO CONTAIN:"
    "\r\n     1) X-COOR., Y-COOR., Z-VALUE;"
    "\r\n     2) X-COOR., Y-COOR., PRIMARY ROWID;"
    "\r\n     3) LATITUDE, LONGITUDE, Z-VALUE; OR"
    "\r\n     4) LATITUDE, LONGITUDE, PRIMARY ROWID?"
    "\r\n        ANSWER 1, 2, 3, OR 4: ";
const std::string contentRefused = "NEED AN INTEGER FROM 1 TO 4.";
const std::string columnRefused = "NEED A VALUE FROM 1 TO  5";
const std::string zPrompt = "     ENTER COLUMN NUMBER OF THE Z-VALUE: ";

TEST(QuintaWriter, TheCoordinateDialogueWithEveryRefusal) {
  // Contents 0 and 5 refused; X 0 and 6 refused, Y -1, Z 0.
  const WriterRun run = runWriter(Format::qnt, qntTable(), "0\n5\n1\n0\n6\n1\n-1\n2\n0\n5\n");
  ASSERT_EQ(run.failureCode, 0) << run.console;
  // A refused X brings its prompt back whole, the empty line included.
  const std::string x = "\r\n     ENTER COLUMN NUMBER OF X-COORDINATE: ";
  const std::string y = "     ENTER COLUMN NUMBER OF Y-COORDINATE: ";
  EXPECT_EQ(run.console, listing + contentQuestion + contentRefused + contentQuestion + contentRefused +
                             contentQuestion +                                               //
                             x + columnRefused + "\r\n" + x + columnRefused + "\r\n" + x +  //
                             y + columnRefused + "\r\n" + y +                               //
                             zPrompt + columnRefused + "\r\n" + zPrompt);
  EXPECT_EQ(run.beeps, 6);
  EXPECT_EQ(run.file, crLfLines({x1 + "," + y1 + "," + cu1, x2 + "," + y2 + "," + cu2}));
}

TEST(QuintaWriter, TheLatitudeLongitudeDialogueRepeatsHemisphereQuestionsSilently) {
  // Longitude answers 3, 0, then 2; latitude answers 9, then 1.
  const WriterRun run = runWriter(Format::qnt, qntTable(), "3\nY\n3\n0\n2\n9\n1\n5\n");
  ASSERT_EQ(run.failureCode, 0) << run.console;
  const std::string longitudes =
      "\r\nARE THE LONGITUDES IN"
      "\r\n     1) THE WESTERN, OR"
      "\r\n     2) THE EASTERN HEMISPHERES?"
      "\r\n        ANSWER 1 OR 2: ";
  const std::string latitudes =
      "\r\nARE THE LATITUDES IN"
      "\r\n     1) THE NORTHERN, OR"
      "\r\n     2) THE SOUTHERN HEMISPHERES?"
      "\r\n        ANSWER 1 OR OR 2: ";
  EXPECT_EQ(run.console, listing + contentQuestion +
                             "\r\n     LATITUDE = VARIABLE   3"
                             "\r\n     LONGITUDE  = VARIABLE   4"
                             "\r\n        IS THIS CORRECT? Y/N: " +
                             longitudes + longitudes + longitudes + latitudes + latitudes + zPrompt);
  EXPECT_EQ(run.beeps, 0);
  EXPECT_EQ(run.file, crLfLines({lat1 + "," + long1 + "," + cu1, lat2 + "," + long2 + "," + cu2}));
}

}  // namespace
}  // namespace vnt::testing
