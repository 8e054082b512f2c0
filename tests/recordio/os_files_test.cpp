// Opening files: the access fallback, the open failures and their codes,
// and the device names; on the real platform where it can be provoked,
// otherwise through the fake.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "recordio/os_files.h"
#include "recordio/record_layer.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/required_tool.h"
#include "support/test_run.h"
#include "support/vnt_fixture.h"

namespace vnt {
namespace {

using testing::container;
using testing::failureOf;
using testing::readFileBytes;
using testing::writeFileBytes;

class OpenFiles : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  FileTable& files() { return real_.files; }
  testing::TempDir dir;

 private:
  testing::RealFileTable real_;
};

TEST_F(OpenFiles, OpenFailuresOnThisPlatform) {
  std::filesystem::create_directory(dir.path() / "ADIR");
  struct Case {
    const char* what;
    std::string name;
    FileForm form;
    FileStatus status;
    int code;
  };
  const Case cases[] = {
      {"missing data file", path("MISSING.VNT"), FileForm::recordContainer, FileStatus::old, 6416},
      {"missing directory, old", path("NODIR/X.VNT"), FileForm::recordContainer, FileStatus::old, 6416},
      {"missing directory, new output", path("NODIR/X.DAT"), FileForm::text, FileStatus::unknown, 6416},
      {"directory as data file", path("ADIR"), FileForm::recordContainer, FileStatus::old, 6414},
      {"directory as output", path("ADIR"), FileForm::text, FileStatus::unknown, 6414},
      {"record file on a device name", "NUL", FileForm::recordContainer, FileStatus::old, 6415},
      {"record file on a device name with extension", "prn.vnt", FileForm::recordContainer, FileStatus::old,
       6415},
      {"record file on a character device", "/dev/null", FileForm::recordContainer, FileStatus::old, 6415},
      {"empty name", "   ", FileForm::recordContainer, FileStatus::old, 6416},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunFailure failure = failureOf([&] { openFile(files(), 10, c.name, c.form, c.status); });
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.operation, Operation::open);
    EXPECT_FALSE(failure.description.empty());
  }
}

TEST_F(OpenFiles, MissingOutputIsCreatedAndStartsWriting) {
  openFile(files(), 11, "  " + path("NEW.TXT") + " ", FileForm::text, FileStatus::unknown);
  EXPECT_TRUE(std::filesystem::exists(path("NEW.TXT")));
  appendUnitBytes(files(), 11, "x");
  closeFile(files(), 11);
  EXPECT_EQ(readFileBytes(path("NEW.TXT")), "x");
}

TEST_F(OpenFiles, AFailedRunRemovesTheNewFileItNeverWroteOnThisPlatform) {
  openFile(files(), 11, "  " + path("NEW.TXT") + " ", FileForm::text, FileStatus::unknown);
  openFile(files(), 12, path("WRITTEN.TXT"), FileForm::text, FileStatus::unknown);
  appendUnitBytes(files(), 12, "x");
  closeAllFilesAfterFailure(files());
  EXPECT_FALSE(std::filesystem::exists(path("NEW.TXT")));
  EXPECT_EQ(readFileBytes(path("WRITTEN.TXT")), "x");
}

TEST_F(OpenFiles, FullDiskOnThisPlatform) {
  VNT_REQUIRE_TOOL(std::filesystem::exists("/dev/full"), "/dev/full");
  openFile(files(), 11, "/dev/full", FileForm::rawBytes, FileStatus::unknown);
  writeBytes(files(), 11, 4, {WriteItem{"data", 4}});
  const RunFailure failure = failureOf([&] { flushFile(files(), 11); });
  EXPECT_EQ(failure.code, 6422);
  EXPECT_EQ(failure.fileName, "/dev/full");
}

TEST_F(OpenFiles, EndFileOnTheNullDeviceIsFine) {
  openFile(files(), 11, "nul.dat", FileForm::text, FileStatus::unknown);
  EXPECT_EQ(unitDevice(files(), 11), DeviceKind::none);
  appendUnitBytes(files(), 11, "gone\r\n");
  endFile(files(), 11);
  closeAllFiles(files(), true);
}

