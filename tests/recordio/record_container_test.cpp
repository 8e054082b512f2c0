// The framed record file: canonical framing on writing, reading whole,
// partial and split records, rewinding, and every way a damaged file fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordio/record_layer.h"
#include "support/fake_os_files.h"
#include "support/vnt_fixture.h"
#include "support/test_run.h"

namespace vnt {
namespace {

using testing::container;
using testing::failureOf;
using testing::frame;
using testing::readFileBytes;
using testing::writeFileBytes;

// Unit on which each fixture test opens its data file; the test of other forms uses units 11 and
// 12 instead.
constexpr Unit unit = 10;

// Builds predictable record bytes: byte i is (i * 7 + seed) & 0xFF, so seed 0 gives 0, 7, 14 and
// so on. Giving each record its own seed makes a swapped or repeated record show up as a mismatch.
std::string pattern(std::size_t size, int seed = 0) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return bytes;
}

// Each test gets a fresh temporary directory and a file table backed by the real file system, and
// drives the unit through the record layer's free functions.
class RecordContainer : public ::testing::Test {
 protected:
  FileTable& files() { return real_.files; }
  testing::RealFileTable real_;

  // Writes the bytes as a file in the temporary directory and returns its full path, ready for
  // openData. The default name is reused, so a second call overwrites the first file.
  std::string makeFile(const std::string& bytes, const std::string& name = "DATA.VNT") {
    const std::string path = (dir.path() / name).string();
    writeFileBytes(path, bytes);
    return path;
  }

  // Opens an existing file, with status old, as a record container for reading.
  void openData(const std::string& path) { openFile(files(), unit, path, FileForm::recordContainer, FileStatus::old); }

  // Reads one record into a single item of the given size. The '?' fill makes any byte the read
  // did not set visible in the comparison.
  std::string readWhole(std::size_t size) {
    std::string bytes(size, '?');
    readRecord(files(), unit, {ReadItem{bytes.data(), size}});
    return bytes;
  }

  testing::TempDir dir;
};

// --- Framing ---------------------------------------------------------------------

TEST(Framing, TestHelperMatchesHandWrittenEncodings) {
  // The byte helper is the reference the other tests compare with, so it is
  // itself checked against hand-written encodings.
  EXPECT_EQ(frame(""), std::string("\x00\x00", 2));
  // A record of up to 128 bytes is one segment with its length byte both before and after it;
  // exactly 128 is marked 0x80.
  EXPECT_EQ(frame(std::string(12, 'a')), "\x0C" + std::string(12, 'a') + "\x0C");
  EXPECT_EQ(frame(std::string(128, 'a')), "\x80" + std::string(128, 'a') + "\x80");
  // 129 bytes need a second segment. The first, full segment is marked 0x81 at both ends to say
  // more follows, and the last one holds the single remaining byte under length byte 1.
  EXPECT_EQ(frame(std::string(129, 'a')), "\x81" + std::string(128, 'a') + "\x81\x01" "a\x01");
  // 300 bytes split as 128 + 128 + 44: two 0x81 segments and a last one marked 0x2C (44). Each
  // segment adds two length bytes, so the size is 300 + 6 = 306, and the checks pick the first and
  // last byte of each segment.
  const std::string f300 = frame(std::string(300, 'a'));
  ASSERT_EQ(f300.size(), 306u);
  EXPECT_EQ(f300[0], '\x81');
  EXPECT_EQ(f300[129], '\x81');
  EXPECT_EQ(f300[130], '\x81');
  EXPECT_EQ(f300[259], '\x81');
  EXPECT_EQ(f300[260], '\x2C');
  EXPECT_EQ(f300[305], '\x2C');
}

TEST_F(RecordContainer, WritesCanonicalFramingAndReadsItBack) {
  // Sizes around the 128-byte segment limit: none, one, exactly 128, one over it, two full
  // segments, and three or four segments.
  const std::vector<std::size_t> sizes = {0, 1, 12, 127, 128, 129, 256, 300, 466};
  const std::string path = (dir.path() / "OUT.VNT").string();
  openFile(files(), unit, path, FileForm::recordContainer, FileStatus::unknown);
  // The written file starts with the file mark K, then each record framed as the helper frames it;
  // only the close adds the end mark 0x82.
  std::string expected = "K";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string record = pattern(sizes[i], static_cast<int>(i));
    writeRecord(files(), unit, {WriteItem{record.data(), record.size()}});
    expected += frame(record);
  }
  closeFile(files(), unit);
  expected += '\x82';
  EXPECT_EQ(readFileBytes(path), expected);

