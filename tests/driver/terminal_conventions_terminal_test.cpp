// Conventions of the terminal a user runs vntconv in (tmux): a terminal that
// cannot move its cursor (TERM dumb, or no TERM) gets no escape sequence at
// all, every byte the program writes there logged and searched, while typed
// answers are echoed by the terminal as usual; answers typed before the
// program has asked anything are its first answers.
#include <gtest/gtest.h>

#include <string>

#include "datafile/data_table.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class TerminalWithoutCursorMoves : public ::testing::TestWithParam<std::string> {};

TEST_P(TerminalWithoutCursorMoves, GetsNoEscapeSequenceAndEchoesAnswersOnce) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  DataTable table = sampleTable(2, 3);
  table.rows[1].primaryId = "\x1b[2J\x1b" "c";  // would clear and reset the terminal
  writeFixture(dir.path(), "SAMPLE.VNT", table);
  // The program starts once the terminal's output is logged (Enter).
  TmuxTerminal terminal(80, 25,
                        "cd " + dir.path().string() + " && read go && env " + GetParam() + " LANG=C.UTF-8 " +
                            vntconvPath() + " SAMPLE",
                        "terminal-behaviour-dumb");
  const std::string log = (dir / "terminal.log").string();
  terminal.logOutput(log);
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:"));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor("JUST PRESS ENTER) :"));
  terminal.keys("CON Enter");
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  ASSERT_TRUE(terminal.waitForLogged("EXITED 0"));

  const std::string bytes = readFileBytes(log);
  ASSERT_NE(bytes.find("NORMAL END OF PROGRAM"), std::string::npos);
  EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << bytes;
  const std::string text = terminal.text();
  EXPECT_EQ(occurrences(text, "ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8: 2\n"), 1u) << text;
  EXPECT_EQ(occurrences(text, "JUST PRESS ENTER) : CON\n"), 1u) << text;
  EXPECT_NE(text.find("   2,←[2J←c  ,T2"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalWithoutCursorMoves, ::testing::Values("TERM=dumb", "-u TERM"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.index == 0 ? std::string("Dumb") : std::string("Unset");
                         });

TEST(TypedAhead, AnswersTypedBeforeTheProgramStartsAreItsFirstAnswers) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(2, 3));
  // The shell's read takes the first line; the answers wait in the terminal
  // while vntconv starts and asks the terminal where its cursor is.
  TmuxTerminal terminal(80, 25,
                        "cd " + dir.path().string() + " && read go && env LANG=C.UTF-8 " + vntconvPath() + " SAMPLE",
                        "terminal-behaviour-ahead");
  terminal.keys("Enter 2 Enter C O N Enter");
  ASSERT_TRUE(terminal.waitFor("NORMAL END OF PROGRAM"));
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  const std::string text = terminal.text();
  // Shown after their questions, once the questions were there.
  EXPECT_NE(text.find("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8: 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("JUST PRESS ENTER) : CON\n"), std::string::npos) << text;
  EXPECT_NE(text.find("THE OUTPUT FILE IS CON.CHR"), std::string::npos) << text;
}

}  // namespace
}  // namespace vnt::testing
