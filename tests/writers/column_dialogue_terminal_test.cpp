// The error box of a number that is not an integer, as a user sees it: the
// built vntconv in a real terminal emulator (tmux, 80 x 25) asks the column
// dialogue's count question; a letter typed as the answer brings up the box
// over the dialogue, and after two seconds the dialogue is back as it was,
// the answer wiped and the cursor waiting after the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

const std::string countPrompt = "HOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  ";

// Columns 26 to 53 of a captured row (which comes without its trailing
// blanks).
std::string boxColumns(std::string row) {
  row.resize(80, ' ');
  return row.substr(26, 28);
}

// Types the menu answer and the default output root, and waits for the
// count question.
void answerUpToTheCount(TmuxTerminal& terminal) {
  ASSERT_TRUE(terminal.waitFor("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:"));
  terminal.keys("1 Enter");
  ASSERT_TRUE(terminal.waitFor("(TO USE THE SAME ROOT NAME, JUST PRESS ENTER) :"));
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor(countPrompt));
}

// On 25 rows and on 24, whose top row shows emulated row 1: the box one row
// higher.
class ErrorBoxOnTerminal : public ::testing::TestWithParam<int> {};

TEST_P(ErrorBoxOnTerminal, ANonIntegerCountBringsUpTheErrorBoxAndTheDialogueBack) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(3, 4));
  TmuxTerminal terminal(80, GetParam(), vntconvIn(dir), "column-dialogue");
  const std::size_t top = GetParam() == 24 ? 1 : 0;
  answerUpToTheCount(terminal);
  const std::string before = terminal.cells();
  const std::string cursor = terminal.state("#{cursor_x} #{cursor_y}");

  terminal.keys("A Enter");
  ASSERT_TRUE(terminal.waitFor("INTEGER VALUE WAS EXPECTED"));
  // The box: rows 6 to 10, columns 26 to 53; its texts centred.
  const std::vector<std::string> shown = lines(terminal.text());
  ASSERT_GE(shown.size(), 11u - top);
  const std::string inside(28, ' ');
  EXPECT_EQ(boxColumns(shown[6 - top]), inside);
  EXPECT_EQ(boxColumns(shown[7 - top]), "           ERROR            ");
  EXPECT_EQ(boxColumns(shown[8 - top]), " INTEGER VALUE WAS EXPECTED ");
  EXPECT_EQ(boxColumns(shown[9 - top]), "       REENTER VALUE        ");
  EXPECT_EQ(boxColumns(shown[10 - top]), inside);
  // Rows by their emulated numbers.
  std::vector<std::string> coloured(top);
  for (const std::string& row : lines(terminal.cells())) coloured.push_back(row);
  ASSERT_GE(coloured.size(), 11u);
  // Black on light grey, "ERROR" blinking, the other two texts light grey
  // on black (the terminal leaves out the blanks at a row's end).
  const std::string reverse = "\x1b[30m\x1b[47m";
  const std::string normal = "\x1b[39m\x1b[49m";
  EXPECT_TRUE(coloured[6].ends_with(reverse)) << coloured[6];
  EXPECT_NE(coloured[7].find(reverse + "           \x1b[5mERROR"), std::string::npos) << coloured[7];
  EXPECT_NE(coloured[8].find(reverse + " " + normal + "INTEGER VALUE WAS EXPECTED" + reverse), std::string::npos)
      << coloured[8];
  EXPECT_NE(coloured[9].find(reverse + "       " + normal + "REENTER VALUE" + reverse), std::string::npos)
      << coloured[9];
  EXPECT_TRUE(coloured[10].ends_with(reverse)) << coloured[10];
  EXPECT_EQ(terminal.state("#{cursor_flag}"), "0");

  ASSERT_TRUE(terminal.waitFor("INTEGER VALUE WAS EXPECTED", /*shown=*/false));
  // The typed answer is wiped, the cursor waits after the prompt again.
  EXPECT_EQ(terminal.cells(), before);
  EXPECT_EQ(terminal.state("#{cursor_x} #{cursor_y} #{cursor_flag}"), cursor + " 1");

  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor("FOR FIELD NO. 1:"));
  terminal.keys("3 Enter");
  ASSERT_TRUE(terminal.waitFor("FOR FIELD NO. 2:"));
  terminal.keys("1 Enter");
  ASSERT_TRUE(terminal.waitFor("NORMAL END OF PROGRAM"));
  EXPECT_TRUE(terminal.waitFor("EXITED 0"));
  EXPECT_EQ(readFileBytes(dir / "SAMPLE.DAT").size(), 4u * 32u);
}

INSTANTIATE_TEST_SUITE_P(Rows, ErrorBoxOnTerminal, ::testing::Values(25, 24));

TEST(ColumnDialogueOnTerminal, ANonIntegerAnswerOnTheBottomRow) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  // A hundred columns: the listing scrolls the count question to row 24.
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(100, 2));
  TmuxTerminal terminal(80, 25, vntconvIn(dir), "column-dialogue");
  answerUpToTheCount(terminal);
  const std::vector<std::string> before = lines(terminal.cells());
  const std::string column = terminal.state("#{cursor_x}");
  ASSERT_EQ(terminal.state("#{cursor_y}"), "24");

  terminal.keys("A Enter");
  ASSERT_TRUE(terminal.waitFor("INTEGER VALUE WAS EXPECTED"));
  ASSERT_TRUE(terminal.waitFor("INTEGER VALUE WAS EXPECTED", /*shown=*/false));
  // Typing the answer scrolled the screen by one row; the prompt now stands
  // on row 23 without the answer, the cursor right after it.
  const std::vector<std::string> after = lines(terminal.cells());
  ASSERT_GE(before.size(), 25u);
  ASSERT_GE(after.size(), 24u);
  for (std::size_t row = 0; row < 24; ++row) EXPECT_EQ(after[row], before[row + 1]) << row;
  EXPECT_EQ(terminal.state("#{cursor_x} #{cursor_y} #{cursor_flag}"), column + " 23 1");

  terminal.keys("1 Enter");
  ASSERT_TRUE(terminal.waitFor("FOR FIELD NO. 1:"));
  terminal.keys("100 Enter");
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  EXPECT_EQ(readFileBytes(dir / "SAMPLE.DAT").size(), 2u * 16u);
}

}  // namespace
}  // namespace vnt::testing
