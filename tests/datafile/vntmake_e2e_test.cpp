// vntmake as a user runs it, and the bundled example kept in step with its
// text table.
#include <gtest/gtest.h>

#include <string>

#include "datafile/data_table.h"
#include "recordio/record_layer.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"
#include "support/test_run.h"

namespace vnt {
namespace {

using testing::readFileBytes;
using testing::runBuiltProgram;
using testing::vntmakePath;
using testing::writeFileBytes;

const std::string table =
    "FILE DEMO\n"
    "COLUMNS CU ZN\n"
    "A1 B1 401530 -1052215 12.5L 0B\n"
    "A2 B2 401531 -1052216 3 4G\n";

TEST(Vntmake, WritesTheSameFileAsTheLibrary) {
  testing::TempDir dir;
  writeFileBytes(dir / "t.txt", table);
  const auto run = runBuiltProgram(vntmakePath(), {"t.txt", "OUT.VNT"}, "", dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string expected = testing::writeFixture(dir.path(), "EXPECTED.VNT", parseDataTable(table));
  EXPECT_EQ(readFileBytes(dir / "OUT.VNT"), readFileBytes(expected));
}

TEST(Vntmake, BadInputEndsWithStatusOneAndAClearMessage) {
  testing::TempDir dir;
  writeFileBytes(dir / "bad.txt", "FILE X\nCOLUMNS A\nP S 1 2 oops\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{}, "usage: vntmake"},
      {{"bad.txt"}, "usage: vntmake"},
      {{"missing.txt", "OUT.VNT"}, "cannot read missing.txt"},
      {{"bad.txt", "OUT.VNT"}, "bad.txt: line 3: bad value: oops"},
  };
  for (const Case& c : cases) {
    const auto run = runBuiltProgram(vntmakePath(), c.arguments, "", dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT.VNT"));
}

TEST(Vntmake, UnwritableOutputGivesTheFailureReport) {
  testing::TempDir dir;
  writeFileBytes(dir / "t.txt", table);
  const auto run = runBuiltProgram(vntmakePath(), {"t.txt", "NODIR/OUT.VNT"}, "", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.rfind("\r\nrun-time error F6416: OPEN(NODIR/OUT.VNT)\r\n- ", 0), 0u) << run.err;
}

TEST(Vntmake, BundledExampleMatchesItsTable) {
  const std::string examples = std::string(VNT_SOURCE_DIR) + "/examples";
  testing::TempDir dir;
  const std::string rebuilt = testing::writeFixture(
      dir.path(), "SAMPLE.VNT", parseDataTable(readFileBytes(examples + "/sample.txt")));
  EXPECT_EQ(readFileBytes(examples + "/SAMPLE.VNT"), readFileBytes(rebuilt))
      << "examples/SAMPLE.VNT is out of date: rebuild it with vntmake from examples/sample.txt";
}

}  // namespace
}  // namespace vnt
