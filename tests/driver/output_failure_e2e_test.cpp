// An output that cannot be written ends the run with the failure report,
// never with the normal closing lines.
#include <gtest/gtest.h>

#include <cstdlib>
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

// The records of the CON and ERR devices, and the console's own lines, are
// lost like those of a full disk when standard output or error takes
// nothing: the run ends with the report and status 1, never with a normal
// end (as a script sees it: `printf '2\nCON\n' | vntconv SAMPLE >/dev/full`).
TEST(OutputFailure, AFullStandardOutputOrErrorIsAWriteFailure) {
  VNT_REQUIRE_TOOL(std::filesystem::exists("/dev/full"), "/dev/full");
  VNT_REQUIRE_TOOL(std::system("command -v bash >/dev/null 2>&1") == 0, "bash");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(3, 2));
  struct Case {
    const char* answers;
    const char* redirection;
    const char* report;  // the start of standard error ("" when it is the full one)
  };
  const Case cases[] = {
      // Standard output full from the start: the menu is the first lost line.
      {"2\\nCON\\n", ">/dev/full", "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on the disk"},
      // The records on standard error, whose report is lost too.
      {"2\\nERR\\n", "2>/dev/full", ""},
      {"8\\nERR\\n", "2>/dev/full", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answers) + " " + c.redirection);
    const std::string script =
        std::string("printf '") + c.answers + "' | \"$0\" SAMPLE " + c.redirection + "; echo \"status $?\"";
    const ProgramRun run = runBuiltProgram("/bin/bash", {"-c", script, vntconvPath()}, "", dir.path());
    EXPECT_NE(run.out.find("status 1"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos) << run.out;
    if (*c.report != '\0') {
      EXPECT_EQ(run.err.rfind(c.report, 0), 0u) << run.err;
    }
  }
}

}  // namespace
}  // namespace vnt::testing