  openData(path);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(readWhole(sizes[i]), pattern(sizes[i], static_cast<int>(i)));
  }
  // After the last record, a further read fails with 6501 instead of reading past the end mark.
  EXPECT_EQ(failureOf([&] { char c; readRecord(files(), unit, {ReadItem{&c, 1}}); }).code, 6501);
}

TEST_F(RecordContainer, ItemsOfOneRecordMayStraddleSegments) {
  const std::string path = (dir.path() / "OUT.VNT").string();
  const std::string a = pattern(100, 1), b = pattern(100, 2), c = pattern(100, 3);
  openFile(files(), unit, path, FileForm::recordContainer, FileStatus::unknown);
  // Three 100-byte items make one 300-byte record whose segments of 128, 128 and 44 bytes cut
  // across the item borders, yet the file matches one framed record of their concatenation.
  writeRecord(files(), unit,
              {WriteItem{a.data(), a.size()}, WriteItem{b.data(), b.size()}, WriteItem{c.data(), c.size()}});
  closeFile(files(), unit);
  EXPECT_EQ(readFileBytes(path), container({a + b + c}));

  openData(path);
  std::string x(50, '?'), y(250, '?');
  // On reading, the items split the same 300 bytes as 50 and 250, with an empty item between them
  // that takes no bytes.
  readRecord(files(), unit, {ReadItem{x.data(), x.size()}, ReadItem{nullptr, 0}, ReadItem{y.data(), y.size()}});
  EXPECT_EQ(x + y, a + b + c);
}

TEST_F(RecordContainer, NewFileNeverWrittenGetsFileMarkAndEndMark) {
  const std::string path = (dir.path() / "EMPTY.VNT").string();
  // Opening and closing without any write still leaves both the file mark and the end mark.
  openFile(files(), unit, path, FileForm::recordContainer, FileStatus::unknown);
  closeFile(files(), unit);
  EXPECT_EQ(readFileBytes(path), "K\x82");
}

TEST_F(RecordContainer, WritingOverALongerFileLeavesNothingOfIt) {
  const std::string path = makeFile(std::string(5000, 'x'));
  // The open leaves the 5000 old bytes alone. The first write cuts the file, so the result is
  // exactly one framed record with no old bytes after it.
  openFile(files(), unit, path, FileForm::recordContainer, FileStatus::unknown);
  EXPECT_EQ(readFileBytes(path).size(), 5000u) << "an open alone must not cut the file";
  writeRecord(files(), unit, {WriteItem{"abc", 3}});
  closeFile(files(), unit);
  EXPECT_EQ(readFileBytes(path), container({"abc"}));
}

TEST_F(RecordContainer, ManyRecordsAcrossBufferBoundaries) {
  // 466-byte records (100 columns) never line up with the 1024-byte blocks.
  const std::string path = (dir.path() / "BIG.VNT").string();
  openFile(files(), unit, path, FileForm::recordContainer, FileStatus::unknown);
  for (int i = 0; i < 300; ++i) {
    // Each 466-byte record becomes four segments (128 + 128 + 128 + 82), 474 bytes framed, so 300
    // of them cross the block edges at ever-shifting offsets.
    const std::string record = pattern(466, i);
    writeRecord(files(), unit, {WriteItem{record.data(), record.size()}});
  }
  closeFile(files(), unit);
  openData(path);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(readWhole(466), pattern(466, i)) << "record " << i;
}

// --- Reading ---------------------------------------------------------------------

TEST_F(RecordContainer, ShortReadPassesOverTheRestOfTheRecord) {
  const std::string header = testing::headerBytes("FILE", 2, {"CU", "PB", "ZN"});
  openData(makeFile(container({header, "first data", "second"})));
  char start[4];
  // Only the first four bytes of the header record are taken, and the rest is passed over, so the
  // next read starts at the following record.
  readRecord(files(), unit, {ReadItem{start, 4}});
  EXPECT_EQ(std::string(start, 4), "FILE");
  EXPECT_EQ(readWhole(10), "first data");
  char s[3];
  readRecord(files(), unit, {ReadItem{s, 3}});  // a long record read in part
  EXPECT_EQ(std::string(s, 3), "sec");
  // The short read of "second" passed over the rest of that record, so no record remains, and even
  // a read with no items fails with 6501.
  EXPECT_EQ(failureOf([&] { readRecord(files(), unit, {}); }).code, 6501);
}

