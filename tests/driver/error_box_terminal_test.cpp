// The error box of a numeric answer in a terminal that changes (tmux), and
// the refusal where no box can be shown: the terminal resized before the
// answer, an answer long enough to wrap and scroll, Ctrl-Z while the box is
// up, answers typed while it is up or typed ahead past the refused one, a
// terminal too small or without cursor moves. The screen (and the
// scrollback) is read afterwards: the menu above is whole, nothing of the
// refused answer is left, the question waits with the cursor after it, and
// every answer the program takes stands after its question. Also: cursor
// keys at a name prompt, and lines on a narrow terminal.
#include <gtest/gtest.h>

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

const std::string countPrompt = "HOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  5):";
const std::string columnsIntro = "ENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE YOU WANT";
const std::string boxText = "INTEGER VALUE WAS EXPECTED";
const std::string refusal = "vntconv: \"abc\" is not a whole number; the question is asked again";

// The answer 2 taken after the question, the dialogue going on below it.
const std::vector<std::string> twoTaken = {countPrompt + " 2", "", columnsIntro};

// A data file of seven columns: the .DAT dialogue asks how many of them.
void writeSample(const TempDir& dir) { writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(7, 30)); }

// Answers the menu (.DAT) and the output prompt: the count question waits.
bool reachCountQuestion(TmuxTerminal& terminal) {
  if (!terminal.waitFor(menuPrompt)) return false;
  terminal.keys("1 Enter");
  if (!terminal.waitFor(outputPrompt)) return false;
  terminal.keys("OUT Enter");
  return terminal.waitFor("HOW MANY VARIABLES");
}

// Waits until the box has come and gone.
bool boxShownAndGone(TmuxTerminal& terminal) {
  return terminal.waitFor(boxText) && terminal.waitFor(boxText, false);
}

// The screen once the box is gone: the menu whole, the question as the last
// line with the cursor right after it, nothing of the refused answer.
::testing::AssertionResult questionWaitsAgain(TmuxTerminal& terminal, const std::string& refused) {
  const std::string text = terminal.text();
  std::vector<std::string> shown = lines(text);
  while (!shown.empty() && shown.back().empty()) shown.pop_back();
  // The menu may have scrolled off a short terminal, whole.
  if (!holdsLines(lines(terminal.scrollback()), menuLines))
    return ::testing::AssertionFailure() << "the menu is not whole:" << dump(terminal);
  if (shown.empty() || shown.back() != countPrompt)
    return ::testing::AssertionFailure() << "the question is not the last line:\n" << text;
  if (text.find(refused) != std::string::npos)
    return ::testing::AssertionFailure() << "the refused answer is still there:\n" << text;
  const std::string cursor = terminal.state("#{cursor_x} #{cursor_y}");
  const std::string expected = std::to_string(countPrompt.size() + 1) + " " + std::to_string(shown.size() - 1);
  if (cursor != expected)
    return ::testing::AssertionFailure() << "the cursor is at " << cursor << ", not " << expected << ":\n" << text;
  return ::testing::AssertionSuccess();
}

// --- The box ------------------------------------------------------------------------

class BoxAfterAResize : public ::testing::TestWithParam<TerminalSize> {};

// Made bigger and back before the answer: the box gives back what the
// terminal shows now, and the answer is wiped where it stands.
TEST_P(BoxAfterAResize, GivesBackWhatIsOnTheScreenNow) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeSample(dir);
  // Earlier output in the scrollback, which tmux pulls back into a taller
  // window.
  TmuxTerminal terminal(80, 25, "seq 1 60; " + vntconvIn(dir), "error-box-resize");
  ASSERT_TRUE(reachCountQuestion(terminal));
  terminal.resize(GetParam().columns, GetParam().rows);
  ASSERT_TRUE(terminal.waitForState("#{window_height}", std::to_string(GetParam().rows)));
  terminal.resize(80, 25);
  ASSERT_TRUE(terminal.waitForState("#{window_height}", "25"));
  terminal.keys("abc Enter");
  ASSERT_TRUE(boxShownAndGone(terminal)) << terminal.text();
  EXPECT_TRUE(questionWaitsAgain(terminal, "abc"));
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoxAfterAResize, ::testing::Values(TerminalSize{120, 40}, TerminalSize{100, 30}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) { return terminalSizeName(info.param); });

class BoxAfterAWrappingAnswer : public ::testing::TestWithParam<TerminalSize> {};

