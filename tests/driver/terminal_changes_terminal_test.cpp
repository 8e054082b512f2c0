// A terminal that changes under vntconv (tmux): resized at a prompt and while
// the progress display is up, made too small for the screen and large enough
// again, the program stopped and continued (signals, and Ctrl-Z with fg in an
// interactive shell). The screen is read afterwards: the dialogue goes on where the user
// expects and the closing lines stand after it, whole. Where the progress
// display must stay up, the data file is a pipe that has delivered half of
// the file; the rest follows when the test is done with the display.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"
#include "terminal_scenes.h"

namespace vnt::testing {
namespace {

// --- Resized ----------------------------------------------------------------------------

class ResizedAtThePrompts : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(ResizedAtThePrompts, TheDialogueAndTheClosingLinesStayInPlace) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(7, 30));
  // Earlier output in the scrollback, which tmux pulls back into a taller
  // window.
  TmuxTerminal terminal(80, 25, "seq 1 60; " + vntconvIn(dir), "terminal-behaviour-resize");
  ASSERT_TRUE(terminal.waitFor(menuPrompt));
  terminal.resize(GetParam().columns, GetParam().rows);
  ASSERT_TRUE(terminal.waitForState("#{window_height}", std::to_string(GetParam().rows)));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor(outputPrompt));
  terminal.resize(90, 28);
  ASSERT_TRUE(terminal.waitForState("#{window_height}", "28"));
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  const std::vector<std::string> all = lines(terminal.scrollback());
  EXPECT_TRUE(holdsLines(all, menuLines)) << dump(terminal);
  EXPECT_TRUE(holdsLines(all, closingLines)) << dump(terminal);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedAtThePrompts,
                         ::testing::Values(TerminalSize{80, 35}, TerminalSize{80, 24}, TerminalSize{120, 30}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) { return terminalSizeName(info.param); });

TEST(TerminalChanges, ResizedDuringTheProgressDisplayItIsDrawnAgain) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  HeldConversion data(dir);
  ASSERT_TRUE(data.ok());
  TmuxTerminal terminal(80, 25, "seq 1 60; " + vntconvIn(dir), "terminal-behaviour-resize");
  ASSERT_TRUE(data.convertUntilHeld(terminal));
  ASSERT_TRUE(waitUntil([&] { return rowEndsWith(terminal, 5, readingLine); })) << dump(terminal);

  // 24 rows show emulated rows 1 to 24: the display one row higher.
  terminal.resize(80, 24);
  ASSERT_TRUE(waitUntil([&] { return rowEndsWith(terminal, 4, readingLine); })) << terminal.text();
  EXPECT_TRUE(rowEndsWith(terminal, 17, "PERCENT OF CONVERSION COMPLETED")) << terminal.text();
  terminal.resize(100, 30);
  ASSERT_TRUE(waitUntil([&] { return rowEndsWith(terminal, 5, readingLine); })) << terminal.text();
  EXPECT_TRUE(rowEndsWith(terminal, 18, "PERCENT OF CONVERSION COMPLETED")) << terminal.text();
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "1 0");

  ASSERT_TRUE(data.deliverTheRest());
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  const std::vector<std::string> all = lines(terminal.scrollback());
  EXPECT_TRUE(holdsLines(all, menuLines)) << dump(terminal);
  EXPECT_TRUE(holdsLines(all, closingLines)) << dump(terminal);
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
}

// Made too small the run goes on without displays, with the notice; made
// large enough again, the progress display is drawn again at once.
TEST(TerminalChanges, ShrunkBelowTheScreenTheRunGoesOnWithoutDisplaysUntilItIsLargeEnoughAgain) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  HeldConversion data(dir);
  ASSERT_TRUE(data.ok());
  TmuxTerminal terminal(80, 25, vntconvIn(dir), "terminal-behaviour-resize");
  ASSERT_TRUE(data.convertUntilHeld(terminal));
  ASSERT_TRUE(waitUntil([&] { return rowEndsWith(terminal, 5, readingLine); })) << terminal.text();

  terminal.resize(79, 30);
  ASSERT_TRUE(terminal.waitForState("#{alternate_on} #{cursor_flag}", "0 1")) << terminal.text();
  ASSERT_TRUE(terminal.waitFor("vntconv: the terminal is smaller than 80 x 24; screen displays are left out"))
      << terminal.text();
  EXPECT_EQ(terminal.text().find("PERCENT"), std::string::npos);
  terminal.resize(80, 25);
  ASSERT_TRUE(waitUntil([&] { return rowEndsWith(terminal, 5, readingLine); })) << terminal.text();
  EXPECT_TRUE(rowEndsWith(terminal, 18, "PERCENT OF CONVERSION COMPLETED")) << terminal.text();
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "1 0");

  ASSERT_TRUE(data.deliverTheRest());
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  const std::vector<std::string> all = lines(terminal.scrollback());
  EXPECT_TRUE(holdsLines(all, {outputPrompt, "vntconv: the terminal is smaller than 80 x 24; screen displays are left out"}))
      << dump(terminal);
  EXPECT_TRUE(holdsLines(all, {"", "THE VANTREL INPUT FILE WAS SAMPLE.VNT", "THE OUTPUT FILE IS SAMPLE.CHR",
                               "NORMAL END OF PROGRAM"}))
      << dump(terminal);
  EXPECT_EQ(terminal.text().find("PERCENT"), std::string::npos);
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
}

