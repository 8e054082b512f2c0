// What a failed or interrupted run leaves of its output files: a file the
// run created and never wrote to is removed; a file that got bytes keeps
// them; an existing file that was never written keeps its old contents. A
// normal end removes nothing. The run says on standard error which it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "output_unit.h"
#include "recordio/console.h"
#include "recordio/failure_codes.h"
#include "recordio/interruption.h"
#include "recordio/record_layer.h"
#include "recordio/text_io.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/test_run.h"

namespace vnt {
namespace {

using testing::TestRun;

// One run per case: OUT is opened with unknown status and, depending on the case, first seeded
// with "old", then given `written`, then ended either by a failure or by a normal return; `kept`
// and `contents` describe OUT once the run is over.
struct LeftBehindCase {
  std::string name;
  bool existedBefore;  // "old" in the file before the run
  FileForm form;
  std::string written;  // appended before the failure ("" for nothing)
  bool failed;          // the run ends with a failure report
  bool kept;            // the file is there afterwards
  std::string contents;  // and holds this
};

class FilesAfterARun : public ::testing::TestWithParam<LeftBehindCase> {};

TEST_P(FilesAfterARun, LeaveNoEmptyFileTheRunCreated) {
  const LeftBehindCase& c = GetParam();
  TestRun run;
  // Seeding the fake file system before the run is what makes OUT an existing file, so the cases
  // can tell apart a file the run created from one it only opened.
  if (c.existedBefore) run.fs.files["OUT"].bytes = "old";

  const int status = runProgram(run.console, run.files, [&] {
    // FileStatus::unknown takes the file whether or not it is there, so the same open serves both
    // the new and the existing cases.
    openFile(run.files, out, "OUT", c.form, FileStatus::unknown);
    if (!c.written.empty()) appendUnitBytes(run.files, out, c.written);
    // The failure names IN.VNT, not OUT, so what happens to OUT depends only on whether the run
    // created it and whether bytes reached it.
    if (c.failed) failRun(codes::tooFewColumns, Operation::read, "IN.VNT");
  });

  // A failure report makes the run end with status 1; a normal return gives 0.
  EXPECT_EQ(status, c.failed ? 1 : 0);
  const auto file = run.fs.files.find("OUT");
  // ASSERT rather than EXPECT, so a missing file is not looked up through the end iterator below.
  ASSERT_EQ(file != run.fs.files.end(), c.kept);
  if (c.kept) {
    EXPECT_EQ(file->second.bytes, c.contents);
  }
  // Whatever the run did to OUT, every handle it opened has been closed by the time runProgram
  // returns.
  EXPECT_EQ(run.fs.openHandles(), 0u);
}

// Each case's name becomes the test's suffix; the last case shows that a normal end keeps even an
// empty file the run created.
INSTANTIATE_TEST_SUITE_P(
    RecordLayer, FilesAfterARun,
    ::testing::Values(
        LeftBehindCase{"NewUnwrittenFailed", false, FileForm::text, "", true, false, ""},
        LeftBehindCase{"NewRawUnwrittenFailed", false, FileForm::rawBytes, "", true, false, ""},
        // Bytes still in the buffer count as written: they reach the file.
        LeftBehindCase{"NewWrittenFailed", false, FileForm::text, "line\r\n", true, true, "line\r\n"},
        LeftBehindCase{"ExistingUnwrittenFailed", true, FileForm::text, "", true, true, "old"},
        LeftBehindCase{"ExistingWrittenFailed", true, FileForm::text, "new", true, true, "new"},
        LeftBehindCase{"NewUnwrittenNormalEnd", false, FileForm::text, "", false, true, ""}),
    [](const ::testing::TestParamInfo<LeftBehindCase>& info) { return info.param.name; });

// A record container opened for a new file and never written counts as unwritten like any other,
// so it is removed rather than finished.
TEST(FilesAfterAFailedRun, ANewRecordFileGetsNoClosingMarksAndIsRemoved) {
  TestRun run;
  runProgram(run.console, run.files, [&] {
    openFile(run.files, out, "OUT.VNT", FileForm::recordContainer, FileStatus::unknown);
    failRun(codes::readError, Operation::read, "IN.VNT");
  });
  EXPECT_EQ(run.fs.files.count("OUT.VNT"), 0u);
}

// Three files on one failure: IN.VNT, opened old and never written, keeps "data"; NEW, created and
// unwritten, is removed; WRITTEN keeps its one byte. Standard error carries the failure report and
// then one line per affected output, here in the order the units were opened.
TEST(FilesAfterAFailedRun, AnUnwrittenInputAndOtherFilesAreLeftAlone) {
  TestRun run;
  run.fs.files["IN.VNT"].bytes = "data";
  runProgram(run.console, run.files, [&] {
    openFile(run.files, 10, "IN.VNT", FileForm::recordContainer, FileStatus::old);
    openFile(run.files, out, "NEW", FileForm::text, FileStatus::unknown);
    openFile(run.files, 12, "WRITTEN", FileForm::text, FileStatus::unknown);
    appendUnitBytes(run.files, 12, "x");
    failRun(codes::endOfFile, Operation::read, "IN.VNT");
  });
  EXPECT_EQ(run.fs.files["IN.VNT"].bytes, "data");
  EXPECT_EQ(run.fs.files.count("NEW"), 0u);
  EXPECT_EQ(run.fs.files["WRITTEN"].bytes, "x");
  EXPECT_EQ(run.io.err,
            "\r\nrun-time error F6501: READ(IN.VNT)\r\n- end of file encountered\r\n"
            "vntconv: nothing was written to NEW, which is removed\r\n"
            "vntconv: the output file WRITTEN is incomplete\r\n");
}

// Like LeftBehindCase, but every run ends by an interruption, and `notice` is the one line it
// leaves on standard error.
struct InterruptedCase {
  std::string name;
  bool existedBefore;
  std::string written;   // appended before the interruption
  bool kept;
  std::string contents;
  std::string notice;    // on standard error
};

class FilesAfterAnInterruptedRun : public ::testing::TestWithParam<InterruptedCase> {};

TEST_P(FilesAfterAnInterruptedRun, FollowTheFailureRuleAndAreNamed) {
  const InterruptedCase& c = GetParam();
  TestRun run;
  run.fs.files["IN.VNT"].bytes = "data";
  if (c.existedBefore) run.fs.files["OUT.CHR"].bytes = "old";

  const int status = runProgram(run.console, run.files, [&] {
    openFile(run.files, 10, "IN.VNT", FileForm::recordContainer, FileStatus::old);
    openFile(run.files, out, "OUT.CHR", FileForm::text, FileStatus::unknown);
    if (!c.written.empty()) appendUnitBytes(run.files, out, c.written);
    // Throwing RunInterrupted with a signal number stands for the run being stopped by that
    // signal.
    throw RunInterrupted{SIGTERM};
  });

  // The status is 128 plus the signal number, so SIGTERM (15) gives 143.
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(run.fs.files.count("OUT.CHR"), c.kept ? 1u : 0u);
  if (c.kept) {
    EXPECT_EQ(run.fs.files["OUT.CHR"].bytes, c.contents);
  }
  EXPECT_EQ(run.fs.files["IN.VNT"].bytes, "data");
  // An interruption writes no failure report, only the notice, with a line end before and after
  // it.
  EXPECT_EQ(run.io.err, "\r\nvntconv: " + c.notice + "\r\n");
  EXPECT_EQ(run.fs.openHandles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    RecordLayer, FilesAfterAnInterruptedRun,
    ::testing::Values(
        InterruptedCase{"NewUnwritten", false, "", false, "",
                        "interrupted before the conversion; nothing was written to OUT.CHR, which is removed"},
        InterruptedCase{"NewWritten", false, "line\r\n", true, "line\r\n",
                        "conversion interrupted; the output file OUT.CHR is incomplete"},
        InterruptedCase{"ExistingUnwritten", true, "", true, "old",
                        "interrupted before the conversion; OUT.CHR was not changed"},
        InterruptedCase{"ExistingWritten", true, "new", true, "new",
                        "conversion interrupted; the output file OUT.CHR is incomplete"}),
    [](const ::testing::TestParamInfo<InterruptedCase>& info) { return info.param.name; });

// Closing OUT before the interruption makes it complete, so it is kept whole and the notice says
// so. A second run with no output files leaves standard error empty but still ends with 128 plus
// the signal.
TEST(FilesAfterAnInterruptedRun, AnOutputClosedBeforeIsCompleteAndTheDialogueSaysNothing) {
  TestRun run;
  runProgram(run.console, run.files, [&] {
    openFile(run.files, out, "OUT.CHR", FileForm::text, FileStatus::unknown);
    appendUnitBytes(run.files, out, "all\r\n");
    closeFile(run.files, out);
    throw RunInterrupted{SIGINT};
  });
  EXPECT_EQ(run.fs.files["OUT.CHR"].bytes, "all\r\n");
  EXPECT_EQ(run.io.err, "\r\nvntconv: interrupted; the output file OUT.CHR is complete\r\n");

  TestRun again;
  EXPECT_EQ(runProgram(again.console, again.files, [] { throw RunInterrupted{SIGINT}; }), 128 + SIGINT);
  EXPECT_EQ(again.io.err, "");
}

}  // namespace
}  // namespace vnt
