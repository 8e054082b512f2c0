// Every usage error of the command line, through the built program: exit
// status 2, one line on standard error that names the option and points to
// --help, nothing on standard output, and nothing written: the folder holds
// exactly what it held before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_line_runs.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

struct UsageCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string message;  // between "vntconv: " and " (see vntconv --help)"
};

// The folder every case runs in:
//   IN.VNT     CU LATITUDE LONGITUD ZN AG PB (6 columns)
//   SAMPLE.VNT CU PB ZN AG AU AS MO (7 columns, no LAT or LONG)
//   ONE.VNT    a single column
//   TWICE.VNT  LAT LATDMS LONG CU cu
//   WIDE.VNT   60 columns
//   OLD.VNT    a data file, OLD.CHR an earlier output of it
//   DIR.CHR and subdir/ folders
void makeFolder(const std::filesystem::path& dir) {
  writeFileBytes(dir / "IN.VNT", dataFileBytes(surveyTable(3)));
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(sampleTable(7, 3)));
  writeFileBytes(dir / "ONE.VNT", dataFileBytes(sampleTable(1, 3)));
  DataTable twice = sampleTable(5, 3);
  twice.columnIds = {"LAT", "LATDMS", "LONG", "CU", "cu"};
  writeFileBytes(dir / "TWICE.VNT", dataFileBytes(twice));
  writeFileBytes(dir / "WIDE.VNT", dataFileBytes(sampleTable(60, 1)));
  writeFileBytes(dir / "OLD.CHR", "an earlier output\r\n");
  writeFileBytes(dir / "OLD.VNT", dataFileBytes(sampleTable(2, 1)));
  std::filesystem::create_directory(dir / "DIR.CHR");
  std::filesystem::create_directory(dir / "subdir");
}

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, SayWhatIsWrongInOneLineAndWriteNothing) {
  const UsageCase& c = GetParam();
  TempDir dir;
  makeFolder(dir.path());
  const auto before = filesIn(dir.path());

  const ProgramRun run = runCommandLine(c.arguments, dir.path());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.err, "vntconv: " + c.message + " (see vntconv --help)\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(filesIn(dir.path()), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "subdir" / "IN.CHR"));
}

const std::string lat80(80, 'R');

// "1,1,...,1", the first column `times` times.
std::string sameColumnTimes(int times) {
  std::string list = "1";
  for (int i = 1; i < times; ++i) list += ",1";
  return list;
}

