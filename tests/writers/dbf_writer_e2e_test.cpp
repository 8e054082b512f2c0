// Menu answer 8 through the built program with the answers piped in: the
// table it writes (dated today) and a damaged data file that leaves an
// existing table as it was.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "support/fake_console.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

// Year - 1900, month and day of the local date, as the file header holds them.
std::string todaysDateBytes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return {static_cast<char>(local.tm_year), static_cast<char>(local.tm_mon + 1), static_cast<char>(local.tm_mday)};
}

class DbfEndToEnd : public ::testing::Test {
 protected:
  void writeDataFile(const DataTable& table) {
    writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(table));
  }
  TempDir dir;
};

TEST_F(DbfEndToEnd, WritesTheWritersTableDatedToday) {
  const DataTable table = sampleTable(12, 5);
  writeDataFile(table);
  for (const std::string answer : {"Y\n", "N\n"}) {
    const std::string before = todaysDateBytes();
    const ProgramRun run = runVntconv({"SAMPLE"}, "8\nOUT" + answer.substr(0, 1) + "\n" + answer, dir.path());
    const std::string after = todaysDateBytes();
    ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");

    const std::string question = "DO YOU WANT THE QUALIFIED VALUES TO BE LEFT-JUSTIFIED? Y/N: ";
    const auto asked = run.out.find(question);
    ASSERT_NE(asked, std::string::npos) << run.out;
    EXPECT_LT(run.out.find("OUTPUT FILE"), asked);
    EXPECT_LT(asked, run.out.find("NORMAL END OF PROGRAM"));

    std::string written = readFileBytes(dir / ("OUT" + answer.substr(0, 1) + ".DBF"));
    ASSERT_GT(written.size(), 4u);
    const std::string date = written.substr(1, 3);
    EXPECT_TRUE(date == before || date == after);
    std::string expected = runWriter(Format::dbf, table, answer).file;
    written.replace(1, 3, expected.substr(1, 3));
    EXPECT_EQ(written, expected) << answer;
  }
}

TEST_F(DbfEndToEnd, DamagedDataFileLeavesAnExistingTableUntouched) {
  DataTable table = sampleTable(3, 2);
  table.recordCountOverride = 3;  // one record more than the file holds
  writeDataFile(table);
  const std::string oldTable = "an older table, to be kept";
  writeFileBytes(dir / "OUT.DBF", oldTable);

  // OUT exists: answer 1 overwrites it.
  const ProgramRun run = runVntconv({"SAMPLE"}, "8\nOUT\n1\nY\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.out;
  EXPECT_EQ(run.err.rfind("\r\nrun-time error F6501: READ(SAMPLE.VNT)", 0), 0u) << run.err;
  EXPECT_EQ(run.out.find("LEFT-JUSTIFIED"), std::string::npos) << "nothing is asked after the failure";
  EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos);
  EXPECT_EQ(readFileBytes(dir / "OUT.DBF"), oldTable);
}

}  // namespace
}  // namespace vnt::testing
