// Missing input and existing output end to end: the built program in a
// temporary directory, answers on standard input, exact console bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafile/data_table.h"
#include "support/dialogue_texts.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

namespace fs = std::filesystem;

const std::string& inputPrompt = inputPromptText;
const std::string& menu = formatMenuText;
const std::string firstChrPrompt = firstOutputPromptText(".CHR");
const std::string shortChrPrompt = shortOutputPromptText(".CHR");

std::string closing(const std::string& input, const std::string& output) { return closingText(input, output); }

const std::string oldContents = "old contents\r\n";
const std::string chrStart = "    1,  2\r\n";  // record count and column count

class ExistingAndMissingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    DataTable table;
    table.fileId = "TESTFILE";
    table.columnIds = {"CU", "PB"};
    table.rows = {{"S0001", "A", 402530, 1053015, {12.5f, 2.0f}, "  ", 0}};
    writeFixture(dir.path(), "SAMPLE.VNT", table);
    writeFileBytes(dir / "SAMPLE.CHR", oldContents);
  }
  std::string contents(const std::string& name) const { return readFileBytes(dir / name); }
  TempDir dir;
};

// The answers are, in order: a root with no data file, the root of the data file made in SetUp,
// menu choice 2, and the output root NEW; the refusal is padded to 80 columns and the input
// question is asked again.
TEST_F(ExistingAndMissingFiles, MissingInputIsReportedAndAskedAgain) {
  const ProgramRun run = runVntconv({}, "NOPE\nSAMPLE\n2\nNEW\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, inputPrompt + "\r\n" +
                         padded("ERROR** INPUT FILE NOPE.VNT WAS NOT FOUND--TRY AGAIN **", 80) + "\r\n" +
                         inputPrompt + menu + firstChrPrompt + closing("SAMPLE.VNT", "NEW.CHR"));
}

TEST_F(ExistingAndMissingFiles, InputInADirectoryNamedWithBackslashes) {
  fs::create_directory(dir / "data");
  fs::rename(dir / "SAMPLE.VNT", dir / "data" / "SAMPLE.VNT");
  // The backslash typed in the root still reaches data/SAMPLE.VNT, and the empty answer to the
  // output question puts SAMPLE.CHR beside the input in that directory.
  const ProgramRun run = runVntconv({}, "data\\SAMPLE\n2\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(contents("data/SAMPLE.CHR").substr(0, chrStart.size()), chrStart);
}

TEST_F(ExistingAndMissingFiles, WrongAnswerAsksAgainThenOverwrite) {
  // The empty output answer picks SAMPLE.CHR, which SetUp made; 4 is outside 1 to 3, so the
  // question is repeated, and 1 then overwrites the file with fresh output.
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n4\n1\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, menu + firstChrPrompt + existingOutputText("SAMPLE.CHR") + "YOU MUST ANSWER 1, 2, OR 3" +
                         existingOutputQuestionText + closing("SAMPLE.VNT", "SAMPLE.CHR"));
  EXPECT_EQ(contents("SAMPLE.CHR").substr(0, chrStart.size()), chrStart);
}

TEST_F(ExistingAndMissingFiles, RenameToAFreeNameKeepsTheOldFileUnderTheTypedName) {
  // Answer 2 asks for a new name for the existing SAMPLE.CHR; its old bytes must turn up under
  // SAMPLE.OLD while fresh output takes SAMPLE.CHR.
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n2\nSAMPLE.OLD\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(contents("SAMPLE.OLD"), oldContents);
  EXPECT_EQ(contents("SAMPLE.CHR").substr(0, chrStart.size()), chrStart);
  const std::string prompt = "GIVE A NEW NAME FOR CURRENT FILE " + padded("SAMPLE.CHR", 32);
  EXPECT_NE(run.out.find(existingOutputText("SAMPLE.CHR") + prompt), std::string::npos) << run.out;
}

