// vntconv --info through the built program: a data file described in plain
// text and as JSON, a damaged file described as far as it can be read (and
// the damage in the failure report's words), and a missing file reported.
#include <gtest/gtest.h>

#include <string>

#include "command_line_runs.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

// FILE SURVEY; columns CU LATITUDE LONGITUD pb; three records.
DataTable infoTable() {
  DataTable table;
  table.fileId = "SURVEY";
  table.columnIds = {"CU", "LATITUDE", "LONGITUD", "pb"};
  table.rows = {
      {"S1", "A", 1, 2, {1.5f, 39.5f, 106.25f, 0.0f}, "   B", 0},
      {"S2", "B", 3, 4, {2.5f, 40.0f, 107.0f, 5.0f}, "L  G", 0},
      {"S3", "C", 5, 6, {3.0f, 41.5f, 108.0f, 7.0f}, "    ", 0},
  };
  return table;
}

const std::string columnTable =
    "    column  identifier  blank      B      L      N      G      T      H      *\n"
    "         1  CU              2      0      1      0      0      0      0      0\n"
    "         2  LATITUDE        3      0      0      0      0      0      0      0\n"
    "         3  LONGITUD        3      0      0      0      0      0      0      0\n"
    "         4  pb              1      1      0      0      1      0      0      0\n";

TEST(InfoOfDataFiles, APlainTextDescription) {
  TempDir dir;
  writeFileBytes(dir / "T.VNT", dataFileBytes(infoTable()));
  const ProgramRun run = runCommandLine({"--info", "T"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "T.VNT\n"
            "  file identifier    SURVEY\n"
            "  records            3\n"
            "  columns            4\n" +
                columnTable +
                "  latitude/longitude the dialogue offers LATITUDE (column 2) and LONGITUD (column 3)\n"
                "                     --lat-long auto takes LATITUDE (column 2) and LONGITUD (column 3)\n"
                "  damaged            no\n");
}

TEST(InfoOfDataFiles, OneJsonDocumentPerFile) {
  TempDir dir;
  writeFileBytes(dir / "T.VNT", dataFileBytes(infoTable()));
  writeFileBytes(dir / "S.vnt", dataFileBytes(sampleTable(2, 1)));
  const ProgramRun run = runCommandLine({"--info", "--json", "T.VNT", "S"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string codes = R"("codes":{"blank":)";
  EXPECT_EQ(run.out,
            R"({"file":"T.VNT","fileId":"SURVEY","recordCount":3,"recordsRead":3,"columns":[)"
            R"({"number":1,"id":"CU",)" + codes + R"(2,"B":0,"L":1,"N":0,"G":0,"T":0,"H":0,"*":0}},)"
            R"({"number":2,"id":"LATITUDE",)" + codes + R"(3,"B":0,"L":0,"N":0,"G":0,"T":0,"H":0,"*":0}},)"
            R"({"number":3,"id":"LONGITUD",)" + codes + R"(3,"B":0,"L":0,"N":0,"G":0,"T":0,"H":0,"*":0}},)"
            R"({"number":4,"id":"pb",)" + codes + R"(1,"B":1,"L":0,"N":0,"G":1,"T":0,"H":0,"*":0}}],)"
            R"("latLongGuess":{"latitude":2,"longitude":3},"latLongAuto":{"latitude":2,"longitude":3},)"
            R"("latLongCandidates":{"latitude":[2],"longitude":[3]},"damaged":null})" "\n"
            R"({"file":"S.vnt","fileId":"TESTFILE","recordCount":1,"recordsRead":1,"columns":[)"
            R"({"number":1,"id":"CU",)" + codes + R"(1,"B":0,"L":0,"N":0,"G":0,"T":0,"H":0,"*":0}},)"
            R"({"number":2,"id":"PB",)" + codes + R"(0,"B":1,"L":0,"N":0,"G":0,"T":0,"H":0,"*":0}}],)"
            R"("latLongGuess":null,"latLongAuto":null,"latLongCandidates":{"latitude":[],"longitude":[]},)"
            R"("damaged":null})" "\n");
}

TEST(InfoOfDataFiles, ADamagedFileAsFarAsItCanBeReadAndAMissingOne) {
  TempDir dir;
  DataTable cut = infoTable();
  cut.recordCountOverride = 5;
  writeFileBytes(dir / "CUT.VNT", dataFileBytes(cut));
  writeFileBytes(dir / "JUNK.VNT", "junk");
  const ProgramRun run = runCommandLine({"--info", "CUT", "NOPE", "JUNK"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "vntconv: NOPE.VNT: run-time error F6416: OPEN(NOPE.VNT) - file or path not found\n");
  EXPECT_NE(run.out.find("  records            5 (3 read)\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(columnTable), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  damaged            run-time error F6501: READ(CUT.VNT) - end of file encountered\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with(
      "\nJUNK.VNT\n  damaged            run-time error F6419: READ(JUNK.VNT) - bad record framing in the data file\n"))
      << run.out;

  const ProgramRun json = runCommandLine({"--info", "--json", "JUNK"}, dir.path());
  EXPECT_EQ(json.exitStatus, 1);
  EXPECT_EQ(json.out,
            R"({"file":"JUNK.VNT","fileId":null,"recordCount":null,"recordsRead":0,"columns":[],)"
            R"("latLongGuess":null,"latLongAuto":null,"latLongCandidates":null,)"
            R"("damaged":"run-time error F6419: READ(JUNK.VNT) - bad record framing in the data file"})" "\n");
}

}  // namespace
}  // namespace vnt::testing