INSTANTIATE_TEST_SUITE_P(
    Parsing, UsageErrors,
    ::testing::Values(
        UsageCase{"UnknownOption", {"-f", "chr", "--bogus", "IN"}, "--bogus: no such option"},
        UsageCase{"OptionTwice", {"-f", "chr", "-f", "dat", "IN"}, "--format: given more than once"},
        UsageCase{"ColumnsTwice", {"-f", "dat", "-c", "1", "--columns", "2", "IN"}, "--columns: given more than once"},
        UsageCase{"ValueMissing", {"IN", "-f"}, "--format: needs a value"},
        UsageCase{"NeitherFormatNorInfo", {"IN", "SAMPLE", "-q"},
                  "-f FORMAT or --info is needed (vntconv ROOT alone runs the dialogue)"},
        UsageCase{"OptionWithoutFormat", {"--force", "IN"},
                  "-f FORMAT or --info is needed (vntconv ROOT alone runs the dialogue)"},
        UsageCase{"AnOptionAloneIsNoRoot", {"-x"}, "-x: needs a value"},
        UsageCase{"UnknownFormat", {"-f", "csv", "IN"},
                  "-f csv: not a format; the formats are dat, chr, cmn, dif, epa, kld, qnt, dbf"},
        UsageCase{"JsonWithoutInfo", {"-f", "chr", "--json", "IN"}, "--json: only --info writes JSON"},
        UsageCase{"FormatsNotAlone", {"--formats", "-f", "chr"}, "--formats stands alone"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    OptionsOfOtherFormats, UsageErrors,
    ::testing::Values(
        UsageCase{"ColumnsForChr", {"-f", "chr", "--columns", "1", "IN"},
                  "--columns: -f chr does not use it (it is for -f dat, epa, kld)"},
        UsageCase{"CodesForDat", {"-f", "dat", "-c", "1", "--with-codes", "IN"},
                  "--with-codes: -f dat does not use it (it is for -f dif)"},
        UsageCase{"LeftJustifyForDif", {"-f", "dif", "--left-justify", "IN"},
                  "--left-justify: -f dif does not use it (it is for -f dbf)"},
        UsageCase{"RowIdsForKld",
                  {"-f", "kld", "--lat-long", "auto", "--north", "--east", "--with-row-ids", "IN"},
                  "--with-row-ids: -f kld does not use it (it is for -f epa)"},
        UsageCase{"RunIdForQnt", {"-f", "qnt", "--content", "xyz", "-x", "1", "-y", "1", "-z", "1", "--run-id", "A",
                                  "IN"},
                  "--run-id: -f qnt does not use it (it is for -f kld)"},
        UsageCase{"XForKld", {"-f", "kld", "--lat-long", "auto", "--north", "--east", "-x", "1", "IN"},
                  "-x: -f kld does not use it (it is for -f qnt)"},
        UsageCase{"ContentForDbf", {"-f", "dbf", "--content", "xyz", "IN"},
                  "--content: -f dbf does not use it (it is for -f qnt)"},
        UsageCase{"SecondaryIdForEpa", {"-f", "epa", "-c", "1", "--with-secondary-id", "IN"},
                  "--with-secondary-id: -f epa does not use it (it is for -f dif)"},
        UsageCase{"LatLongForCmn", {"-f", "cmn", "--with-lat-long", "IN"},
                  "--with-lat-long: -f cmn does not use it (it is for -f dif)"},
        UsageCase{"HemisphereForDat", {"-f", "dat", "-c", "1", "--south", "IN"},
                  "--south: -f dat does not use it (it is for -f kld, qnt)"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Columns, UsageErrors,
    ::testing::Values(
        UsageCase{"DatWithoutColumns", {"-f", "dat", "IN"},
                  "-f dat needs --columns (the columns to write, e.g. --columns CU,PB,3)"},
        UsageCase{"EpaWithoutColumns", {"-f", "epa", "--with-row-ids", "IN"},
                  "-f epa needs --columns (the columns to write, e.g. --columns CU,PB,3)"},
        UsageCase{"DatEmptyColumns", {"-f", "dat", "--columns", "", "IN"}, "--columns: name at least one column"},
        UsageCase{"DatSix", {"-f", "dat", "--columns", "1,2,3,4,5,6", "IN"},
                  "--columns: 6 columns named; .DAT takes at most 5"},
        UsageCase{"DatMoreThanTheFileHas", {"-f", "dat", "--columns", "1,1", "ONE"},
                  "--columns: 2 columns named; ONE.VNT has 1 column, so .DAT takes at most 1"},
        UsageCase{"EpaFortyNine", {"-f", "epa", "--columns", sameColumnTimes(49), "SAMPLE"},
                  "--columns: 49 columns named; SAMPLE.VNT has 7 columns, so .EPA takes at most 7"},
        UsageCase{"EpaOverTheMost", {"-f", "epa", "--columns", sameColumnTimes(49), "WIDE"},
                  "--columns: 49 columns named; .EPA takes at most 48"},
        UsageCase{"KldMoreThanTheFileOffers",
                  {"-f", "kld", "--lat-long", "auto", "--north", "--east", "--columns", "1,4,5,6,1", "IN"},
                  "--columns: 5 columns named; IN.VNT has 6 columns, so .KLD takes at most 4 besides latitude "
                  "and longitude"},
        UsageCase{"KldLatitudeAsVariable",
                  {"-f", "kld", "--lat-long", "auto", "--north", "--east", "--columns", "CU,LATITUDE", "IN"},
                  "--columns: column 2 (LATITUDE) is the latitude column, which every line carries already"},
        UsageCase{"KldLongitudeAsVariable",
                  {"-f", "kld", "--lat", "1", "--long", "4", "--north", "--east", "--columns", "ZN", "IN"},
                  "--columns: column 4 (ZN) is the longitude column, which every line carries already"},
        UsageCase{"KldOneColumn", {"-f", "kld", "--lat", "1", "--long", "1", "--north", "--east", "ONE"},
                  "-f kld: ONE.VNT has fewer than two columns, and a .KLD file takes latitude and longitude from "
                  "two"},
        UsageCase{"NoSuchIdentifier", {"-f", "dat", "--columns", "CU,AU", "IN"}, "--columns: IN.VNT has no column AU"},
        UsageCase{"NumberZero", {"-f", "dat", "--columns", "0", "IN"},
                  "--columns: there is no column 0: IN.VNT has columns 1 to 6"},
        UsageCase{"NumberBeyond", {"-f", "epa", "--columns", "7", "IN"},
                  "--columns: there is no column 7: IN.VNT has columns 1 to 6"},
        UsageCase{"IdentifierOfTwoColumns", {"-f", "dat", "--columns", "Cu", "TWICE"},
                  "--columns: Cu names more than one column of TWICE.VNT: CU (column 4), cu (column 5); give its "
                  "number"},
        UsageCase{"EmptyName", {"-f", "dat", "--columns", "CU,,ZN", "IN"},
                  "--columns: a column is named by its number or identifier, not by nothing"},
        UsageCase{"AnyFileOfSeveral", {"-f", "dat", "--columns", "ZN", "IN", "ONE"}, "--columns: ONE.VNT has no column ZN"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    LatitudeAndLongitude, UsageErrors,
    ::testing::Values(
        UsageCase{"KldNoColumns", {"-f", "kld", "--north", "--east", "IN"},
                  "-f kld needs --lat and --long, or --lat-long auto (the columns of the latitudes and "
                  "longitudes)"},
        UsageCase{"LatWithoutLong", {"-f", "kld", "--lat", "2", "--north", "--east", "IN"},
                  "--lat needs --long (the longitude column)"},
        UsageCase{"LongWithoutLat", {"-f", "qnt", "--content", "latlong-id", "--long", "3", "--north", "--east", "IN"},
                  "--long needs --lat (the latitude column)"},
        UsageCase{"AutoAndNamed", {"-f", "kld", "--lat-long", "auto", "--lat", "2", "--long", "3", "--north",
                                   "--east", "IN"},
                  "--lat and --lat-long exclude each other"},
        UsageCase{"AutoMisspelt", {"-f", "kld", "--lat-long", "guess", "--north", "--east", "IN"},
                  "--lat-long: guess is not a choice; --lat-long auto takes the columns whose identifiers begin "
                  "with LAT and LONG"},
        UsageCase{"NoLatitudeHemisphere", {"-f", "kld", "--lat-long", "auto", "--east", "IN"},
                  "-f kld needs --north or --south (the hemisphere of the latitudes)"},
        UsageCase{"NoLongitudeHemisphere", {"-f", "qnt", "--content", "latlong-z", "--lat-long", "auto", "--south",
                                            "-z", "1", "IN"},
                  "-f qnt needs --east or --west (the hemisphere of the longitudes)"},
        UsageCase{"NorthAndSouth", {"-f", "kld", "--lat-long", "auto", "--north", "--south", "--east", "IN"},
                  "--north and --south exclude each other"},
        UsageCase{"EastAndWest", {"-f", "kld", "--lat-long", "auto", "--north", "--east", "--west", "IN"},
                  "--east and --west exclude each other"},
        UsageCase{"AutoWithoutCandidates", {"-f", "kld", "--lat-long", "auto", "--north", "--east", "SAMPLE"},
                  "--lat-long auto: SAMPLE.VNT needs exactly one column whose identifier begins with LAT and one "
                  "with LONG (LAT: none; LONG: none); name the columns with --lat and --long"},
        UsageCase{"AutoWithTwoLatitudes", {"-f", "kld", "--lat-long", "auto", "--north", "--east", "TWICE"},
                  "--lat-long auto: TWICE.VNT needs exactly one column whose identifier begins with LAT and one "
                  "with LONG (LAT: LAT (column 1), LATDMS (column 2); LONG: LONG (column 3)); name the columns "
                  "with --lat and --long"},
        UsageCase{"RunIdOver80", {"-f", "kld", "--lat-long", "auto", "--north", "--east", "--run-id", lat80 + "X",
                                  "IN"},
                  "--run-id: 81 characters; at most 80"},
        UsageCase{"RunIdOfTwoLines", {"-f", "kld", "--lat-long", "auto", "--north", "--east", "--run-id", "A\nB",
                                      "IN"},
                  "--run-id: a run identifier is one line"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    QuintaContents, UsageErrors,
    ::testing::Values(
        UsageCase{"NoContent", {"-f", "qnt", "-x", "1", "-y", "2", "IN"},
                  "-f qnt needs --content (xyz, xy-id, latlong-z or latlong-id)"},
        UsageCase{"UnknownContent", {"-f", "qnt", "--content", "xz", "IN"},
                  "--content: xz is not a choice: xyz, xy-id, latlong-z or latlong-id"},
        UsageCase{"XyzWithoutX", {"-f", "qnt", "--content", "xyz", "-y", "1", "-z", "1", "IN"},
                  "-f qnt needs -x (the column of the X coordinates)"},
        UsageCase{"XyzWithoutY", {"-f", "qnt", "--content", "xyz", "-x", "1", "-z", "1", "IN"},
                  "-f qnt needs -y (the column of the Y coordinates)"},
        UsageCase{"XyzWithoutZ", {"-f", "qnt", "--content", "xyz", "-x", "1", "-y", "1", "IN"},
                  "-f qnt needs -z (the column of the Z values)"},
        UsageCase{"XyIdWithZ", {"-f", "qnt", "--content", "xy-id", "-x", "1", "-y", "1", "-z", "1", "IN"},
                  "-z: --content xy-id writes the row identifier, not a Z value"},
        UsageCase{"LatLongWithX", {"-f", "qnt", "--content", "latlong-id", "-x", "1", "--lat-long", "auto",
                                   "--north", "--east", "IN"},
                  "-x: --content latlong-id takes latitude and longitude (--lat and --long, or --lat-long auto)"},
        UsageCase{"XyWithLat", {"-f", "qnt", "--content", "xy-id", "-x", "1", "-y", "1", "--lat", "2", "--long", "3",
                                "IN"},
                  "--lat: --content xy-id takes X and Y coordinates (-x and -y)"},
        UsageCase{"XyWithHemisphere", {"-f", "qnt", "--content", "xyz", "-x", "1", "-y", "1", "-z", "1", "--west",
                                       "IN"},
                  "--west: --content xyz takes X and Y coordinates (-x and -y)"},
        UsageCase{"XColumnMissing", {"-f", "qnt", "--content", "xyz", "-x", "NI", "-y", "1", "-z", "1", "IN"},
                  "-x: IN.VNT has no column NI"},
        UsageCase{"ZColumnBeyond", {"-f", "qnt", "--content", "latlong-z", "--lat-long", "auto", "--north",
                                    "--east", "-z", "9", "IN"},
                  "-z: there is no column 9: IN.VNT has columns 1 to 6"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    InputsAndOutputs, UsageErrors,
    ::testing::Values(
        UsageCase{"NoInput", {"-f", "chr"}, "-f chr: no INPUT given"},
        UsageCase{"OutputForTwoInputs", {"-f", "chr", "-o", "X.CHR", "IN", "SAMPLE"},
                  "-o: one output file for 2 inputs; --output-dir names a directory for their outputs"},
        UsageCase{"OutputAndOutputDir", {"-f", "chr", "-o", "X.CHR", "--output-dir", "subdir", "IN"},
                  "-o and --output-dir exclude each other"},
        UsageCase{"OutputDirMissing", {"-f", "chr", "--output-dir", "nowhere", "IN"},
                  "--output-dir: nowhere is not a directory"},
        UsageCase{"OutputDirIsAFile", {"-f", "chr", "--output-dir", "OLD.CHR", "IN"},
                  "--output-dir: OLD.CHR is not a directory"},
        UsageCase{"EmptyOutputName", {"-f", "chr", "-o", "", "IN"}, "-o: an empty name"},
        UsageCase{"OutputExists", {"-f", "chr", "OLD"}, "OLD.CHR: the output exists; --force replaces it"},
        UsageCase{"NamedOutputExists", {"-f", "dat", "-c", "1", "-o", "OLD.CHR", "IN"},
                  "-o OLD.CHR: the output exists; --force replaces it"},
        UsageCase{"ExistingAmongSeveral", {"-f", "chr", "IN", "SAMPLE", "OLD"},
                  "OLD.CHR: the output exists; --force replaces it"},
        UsageCase{"OutputIsADirectory", {"-f", "chr", "--force", "-o", "DIR.CHR", "IN"},
                  "-o DIR.CHR: the output is a directory"},
        UsageCase{"OutputIsTheInput", {"-f", "chr", "--force", "-o", "IN.VNT", "IN"},
                  "-o IN.VNT: the output would be written over an input"},
        UsageCase{"OutputIsAnotherInput", {"-f", "chr", "--force", "OLD", "OLD.CHR"},
                  "OLD.CHR: the output would be written over an input"},
        UsageCase{"TwoInputsOneOutput", {"-f", "chr", "IN", "IN.VNT"},
                  "IN.VNT and IN.VNT would both be converted to IN.CHR"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Information, UsageErrors,
    ::testing::Values(UsageCase{"InfoWithFormat", {"--info", "-f", "chr", "IN"}, "-f: --info converts nothing"},
                      UsageCase{"InfoWithColumns", {"--info", "--columns", "1", "IN"},
                                "--columns: --info converts nothing"},
                      UsageCase{"InfoWithOutput", {"--info", "-o", "X", "IN"}, "-o: --info converts nothing"},
                      UsageCase{"InfoWithForce", {"--info", "--force", "IN"}, "--force: --info converts nothing"},
                      UsageCase{"InfoWithoutFile", {"--info", "--json"}, "--info: no FILE given"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vnt::testing
