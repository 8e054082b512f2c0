// Ctrl-C typed while the progress display is up (the data file is a pipe
// that has delivered half the file): vntconv in a real terminal emulator
// (tmux) gives the normal screen back with the dialogue as it was, says
// that the output is incomplete, and ends with the status of Ctrl-C.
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

TEST(InterruptOnTerminal, DuringTheProgressDisplayLeavesTheDialogueAndANotice) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  const std::string whole = readFileBytes(writeFixture(dir.path(), "WHOLE.VNT", sampleTable(7, 400)));
  DataPipe data(dir / "SAMPLE.VNT");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data.write(whole.substr(0, whole.size() / 2)));
  TmuxTerminal terminal(80, 25, vntconvIn(dir),
                        "terminal-behaviour-interrupt");
  ASSERT_TRUE(terminal.waitFor("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:"));
  terminal.keys("2 Enter");
  ASSERT_TRUE(terminal.waitFor("(TO USE THE SAME ROOT NAME, JUST PRESS ENTER) :"));
  const std::vector<std::string> before = lines(terminal.text());
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.waitFor("PERCENT OF CONVERSION COMPLETED"));
  ASSERT_TRUE(data.drained());
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "1 0");

  terminal.keys("C-c");
  ASSERT_TRUE(terminal.waitFor("EXITED 130"));
  EXPECT_EQ(terminal.state("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::vector<std::string> after = lines(terminal.text());
  std::size_t last = before.size();
  while (last > 0 && before[last - 1].empty()) --last;
  ASSERT_GE(after.size(), last + 2);
  for (std::size_t row = 0; row < last; ++row) EXPECT_EQ(after[row], before[row]) << row;
  const std::string text = terminal.text();
  EXPECT_NE(text.find("vntconv: conversion interrupted; the output file SAMPLE.CHR is incomplete"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("PERCENT"), std::string::npos);
  EXPECT_FALSE(readFileBytes(dir / "SAMPLE.CHR").empty());
}

}  // namespace
}  // namespace vnt::testing