TEST_F(ExistingAndMissingFiles, RenameOntoAnExistingFileIsRefusedAndNothingIsLost) {
  writeFileBytes(dir / "OTHER", "other contents");
  // OTHER already exists, so the rename is refused, both files keep their bytes, and the dialogue
  // starts over with the short prompt, where NEW is accepted.
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n2\nOTHER\nNEW\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(contents("SAMPLE.CHR"), oldContents);
  EXPECT_EQ(contents("OTHER"), "other contents");
  EXPECT_EQ(contents("NEW.CHR").substr(0, chrStart.size()), chrStart);
  const std::string refused =
      "FILE RENAME WAS UNSUCCESSFUL-START OVER BY NAMING OUTPUT FILE ONCE MORE.\r\n" + shortChrPrompt;
  EXPECT_NE(run.out.find(refused), std::string::npos) << run.out;
}

TEST_F(ExistingAndMissingFiles, OtherNameBringsTheShortPrompt) {
  // Answer 3 leaves SAMPLE.CHR alone and asks for another output name with the short prompt
  // instead of the first one.
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n3\nNEW\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, menu + firstChrPrompt + existingOutputText("SAMPLE.CHR") + shortChrPrompt +
                         closing("SAMPLE.VNT", "NEW.CHR"));
  EXPECT_EQ(contents("SAMPLE.CHR"), oldContents);
}

TEST_F(ExistingAndMissingFiles, EndOfInputAtTheQuestionEndsWithTheFailureReport) {
  // Input ends right after the existing-file question, so the run ends with status 1 and a failure
  // report on standard error that holds the code F6501; the old output is kept.
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\n\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("F6501"), std::string::npos) << run.err;
  EXPECT_EQ(contents("SAMPLE.CHR"), oldContents);
}

// A zero byte typed in a name cut the name where it reached the file system
// (OUT was written while the console showed the whole name): it is refused
// like the other characters a name cannot hold.
TEST_F(ExistingAndMissingFiles, ZeroByteInANameIsAnIllegalCharacter) {
  // The typed output name holds a zero byte between OUT and the backslash; it must be refused with
  // the short prompt, and no file OUT may appear.
  const ProgramRun run = runVntconv({"SAMPLE"}, std::string("2\nOUT") + '\0' + "\\Y\nNEW\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, menu + firstChrPrompt + "ERROR** THE PATH AND/OR FILE NAME TYPED IN CONTAINS" +
                         "\r\nTHE FOLLOWING ILLEGAL CHARACTER: `" + '\0' + "'\r\n" + shortChrPrompt +
                         closing("SAMPLE.VNT", "NEW.CHR"));
  EXPECT_FALSE(fs::exists(dir / "OUT"));
  EXPECT_EQ(contents("NEW.CHR").substr(0, chrStart.size()), chrStart);
}

// Data files are often named in lower case: ROOT.vnt is used when ROOT.VNT
// does not exist, and shown under its own name; the output keeps its
// upper-case extension.
TEST_F(ExistingAndMissingFiles, LowerCaseExtensionOfTheDataFile) {
  fs::rename(dir / "SAMPLE.VNT", dir / "lower.vnt");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string typed;
    std::string shown;
  };
  const Case cases[] = {
      {"root on the command line", {"lower"}, "2\n\n", menu + firstChrPrompt},
      {"root typed", {}, "lower\n2\n\n", inputPrompt + menu + firstChrPrompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the output of the previous case keeps the existing-output question out of the next
    // case, so both transcripts match the same expected text.
    fs::remove(dir / "lower.CHR");
    const ProgramRun run = runVntconv(c.arguments, c.typed, dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, c.shown + closing("lower.vnt", "lower.CHR"));
    EXPECT_EQ(contents("lower.CHR").substr(0, chrStart.size()), chrStart);
  }
}

TEST_F(ExistingAndMissingFiles, UpperCaseExtensionComesFirst) {
  // With SAMPLE.VNT from SetUp still present, the lower-case file beside it holds no data; the run
  // succeeds and the closing names SAMPLE.VNT, so the upper-case name was tried first.
  writeFileBytes(dir / "SAMPLE.vnt", "not a data file");
  // NEW is typed as the output name, so the existing SAMPLE.CHR brings no question into the
  // transcript.
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\nNEW\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, menu + firstChrPrompt + closing("SAMPLE.VNT", "NEW.CHR"));
}

}  // namespace
}  // namespace vnt::testing