TEST_F(RecordContainer, SplitReadContinuesInTheSameRecord) {
  struct Case {
    std::size_t size, first;
  };
  // Split points inside the first segment, at the very end of the record (the continuation takes
  // nothing), inside the second segment, and exactly on a segment border, both where a 0x81
  // segment continues (300) and where the second segment is a final 0x80 one (256).
  for (const Case c : {Case{36, 12}, Case{12, 12}, Case{300, 200}, Case{300, 128}, Case{256, 128}}) {
    SCOPED_TRACE(c.size);
    // Closing frees the unit, so each case can write the same file name anew.
    closeAllFiles(files());
    const std::string record = pattern(c.size);
    openData(makeFile(container({record, "next"})));
    std::string a(c.first, '?'), b(c.size - c.first, '?');
    // The true argument keeps the record open, so readMore continues from the byte after the first
    // part instead of moving to the next record.
    readRecord(files(), unit, {ReadItem{a.data(), a.size()}}, true);
    readMore(files(), unit, {ReadItem{b.data(), b.size()}});
    EXPECT_EQ(a + b, record);
    // After the continuation the reader stands at the following record, just as after a whole
    // read.
    EXPECT_EQ(readWhole(4), "next");
  }
}

TEST_F(RecordContainer, SplitReadWhoseContinuationTakesNothing) {
  const std::string record = pattern(40);
  openData(makeFile(container({record, "next"})));
  std::string a(12, '?');
  readRecord(files(), unit, {ReadItem{a.data(), a.size()}}, true);
  // A continuation with one empty item still ends the record, leaving the reader at "next".
  readMore(files(), unit, {ReadItem{nullptr, 0}});
  EXPECT_EQ(a, record.substr(0, 12));
  EXPECT_EQ(readWhole(4), "next");
}

TEST_F(RecordContainer, ContinuationAskingTooMuchFailsAsRecordTooShort) {
  openData(makeFile(container({pattern(20), "next"})));
  std::string a(12, '?'), b(9, '?');
  readRecord(files(), unit, {ReadItem{a.data(), a.size()}}, true);
  // The record holds 20 bytes and 12 are already taken, so asking for 9 more overruns it by one
  // byte and fails with 6508, the code for a record shorter than its items.
  EXPECT_EQ(failureOf([&] { readMore(files(), unit, {ReadItem{b.data(), b.size()}}); }).code, 6508);
}

TEST_F(RecordContainer, RewindChecksTheFileMarkAgainAndStartsOver) {
  const std::string path = makeFile(container({"header", "one", "two"}));
  openData(path);
  EXPECT_EQ(readWhole(6), "header");
  EXPECT_EQ(readWhole(3), "one");
  // Rewinding twice in a row starts over at the header record each time.
  for (int time = 0; time < 2; ++time) {
    rewindFile(files(), unit);
    EXPECT_EQ(readWhole(6), "header");
    EXPECT_EQ(readWhole(3), "one");
  }
  // The mark really is read again: damage it under the open file.
  rewindFile(files(), unit);
  // The file mark is overwritten on disk after the rewind succeeded. The 6419 failure at the next
  // read shows the mark is checked on that read, from the file's bytes again.
  std::string damaged = readFileBytes(path);
  damaged[0] = 'X';
  writeFileBytes(path, damaged);
  EXPECT_EQ(failureOf([&] { readWhole(6); }).code, 6419);
}

TEST_F(RecordContainer, RewindAfterWritingEndsTheRecordsFirst) {
  const std::string path = (dir.path() / "RW.VNT").string();
  openFile(files(), unit, path, FileForm::recordContainer, FileStatus::unknown);
  writeRecord(files(), unit, {WriteItem{"abc", 3}});
  // Rewinding a unit that is being written first writes out the record and the end mark, so the
  // file is complete at this point and is then read from its start.
  rewindFile(files(), unit);
  EXPECT_EQ(readFileBytes(path), container({"abc"}));
  EXPECT_EQ(readWhole(3), "abc");
  // Only the one written record is there, so the next read fails with 6501.
  EXPECT_EQ(failureOf([&] { readWhole(1); }).code, 6501);
}

TEST_F(RecordContainer, RefillsReadWholeBlocks) {
  // Uses the fake platform, which records the size of every read request.
  testing::TestRun os;
  std::string bytes = "K";
  // 40 records of 100 bytes, each 102 bytes framed, plus the two marks make 4082 bytes.
  for (int i = 0; i < 40; ++i) bytes += frame(pattern(100, i));
  bytes += '\x82';
  os.fs.files["DATA.VNT"].bytes = bytes;
  openFile(os.files, unit, "DATA.VNT", FileForm::recordContainer, FileStatus::old);
  for (int i = 0; i < 40; ++i) {
    std::string record(100, '?');
    readRecord(os.files, unit, {ReadItem{record.data(), record.size()}});
    ASSERT_EQ(record, pattern(100, i));
  }
  ASSERT_FALSE(os.fs.readSizes.empty());
  for (std::size_t size : os.fs.readSizes) EXPECT_EQ(size, 1024u);
  // 4082 / 1024 is 3, so four requests of 1024 bytes are expected, and the last one covers the
  // final 1010 bytes.
  EXPECT_EQ(os.fs.readSizes.size(), bytes.size() / 1024 + 1);
}

