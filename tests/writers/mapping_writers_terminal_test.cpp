// Menu answers 6 (.KLD) and 7 (.QNT) as a user sees them: the built vntconv
// in a real terminal emulator (tmux, 80 x 25), answered by typing, on a data
// file of 100 columns whose listing scrolls the screen. The .KLD notice
// stands for three seconds before the listing; the progress display takes
// the screen during the conversion; the closing lines follow.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

constexpr int records = 150;

// 100 columns; latitude and longitude in columns 2 and 3, in small letters.
DataTable hundredColumns() {
  DataTable table = sampleTable(100, records);
  table.columnIds[1] = "lat";
  table.columnIds[2] = "long";
  return table;
}

// Waits for each prompt in turn and types its answer.
void answer(TmuxTerminal& terminal, const std::vector<std::pair<std::string, std::string>>& steps) {
  for (const auto& [prompt, keys] : steps) {
    ASSERT_TRUE(terminal.waitFor(prompt)) << "no \"" << prompt << "\" on the screen:\n" << terminal.text();
    terminal.keys(keys);
  }
}

// The listing has scrolled its first lines off the screen; its last line,
// column 100 in an overfull field, is shown.
void expectScrolledListing(TmuxTerminal& terminal) {
  const std::string shown = terminal.text();
  EXPECT_NE(shown.find("**) SN9"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(" 1) CU"), std::string::npos) << shown;
}

// From the conversion on: the progress display with the record count, then
// the closing lines and the normal end.
void expectConversionAndEnd(TmuxTerminal& terminal, const std::string& output) {
  ASSERT_TRUE(terminal.waitFor("  150      .....READING INPUT FILE")) << terminal.text();
  EXPECT_NE(terminal.text().find("PERCENT OF CONVERSION COMPLETED"), std::string::npos);
  ASSERT_TRUE(terminal.waitFor("NORMAL END OF PROGRAM")) << terminal.text();
  const std::string shown = terminal.text();
  EXPECT_NE(shown.find("THE VANTREL INPUT FILE WAS SAMPLE.VNT"), std::string::npos) << shown;
  EXPECT_NE(shown.find("THE OUTPUT FILE IS " + output), std::string::npos) << shown;
  EXPECT_EQ(shown.find("PERCENT"), std::string::npos) << shown;
  EXPECT_TRUE(terminal.waitFor("EXITED 0"));
}

TEST(MappingWritersOnTerminal, KeldorPausesOnItsNoticeAndConvertsAHundredColumns) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  const DataTable table = hundredColumns();
  writeFixture(dir.path(), "SAMPLE.VNT", table);
  TmuxTerminal terminal(80, 25, vntconvIn(dir), "mapping-writers-kld");
  answer(terminal, {{"ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:", "6 Enter"},
                    {"(TO USE THE SAME ROOT NAME, JUST PRESS ENTER) :", "Enter"}});

  // The notice stands alone for three seconds; then the listing and the
  // lines up to the confirmation come at once, scrolling the notice off.
  ASSERT_TRUE(terminal.waitFor("OTHER QUALIFYING CODES (L, N, AND G) ARE STRIPPED FROM THE VARIABLES."));
  const auto noticeShown = std::chrono::steady_clock::now();
  EXPECT_EQ(terminal.text().find("IDS ARE:"), std::string::npos);
  ASSERT_TRUE(terminal.waitFor("IS THIS CORRECT? Y/N:"));
  const auto paused = std::chrono::steady_clock::now() - noticeShown;
  EXPECT_GE(paused, std::chrono::milliseconds(2700));
  EXPECT_LT(paused, std::chrono::seconds(6));
  expectScrolledListing(terminal);
  EXPECT_EQ(terminal.text().find("PROGRAM AUTOMATICALLY"), std::string::npos);
  EXPECT_NE(terminal.text().find("LATITUDE = VARIABLE   2"), std::string::npos);
  answer(terminal, {{"IS THIS CORRECT? Y/N:", "Y Enter"},
                    {"(MAX= 48):", "2 Enter"},
                    {"FOR FIELD NO. 1:", "10 Enter"},
                    {"FOR FIELD NO. 2:", "1 Enter"},
                    {"NORTHERN HEMISPHERE? Y/N:", "Y Enter"},
                    {"WESTERN HEMISPHERE? Y/N:", "Y Enter"},
                    {"(80 CHARACTERS OR LESS)", "'TMUX RUN' Enter"}});
  expectConversionAndEnd(terminal, "SAMPLE.KLD");

  // The file is the one the writer writes for these answers.
  EXPECT_EQ(readFileBytes(dir / "SAMPLE.KLD"),
            runWriter(Format::kld, table, "Y\n2\n10\n1\nY\nY\nTMUX RUN\n").file);
}

TEST(MappingWritersOnTerminal, QuintaAsksItsContentAndConvertsAHundredColumns) {
  VNT_REQUIRE_TOOL(haveTmux(), "tmux");
  TempDir dir;
  const DataTable table = hundredColumns();
  writeFixture(dir.path(), "SAMPLE.VNT", table);
  TmuxTerminal terminal(80, 25, vntconvIn(dir), "mapping-writers-qnt");
  answer(terminal, {{"ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:", "7 Enter"},
                    {"(TO USE THE SAME ROOT NAME, JUST PRESS ENTER) :", "Enter"}});
  ASSERT_TRUE(terminal.waitFor("ANSWER 1, 2, 3, OR 4:"));
  expectScrolledListing(terminal);
  answer(terminal, {{"ANSWER 1, 2, 3, OR 4:", "3 Enter"},
                    {"IS THIS CORRECT? Y/N:", "Y Enter"},
                    {"ANSWER 1 OR 2:", "1 Enter"},
                    {"ANSWER 1 OR OR 2:", "2 Enter"},
                    {"ENTER COLUMN NUMBER OF THE Z-VALUE:", "100 Enter"}});
  expectConversionAndEnd(terminal, "SAMPLE.QNT");

  EXPECT_EQ(readFileBytes(dir / "SAMPLE.QNT"), runWriter(Format::qnt, table, "3\nY\n1\n2\n100\n").file);
}

}  // namespace
}  // namespace vnt::testing