// --- Names: the existence test and the rename, on this platform ---------------------

TEST_F(OpenFiles, ExistenceTest) {
  const auto platform = makePosixOsFiles();
  writeFileBytes(path("FILE"), "");
  std::filesystem::create_directory(dir.path() / "ADIR");
  struct Case {
    std::string path;
    std::int64_t exists;
  };
  for (const Case& c : {Case{path("FILE"), 1}, Case{path("ADIR"), 1}, Case{path("MISSING"), 0},
                        Case{path("NODIR/X"), 0}, Case{path("FILE/X"), 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.path);
    const OsResult found = platform->exists(c.path);
    EXPECT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.value, c.exists);
  }
}

TEST_F(OpenFiles, ExistenceTestThatCannotTellSaysSo) {
  // A path through a link that leads back to itself cannot be resolved.
  std::filesystem::create_symlink("LOOP", dir.path() / "LOOP");
  const auto platform = makePosixOsFiles();
  EXPECT_EQ(platform->exists(path("LOOP/X")).error, ELOOP);
  EXPECT_EQ(platform->isDirectory(path("LOOP/X")).error, ELOOP);
}

TEST_F(OpenFiles, RenameNeverReplaces) {
  writeFileBytes(path("A"), "a");
  writeFileBytes(path("B"), "b");
  const auto platform = makePosixOsFiles();
  EXPECT_EQ(platform->renameNoReplace(path("A"), path("B")).error, EEXIST);
  EXPECT_FALSE(platform->renameNoReplace(path("A"), path("A")).ok());
  EXPECT_EQ(platform->renameNoReplace(path("missing"), path("C")).error, ENOENT);
  EXPECT_FALSE(platform->renameNoReplace(path("A"), "").ok());
  EXPECT_EQ(readFileBytes(path("A")), "a");
  EXPECT_EQ(readFileBytes(path("B")), "b");
  EXPECT_TRUE(platform->renameNoReplace(path("A"), path("C")).ok());
  EXPECT_EQ(readFileBytes(path("C")), "a");
  EXPECT_FALSE(std::filesystem::exists(path("A")));
}

// The data file is opened for reading only, so a read-only one is read; one
// that can only be written is refused at the open. An output file tries
// read-write, then read-only, then write-only.
TEST(OpenFaults, DataFileIsOpenedForReadingOnly) {
  testing::TestRun os;
  os.fs.files["RO.VNT"] = {container({"rec"}), true};
  openFile(os.files, 10, "RO.VNT", FileForm::recordContainer, FileStatus::old);
  char bytes[3];
  readRecord(os.files, 10, {ReadItem{bytes, 3}});
  EXPECT_EQ(std::string(bytes, 3), "rec");
  EXPECT_EQ(failureOf([&] { writeRecord(os.files, 10, {WriteItem{"x", 1}}); closeFile(os.files, 10); }).code, 6421);
  EXPECT_EQ(os.fs.bytesOf("RO.VNT"), container({"rec"}));

  os.fs.files["WO.VNT"] = {container({"rec"}), false, true};
  const RunFailure refused =
      failureOf([&] { openFile(os.files, 10, "WO.VNT", FileForm::recordContainer, FileStatus::old); });
  EXPECT_EQ(refused.code, 6414);
  EXPECT_EQ(refused.operation, Operation::open);
}

TEST(OpenFaults, AccessFallbackReachesReadOnlyAndWriteOnlyOutputs) {
  testing::TestRun os;
  os.fs.files["RO.DAT"] = {"old", true};
  os.fs.files["WO.DAT"] = {"old", false, true};
  openFile(os.files, 11, "RO.DAT", FileForm::text, FileStatus::unknown);
  openFile(os.files, 12, "WO.DAT", FileForm::text, FileStatus::unknown);
  // Writing the read-only one fails when it is cut; the write-only one is written.
  EXPECT_EQ(failureOf([&] { appendUnitBytes(os.files, 11, "new"); }).code, 6421);
  appendUnitBytes(os.files, 12, "new");
  closeAllFiles(os.files);
  EXPECT_EQ(os.fs.bytesOf("RO.DAT"), "old");
  EXPECT_EQ(os.fs.bytesOf("WO.DAT"), "new");
}