// 200 characters wrap over three rows below the question and scroll the
// terminal: every row of them is wiped, the menu above stays whole.
TEST_P(BoxAfterAWrappingAnswer, WipesEveryRowOfTheAnswer) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeSample(dir);
  TmuxTerminal terminal(GetParam().columns, GetParam().rows, "seq 1 60; " + vntconvIn(dir), "error-box-wrap");
  ASSERT_TRUE(reachCountQuestion(terminal));
  terminal.keys(std::string(200, 'x') + " Enter");
  ASSERT_TRUE(boxShownAndGone(terminal)) << terminal.text();
  EXPECT_TRUE(questionWaitsAgain(terminal, "xxx"));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor(columnsIntro));
  EXPECT_TRUE(holdsLines(lines(terminal.scrollback()), twoTaken)) << dump(terminal);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoxAfterAWrappingAnswer, ::testing::Values(TerminalSize{80, 25}, TerminalSize{80, 24}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) { return terminalSizeName(info.param); });

class AnswerTypedAroundTheBox : public ::testing::TestWithParam<bool> {};

// Typed while the box is up, or typed ahead right after the refused answer:
// the answer is taken, and stands after its question, the dialogue's empty
// line after it.
TEST_P(AnswerTypedAroundTheBox, StandsAfterItsQuestion) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  const bool typedAhead = GetParam();
  TempDir dir;
  writeSample(dir);
  TmuxTerminal terminal(80, 25, "seq 1 60; " + vntconvIn(dir), "error-box-typed");
  ASSERT_TRUE(reachCountQuestion(terminal));
  if (typedAhead) {
    terminal.keys("abc Enter 2 Enter");
  } else {
    terminal.keys("abc Enter");
    ASSERT_TRUE(terminal.waitFor(boxText));
    terminal.keys("2 Enter");
  }
  ASSERT_TRUE(terminal.waitFor(columnsIntro)) << terminal.text();
  const std::vector<std::string> all = lines(terminal.scrollback());
  EXPECT_TRUE(holdsLines(all, twoTaken)) << dump(terminal);
  EXPECT_TRUE(holdsLines(all, menuLines)) << dump(terminal);
  EXPECT_EQ(terminal.scrollback().find("abc"), std::string::npos) << dump(terminal);
}

INSTANTIATE_TEST_SUITE_P(When, AnswerTypedAroundTheBox, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TypedAheadPastTheRefusedAnswer" : "TypedWhileTheBoxIsUp");
                         });

// Ctrl-Z while the box is up: the terminal is given back with the shell's
// lines below the dialogue, not in the menu; after fg the question is shown
// again on a line of its own, where the answer is typed.
TEST(ErrorBox, SuspendedWhileItIsUpTheQuestionComesAgainAfterFg) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  VNT_REQUIRE_TOOL(std::system("command -v bash >/dev/null 2>&1") == 0, "bash");
  TempDir dir;
  writeSample(dir);
  JobInAShell shell(dir);
  ASSERT_TRUE(shell.started());
  TmuxTerminal& terminal = shell.terminal;
  ASSERT_TRUE(reachCountQuestion(terminal));
  terminal.keys("abc Enter");
  ASSERT_TRUE(terminal.waitFor(boxText));
  terminal.keys("C-z");
  ASSERT_TRUE(waitUntil([&] { return shell.stops() == 1; })) << terminal.text();
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
  {
    const std::vector<std::string> shown = lines(terminal.text());
    EXPECT_TRUE(holdsLines(shown, menuLines)) << terminal.text();
    EXPECT_EQ(terminal.text().find(boxText), std::string::npos) << terminal.text();
    const auto question = findLines(shown, {countPrompt + " abc"});
    ASSERT_TRUE(question.has_value()) << terminal.text();
    std::size_t stopped = 0;
    while (stopped < shown.size() && shown[stopped].find("Stopped") == std::string::npos) ++stopped;
    EXPECT_GT(stopped, *question) << terminal.text();
  }
  terminal.keys("fg Enter");
  ASSERT_TRUE(waitUntil([&] {
    return askedAgainAfterFg(terminal, countPrompt) && terminal.text().find(boxText) == std::string::npos;
  })) << terminal.text();
  EXPECT_EQ(terminal.state("#{cursor_x}"), std::to_string(countPrompt.size() + 1));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor(columnsIntro));
  const std::vector<std::string> all = lines(terminal.scrollback());
  const auto taken = findLines(all, twoTaken);
  ASSERT_TRUE(taken.has_value()) << dump(terminal);
  EXPECT_TRUE(*taken >= 2 && all[*taken - 2] == "vnt-shell> fg") << dump(terminal);
}

// --- Where no box can be shown ----------------------------------------------------------

struct NoBoxCase {
  std::string name;
  TerminalSize size;
  std::string environment;
};

class RefusedWithoutTheBox : public ::testing::TestWithParam<NoBoxCase> {};

