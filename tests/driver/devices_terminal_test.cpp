// Records written to the terminal (tmux) through a device. On CON and USER
// every record stays in the terminal's scrollback: no progress display takes
// the screen while they are written. On ERR, row identifiers that hold
// escape sequences (a new window title, a full reset of the terminal) are
// shown as glyphs and obeyed never, with standard output on the terminal too
// and with it sent to a file.
#include <gtest/gtest.h>

#include <string>

#include "datafile/data_table.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

DataTable hostileTable() {
  DataTable table = sampleTable(2, 3);
  table.rows[0].primaryId = "\x1b]2;HX\x07";  // sets the window title to HX
  table.rows[1].primaryId = "\x1b" "c";       // resets the terminal
  table.rows[2].primaryId = "\x1b[8mHID";     // hides what follows
  return table;
}

struct ErrCase {
  std::string name;
  std::string redirect;  // of the program's standard output
};

class ErrorDeviceOnTerminal : public ::testing::TestWithParam<ErrCase> {};

TEST_P(ErrorDeviceOnTerminal, ShowsTheRecordsAndObeysNothingInThem) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", hostileTable());
  TmuxTerminal terminal(80, 25,
                        vntconvIn(dir) +
                            GetParam().redirect,
                        "terminal-behaviour-err");
  const std::string title = terminal.state("#{pane_title}");
  // With standard output in a file the questions are not seen: the answers
  // are typed ahead.
  const bool promptsShown = GetParam().redirect.empty();
  if (promptsShown) {
    ASSERT_TRUE(terminal.waitFor("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:"));
  }
  terminal.keys("2 Enter");
  if (promptsShown) {
    ASSERT_TRUE(terminal.waitFor("JUST PRESS ENTER) :"));
  }
  terminal.keys("ERR Enter");
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));

  const std::string text = terminal.text();
  EXPECT_EQ(terminal.state("#{pane_title}"), title);
  // (The first character of each record is its line control on a device.)
  EXPECT_NE(text.find("\n   1,←]2;HX• ,T1"), std::string::npos) << text;
  EXPECT_NE(text.find("\n   2,←c      ,T2"), std::string::npos) << text;
  EXPECT_NE(text.find("\n   3,←[8mHID ,T3"), std::string::npos) << text;
  // Nothing after the identifiers was hidden or wiped.
  EXPECT_NE(text.find(" .21500000E+02,T"), std::string::npos);
  EXPECT_EQ(terminal.cells().find("\x1b[8m"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ErrorDeviceOnTerminal,
                         ::testing::Values(ErrCase{"OutputOnTheTerminal", ""},
                                           ErrCase{"OutputToAFile", " > dialogue.txt"}),
                         [](const ::testing::TestParamInfo<ErrCase>& info) { return info.param.name; });

class ConsoleAsOutput : public ::testing::TestWithParam<std::string> {};

TEST_P(ConsoleAsOutput, LeavesEveryRecordInTheScrollback) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(3, 60));
  TmuxTerminal terminal(80, 25, vntconvIn(dir),
                        "terminal-behaviour-con");
  ASSERT_TRUE(terminal.waitFor("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:"));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor("JUST PRESS ENTER) :"));
  terminal.keys(GetParam() + " Enter");
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  const std::string all = terminal.scrollback();
  for (int record = 1; record <= 60; ++record) {
    const std::string number = std::to_string(record);
    const std::string line = std::string(4 - number.size(), ' ') + number + ",S" + std::to_string(999 + record);
    EXPECT_NE(all.find("\n" + line + "   ,T" + number), std::string::npos) << line;
  }
  EXPECT_NE(all.find("\n .59250000E+03,N\n"), std::string::npos);  // the last value of the last record
  EXPECT_EQ(all.find("PERCENT"), std::string::npos);
  EXPECT_NE(all.find("NORMAL END OF PROGRAM"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Devices, ConsoleAsOutput, ::testing::Values("CON", "USER", "ERR"));

}  // namespace
}  // namespace vnt::testing