TEST(OpenFaults, PlatformErrorsMapToCodes) {
  struct Case {
    int error;
    FileStatus status;
    int code;
  };
  for (const Case c : {Case{EMFILE, FileStatus::old, 6417}, Case{ENFILE, FileStatus::unknown, 6417},
                       Case{EACCES, FileStatus::old, 6414}, Case{EACCES, FileStatus::unknown, 6414},
                       Case{ENOENT, FileStatus::old, 6416}, Case{ENOTDIR, FileStatus::unknown, 6416},
                       Case{EIO, FileStatus::old, 6406}}) {
    SCOPED_TRACE(c.error);
    testing::TestRun os;
    os.fs.files["X"] = {};
    os.fs.openError = c.error;
    const RunFailure failure = failureOf([&] { openFile(os.files, 10, "X", FileForm::rawBytes, c.status); });
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.operation, Operation::open);
    EXPECT_EQ(failure.fileName, "X");
  }
}

// An open that cannot tell whether the name is a directory, or whether the
// opened handle is a device (which decides whether the first write cuts the
// file), fails instead of going on, and keeps no handle.
TEST(OpenFaults, DirectoryOrDeviceTestThatFailsFailsTheOpen) {
  struct Case {
    std::size_t failCall;  // of an open: the directory test, the open, the device test
    const char* call;
    int code;
  };
  for (const Case c : {Case{1, "isDirectory X", 6414}, Case{3, "isDevice 3", 6406}}) {
    SCOPED_TRACE(c.call);
    testing::TestRun os;
    os.fs.files["X"] = {};
    os.fs.failCall = c.failCall;
    const RunFailure failure = failureOf([&] { openFile(os.files, 11, "X", FileForm::text, FileStatus::unknown); });
    EXPECT_EQ(os.fs.callLog.at(c.failCall - 1), c.call);
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.operation, Operation::open);
    EXPECT_EQ(os.fs.openHandles(), 0u);
  }
}

TEST(OpenFaults, NoFreeHandle) {
  testing::TestRun os;
  os.fs.maxHandles = 1;
  openFile(os.files, 10, "A", FileForm::rawBytes, FileStatus::unknown);
  EXPECT_EQ(failureOf([&] { openFile(os.files, 11, "B", FileForm::rawBytes, FileStatus::unknown); }).code, 6417);
}

TEST(OpenFaults, ReadErrorIsReported) {
  testing::TestRun os;
  os.fs.files["D.VNT"].bytes = container({"rec"});
  os.fs.readError = EIO;
  openFile(os.files, 10, "D.VNT", FileForm::recordContainer, FileStatus::old);
  char byte;
  const RunFailure failure = failureOf([&] { readRecord(os.files, 10, {ReadItem{&byte, 1}}); });
  EXPECT_EQ(failure.code, 6500);
  EXPECT_EQ(failure.operation, Operation::read);
  EXPECT_EQ(failure.fileName, "D.VNT");
}

// --- Devices ---------------------------------------------------------------------------

TEST(Devices, NamesSelectDevicesWhateverTheCaseAndExtension) {
  struct Case {
    const char* name;
    DeviceKind kind;
  };
  for (const Case c : {Case{"CON", DeviceKind::standardOutput}, Case{"user.dat", DeviceKind::standardOutput},
                       Case{"Err.Txt", DeviceKind::standardError}, Case{"prn", DeviceKind::printer},
                       Case{"LPT1.DBF", DeviceKind::printer}, Case{"com1.chr", DeviceKind::serial},
                       Case{"LINE", DeviceKind::serial}, Case{"AUX", DeviceKind::none},
                       Case{"nul.epa", DeviceKind::none}, Case{"CONX", DeviceKind::none},
                       Case{"PRN.A.B", DeviceKind::none}, Case{"DIR/PRN", DeviceKind::none}}) {
    SCOPED_TRACE(c.name);
    testing::TestRun os;
    os.fs.files["/dev/ttyS0"].device = true;
    os.fs.files["/dev/null"].device = true;
    os.fs.files["DIR"].directory = true;
    openFile(os.files, 11, c.name, FileForm::text, FileStatus::unknown);
    EXPECT_EQ(unitDevice(os.files, 11), c.kind);
    // Every device name opens a device; other names make a disk file.
    const bool diskFile = os.fs.files.count(c.name) != 0;
    const bool isDeviceName = std::string(c.name) != "CONX" && std::string(c.name) != "PRN.A.B" &&
                              std::string(c.name) != "DIR/PRN";
    EXPECT_EQ(diskFile, !isDeviceName);
    closeAllFiles(os.files);
  }
}