// --- Stopped and continued --------------------------------------------------------------

TEST(TerminalChanges, CtrlZAtAPromptAndFgGiveThePromptAgainWhereTheAnswerIsTyped) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  VNT_REQUIRE_TOOL(std::system("command -v bash >/dev/null 2>&1") == 0, "bash");
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(7, 30));
  JobInAShell shell(dir);
  ASSERT_TRUE(shell.started());
  TmuxTerminal& terminal = shell.terminal;
  ASSERT_TRUE(terminal.waitFor(menuPrompt));

  terminal.keys("C-z");
  ASSERT_TRUE(waitUntil([&] { return shell.stops() == 1; })) << terminal.text();
  EXPECT_EQ(terminal.state("#{cursor_flag}"), "1");
  terminal.keys("fg Enter");
  // The shell wrote after the prompt: the prompt comes again on a line of
  // its own, the cursor after it.
  ASSERT_TRUE(waitUntil([&] { return askedAgainAfterFg(terminal, menuPrompt); })) << terminal.text();
  EXPECT_EQ(terminal.state("#{cursor_x}"), std::to_string(menuPrompt.size() + 1));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor(outputPrompt));
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("NORMAL END OF PROGRAM"));
  // The answer after the prompt given again, the dialogue on from there.
  const std::vector<std::string> all = lines(terminal.scrollback());
  const auto answered = findLines(all, std::vector<std::string>(closingLines.begin(), closingLines.end() - 3));
  ASSERT_TRUE(answered.has_value()) << dump(terminal);
  EXPECT_TRUE(*answered >= 2 && all[*answered - 2] == "vnt-shell> fg") << dump(terminal);
}

TEST(TerminalChanges, StoppedDuringTheProgressDisplayTheTerminalIsGivenBackUntilFg) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  VNT_REQUIRE_TOOL(std::system("command -v bash >/dev/null 2>&1") == 0, "bash");
  TempDir dir;
  HeldConversion data(dir);
  ASSERT_TRUE(data.ok());
  JobInAShell shell(dir);
  ASSERT_TRUE(shell.started());
  TmuxTerminal& terminal = shell.terminal;
  ASSERT_TRUE(data.convertUntilHeld(terminal));
  ASSERT_TRUE(terminal.waitFor(readingLine));
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "1 0");

  commandOutput("kill -TSTP " + shell.jobPid());
  // Stopped: the normal screen with the dialogue and the shell's report,
  // the cursor shown.
  ASSERT_TRUE(waitUntil([&] { return shell.stops() == 1; })) << terminal.text();
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_TRUE(holdsLines(lines(terminal.text()), menuLines)) << terminal.text();
  EXPECT_EQ(terminal.text().find("PERCENT"), std::string::npos);

  terminal.keys("fg Enter");
  ASSERT_TRUE(terminal.waitForState("#{alternate_on} #{cursor_flag}", "1 0"));
  ASSERT_TRUE(waitUntil([&] { return rowEndsWith(terminal, 5, readingLine); })) << terminal.text();
  EXPECT_TRUE(rowEndsWith(terminal, 18, "PERCENT OF CONVERSION COMPLETED")) << terminal.text();

  ASSERT_TRUE(data.deliverTheRest());
  ASSERT_TRUE(terminal.waitFor("NORMAL END OF PROGRAM"));
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
  // The closing lines come after the shell's lines, the dialogue above them
  // untouched.
  const std::vector<std::string> all = lines(terminal.scrollback());
  EXPECT_TRUE(holdsLines(all, menuLines)) << dump(terminal);
  const auto closing = findLines(all, {"", "THE VANTREL INPUT FILE WAS SAMPLE.VNT", "THE OUTPUT FILE IS SAMPLE.CHR",
                                       "NORMAL END OF PROGRAM"});
  ASSERT_TRUE(closing.has_value()) << dump(terminal);
  EXPECT_TRUE(*closing >= 2 && all[*closing - 2] == "vnt-shell> fg") << dump(terminal);
}

// SIGSTOP cannot be caught: the terminal stays as it was while stopped, and
// SIGCONT finds the display where it was.
TEST(TerminalChanges, StoppedAndContinuedByItsProcessTheDisplayGoesOn) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  HeldConversion data(dir);
  ASSERT_TRUE(data.ok());
  TmuxTerminal terminal(80, 25, vntconvIn(dir), "terminal-behaviour-stop");
  ASSERT_TRUE(data.convertUntilHeld(terminal));
  ASSERT_TRUE(terminal.waitFor(readingLine));
  terminal.signal(SIGSTOP);
  ASSERT_TRUE(terminal.waitForProgramStopped());
  terminal.signal(SIGCONT);
  ASSERT_TRUE(terminal.waitForProgramStopped(false));
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "1 0");
  ASSERT_TRUE(waitUntil([&] { return rowEndsWith(terminal, 5, readingLine); })) << terminal.text();
  ASSERT_TRUE(data.deliverTheRest());
  ASSERT_TRUE(terminal.waitFor("EXITED 0"));
  const std::vector<std::string> all = lines(terminal.text());
  EXPECT_TRUE(holdsLines(all, menuLines)) << dump(terminal);
  EXPECT_TRUE(holdsLines(all, closingLines)) << dump(terminal);
}

}  // namespace
}  // namespace vnt::testing
