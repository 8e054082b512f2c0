// Raw byte output and the bytes of text files: cutting at the first write,
// ending a file, flushing and closing, and output surviving a failure.
#include <gtest/gtest.h>

#include <string>

#include "output_unit.h"
#include "recordio/record_layer.h"
#include "support/fake_os_files.h"
#include "support/vnt_fixture.h"
#include "support/test_run.h"

namespace vnt {
namespace {

using testing::failureOf;
using testing::readFileBytes;
using testing::writeFileBytes;

// Each test writes on unit out inside a fresh temporary directory, through a file table on the
// real file system; path gives a name's full path there.
class RecordOutput : public ::testing::Test {
 protected:
  FileTable& files() { return real_.files; }
  testing::RealFileTable real_;
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  testing::TempDir dir;
};

// The open keeps the 3000 old bytes, and the first write cuts the file, so after the close it
// holds only the five head bytes and abc.
TEST_F(RecordOutput, RawOutputOverALongerFileLeavesNoOldByte) {
  const std::string file = path("OUT.DBF");
  writeFileBytes(file, std::string(3000, 'o'));
  openFile(files(), out, file, FileForm::rawBytes, FileStatus::unknown);
  EXPECT_EQ(readFileBytes(file).size(), 3000u) << "the open must not cut";
  const std::string head = "\x03head";
  writeBytes(files(), out, 5, {WriteItem{head.data(), head.size()}});
  // The empty item in the middle adds no byte.
  writeBytes(files(), out, 0, {WriteItem{"ab", 2}, WriteItem{"", 0}, WriteItem{"c", 1}});
  closeFile(files(), out);
  EXPECT_EQ(readFileBytes(file), head + "abc");
}

TEST_F(RecordOutput, RawOutputLargerThanTheBufferIsWrittenWhole) {
  const std::string file = path("BIG.DBF");
  std::string expected;
  openFile(files(), out, file, FileForm::rawBytes, FileStatus::unknown);
  for (int i = 0; i < 500; ++i) {
    // Pieces of 7 to 19 bytes, cycling every 13 writes, add up to 6479 bytes over the 500 writes.
    const std::string piece(7 + i % 13, static_cast<char>('a' + i % 26));
    writeBytes(files(), out, static_cast<std::int32_t>(piece.size()), {WriteItem{piece.data(), piece.size()}});
    expected += piece;
  }
  closeFile(files(), out);
  EXPECT_EQ(readFileBytes(file), expected);
}

TEST_F(RecordOutput, ExistingFileNeverWrittenKeepsItsContents) {
  const std::string file = path("KEEP.TXT");
  writeFileBytes(file, "old contents");
  // A file opened but never written is not cut, so its old contents stay.
  openFile(files(), out, file, FileForm::text, FileStatus::unknown);
  closeFile(files(), out);
  EXPECT_EQ(readFileBytes(file), "old contents");
}

TEST_F(RecordOutput, EndFileOnANeverWrittenFileEmptiesIt) {
  const std::string file = path("EMPTY.TXT");
  writeFileBytes(file, "old contents");
  openFile(files(), out, file, FileForm::text, FileStatus::unknown);
  // endFile cuts the file at the current position even when nothing was written, here at its very
  // start.
  endFile(files(), out);
  closeFile(files(), out);
  EXPECT_EQ(readFileBytes(file), "");
}

TEST_F(RecordOutput, TextFileAfterEndFileEndsWithItsLastLine) {
  const std::string file = path("LINES.DAT");
  writeFileBytes(file, std::string(2000, 'z'));
  openFile(files(), out, file, FileForm::text, FileStatus::unknown);
  appendUnitBytes(files(), out, "first line\r\n");
  appendUnitBytes(files(), out, "last line\r\n");
  endFile(files(), out);
  // The close drops the 2000 old bytes and adds no 0x1A byte after the last line.
  closeAllFiles(files(), true);
  const std::string bytes = readFileBytes(file);
  EXPECT_EQ(bytes, "first line\r\nlast line\r\n");
  EXPECT_EQ(bytes.find('\x1A'), std::string::npos);
}

TEST_F(RecordOutput, EndedFileRefusesEverything) {
  openFile(files(), out, path("E.TXT"), FileForm::text, FileStatus::unknown);
  appendUnitBytes(files(), out, "x\r\n");
  endFile(files(), out);
  // Once a file is ended, a second endfile, a line write and a raw write each fail with 6405, and
  // each failure names the operation that was attempted.
  RunFailure second = failureOf([&] { endFile(files(), out); });
  EXPECT_EQ(second.code, 6405);
  EXPECT_EQ(second.operation, Operation::endfile);
  RunFailure write = failureOf([&] { appendUnitBytes(files(), out, "y"); });
  EXPECT_EQ(write.code, 6405);
  EXPECT_EQ(write.operation, Operation::write);
  EXPECT_EQ(failureOf([&] { writeBytes(files(), out, 1, {WriteItem{"y", 1}}); }).code, 6405);
}

TEST_F(RecordOutput, FlushFileMakesTheBytesVisibleBeforeClosing) {
  const std::string file = path("F.TXT");
  openFile(files(), out, file, FileForm::text, FileStatus::unknown);
  appendUnitBytes(files(), out, "buffered\r\n");
  // Written bytes stay in the buffer until a flush, so the file is still empty here.
  EXPECT_EQ(readFileBytes(file), "");
  flushFile(files(), out);
  EXPECT_EQ(readFileBytes(file), "buffered\r\n");
}

TEST_F(RecordOutput, OutputWrittenBeforeAFailureStays) {
  const std::string data = path("BAD.VNT");
  writeFileBytes(data, "Xdamaged");
  const std::string file = path("OUT.CHR");
  // The old output is longer than the new, so a result equal to the preamble alone shows the file
  // was cut at its first write.
  writeFileBytes(file, "previous run's output, longer than the new one");
  openFile(files(), 10, data, FileForm::recordContainer, FileStatus::old);
  openFile(files(), out, file, FileForm::text, FileStatus::unknown);
  appendUnitBytes(files(), out, "preamble\r\n");
  char byte;
  // The data file's first byte is not the file mark, so its first read fails with 6419.
  const RunFailure failure = failureOf([&] { readRecord(files(), 10, {ReadItem{&byte, 1}}); });
  EXPECT_EQ(failure.code, 6419);
  closeAllFiles(files(), false);  // what the program does before its failure report
  // Closing without a report still writes out the buffered preamble.
  EXPECT_EQ(readFileBytes(file), "preamble\r\n");
}

TEST_F(RecordOutput, TableHoldsTwentyFiles) {
  // Units 20 to 39 fill all twenty slots.
  for (Unit u = 20; u < 40; ++u) {
    openFile(files(), u, path("F" + std::to_string(u)), FileForm::text, FileStatus::unknown);
  }
  const RunFailure failure =
      failureOf([&] { openFile(files(), 40, path("ONE-TOO-MANY"), FileForm::text, FileStatus::unknown); });
  // The twenty-first open fails with 6417 under the open operation, and closing one unit frees a
  // slot for it.
  EXPECT_EQ(failure.code, 6417);
  EXPECT_EQ(failure.operation, Operation::open);
  closeFile(files(), 20);
  openFile(files(), 40, path("NOW-IT-FITS"), FileForm::text, FileStatus::unknown);
}

TEST_F(RecordOutput, ReopeningAUnitClosesTheFileFirst) {
  openFile(files(), out, path("A.TXT"), FileForm::text, FileStatus::unknown);
  appendUnitBytes(files(), out, "to A");
  // Opening B on the same unit first closes A, which writes out its buffered "to A".
  openFile(files(), out, path("B.TXT"), FileForm::text, FileStatus::unknown);
  appendUnitBytes(files(), out, "to B");
  closeAllFiles(files(), true);
  EXPECT_EQ(readFileBytes(path("A.TXT")), "to A");
  EXPECT_EQ(readFileBytes(path("B.TXT")), "to B");
}

// --- Write failures (fake platform) ----------------------------------------------------

TEST(RecordOutputFaults, DiskFullKeepsWhatFitAndReportsAtTheFlush) {
  testing::TestRun os;
  // The fake disk holds 1500 bytes in all.
  os.fs.diskSpace = 1500;
  openFile(os.files, out, "OUT.DBF", FileForm::rawBytes, FileStatus::unknown);
  const std::string chunk(1000, 'd');
  writeBytes(os.files, out, 1000, {WriteItem{chunk.data(), chunk.size()}});
  writeBytes(os.files, out, 1000, {WriteItem{chunk.data(), chunk.size()}});  // fills the first buffer
  // The second 1000 bytes do not fit. The failure is reported at the final close's flush with
  // 6422, under write and with the file's name, while the first 1500 bytes stay on disk.
  const RunFailure failure = failureOf([&] { closeAllFiles(os.files, true); });
  EXPECT_EQ(failure.code, 6422);
  EXPECT_EQ(failure.operation, Operation::write);
  EXPECT_EQ(failure.fileName, "OUT.DBF");
  EXPECT_EQ(os.fs.files["OUT.DBF"].bytes, std::string(1500, 'd'));
  EXPECT_EQ(os.fs.openHandles(), 0u) << "the handle is released even when the flush fails";
}

// Each failure is described after its real cause: only a refusal is
// "denied", and an I/O error or a file too large is not a full disk.
TEST(RecordOutputFaults, WriteFailuresTheirCodesAndDescriptions) {
  struct Case {
    int error;
    int code;
    const char* description;
  };
  // Only ENOSPC and EDQUOT map to 6422, and every other error here maps to 6421. The description
  // adds the platform's message for the error in parentheses.
  for (const Case c : {Case{ENOSPC, 6422, "no space left on the disk (No space left on device)"},
                       Case{EDQUOT, 6422, "no space left on the disk (Disk quota exceeded)"},
                       Case{EACCES, 6421, "cannot write the file (Permission denied)"},
                       Case{EBADF, 6421, "cannot write the file (Bad file descriptor)"},
                       Case{EROFS, 6421, "cannot write the file (Read-only file system)"},
                       Case{EIO, 6421, "cannot write the file (Input/output error)"},
                       Case{EFBIG, 6421, "cannot write the file (File too large)"}}) {
    SCOPED_TRACE(c.error);
    testing::TestRun os;
    openFile(os.files, out, "OUT.TXT", FileForm::text, FileStatus::unknown);
    appendUnitBytes(os.files, out, "line\r\n");
    // The error is set after the line is buffered, so it strikes at the flush.
    os.fs.writeError = c.error;
    const RunFailure failure = failureOf([&] { flushFile(os.files, out); });
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.description, c.description);
    closeAllFiles(os.files, false);  // silent after a report
  }
}

// Closing the printer waits for the spooler; a spooler that fails after
// taking the whole job is named as the cause.
TEST(RecordOutputFaults, FailingSpoolerAtTheClose) {
  testing::TestRun os;
  // PRN goes to the fake spooler, which records the bytes it receives in fs.printed.
  openFile(os.files, out, "PRN", FileForm::text, FileStatus::unknown);
  appendUnitBytes(os.files, out, "line\r\n");
  os.fs.closeError = EIO;
  // The close error comes after the whole line was handed over, so the failure is a write error
  // blamed on the spooler.
  const RunFailure failure = failureOf([&] { closeFile(os.files, out); });
  EXPECT_EQ(failure.code, 6421);
  EXPECT_EQ(failure.operation, Operation::write);
  EXPECT_EQ(failure.description, "the print spooler (lp) reported a failure");
  EXPECT_EQ(os.fs.printed, "line\r\n");
}

TEST(RecordOutputFaults, ReadOnlyExistingOutputCannotBeCut) {
  testing::TestRun os;
  os.fs.files["OUT.TXT"] = {"old", true};
  openFile(os.files, out, "OUT.TXT", FileForm::text, FileStatus::unknown);  // opens read-only
  // The first write must cut the file, which a read-only open cannot do, so it fails with 6421 and
  // the old bytes stay.
  const RunFailure failure = failureOf([&] { appendUnitBytes(os.files, out, "x"); });
  EXPECT_EQ(failure.code, 6421);
  EXPECT_EQ(failure.operation, Operation::write);
  EXPECT_EQ(os.fs.files["OUT.TXT"].bytes, "old");
}

TEST(RecordOutputFaults, CloseFailureIsReportedOnlyWhenAsked) {
  testing::TestRun os;
  openFile(os.files, out, "OUT.TXT", FileForm::text, FileStatus::unknown);
  appendUnitBytes(os.files, out, "x");
  os.fs.closeError = EIO;
  // Without the report flag the close error is passed over, and the buffered x is still written.
  closeAllFiles(os.files, false);
  EXPECT_EQ(os.fs.files["OUT.TXT"].bytes, "x");
  openFile(os.files, out, "OUT2.TXT", FileForm::text, FileStatus::unknown);
  // The close error stays set on the fake platform, so closing the next file reports 6421 when
  // asked.
  EXPECT_EQ(failureOf([&] { closeAllFiles(os.files, true); }).code, 6421);
}

// A failed close of a file that was only read says so, rather than report a
// write to the data file.
TEST(RecordOutputFaults, CloseFailureOfAFileBeingReadIsAReadError) {
  testing::TestRun os;
  os.fs.files["IN.VNT"].bytes = testing::container({"rec"});
  openFile(os.files, 10, "IN.VNT", FileForm::recordContainer, FileStatus::old);
  os.fs.closeError = EIO;
  // Closing a file opened only for reading reports the failure as 6500 under read, and the handle
  // is still released.
  const RunFailure failure = failureOf([&] { closeFile(os.files, 10); });
  EXPECT_EQ(failure.code, 6500);
  EXPECT_EQ(failure.operation, Operation::read);
  EXPECT_EQ(failure.fileName, "IN.VNT");
  EXPECT_EQ(os.fs.openHandles(), 0u);
}

}  // namespace
}  // namespace vnt