TEST(Devices, PrinterGetsTheBytesAndIsClosedAtTheEnd) {
  testing::TestRun os;
  openFile(os.files, 11, "Prn.Dat", FileForm::text, FileStatus::unknown);
  appendUnitBytes(os.files, 11, "to the printer\r\n");
  endFile(os.files, 11);
  closeAllFiles(os.files, true);
  EXPECT_EQ(os.fs.printed, "to the printer\r\n");
  EXPECT_TRUE(os.fs.printerClosed);
  EXPECT_EQ(os.fs.cuts, 0);
}

TEST(Devices, MissingPrintSpoolerFailsTheOpen) {
  testing::TestRun os;
  os.fs.printerError = ENOENT;
  const RunFailure failure =
      failureOf([&] { openFile(os.files, 11, "LPT1.DAT", FileForm::rawBytes, FileStatus::unknown); });
  EXPECT_EQ(failure.code, 6418);
  EXPECT_EQ(failure.operation, Operation::open);
  EXPECT_NE(failure.description.find("lp"), std::string::npos);
}

TEST(Devices, StandardOutputAndErrorGoThroughTheConsole) {
  testing::TestRun console;
  openFile(console.files, 11, "con.dbf", FileForm::rawBytes, FileStatus::unknown);
  openFile(console.files, 12, "ERR", FileForm::text, FileStatus::unknown);
  writeBytes(console.files, 11, 3, {WriteItem{"raw", 3}});
  appendUnitBytes(console.files, 12, "to stderr");
  closeAllFiles(console.files, true);
  EXPECT_EQ(console.io.out, "raw");
  EXPECT_EQ(console.io.err, "to stderr");
}

// The real spooler path: `lp` is looked up on PATH; a stand-in script
// records what it is fed, and an empty PATH shows the missing spooler.
class RealPrinter : public OpenFiles {
 protected:
  void SetUp() override {
    OpenFiles::SetUp();
    const char* old = std::getenv("PATH");
    savedPath_ = old == nullptr ? "" : old;
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    OpenFiles::TearDown();
  }
  std::string savedPath_;
};

TEST_F(RealPrinter, FeedsTheSpoolerOnItsStandardInput) {
  const std::string bin = path("bin");
  std::filesystem::create_directory(bin);
  const std::string printed = path("printed");
  writeFileBytes(bin + "/lp", "#!/bin/sh\ncat > '" + printed + "'\n");
  ::chmod((bin + "/lp").c_str(), 0755);
  ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  openFile(files(), 11, "PRN", FileForm::text, FileStatus::unknown);
  EXPECT_EQ(unitDevice(files(), 11), DeviceKind::printer);
  appendUnitBytes(files(), 11, "line one\r\nline two\r\n");
  closeAllFiles(files(), true);  // waits for the spooler
  EXPECT_EQ(readFileBytes(printed), "line one\r\nline two\r\n");
}

TEST_F(RealPrinter, MissingSpoolerGivesAFailureReport) {
  ::setenv("PATH", path("nothing-here").c_str(), 1);
  const RunFailure failure = failureOf([&] { openFile(files(), 11, "PRN", FileForm::text, FileStatus::unknown); });
  EXPECT_EQ(failure.code, 6418);
  EXPECT_EQ(failure.fileName, "PRN");
}

}  // namespace
}  // namespace vnt
