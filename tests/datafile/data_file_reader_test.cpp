// A data file read on its own through DataFileReader: the header, the
// records with their codes, rewinding, and every way a damaged file fails,
// as the converter reports it.
#include "datafile/data_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "datafile/data_table.h"
#include "recordio/failure_codes.h"
#include "support/fake_os_files.h"
#include "support/vnt_fixture.h"

namespace vnt {
namespace {

using testing::container;
using testing::dataFileBytes;
using testing::failureOf;
using testing::FakeOsFiles;
using testing::headerBytes;

std::string text(const Ident& ident) { return std::string(ident.data(), ident.size()); }
std::string padded(const std::string& id) { return (id + std::string(8, ' ')).substr(0, 8); }

// Reads every record of `reader` and compares it with the table it was made from.
void expectTable(DataFileReader& reader, const DataTable& table) {
  DataRecord record;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    SCOPED_TRACE(r);
    const DataRow& row = table.rows[r];
    ASSERT_TRUE(reader.readNextRecord(record));
    EXPECT_EQ(reader.recordsRead(), static_cast<std::int16_t>(r + 1));
    EXPECT_EQ(text(record.rowIds[0]), padded(row.primaryId));
    EXPECT_EQ(text(record.rowIds[1]), padded(row.secondaryId));
    EXPECT_EQ(record.latLong[0], row.latitude);
    EXPECT_EQ(record.latLong[1], row.longitude);
    for (std::size_t c = 0; c < row.values.size(); ++c) EXPECT_EQ(record.columnValues[c], row.values[c]) << c;
    EXPECT_EQ(std::string(record.qualifierCodes.data(), row.codes.size()), row.codes);
  }
  EXPECT_FALSE(reader.readNextRecord(record));
}

class DataFileReaderTest : public ::testing::Test {
 protected:
  DataFileReader open(const std::string& bytes) {
    fs.files["DATA.VNT"].bytes = bytes;
    return DataFileReader(fs, "DATA.VNT");
  }
  FakeOsFiles fs;
};

TEST_F(DataFileReaderTest, HeaderRecordsAndCodes) {
  const DataTable table = testing::sampleTable(7, 4);
  DataFileReader reader = open(dataFileBytes(table));
  EXPECT_EQ(reader.fileName(), "DATA.VNT");
  EXPECT_EQ(text(reader.header().fileId), "TESTFILE");
  EXPECT_EQ(reader.recordCount(), 4);
  EXPECT_EQ(reader.columnCount(), 7);
  EXPECT_EQ(reader.packedWordCount(), 2);
  EXPECT_EQ(text(reader.header().columnIds[0]), "CU      ");
  EXPECT_EQ(text(reader.header().columnIds[6]), "MO      ");
  expectTable(reader, table);
}

TEST_F(DataFileReaderTest, RewindStartsAgainAtTheFirstRecord) {
  const DataTable table = testing::sampleTable(3, 5);
  DataFileReader reader = open(dataFileBytes(table));
  DataRecord record;
  reader.readNextRecord(record);
  reader.readNextRecord(record);
  for (int time = 0; time < 2; ++time) {
    reader.rewindToFirstDataRecord();
    EXPECT_EQ(reader.recordsRead(), 0);
    expectTable(reader, table);
  }
}

TEST_F(DataFileReaderTest, WidestAndEmptyTables) {
  for (int columns : {0, 1, 5, 6, 100}) {
    for (int rows : {0, 3}) {
      SCOPED_TRACE(std::to_string(columns) + " columns, " + std::to_string(rows) + " rows");
      const DataTable table = testing::sampleTable(columns, rows);
      DataFileReader reader = open(dataFileBytes(table));
      EXPECT_EQ(reader.columnCount(), columns);
      expectTable(reader, table);
    }
  }
}

TEST_F(DataFileReaderTest, NegativeCountsMeanNone) {
  DataFileReader reader = open(container({headerBytes("NEG", -5, -3)}));
  EXPECT_EQ(reader.header().recordCount, -5);
  EXPECT_EQ(reader.header().columnCount, -3);
  EXPECT_EQ(reader.recordCount(), 0);
  EXPECT_EQ(reader.columnCount(), 0);
  EXPECT_EQ(reader.packedWordCount(), 0);
  DataRecord record;
  EXPECT_FALSE(reader.readNextRecord(record));
}

TEST_F(DataFileReaderTest, DamagedFilesFailAsTheConverterReportsThem) {
  DataTable table = testing::sampleTable(7, 2);
  const std::string sound = dataFileBytes(table);
  table.recordCountOverride = 3;
  const std::string fewerRecords = dataFileBytes(table);
  std::string badMark = sound;
  badMark[0] = 'X';
  std::string badClose = sound;
  badClose[badClose.size() - 2] ^= 0x01;  // the last record's closing length byte
  const std::string shortRecord = container({headerBytes("S", 1, {"A", "B"}), std::string(20, 'r')});

  struct Case {
    const char* what;
    std::string bytes;
    int recordsBefore;  // -1: the header fails
    int code;
  };
  const std::vector<Case> cases = {
      {"empty file", "", -1, codes::endOfFile},
      {"no file mark", badMark, -1, codes::badFraming},
      {"header cut short", sound.substr(0, 30), -1, codes::endOfFile},
      {"fewer identifiers than columns", container({headerBytes("F", 1, 4) + "onlyone."}), -1,
       codes::recordTooShort},
      {"too many columns", container({headerBytes("BIG", 1, 101)}), -1, codes::tooManyColumns},
      {"fewer records than announced", fewerRecords, 2, codes::endOfFile},
      {"record shorter than its fields", shortRecord, 0, codes::recordTooShort},
      {"damaged closing length byte", badClose, 1, codes::badFraming},
      {"cut inside a record", sound.substr(0, sound.size() - 10), 1, codes::endOfFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs.files["DATA.VNT"].bytes = c.bytes;
    const RunFailure failure = failureOf([&] {
      DataFileReader reader(fs, "DATA.VNT");
      ASSERT_GE(c.recordsBefore, 0) << "the header was read";
      DataRecord record;
      for (int i = 0; i < c.recordsBefore; ++i) ASSERT_TRUE(reader.readNextRecord(record));
      reader.readNextRecord(record);
    });
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.operation, Operation::read);
    EXPECT_EQ(failure.fileName, "DATA.VNT");
    EXPECT_EQ(fs.openHandles(), 0u) << "the file is closed with the reader";
  }
  // The words of the too-many-columns report are the converter's.
  fs.files["DATA.VNT"].bytes = container({headerBytes("BIG", 1, 250)});
  EXPECT_EQ(failureReport(failureOf([&] { DataFileReader(fs, "DATA.VNT"); })),
            "\r\nrun-time error F6512: READ(DATA.VNT)\r\n- too many columns: 250 (at most 100)\r\n");
}

TEST_F(DataFileReaderTest, MissingFileFailsItsOpen) {
  const RunFailure failure = failureOf([&] { DataFileReader(fs, "NONE.VNT"); });
  EXPECT_EQ(failure.code, codes::notFound);
  EXPECT_EQ(failure.operation, Operation::open);
  EXPECT_EQ(failure.fileName, "NONE.VNT");
}

TEST(DataFileReaderThreads, TwoReadersInTwoThreads) {
  const DataTable wide = testing::sampleTable(100, 300);
  const DataTable narrow = testing::sampleTable(3, 2000);
  const std::string wideBytes = dataFileBytes(wide);
  const std::string narrowBytes = dataFileBytes(narrow);
  auto readAll = [](const std::string& bytes, const DataTable& table) {
    FakeOsFiles fs;
    fs.files["DATA.VNT"].bytes = bytes;
    for (int pass = 0; pass < 3; ++pass) {
      DataFileReader reader(fs, "DATA.VNT");
      expectTable(reader, table);
    }
  };
  std::thread first(readAll, std::cref(wideBytes), std::cref(wide));
  std::thread second(readAll, std::cref(narrowBytes), std::cref(narrow));
  first.join();
  second.join();
}

}  // namespace
}  // namespace vnt
