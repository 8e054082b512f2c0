// A whole conversion as a user sees it: vntconv in a real terminal emulator
// (tmux) of 80 x 25, 80 x 24 and 120 x 40, answered by typing. During the
// two-second hold the progress display stands at its rows and columns in its
// colours (one row higher on 24 rows, whose top row shows emulated row 1);
// afterwards the dialogue is back exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/data_table.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

class ConversionOnTerminal : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(ConversionOnTerminal, ShowsTheProgressDisplayAndGivesTheDialogueBack) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(7, 150));
  TmuxTerminal terminal(GetParam().columns, GetParam().rows,
                        vntconvIn(dir));
  ASSERT_TRUE(terminal.waitFor("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:"));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor("(TO USE THE SAME ROOT NAME, JUST PRESS ENTER) :"));
  const std::vector<std::string> before = lines(terminal.cells());

  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("  150      .....READING INPUT FILE"));
  const std::size_t top = GetParam().rows == 24 ? 1 : 0;  // the emulated row on the top row
  const std::vector<std::string> shown = lines(terminal.text());
  ASSERT_GE(shown.size(), 19u - top);
  EXPECT_EQ(shown[5 - top], "  150      .....READING INPUT FILE");
  EXPECT_EQ(shown[13 - top], " ┌" + repeat("─", 70) + "┐");
  EXPECT_EQ(shown[14 - top], " │" + std::string(70, ' ') + "│");
  EXPECT_EQ(shown[15 - top], " │          0   10   20   30   40   50   60   70   80   90  100         │");
  EXPECT_EQ(shown[16 - top], " └" + repeat("─", 70) + "┘");
  EXPECT_EQ(shown[18 - top], "                      PERCENT OF CONVERSION COMPLETED");
  const std::vector<std::string> coloured = lines(terminal.cells());
  // The full bar, columns 12 to 62, black on light grey; frame and title
  // bright white on black.
  EXPECT_NE(coloured[14 - top].find("\x1b[30m\x1b[47m" + std::string(51, ' ')), std::string::npos)
      << coloured[14 - top];
  EXPECT_NE(coloured[13 - top].find("\x1b[97m\x1b[40m┌"), std::string::npos) << coloured[13 - top];
  EXPECT_NE(coloured[18 - top].find("\x1b[97m\x1b[40m           PERCENT"), std::string::npos)
      << coloured[18 - top];
  EXPECT_EQ(terminal.state("#{cursor_flag}"), "0");

  ASSERT_TRUE(terminal.waitFor("NORMAL END OF PROGRAM"));
  const std::vector<std::string> after = lines(terminal.cells());
  // Everything the dialogue had shown is back, the closing lines follow it.
  std::size_t last = before.size();
  while (last > 0 && before[last - 1].empty()) --last;
  ASSERT_GE(after.size(), last);
  for (std::size_t row = 0; row < last; ++row) EXPECT_EQ(after[row], before[row]) << row;
  EXPECT_EQ(terminal.text().find("PERCENT"), std::string::npos);
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_TRUE(terminal.waitFor("EXITED 0"));
  EXPECT_NE(readFileBytes(dir / "SAMPLE.CHR").find("  150,  7\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConversionOnTerminal,
                         ::testing::Values(TerminalSize{80, 25}, TerminalSize{80, 24}, TerminalSize{120, 40}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) { return terminalSizeName(info.param); });

}  // namespace
}  // namespace vnt::testing
