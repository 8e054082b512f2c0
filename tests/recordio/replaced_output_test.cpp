// Outputs replaced only when complete (FileStatus::replaceWhenComplete and
// completeOnly): the new output goes to a temporary file beside the old one
// and takes its place when the unit is closed whole. Whatever fails before
// that (any platform call, a full disk, the run's own failure, an
// interruption) leaves the old file exactly as it was and no temporary file;
// and the run says what became of the output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "output_unit.h"
#include "recordio/console.h"
#include "recordio/failure_codes.h"
#include "recordio/interruption.h"
#include "recordio/record_layer.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/test_run.h"
#include "support/vnt_fixture.h"

namespace vnt {
namespace {

using testing::FakeOsFiles;
const std::string oldBytes = "old contents\r\n";
// More than one write block, so that some of it reaches the temporary file
// before the end.
const std::string newBytes(40000, 'n');

class ReplacedOutput : public ::testing::Test {
 protected:
  // The paths other than the given ones: temporary files left behind.
  std::set<std::string> strayPaths(std::initializer_list<std::string> expected) const {
    std::set<std::string> stray = os.fs.paths();
    for (const std::string& path : expected) stray.erase(path);
    return stray;
  }
  // Opens OUT with `status`, writes the new bytes and, when `fails`, ends
  // the run with a failure before the output is closed.
  int run(FileStatus status, bool fails, FileForm form = FileForm::text) {
    return runProgram(os.console, os.files, [&] {
      openFile(os.files, out, "OUT", form, status);
      appendUnitBytes(os.files, out, newBytes);
      if (fails) failRun(codes::endOfFile, Operation::read, "IN.VNT");
      closeFile(os.files, out);
    });
  }

