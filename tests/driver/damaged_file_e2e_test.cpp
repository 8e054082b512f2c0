// Damaged data files end the run with the failure report and exit status 1,
// never a crash, a hang or a silent success, and a line that says what
// became of the output. Damage found at the header leaves no empty output
// file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "datafile/data_table.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

// Byte positions in a 3-column file: fileMark at 0, header record framed at
// 1..38 (12 + 24 bytes), the first data record's length byte at 39 and its
// closing length byte at 39 + 1 + 40.
constexpr std::size_t firstDataClosingByte = 80;

struct DamageCase {
  const char* name;
  std::function<void(DataTable&)> changeTable;
  std::function<void(std::string&)> changeBytes;
  int code;
  bool atTheHeader = false;  // found before the writer wrote anything
  std::string held = "no data record";  // what the incomplete output holds whole
};

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, EndsWithTheFailureReport) {
  const DamageCase& damage = GetParam();
  TempDir dir;
  DataTable table = exampleTable();
  if (damage.changeTable) damage.changeTable(table);
  writeFixture(dir.path(), "SAMPLE.VNT", table);
  if (damage.changeBytes) {
    std::string bytes = readFileBytes(dir / "SAMPLE.VNT");
    damage.changeBytes(bytes);
    writeFileBytes(dir / "SAMPLE.VNT", bytes);
  }

  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n", dir.path());
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  const std::string head = "\r\nrun-time error F" + std::to_string(damage.code) + ": READ(SAMPLE.VNT)\r\n- ";
  EXPECT_EQ(run.err.substr(0, head.size()), head) << run.err;
  const std::size_t reportEnd = run.err.find("\r\n", head.size()) + 2;
  const std::string said = run.err.substr(reportEnd);
  if (damage.atTheHeader)
    EXPECT_EQ(said, "vntconv: nothing was written to SAMPLE.CHR, which is removed\r\n") << run.err;
  else
    EXPECT_EQ(said, "vntconv: the output file SAMPLE.CHR is incomplete: it holds " + damage.held + "\r\n");
  EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos);
  EXPECT_EQ(std::filesystem::exists(dir / "SAMPLE.CHR"), !damage.atTheHeader);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Empty", nullptr, [](std::string& b) { b.clear(); }, 6501, true},
        DamageCase{"WrongFirstByte", nullptr, [](std::string& b) { b[0] = 'X'; }, 6419, true},
        DamageCase{"DamagedClosingLengthByte", nullptr,
                   [](std::string& b) { b[firstDataClosingByte] = 0x27; }, 6419},
        DamageCase{"LengthByteOutOfRange", nullptr, [](std::string& b) { b[39] = char(0x90); }, 6419},
        DamageCase{"HeaderShorterThanItsColumns", [](DataTable& t) { t.columnCountOverride = 4; }, nullptr,
                   6508, true},
        DamageCase{"FewerRecordsThanAnnounced", [](DataTable& t) { t.recordCountOverride = 5; }, nullptr, 6501,
                   false, "the first 2 data records"},
        DamageCase{"CutInsideARecord", nullptr, [](std::string& b) { b.resize(60); }, 6501}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFile, OutputKeepsWhatWasWrittenBeforeTheFailure) {
  TempDir dir;
  DataTable table = exampleTable();
  table.recordCountOverride = 3;
  writeFixture(dir.path(), "SAMPLE.VNT", table);
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  const std::string chr = readFileBytes(dir / "SAMPLE.CHR");
  EXPECT_EQ(chr.substr(0, 11), "    3,  3\r\n");
  EXPECT_NE(chr.find("    2,S0002   ,B       ,  402545, 1053030\r\n"), std::string::npos) << chr;
}

TEST(DamagedFile, TooManyColumnsIsRefusedBeforeTheOutputIsTouched) {
  TempDir dir;
  DataTable table = exampleTable();
  table.columnCountOverride = 250;
  writeFixture(dir.path(), "SAMPLE.VNT", table);
  writeFileBytes(dir / "SAMPLE.CHR", "OLD CONTENTS\r\n");

  // The existing output is to be overwritten (answer 1).
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n1\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.rfind("\r\nrun-time error F", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(": READ(SAMPLE.VNT)\r\n- "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("250"), std::string::npos) << run.err;
  EXPECT_EQ(readFileBytes(dir / "SAMPLE.CHR"), "OLD CONTENTS\r\n");
}

TEST(DamagedFile, MissingDataFileOpensNothing) {
  // A directory in place of the data file cannot be opened with any access.
  TempDir dir;
  std::filesystem::create_directory(dir / "SAMPLE.VNT");
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.rfind("\r\nrun-time error F6414: OPEN(SAMPLE.VNT)\r\n- ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace vnt::testing
