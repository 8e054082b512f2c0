// The screen on a real terminal emulator: the demonstration of the progress
// display (screen_demo_terminal_test.cpp) runs in a detached tmux session, and the
// terminal's cells are read back while the display is up and after it.
// (The error box of numeric entry is seen the same way through the column
// dialogue of vntconv: tests/writers/column_dialogue_terminal_test.cpp.)
// Where tmux is missing: skipped, or failed when CI=true.
#include <gtest/gtest.h>

#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vnt {
namespace {

using testing::haveTmux;
using testing::lines;
using testing::repeat;
using testing::TerminalSize;
using testing::TmuxTerminal;

std::string demoCommand(const std::string& demo, const std::string& settings) {
  char path[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return "env LANG=C.UTF-8 " + settings + " " + std::string(path, static_cast<std::size_t>(n)) +
         " --gtest_also_run_disabled_tests --gtest_filter=ScreenDemo.DISABLED_" + demo;
}

std::string demoCommand(int records) {
  return demoCommand("ProgressDisplay", "VNT_DEMO_RECORDS=" + std::to_string(records));
}

class ProgressOnTerminal : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(ProgressOnTerminal, ShowsTheDisplayInItsColoursAndGivesTheScreenBack) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TmuxTerminal terminal(GetParam().columns, GetParam().rows, demoCommand(150));
  ASSERT_TRUE(terminal.waitFor("PRESS ENTER TO START:"));
  const std::string before = terminal.cells();
  ASSERT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");

  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("  150      .....READING INPUT FILE"));
  // The two-second hold: the whole display, at the top left of the terminal.
  const std::vector<std::string> shown = lines(terminal.text());
  ASSERT_GE(shown.size(), 19u);
  EXPECT_EQ(shown[5], "  150      .....READING INPUT FILE");
  EXPECT_EQ(shown[13], " ┌" + repeat("─", 70) + "┐");
  EXPECT_EQ(shown[14], " │" + std::string(61, ' ') + std::string(9, ' ') + "│");
  EXPECT_EQ(shown[15], " │          0   10   20   30   40   50   60   70   80   90  100         │");
  EXPECT_EQ(shown[16], " └" + repeat("─", 70) + "┘");
  EXPECT_EQ(shown[18], "                      PERCENT OF CONVERSION COMPLETED");
  for (int row : {0, 1, 2, 3, 4, 6, 7, 12, 17, 19, 24}) EXPECT_EQ(shown[row], "") << row;
  const std::vector<std::string> coloured = lines(terminal.cells());
  // Bar: black on light grey from column 12 to 62; frame and texts bright
  // white on black.
  EXPECT_NE(coloured[14].find("\x1b[30m\x1b[47m" + std::string(51, ' ') + "\x1b[39m\x1b[49m"),
            std::string::npos)
      << coloured[14];
  EXPECT_NE(coloured[13].find("\x1b[97m\x1b[40m┌"), std::string::npos) << coloured[13];
  EXPECT_NE(coloured[18].find("\x1b[97m\x1b[40m           PERCENT"), std::string::npos);
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "1 0");

  ASSERT_TRUE(terminal.waitFor("PERCENT OF CONVERSION", /*shown=*/false));
  EXPECT_EQ(terminal.cells(), before);
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
  terminal.keys("Enter");
  EXPECT_TRUE(terminal.waitFor("EXITED 0"));
}

INSTANTIATE_TEST_SUITE_P(TerminalSession, ProgressOnTerminal,
                         ::testing::Values(TerminalSize{80, 25}, TerminalSize{120, 40}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) { return terminalSizeName(info.param); });

class SignalOnTerminal : public ::testing::TestWithParam<int> {};

TEST_P(SignalOnTerminal, DuringTheDisplayLeavesTheTerminalAsItWas) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TmuxTerminal terminal(80, 25, demoCommand(150));
  ASSERT_TRUE(terminal.waitFor("PRESS ENTER TO START:"));
  const std::vector<std::string> before = lines(terminal.cells());
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("PERCENT OF CONVERSION"));
  terminal.signal(GetParam());
  ASSERT_TRUE(terminal.waitFor("EXITED " + std::to_string(128 + GetParam())));
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::vector<std::string> after = lines(terminal.cells());
  // Everything up to the prompt is as it was; the display is gone.
  ASSERT_GE(after.size(), 9u);
  for (std::size_t row = 0; row < 9; ++row) EXPECT_EQ(after[row], before[row]) << row;
  EXPECT_EQ(terminal.text().find("PERCENT"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TerminalSession, SignalOnTerminal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// Narrower than 80 columns or lower than 24 rows: no positioned output, and
// a notice that fits on one line of 80 columns.
class SmallTerminal : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(SmallTerminal, GetsNoPositionedOutputAndOneNotice) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TmuxTerminal terminal(GetParam().columns, GetParam().rows, demoCommand(30));
  ASSERT_TRUE(terminal.waitFor("PRESS ENTER TO START:"));
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("PROGRESS DISPLAY OF", true));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the hold
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  const std::string notice = "vntconv: the terminal is smaller than 80 x 24; screen displays are left out";
  EXPECT_LE(notice.size(), 79u);
  const std::string text = terminal.text();
  std::string joined;  // the rows without their ends: a notice wrapped on a narrow terminal is whole
  for (const std::string& row : lines(text)) joined += row;
  EXPECT_NE(joined.find(notice), std::string::npos) << text;
  if (GetParam().columns >= 79) {
    EXPECT_NE(text.find("\n" + notice + "\n"), std::string::npos) << text;
  }
  EXPECT_EQ(terminal.text().find("PERCENT"), std::string::npos);
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
}

INSTANTIATE_TEST_SUITE_P(TerminalSession, SmallTerminal,
                         ::testing::Values(TerminalSize{60, 20}, TerminalSize{79, 30}, TerminalSize{80, 23}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) { return terminalSizeName(info.param); });

}  // namespace
}  // namespace vnt
