// The driver's dialogue end to end: the built program in a temporary
// directory, answers on standard input, exact console bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/data_table.h"
#include "support/dialogue_texts.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"
#include "writers/format_table.h"

namespace vnt::testing {
namespace {

const std::string& menu = formatMenuText;
std::string firstOutputPrompt(const std::string& extension) { return firstOutputPromptText(extension); }
std::string closing(const std::string& input, const std::string& output) { return closingText(input, output); }

class DialogueTest : public ::testing::Test {
 protected:
  void SetUp() override { writeDataFile((dir / "SAMPLE.VNT").string(), exampleTable()); }
  TempDir dir;
};

TEST_F(DialogueTest, RootFromCommandTailConvertsWithoutAPrompt) {
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, menu + firstOutputPrompt(".CHR") + closing("SAMPLE.VNT", "SAMPLE.CHR"));
  EXPECT_EQ(readFileBytes(dir / "SAMPLE.CHR").substr(0, 11), "    2,  3\r\n");
}

TEST_F(DialogueTest, EmptyTailPromptsForTheRoot) {
  const ProgramRun run = runVntconv({}, "SAMPLE\n3\nOUT\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "ENTER ROOT NAME OF VANTREL INPUT FILE: " + menu + firstOutputPrompt(".CMN") +
                         closing("SAMPLE.VNT", "OUT.CMN"));
  EXPECT_TRUE(std::filesystem::exists(dir / "OUT.CMN"));
  EXPECT_FALSE(std::filesystem::exists(dir / "SAMPLE.CMN"));
}

TEST_F(DialogueTest, MenuComesBackWholeForAnswersOutsideOneToEight) {
  // 9, 0, A and an empty line bring the menu back; "22" counts as 2.
  const ProgramRun run = runVntconv({"SAMPLE"}, "9\n0\nA\n\n22\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, menu + menu + menu + menu + menu + firstOutputPrompt(".CHR") +
                         closing("SAMPLE.VNT", "SAMPLE.CHR"));
}

// Answers piped in: a refused number is one line on standard error, which a
// script's log keeps; standard output is byte for byte the transcript of
// the same run without the refused answers.
TEST_F(DialogueTest, RefusedNumbersFromAPipeAreSaidOnStandardErrorAlone) {
  const ProgramRun refused = runVntconv({"SAMPLE"}, "1\nOUT\nabc\n2\n1.5\n1\n3\n", dir.path());
  EXPECT_EQ(refused.exitStatus, 0) << refused.err;
  EXPECT_EQ(refused.err,
            "vntconv: \"abc\" is not a whole number; the question is asked again\r\n"
            "vntconv: \"1.5\" is not a whole number; the question is asked again\r\n");
  const std::string refusedDat = readFileBytes(dir / "OUT.DAT");
  std::filesystem::remove(dir / "OUT.DAT");
  const ProgramRun plain = runVntconv({"SAMPLE"}, "1\nOUT\n2\n1\n3\n", dir.path());
  EXPECT_EQ(plain.exitStatus, 0) << plain.err;
  EXPECT_EQ(refused.out, plain.out);
  EXPECT_EQ(refusedDat, readFileBytes(dir / "OUT.DAT"));
}

TEST_F(DialogueTest, DefaultOutputRootKeepsTheTypedDirectory) {
  std::filesystem::create_directory(dir / "data");
  writeDataFile((dir / "data" / "SAMPLE.VNT").string(), exampleTable());
  const ProgramRun run = runVntconv({"data\\SAMPLE"}, "4\n\nN\nN\nN\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "SAMPLE.DIF"));
  EXPECT_NE(run.out.find("THE OUTPUT FILE IS data\\SAMPLE.DIF"), std::string::npos) << run.out;
}

TEST_F(DialogueTest, RejectedOutputNameBringsTheShortPrompt) {
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\nA+B\nGOOD\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string shortPrompt = "\r\nGIVE A ROOT NAME FOR THE \".CHR\" OUTPUT FILE: ";
  const auto at = run.out.find(shortPrompt);
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("(TO USE THE SAME ROOT NAME", at), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "GOOD.CHR"));
}

TEST_F(DialogueTest, RejectedTailLeadsToTheInputPrompt) {
  // Two blanks before the name make a root that starts with a blank.
  const ProgramRun run = runVntconv({"", "SAMPLE"}, "SAMPLE\n2\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("ENTER ROOT NAME OF VANTREL INPUT FILE: "), std::string::npos) << run.out;
}

TEST_F(DialogueTest, TailLongerThanANameIsRefusedNotCut) {
  const ProgramRun run = runVntconv({std::string(40, 'X')}, "SAMPLE\n2\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.rfind("PATH AND FILE NAME TOO LONG -- TRY AGAIN\r\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("ENTER ROOT NAME OF VANTREL INPUT FILE: "), std::string::npos);
}

TEST_F(DialogueTest, EndOfInputAtAPromptEndsWithTheFailureReport) {
  for (const std::string& answers : {std::string(""), std::string("2\n")}) {
    const ProgramRun run = runVntconv({"SAMPLE"}, answers, dir.path());
    EXPECT_EQ(run.exitStatus, 1) << answers;
    EXPECT_EQ(run.err.rfind("\r\nrun-time error F6501: READ(", 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos);
  }
}

TEST(CommandLine, HelpAndVersionAreAnsweredWhenAlone) {
  TempDir dir;
  for (const char* option : {"--help", "-h"}) {
    const ProgramRun help = runVntconv({option}, "", dir.path());
    EXPECT_EQ(help.exitStatus, 0) << option;
    EXPECT_EQ(help.out.rfind("usage: vntconv", 0), 0u) << option;
  }
  for (const char* option : {"--version", "-V"}) {
    const ProgramRun version = runVntconv({option}, "", dir.path());
    EXPECT_EQ(version.exitStatus, 0) << option;
    EXPECT_EQ(version.out, std::string("vntconv ") + VNT_VERSION + "\n") << option;
  }
  // An option makes the arguments the command line's: no dialogue.
  const ProgramRun both = runVntconv({"X", "--help"}, "", dir.path());
  EXPECT_EQ(both.exitStatus, 0);
  EXPECT_EQ(both.out.rfind("usage: vntconv", 0), 0u);
}

// The format table as scripts read it: one line per format, in menu order;
// the help text lists the same formats.
TEST(CommandLine, FormatsListTheFormatTable) {
  TempDir dir;
  const ProgramRun run = runVntconv({"--formats"}, "", dir.path());
  EXPECT_EQ(run.exitStatus, 0);
  std::string expected;
  for (const OutputFormat& format : standardFormats()) {
    expected += std::string(1, format.menuKey) + " " + format.commandName + " " +
                std::string(extensionText(format)) + (format.fileForm == FileForm::text ? " text  " : " bytes ") +
                format.menuText + "\n";
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_TRUE(run.out.starts_with("1 dat .DAT text  A \".DAT\" FILE FOR GOLDEN SOFTWARE PROGRAMS\n"));
  EXPECT_TRUE(run.out.ends_with("8 dbf .DBF bytes A \".DBF\" FILE FOR INPUT TO DBASE-III\n"));
  const ProgramRun help = runVntconv({"--help"}, "", dir.path());
  for (const OutputFormat& format : standardFormats()) {
    std::string name = format.commandName;
    name.resize(5, ' ');
    EXPECT_NE(help.out.find("\n  " + name + std::string(extensionText(format)) + "  "), std::string::npos)
        << help.out;
  }
}

}  // namespace
}  // namespace vnt::testing
