// What a failed or interrupted run leaves of its output files: a file the
// run created and never wrote to is removed; a file that got bytes keeps
// them; an existing file that was never written keeps its old contents. A
// normal end removes nothing. The run says on standard error which it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "recordio/console.h"
#include "recordio/failure_codes.h"
#include "recordio/interruption.h"
#include "recordio/record_layer.h"
#include "recordio/text_io.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"

namespace vnt {
namespace {

using testing::ConsoleFixture;
using testing::FakeOsFixture;

constexpr Unit out = 11;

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
  ConsoleFixture console;
  FakeOsFixture os;
  if (c.existedBefore) os.fs.files["OUT"].bytes = "old";

  const int status = runProgram([&] {
    openFile(out, "OUT", c.form, FileStatus::unknown);
    if (!c.written.empty()) appendUnitBytes(out, c.written);
    if (c.failed) failRun(codes::tooFewColumns, Operation::read, "IN.VNT");
  });

  EXPECT_EQ(status, c.failed ? 1 : 0);
  const auto file = os.fs.files.find("OUT");
  ASSERT_EQ(file != os.fs.files.end(), c.kept);
  if (c.kept) {
    EXPECT_EQ(file->second.bytes, c.contents);
  }
  EXPECT_EQ(os.fs.openHandles(), 0u);
}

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

TEST(FilesAfterAFailedRun, ANewRecordFileGetsNoClosingMarksAndIsRemoved) {
  ConsoleFixture console;
  FakeOsFixture os;
  runProgram([] {
    openFile(out, "OUT.VNT", FileForm::recordContainer, FileStatus::unknown);
    failRun(codes::readError, Operation::read, "IN.VNT");
  });
  EXPECT_EQ(os.fs.files.count("OUT.VNT"), 0u);
}

TEST(FilesAfterAFailedRun, AnUnwrittenInputAndOtherFilesAreLeftAlone) {
  ConsoleFixture console;
  FakeOsFixture os;
  os.fs.files["IN.VNT"].bytes = "data";
  runProgram([] {
    openFile(10, "IN.VNT", FileForm::recordContainer, FileStatus::old);
    openFile(out, "NEW", FileForm::text, FileStatus::unknown);
    openFile(12, "WRITTEN", FileForm::text, FileStatus::unknown);
    appendUnitBytes(12, "x");
    failRun(codes::endOfFile, Operation::read, "IN.VNT");
  });
  EXPECT_EQ(os.fs.files["IN.VNT"].bytes, "data");
  EXPECT_EQ(os.fs.files.count("NEW"), 0u);
  EXPECT_EQ(os.fs.files["WRITTEN"].bytes, "x");
  EXPECT_EQ(console.io.err,
            "\r\nrun-time error F6501: READ(IN.VNT)\r\n- end of file encountered\r\n"
            "vntconv: nothing was written to NEW, which is removed\r\n"
            "vntconv: the output file WRITTEN is incomplete\r\n");
}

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
  ConsoleFixture console;
  FakeOsFixture os;
  os.fs.files["IN.VNT"].bytes = "data";
  if (c.existedBefore) os.fs.files["OUT.CHR"].bytes = "old";

  const int status = runProgram([&] {
    openFile(10, "IN.VNT", FileForm::recordContainer, FileStatus::old);
    openFile(out, "OUT.CHR", FileForm::text, FileStatus::unknown);
    if (!c.written.empty()) appendUnitBytes(out, c.written);
    throw RunInterrupted{SIGTERM};
  });

  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(os.fs.files.count("OUT.CHR"), c.kept ? 1u : 0u);
  if (c.kept) {
    EXPECT_EQ(os.fs.files["OUT.CHR"].bytes, c.contents);
  }
  EXPECT_EQ(os.fs.files["IN.VNT"].bytes, "data");
  EXPECT_EQ(console.io.err, "\r\nvntconv: " + c.notice + "\r\n");
  EXPECT_EQ(os.fs.openHandles(), 0u);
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

TEST(FilesAfterAnInterruptedRun, AnOutputClosedBeforeIsCompleteAndTheDialogueSaysNothing) {
  ConsoleFixture console;
  FakeOsFixture os;
  runProgram([] {
    openFile(out, "OUT.CHR", FileForm::text, FileStatus::unknown);
    appendUnitBytes(out, "all\r\n");
    closeFile(out);
    throw RunInterrupted{SIGINT};
  });
  EXPECT_EQ(os.fs.files["OUT.CHR"].bytes, "all\r\n");
  EXPECT_EQ(console.io.err, "\r\nvntconv: interrupted; the output file OUT.CHR is complete\r\n");

  ConsoleFixture again;
  EXPECT_EQ(runProgram([] { throw RunInterrupted{SIGINT}; }), 128 + SIGINT);
  EXPECT_EQ(again.io.err, "");
}

}  // namespace
}  // namespace vnt
