// The command line's progress bar as a user sees it, in a real terminal
// (tmux): one line per file, drawn again as the records go by, left complete;
// none with --quiet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/data_pipe.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

std::string commandIn(const TempDir& dir, const std::string& arguments) {
  return "cd " + dir.path().string() + " && " + vntconvPath() + " " + arguments;
}

TEST(ProgressBarOnTerminal, OneLinePerFileDrawnAsTheRecordsGoBy) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  const std::string whole = dataFileBytes(sampleTable(7, 400));
  writeFileBytes(dir / "A.VNT", dataFileBytes(sampleTable(3, 40)));
  // P delivers half its records first: its bar stands in the middle.
  DataPipe data(dir / "P.VNT");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data.write(whole.substr(0, whole.size() / 2)));
  TmuxTerminal terminal(80, 25, commandIn(dir, "-f chr A P"));
  ASSERT_TRUE(data.drained());
  ASSERT_TRUE(terminal.waitFor("/400 records"));
  std::vector<std::string> shown = lines(terminal.text());
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "A.VNT -> A.CHR 100% [" + std::string(43, '=') + "] 40/40 records");
  EXPECT_TRUE(shown[1].starts_with("P.VNT -> P.CHR  ")) << shown[1];
  EXPECT_EQ(shown[1].find("100%"), std::string::npos) << shown[1];
  EXPECT_NE(shown[1].find(">"), std::string::npos) << shown[1];

  ASSERT_TRUE(data.write(whole.substr(whole.size() / 2)));
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  shown = lines(terminal.text());
  EXPECT_EQ(shown[1], "P.VNT -> P.CHR 100% [" + std::string(41, '=') + "] 400/400 records");
  EXPECT_EQ(shown[2], "");
}

TEST(ProgressBarOnTerminal, NoneWhenQuiet) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeFileBytes(dir / "A.VNT", dataFileBytes(sampleTable(3, 40)));
  TmuxTerminal terminal(80, 25, commandIn(dir, "-f chr -q A"));
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  EXPECT_EQ(lines(terminal.text()).front(), "");
}

}  // namespace
}  // namespace vnt::testing
