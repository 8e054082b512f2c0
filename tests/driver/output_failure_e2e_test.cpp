// An output that cannot be written ends the run with the failure report,
// never with the normal closing lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

TEST(OutputFailure, FullDiskIsReportedInsteadOfANormalEnd) {
  VNT_REQUIRE_TOOL(std::filesystem::exists("/dev/full"), "/dev/full");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(3, 2));
  // The output name leads to a device on which every write finds no space;
  // the name exists, so the overwrite question comes first (answer 1).
  std::filesystem::create_symlink("/dev/full", dir / "FULL.CHR");
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\nFULL\n1\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.rfind("\r\nrun-time error F6422: WRITE(FULL.CHR)\r\n- ", 0), 0u) << run.err;
  EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vnt::testing
