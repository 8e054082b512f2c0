// A record reader on its own: opening by path, owning (or not) its handle,
// reading and rewinding with no open-file table, and readers that do not
// meet. The framing rules themselves are tested through the table's units
// (record_container_test.cpp), which read through the same class.
#include "recordio/record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordio/failure_codes.h"
#include "support/fake_os_files.h"
#include "support/vnt_fixture.h"

namespace vnt {
namespace {

using testing::container;
using testing::failureOf;
using testing::FakeOsFiles;

std::string readWhole(RecordReader& reader, std::size_t size) {
  std::string bytes(size, '?');
  reader.read({ReadItem{bytes.data(), size}});
  return bytes;
}

TEST(RecordReader, ReadsSplitAndWholeRecordsAndRewinds) {
  FakeOsFiles fs;
  fs.files["DATA.VNT"].bytes = container({"header+more", std::string(300, 'x'), "last"});
  RecordReader reader = RecordReader::open(fs, "DATA.VNT");
  EXPECT_EQ(reader.name(), "DATA.VNT");

  std::string start(6, '?'), rest(5, '?');
  reader.read({ReadItem{start.data(), 6}}, true);
  reader.readMore({ReadItem{rest.data(), 5}});
  EXPECT_EQ(start + rest, "header+more");
  EXPECT_EQ(readWhole(reader, 2), "xx");  // the rest of the 300 bytes passed over
  EXPECT_EQ(readWhole(reader, 4), "last");
  EXPECT_EQ(failureOf([&] { readWhole(reader, 1); }).code, codes::endOfFile);
  EXPECT_TRUE(reader.ended());
  EXPECT_EQ(failureOf([&] { readWhole(reader, 1); }).code, codes::alreadyEnded);

  for (int time = 0; time < 2; ++time) {
    reader.rewind();
    EXPECT_FALSE(reader.ended());
    EXPECT_EQ(readWhole(reader, 6), "header");
    EXPECT_EQ(readWhole(reader, 300), std::string(300, 'x'));
  }
  for (std::size_t size : fs.readSizes) EXPECT_EQ(size, RecordReader::blockSize);
}

TEST(RecordReader, ClosesOnlyTheHandleItOpened) {
  FakeOsFiles fs;
  fs.files["DATA.VNT"].bytes = container({"abc"});
  {
    RecordReader opened = RecordReader::open(fs, "DATA.VNT");
    RecordReader moved = std::move(opened);
    EXPECT_EQ(readWhole(moved, 3), "abc");
    EXPECT_EQ(fs.openHandles(), 1u);
  }
  EXPECT_EQ(fs.openHandles(), 0u);

  const int handle = static_cast<int>(fs.open("DATA.VNT", OsFiles::Access::readOnly).value);
  {
    RecordReader given(fs, handle, "GIVEN");
    EXPECT_EQ(readWhole(given, 3), "abc");
  }
  EXPECT_EQ(fs.openHandles(), 1u);
}

TEST(RecordReader, OpenFailuresAreTheRecordLayers) {
  struct Case {
    const char* what;
    std::function<void(FakeOsFiles&)> arrange;
    int code;
  };
  const std::vector<Case> cases = {
      {"missing file", [](FakeOsFiles&) {}, codes::notFound},
      {"a directory", [](FakeOsFiles& fs) { fs.addDirectories({"DATA.VNT"}); }, codes::accessDenied},
      {"write-only file", [](FakeOsFiles& fs) { fs.files["DATA.VNT"].writeOnly = true; }, codes::accessDenied},
      {"a device", [](FakeOsFiles& fs) { fs.files["DATA.VNT"].device = true; }, codes::deviceNotAllowed},
      {"no free handle",
       [](FakeOsFiles& fs) {
         fs.addFiles({"DATA.VNT"});
         fs.maxHandles = 0;
       },
       codes::noHandles},
      {"other open failure",
       [](FakeOsFiles& fs) {
         fs.addFiles({"DATA.VNT"});
         fs.openError = EIO;
       },
       codes::otherOpenFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeOsFiles fs;
    c.arrange(fs);
    const RunFailure failure = failureOf([&] { RecordReader::open(fs, "DATA.VNT"); });
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.operation, Operation::open);
    EXPECT_EQ(failure.fileName, "DATA.VNT");
    EXPECT_EQ(fs.openHandles(), 0u);
  }
}

TEST(RecordReader, PlatformFailuresWhileReading) {
  FakeOsFiles fs;
  fs.files["DATA.VNT"].bytes = container({"abc"});
  RecordReader reader = RecordReader::open(fs, "DATA.VNT");
  fs.readError = EIO;
  RunFailure failure = failureOf([&] { readWhole(reader, 3); });
  EXPECT_EQ(failure.code, codes::readError);
  EXPECT_EQ(failure.operation, Operation::read);
  EXPECT_EQ(failure.description, failureDescription(codes::readError, EIO));

  fs.readError = 0;
  fs.failCall = fs.calls + 1;  // the seek
  failure = failureOf([&] { reader.rewind(); });
  EXPECT_EQ(failure.code, codes::readError);
  EXPECT_EQ(failure.operation, Operation::rewind);
}

TEST(RecordReader, ReadersOfOneFileDoNotMeet) {
  FakeOsFiles fs;
  std::vector<std::string> records;
  for (int i = 0; i < 30; ++i) records.push_back(std::string(100, static_cast<char>('a' + i % 26)));
  std::string bytes = "K";
  for (const std::string& record : records) bytes += testing::frame(record);
  fs.files["DATA.VNT"].bytes = bytes + "\x82";
  RecordReader first = RecordReader::open(fs, "DATA.VNT");
  RecordReader second = RecordReader::open(fs, "DATA.VNT");
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(readWhole(first, 100), records[i]);
    if (i % 2 == 0) {
      EXPECT_EQ(readWhole(second, 100), records[i / 2]);
    }
  }
}

}  // namespace
}  // namespace vnt