// A terminal smaller than 80 x 24, or one that cannot move its cursor: the
// refusal is a line on standard error, then the question again.
TEST_P(RefusedWithoutTheBox, SaysSoOnALineAndAsksAgain) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeSample(dir);
  TmuxTerminal terminal(GetParam().size.columns, GetParam().size.rows,
                        "cd " + dir.path().string() + " && env " + GetParam().environment + " LANG=C.UTF-8 " +
                            vntconvPath() + " SAMPLE",
                        "error-box-none");
  ASSERT_TRUE(reachCountQuestion(terminal));
  terminal.keys("abc Enter");
  ASSERT_TRUE(terminal.waitFor(refusal)) << terminal.text();
  ASSERT_TRUE(waitUntil([&] {
    std::vector<std::string> shown = lines(terminal.text());
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    return !shown.empty() && shown.back() == countPrompt;
  })) << terminal.text();
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor(columnsIntro));
  std::vector<std::string> expected = {countPrompt + " abc", refusal};
  expected.insert(expected.end(), twoTaken.begin(), twoTaken.end());
  EXPECT_TRUE(holdsLines(lines(terminal.scrollback()), expected)) << dump(terminal);
}

INSTANTIATE_TEST_SUITE_P(Terminals, RefusedWithoutTheBox,
                         ::testing::Values(NoBoxCase{"TooSmall", {80, 20}, "TERM=xterm"},
                                           NoBoxCase{"TermDumb", {80, 25}, "TERM=dumb"}),
                         [](const ::testing::TestParamInfo<NoBoxCase>& info) { return info.param.name; });

// Started in a terminal too small for the screen and made large enough:
// from then on the box is shown.
TEST(ErrorBox, ShownOnceATerminalThatStartedTooSmallIsLargeEnough) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeSample(dir);
  TmuxTerminal terminal(70, 20, vntconvIn(dir), "error-box-grown");
  ASSERT_TRUE(reachCountQuestion(terminal));
  EXPECT_NE(terminal.scrollback().find("vntconv: the terminal is smaller than 80 x 24"), std::string::npos);
  terminal.resize(80, 25);
  ASSERT_TRUE(terminal.waitForState("#{window_height}", "25"));
  terminal.keys("abc Enter");
  ASSERT_TRUE(terminal.waitFor(boxText)) << terminal.text();
  EXPECT_EQ(terminal.state("#{alternate_on}"), "1");
  ASSERT_TRUE(terminal.waitFor(boxText, false));
  EXPECT_EQ(terminal.scrollback().find("is not a whole number"), std::string::npos);
  EXPECT_EQ(terminal.state("#{cursor_x}"), std::to_string(countPrompt.size() + 1));
}

// Ctrl-Z at a question on a terminal too small for the screen: after fg the
// question is written again, where the answer is typed.
TEST(Suspended, AtAQuestionOfATerminalTooSmallTheQuestionComesAgainAfterFg) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  VNT_REQUIRE_TOOL(std::system("command -v bash >/dev/null 2>&1") == 0, "bash");
  TempDir dir;
  writeSample(dir);
  JobInAShell shell(dir, {80, 20});
  ASSERT_TRUE(shell.started());
  TmuxTerminal& terminal = shell.terminal;
  ASSERT_TRUE(reachCountQuestion(terminal));
  terminal.keys("C-z");
  ASSERT_TRUE(waitUntil([&] { return shell.stops() == 1; })) << terminal.text();
  terminal.keys("fg Enter");
  ASSERT_TRUE(waitUntil([&] { return askedAgainAfterFg(terminal, countPrompt); })) << terminal.text();
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor(columnsIntro));
  EXPECT_TRUE(holdsLines(lines(terminal.scrollback()), twoTaken)) << dump(terminal);
}

// --- Typed keys, narrow lines -------------------------------------------

// Cursor and function keys at a name prompt are no part of the name.
TEST(TypedKeys, CursorAndFunctionKeysNeverReachTheName) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeSample(dir);
  TmuxTerminal terminal(80, 25, vntconvIn(dir, ""),
                        "typed-keys");
  ASSERT_TRUE(terminal.waitFor("ENTER ROOT NAME OF VANTREL INPUT FILE:"));
  terminal.keys("SAM Up Left PLE F5 Enter");
  ASSERT_TRUE(terminal.waitFor(menuPrompt)) << terminal.text();
  EXPECT_TRUE(holdsLines(lines(terminal.text()), {"ENTER ROOT NAME OF VANTREL INPUT FILE: SAMPLE", ""}))
      << terminal.text();
  EXPECT_EQ(terminal.text().find("ILLEGAL"), std::string::npos) << terminal.text();
}

// On a terminal narrower than a line, the blanks that end it would wrap
// into an empty line: they are not written.
TEST(NarrowTerminal, LinesEndWithoutTheirBlanks) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  writeSample(dir);
  TmuxTerminal terminal(60, 20, vntconvIn(dir), "narrow-lines");
  ASSERT_TRUE(reachCountQuestion(terminal));
  EXPECT_TRUE(holdsLines(lines(terminal.scrollback()),
                         {" 1) CU        2) PB        3) ZN        4) AG        5) AU", " 6) AS        7) MO"}))
      << dump(terminal);
}

}  // namespace
}  // namespace vnt::testing