  testing::TestRun os;
  testing::TestRun& console = os;
};

TEST_F(ReplacedOutput, TheOldFileStaysUntilTheNewOneIsCompleteAndKeepsItsPermissions) {
  os.fs.files["OUT"].bytes = oldBytes;
  os.fs.files["OUT"].permissions = 0640;
  runProgram(os.console, os.files, [&] {
    openFile(os.files, out, "OUT", FileForm::text, FileStatus::replaceWhenComplete);
    appendUnitBytes(os.files, out, newBytes);
    flushFile(os.files, out);
    EXPECT_EQ(os.fs.bytesOf("OUT"), oldBytes);
    const std::set<std::string> temporary = strayPaths({"OUT"});
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_EQ(os.fs.bytesOf(*temporary.begin()), newBytes);
    EXPECT_EQ(temporary.begin()->front(), '.') << "beside the old file, hidden";
    closeFile(os.files, out);
  });
  EXPECT_EQ(os.fs.bytesOf("OUT"), newBytes);
  EXPECT_EQ(os.fs.files["OUT"].permissions, 0640u);
  EXPECT_TRUE(strayPaths({"OUT"}).empty());
  EXPECT_EQ(os.fs.openHandles(), 0u);
  EXPECT_EQ(console.io.err, "");
}

struct EndCase {
  std::string name;
  bool existed;
  FileStatus status;
  bool interrupted;       // else a failure report
  std::string contents;   // of OUT afterwards; "-" for no file
  std::string notice;     // the last line on standard error
};

class ReplacedOutputEnds : public ReplacedOutput, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ReplacedOutputEnds, LeaveTheOldFileOrNothingAndSaySo) {
  const EndCase& c = GetParam();
  if (c.existed) os.fs.files["OUT"].bytes = oldBytes;
  const int status = runProgram(os.console, os.files, [&] {
    openFile(os.files, out, "OUT", FileForm::text, c.status);
    appendUnitBytes(os.files, out, newBytes);
    if (c.interrupted) throw RunInterrupted{SIGINT};
    failRun(codes::endOfFile, Operation::read, "IN.VNT");
  });
  EXPECT_EQ(status, c.interrupted ? 128 + SIGINT : 1);
  if (c.contents == "-")
    EXPECT_EQ(os.fs.files.count("OUT"), 0u);
  else
    EXPECT_EQ(os.fs.bytesOf("OUT"), c.contents);
  EXPECT_TRUE(strayPaths({"OUT"}).empty());
  EXPECT_EQ(os.fs.openHandles(), 0u);
  EXPECT_TRUE(console.io.err.ends_with("vntconv: " + c.notice + "\r\n")) << console.io.err;
}

INSTANTIATE_TEST_SUITE_P(
    RecordLayer, ReplacedOutputEnds,
    ::testing::Values(
        EndCase{"ExistingFailed", true, FileStatus::replaceWhenComplete, false, oldBytes, "OUT was not changed"},
        EndCase{"ExistingInterrupted", true, FileStatus::replaceWhenComplete, true, oldBytes,
                "conversion interrupted; OUT was not changed"},
        // A new file is written under its name at once and keeps what it got.
        EndCase{"NewFailed", false, FileStatus::replaceWhenComplete, false, newBytes,
                "the output file OUT is incomplete"},
        EndCase{"OnlyWhenCompleteExistingFailed", true, FileStatus::completeOnly, false, oldBytes,
                "OUT was not changed"},
        EndCase{"OnlyWhenCompleteNewFailed", false, FileStatus::completeOnly, false, "-", "OUT was not created"},
        EndCase{"OnlyWhenCompleteNewInterrupted", false, FileStatus::completeOnly, true, "-",
                "conversion interrupted; OUT was not created"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(ReplacedOutput, ANewOutputOnlyWhenCompleteAppearsAtTheClose) {
  runProgram(os.console, os.files, [&] {
    openFile(os.files, out, "OUT", FileForm::rawBytes, FileStatus::completeOnly);
    appendUnitBytes(os.files, out, newBytes);
    flushFile(os.files, out);
    EXPECT_EQ(os.fs.files.count("OUT"), 0u);
    closeFile(os.files, out);
  });
  EXPECT_EQ(os.fs.bytesOf("OUT"), newBytes);
  EXPECT_EQ(os.fs.files["OUT"].permissions, 0644u) << "a new file's usual permissions";
  EXPECT_TRUE(strayPaths({"OUT"}).empty());
}

// Every platform call of a replacement, failed in turn: the run ends with
// its report and the old file is untouched.
TEST(ReplacedOutputFaults, EveryFailedCallLeavesTheOldFile) {
  struct Run {
    int status;
    FakeOsFiles fs;  // as the run left it
    std::string err;
  };
  auto run = [](std::size_t failCall) {
    testing::TestRun os;
    testing::TestRun& console = os;
    os.fs.files["OUT"].bytes = oldBytes;
    os.fs.files["OUT"].permissions = 0600;
    os.fs.failCall = failCall;
    const int status = runProgram(os.console, os.files, [&] {
      openFile(os.files, out, "OUT", FileForm::text, FileStatus::replaceWhenComplete);
      appendUnitBytes(os.files, out, newBytes);
      closeFile(os.files, out);
    });
    return Run{status, os.fs, console.io.err};
  };
  const Run clean = run(0);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(clean.fs.bytesOf("OUT"), newBytes);
  ASSERT_GT(clean.fs.calls, 5u);
  for (std::size_t n = 1; n <= clean.fs.calls; ++n) {
    const Run failed = run(n);
    SCOPED_TRACE("failed call " + std::to_string(n) + ": " + failed.fs.callLog[n - 1]);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.fs.bytesOf("OUT"), oldBytes);
    EXPECT_EQ(failed.fs.files.at("OUT").permissions, 0600u);
    EXPECT_EQ(failed.fs.paths(), std::set<std::string>{"OUT"});
    EXPECT_EQ(failed.fs.openHandles(), 0u);
    // An output that could not be opened is named by the report itself.
    const bool opened = failed.err.find(": OPEN(") == std::string::npos;
    EXPECT_EQ(failed.err.ends_with("vntconv: OUT was not changed\r\n"), opened) << failed.err;
  }
}

TEST_F(ReplacedOutput, AFullDiskLeavesTheOldFile) {
  os.fs.files["OUT"].bytes = oldBytes;
  os.fs.diskSpace = 20000;
  EXPECT_EQ(run(FileStatus::replaceWhenComplete, false), 1);
  EXPECT_EQ(os.fs.bytesOf("OUT"), oldBytes);
  EXPECT_TRUE(strayPaths({"OUT"}).empty());
  EXPECT_EQ(console.io.err,
            "\r\nrun-time error F6422: WRITE(OUT)\r\n- no space left on the disk (No space left on device)\r\n"
            "vntconv: OUT was not changed\r\n");
}

TEST_F(ReplacedOutput, ARenameThatCannotReplaceIsAWriteFailure) {
  os.fs.files["OUT"].bytes = oldBytes;
  os.fs.renameError = EXDEV;
  EXPECT_EQ(run(FileStatus::replaceWhenComplete, false), 1);
  EXPECT_EQ(os.fs.bytesOf("OUT"), oldBytes);
  EXPECT_TRUE(strayPaths({"OUT"}).empty());
  EXPECT_TRUE(
      console.io.err.starts_with("\r\nrun-time error F6421: WRITE(OUT)\r\n- cannot put the new output in its place"))
      << console.io.err;
}

TEST_F(ReplacedOutput, ALinkIsWrittenThroughInItsTargetsDirectory) {
  os.fs.addDirectories({"data"});
  os.fs.files["data/REAL"].bytes = oldBytes;
  os.fs.files["LINK"].linkTo = "data/REAL";
  runProgram(os.console, os.files, [&] {
    openFile(os.files, out, "LINK", FileForm::text, FileStatus::replaceWhenComplete);
    const std::set<std::string> temporary = strayPaths({"data", "data/REAL", "LINK"});
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_TRUE(temporary.begin()->starts_with("data/.")) << *temporary.begin();
    appendUnitBytes(os.files, out, newBytes);
    closeFile(os.files, out);
  });
  EXPECT_EQ(os.fs.bytesOf("data/REAL"), newBytes);
  EXPECT_EQ(os.fs.files["LINK"].linkTo, "data/REAL");
  EXPECT_TRUE(strayPaths({"data", "data/REAL", "LINK"}).empty());
}

TEST_F(ReplacedOutput, ATemporaryNameInUseIsNotTakenOver) {
  os.fs.files["OUT"].bytes = oldBytes;
  EXPECT_EQ(run(FileStatus::replaceWhenComplete, false), 0);
  const std::string firstName = os.fs.replacements.at(0).first;
  os.fs.files[firstName].bytes = "left by a killed run";
  EXPECT_EQ(run(FileStatus::replaceWhenComplete, false), 0);
  EXPECT_NE(os.fs.replacements.at(1).first, firstName);
  EXPECT_EQ(os.fs.bytesOf(firstName), "left by a killed run");
  EXPECT_EQ(os.fs.bytesOf("OUT"), newBytes);
}

// What cannot or need not be replaced as a whole is written as before.
TEST_F(ReplacedOutput, DevicesAndFilesThisUserMayNotWriteAreWrittenDirectly) {
  os.fs.files["TTY"].device = true;
  os.fs.files["TTY"].terminal = true;
  runProgram(os.console, os.files, [&] {
    openFile(os.files, out, "TTY", FileForm::text, FileStatus::replaceWhenComplete);
    appendUnitBytes(os.files, out, "x");
    closeFile(os.files, out);
  });
  EXPECT_EQ(os.fs.bytesOf("TTY"), "x");
  EXPECT_TRUE(os.fs.replacements.empty());

  os.fs.files["OUT"].bytes = oldBytes;
  os.fs.files["OUT"].readOnly = true;
  EXPECT_EQ(run(FileStatus::replaceWhenComplete, false), 1);
  EXPECT_TRUE(console.io.err.starts_with("\r\nrun-time error F6421: WRITE(OUT)")) << console.io.err;
  EXPECT_EQ(os.fs.bytesOf("OUT"), oldBytes);
  EXPECT_TRUE(strayPaths({"OUT", "TTY"}).empty());
}

// An incomplete output says how many data records it holds whole: those
// whose every byte reached the file before the disk was full.
TEST_F(ReplacedOutput, AnIncompleteOutputCountsTheRecordsItHoldsWhole) {
  const std::string record(1000, 'r');
  os.fs.diskSpace = 20500;  // twenty records and half of the next
  const int status = runProgram(os.console, os.files, [&] {
    openFile(os.files, out, "NEW", FileForm::text, FileStatus::replaceWhenComplete);
    for (int k = 0; k < 40; ++k) {
      appendUnitBytes(os.files, out, record);
      markDataRecordEnd(os.files, out);
    }
    closeFile(os.files, out);
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(os.fs.bytesOf("NEW").size(), 20500u);
  EXPECT_TRUE(console.io.err.ends_with("vntconv: the output file NEW is incomplete: it holds the first 20 data records\r\n"))
      << console.io.err;
}

TEST_F(ReplacedOutput, ARenamedOldFileIsNamedInWhatTheRunSays) {
  os.fs.files["KEEP"].bytes = oldBytes;
  runProgram(os.console, os.files, [&] {
    openFile(os.files, out, "OUT", FileForm::text, FileStatus::replaceWhenComplete);
    noteOldFileRenamed(os.files, out, "KEEP");
    throw RunInterrupted{SIGINT};
  });
  EXPECT_EQ(os.fs.files.count("OUT"), 0u);
  EXPECT_EQ(console.io.err,
            "\r\nvntconv: interrupted before the conversion; nothing was written to OUT, which is removed; "
            "the old OUT is now KEEP\r\n");
}

}  // namespace
}  // namespace vnt

namespace vnt {
namespace {

using testing::readFileBytes;
using testing::writeFileBytes;

class ReplacedOutputOnThisPlatform : public ::testing::Test {
 protected:
  testing::TestRun platform{testing::TestRun::RealFiles{}};
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  // The names in a directory.
  static std::set<std::string> namesIn(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      names.insert(entry.path().filename().string());
    return names;
  }
  testing::TempDir dir;
};

TEST_F(ReplacedOutputOnThisPlatform, PermissionsStayAndTheTemporaryFileIsBesideTheOldOne) {
  writeFileBytes(path("OUT.CHR"), oldBytes);
  ::chmod(path("OUT.CHR").c_str(), 0604);
  openFile(platform.files, out, path("OUT.CHR"), FileForm::text, FileStatus::replaceWhenComplete);
  appendUnitBytes(platform.files, out, newBytes);
  flushFile(platform.files, out);
  EXPECT_EQ(readFileBytes(path("OUT.CHR")), oldBytes);
  EXPECT_EQ(namesIn(dir.path()).size(), 2u);
  closeFile(platform.files, out);
  EXPECT_EQ(readFileBytes(path("OUT.CHR")), newBytes);
  struct stat info {};
  ASSERT_EQ(::stat(path("OUT.CHR").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"OUT.CHR"});
}

// Relative links lead from their own directory; a chain of them is followed
// to its end; the links stay links.
TEST_F(ReplacedOutputOnThisPlatform, LinksAreWrittenThroughInTheDirectoryTheyLeadTo) {
  std::filesystem::create_directories(dir.path() / "a" / "b");
  writeFileBytes(path("a/b/REAL.CHR"), oldBytes);
  std::filesystem::create_symlink("b/REAL.CHR", dir.path() / "a" / "HOP");
  std::filesystem::create_symlink("a/HOP", dir.path() / "OUT.CHR");
  openFile(platform.files, out, path("OUT.CHR"), FileForm::text, FileStatus::replaceWhenComplete);
  EXPECT_EQ(namesIn(dir.path() / "a" / "b").size(), 2u) << "the temporary file beside REAL.CHR";
  appendUnitBytes(platform.files, out, newBytes);
  closeFile(platform.files, out);
  EXPECT_EQ(readFileBytes(path("a/b/REAL.CHR")), newBytes);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "OUT.CHR"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "a" / "HOP"));
  EXPECT_EQ(namesIn(dir.path() / "a" / "b"), std::set<std::string>{"REAL.CHR"});
}

TEST_F(ReplacedOutputOnThisPlatform, AFailedRunLeavesTheOldFileAndNoTemporaryOne) {
  writeFileBytes(path("OUT.CHR"), oldBytes);
  runProgram(platform.console, platform.files, [&] {
    openFile(platform.files, out, path("OUT.CHR"), FileForm::text, FileStatus::replaceWhenComplete);
    appendUnitBytes(platform.files, out, newBytes);
    flushFile(platform.files, out);
    failRun(codes::endOfFile, Operation::read, "IN.VNT");
  });
  EXPECT_EQ(readFileBytes(path("OUT.CHR")), oldBytes);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"OUT.CHR"});
}

// A link that leads nowhere yet: the new output is made where it leads.
TEST_F(ReplacedOutputOnThisPlatform, ALinkToNothingGetsItsFileOnlyWhenComplete) {
  std::filesystem::create_symlink("MADE.CHR", dir.path() / "OUT.CHR");
  openFile(platform.files, out, path("OUT.CHR"), FileForm::text, FileStatus::completeOnly);
  appendUnitBytes(platform.files, out, newBytes);
  flushFile(platform.files, out);
  EXPECT_FALSE(std::filesystem::exists(path("MADE.CHR")));
  closeFile(platform.files, out);
  EXPECT_EQ(readFileBytes(path("MADE.CHR")), newBytes);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "OUT.CHR"));
}

}  // namespace
}  // namespace vnt