// --- Damaged files ---------------------------------------------------------------

struct DamagedCase {
  // Label shown by SCOPED_TRACE for the case.
  const char* what;
  std::string bytes;
  int recordsBeforeFailure;  // records of 8 bytes read successfully first
  // The code expected from the read that follows those records.
  int code;
};

TEST_F(RecordContainer, DamagedFilesFailWithTheirCodes) {
  const std::string rec(8, 'r');
  std::string badClose = container({rec, rec});
  // Index 20 counts 1 byte for K, 10 for the first framed record (1 + 8 + 1), then 9 for the
  // second record's opening length byte and its eight data bytes.
  badClose[1 + 10 + 9] = '\x07';  // the second record's closing length byte
  // Built without the end mark, then cut by 4 bytes, so the second record loses its closing length
  // byte and its last three data bytes.
  std::string cutInside = container({rec, rec}, false);
  cutInside.resize(cutInside.size() - 4);
  const std::vector<DamagedCase> cases = {
      {"empty file", "", 0, 6501},
      {"wrong first byte", "X" + frame(rec) + "\x82", 0, 6419},
      {"wrong first byte, nothing else", "\x4C", 0, 6419},
      {"only the file mark", "K", 0, 6501},
      {"end mark right away", "K\x82", 0, 6501},
      {"end mark where a record is expected", container({rec}), 1, 6501},
      {"physical end where a record is expected", container({rec}, false), 1, 6501},
      {"damaged closing length byte", badClose, 1, 6419},
      {"cut inside a record", cutInside, 1, 6501},
      {"length byte 0x83", "K\x83" + rec + "\x83", 0, 6419},
      {"length byte 0xFF", "K\xFF" + rec + "\xFF", 0, 6419},
      {"record shorter than the items", container({"short"}), 0, 6508},
      {"continued segment followed by end mark", "K\x81" + std::string(128, 'c') + "\x81\x82", 0, 6501},
      {"continued segment then physical end", "K\x81" + std::string(128, 'c') + "\x81", 0, 6501},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Closing every file frees unit 10, so each case can rewrite BAD.VNT and open it fresh.
    closeAllFiles(files());
    openData(makeFile(c.bytes, "BAD.VNT"));
    for (int i = 0; i < c.recordsBeforeFailure; ++i) EXPECT_EQ(readWhole(8), rec);
    // Each failure carries its code, the read operation and the file's full path.
    const RunFailure failure = failureOf([&] { readWhole(8); });
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.operation, Operation::read);
    EXPECT_EQ(failure.fileName, (dir.path() / "BAD.VNT").string());
  }
}

TEST_F(RecordContainer, FileIsEndedAfterEndOfFile) {
  openData(makeFile(container({"only"})));
  readWhole(4);
  EXPECT_EQ(failureOf([&] { readWhole(4); }).code, 6501);
  // The first read past the end fails with 6501 and leaves the file ended, so the next read fails
  // with 6405 instead.
  EXPECT_EQ(failureOf([&] { readWhole(4); }).code, 6405);
}

TEST_F(RecordContainer, NameIsShownWithoutItsBlanks) {
  makeFile("", "EMPTY.VNT");
  // Blanks before and after the name are dropped, both when the file is opened and in the name a
  // failure shows.
  const std::string padded = "  " + (dir.path() / "EMPTY.VNT").string() + "     ";
  openFile(files(), unit, padded, FileForm::recordContainer, FileStatus::old);
  EXPECT_EQ(failureOf([&] { readWhole(1); }).fileName, (dir.path() / "EMPTY.VNT").string());
}

TEST_F(RecordContainer, RecordOperationsOnOtherFormsAreRefused) {
  openFile(files(), 11, (dir.path() / "OUT.TXT").string(), FileForm::text, FileStatus::unknown);
  // A text file refuses record writes and reads with 6407, while unit 12 was never opened and
  // fails with 6413.
  EXPECT_EQ(failureOf([&] { writeRecord(files(), 11, {WriteItem{"x", 1}}); }).code, 6407);
  EXPECT_EQ(failureOf([&] { readRecord(files(), 11, {}); }).code, 6407);
  EXPECT_EQ(failureOf([&] { readRecord(files(), 12, {}); }).code, 6413);
}

}  // namespace
}  // namespace vnt
