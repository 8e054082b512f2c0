// The whole program run in this process on the in-memory file system: the
// dialogue's console bytes, the files it leaves and its exit status.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "format_runs.h"
#include "in_process_program.h"
#include "support/dialogue_texts.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

const std::string exampleChr =
    "    2,  3\r\n"
    "CU      \r\n"
    "PB      \r\n"
    "ZN      \r\n"
    "    1,S0001   ,A       ,  402530, 1053015\r\n"
    "  .12500000E+02,L\r\n"
    "  .20000000E+01,B\r\n"
    "  .12500000E+03, \r\n"
    "    2,S0002   ,B       ,  402545, 1053030\r\n"
    " -.32500000E+01, \r\n"
    "  .70000000E+01, \r\n"
    "  .50000000E+00, \r\n"
    "\x1A\r\n";

const std::string oldContents = "old contents\r\n";

ProgramSetup withSample(std::string tail, std::string typed) {
  ProgramSetup setup;
  setup.commandTail = std::move(tail);
  setup.typed = std::move(typed);
  setup.files["SAMPLE.VNT"] = dataFileBytes(exampleTable());
  return setup;
}

TEST(InProcessDriver, ConvertsASmallTableToChr) {
  const ProgramSetup setup = withSample(" SAMPLE", "2\nOUT\n");
  const ProgramResult run = runProgramInProcess(setup);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, formatMenuText + firstOutputPromptText(".CHR") + closingText("SAMPLE.VNT", "OUT.CHR"));
  EXPECT_EQ(run.files, (std::map<std::string, std::string>{{"SAMPLE.VNT", setup.files.at("SAMPLE.VNT")},
                                                           {"OUT.CHR", exampleChr}}));
}

TEST(InProcessDriver, MissingInputIsReportedAndAskedAgain) {
  const ProgramResult run = runProgramInProcess(withSample("", "NOPE\nSAMPLE\n2\nNEW\n"));
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string notFound = padded("ERROR** INPUT FILE NOPE.VNT WAS NOT FOUND--TRY AGAIN **", 80);
  EXPECT_EQ(run.out, inputPromptText + "\r\n" + notFound + "\r\n" + inputPromptText + formatMenuText +
                         firstOutputPromptText(".CHR") + closingText("SAMPLE.VNT", "NEW.CHR"));
  EXPECT_EQ(run.files.at("NEW.CHR"), exampleChr);
}

TEST(InProcessDriver, ExistingOutputRenamedKeepsItsBytesUnderTheNewName) {
  ProgramSetup setup = withSample(" SAMPLE", "2\n\n2\nSAMPLE.OLD\n");
  setup.files["SAMPLE.CHR"] = oldContents;
  const ProgramResult run = runProgramInProcess(setup);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, formatMenuText + firstOutputPromptText(".CHR") + existingOutputText("SAMPLE.CHR") +
                         "GIVE A NEW NAME FOR CURRENT FILE " + padded("SAMPLE.CHR", 32) +
                         closingText("SAMPLE.VNT", "SAMPLE.CHR"));
  EXPECT_EQ(run.files.at("SAMPLE.OLD"), oldContents);
  EXPECT_EQ(run.files.at("SAMPLE.CHR"), exampleChr);
}

// An output root that names only a directory would give a file that is
// nothing but an extension, hidden from a listing: it is refused, and the
// root asked for again.
TEST(InProcessDriver, AnOutputRootThatNamesOnlyADirectoryIsRefused) {
  for (const std::string root : {"\\", "DATA\\"}) {
    SCOPED_TRACE(root);
    ProgramSetup setup = withSample(" SAMPLE", "2\n" + root + "\nOUT\n");
    setup.files["DATA"] = "";
    const ProgramResult run = runProgramInProcess(setup);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, formatMenuText + firstOutputPromptText(".CHR") +
                           "ERROR**  FILE NAME WAS TERMINATED BY A BACKSLASH\r\n" + shortOutputPromptText(".CHR") +
                           closingText("SAMPLE.VNT", "OUT.CHR"));
    EXPECT_EQ(run.files.count("OUT.CHR"), 1u);
    EXPECT_EQ(run.files.size(), 3u);
  }
}

// While the progress display holds 100 percent for two seconds, the output
// file is already whole on disk and closed, whether its writer counts a
// record before or after writing it, and also beyond the first block.
TEST(InProcessDriver, TheOutputIsCompleteOnDiskDuringTheFinalHold) {
  for (const FormatRun& format : formatRuns()) {
    SCOPED_TRACE(format.name);
    ProgramSetup setup;
    setup.commandTail = " SAMPLE";
    setup.typed = format.menuAnswer + "\nOUT\n" + format.writerAnswers;
    setup.files["SAMPLE.VNT"] = dataFileBytes(sampleTable(4, 600));
    const ProgramResult run = runProgramInProcess(setup);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_TRUE(run.waited);
    const std::string& output = run.files.at("OUT" + format.extension());
    EXPECT_GT(output.size(), 16384u);
    EXPECT_EQ(run.filesAtLastWait, run.files);
    EXPECT_EQ(run.openHandlesAtLastWait, 0u);
  }
}

// Records that go to the terminal a person watches (CON on a terminal) stay
// on its normal screen: no progress display is drawn over them, so there is
// no final hold either. The same conversion into a file gets both.
TEST(InProcessDriver, NoProgressDisplayOverRecordsOnTheWatchedTerminal) {
  for (const bool toConsole : {true, false}) {
    SCOPED_TRACE(toConsole ? "CON" : "OUT");
    ProgramSetup setup = withSample(" SAMPLE", toConsole ? "2\nCON\n" : "2\nOUT\n");
    setup.terminal = true;
    const ProgramResult run = runProgramInProcess(setup);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.waited, !toConsole);
  }
}

// Runs one after another in one process share nothing: each run's console,
// files, screen and progress display are its own, so a run after others
// (after a failed one too) does exactly what it does first.
TEST(InProcessDriver, RunsOneAfterAnotherCarryNothingOver) {
  ProgramSetup failing = withSample(" SAMPLE", "8\nOUT\nY\n");
  failing.failCall = 6;
  ProgramSetup other = withSample(" SAMPLE", "4\nOUT\nY\nN\nY\n");
  for (const FormatRun& format : formatRuns()) {
    SCOPED_TRACE(format.name);
    ProgramSetup setup = withSample(" SAMPLE", format.menuAnswer + "\nOUT\n" + format.writerAnswers);
    setup.files["SAMPLE.VNT"] = dataFileBytes(sampleTable(4, 30));
    const ProgramResult first = runProgramInProcess(setup);
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    ASSERT_NE(runProgramInProcess(failing).exitStatus, 0);
    runProgramInProcess(other);
    const ProgramResult again = runProgramInProcess(setup);
    EXPECT_EQ(again.exitStatus, first.exitStatus);
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(again.err, first.err);
    EXPECT_EQ(again.files, first.files);
    EXPECT_EQ(again.callLog, first.callLog);
    EXPECT_EQ(again.waited, first.waited);
  }
}

}  // namespace
}  // namespace vnt::testing
