// The writing side (tables written as data files) and vntmake's text table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "datafile/data_file.h"
#include "datafile/data_table.h"
#include "support/vnt_fixture.h"
#include "support/test_run.h"

namespace vnt {
namespace {

using testing::container;
using testing::headerBytes;
using testing::ident;
using testing::le16;
using testing::le32;
using testing::leReal;

class DataTableFile : public ::testing::Test {
 protected:
  FileTable& files() { return real_.files; }
  testing::RealFileTable real_;
  testing::TempDir dir;
};

TEST_F(DataTableFile, WritesTheExactBytes) {
  DataTable table;
  table.fileId = "GEO";
  table.columnIds = {"CU", "PB"};
  DataRow row;
  row.primaryId = "S1";
  row.secondaryId = "LONGERTHAN8";
  row.latitude = 401530;
  row.longitude = -1052215;
  row.values = {1.25f, 0.0f};
  row.codes = "LB";
  table.rows.push_back(row);
  const std::string path = testing::writeFixture(dir.path(), "T.VNT", table);

  const std::string record = le16(0) + ident("S1") + ident("LONGERTH") + le32(401530) + le32(-1052215) +
                             leReal(1.25f) + leReal(0.0f) + le16(2 * 8 + 1);
  EXPECT_EQ(testing::readFileBytes(path), container({headerBytes("GEO", 1, {"CU", "PB"}), record}));
}

TEST_F(DataTableFile, RoundTripThroughTheReader) {
  const DataTable table = testing::sampleTable(13, 40);
  const std::string path = testing::writeFixture(dir.path(), "R.VNT", table);
  openFile(files(), 10, path, FileForm::recordContainer, FileStatus::old);
  HeaderRecord header;
  readHeaderRecord(files(), 10, header);
  ASSERT_EQ(header.recordCount, 40);
  ASSERT_EQ(header.columnCount, 13);
  EXPECT_EQ(std::string(header.columnIds[12].data(), 8), ident(table.columnIds[12]));
  RowIds rowIds;
  LatLong latLong;
  ColumnValues values;
  PackedQualifiers packed;
  QualifierCodes codes;
  for (const DataRow& row : table.rows) {
    readDataRecord(files(), 10, 13, qualifierWordCount(13), rowIds, latLong, values, &packed);
    unpackQualifiers(packed, 13, codes);
    EXPECT_EQ(std::string(rowIds[0].data(), 8), ident(row.primaryId));
    EXPECT_EQ(latLong[1], row.longitude);
    EXPECT_EQ(std::string(codes.data(), 13), row.codes);
    for (int c = 0; c < 13; ++c) EXPECT_FLOAT_EQ(values[c], row.values[c]);
  }
}

TEST_F(DataTableFile, OverridesBuildDamagedHeaders) {
  DataTable table = testing::sampleTable(2, 1);
  table.recordCountOverride = 5;
  const std::string path = testing::writeFixture(dir.path(), "D.VNT", table);
  openFile(files(), 10, path, FileForm::recordContainer, FileStatus::old);
  HeaderRecord header;
  readHeaderRecord(files(), 10, header);
  EXPECT_EQ(header.recordCount, 5);
}

// --- The text table ------------------------------------------------------------------------

TEST(TextTable, ParsesAWholeTable) {
  const DataTable table = parseDataTable(
      "# a comment line\n"
      "FILE  GEO_1   # trailing comment\n"
      "\n"
      "columns CU PB au\r\n"
      "S-001 A_1 401530 -1052215  12.5L 0B  -3.25E-1\n"
      "S-002 _   +401600 0        7     1e3* 4.5n\n");
  EXPECT_EQ(table.fileId, "GEO 1");
  EXPECT_EQ(table.columnIds, (std::vector<std::string>{"CU", "PB", "au"}));
  ASSERT_EQ(table.rows.size(), 2u);
  const DataRow& first = table.rows[0];
  EXPECT_EQ(first.primaryId, "S-001");
  EXPECT_EQ(first.secondaryId, "A 1");
  EXPECT_EQ(first.latitude, 401530);
  EXPECT_EQ(first.longitude, -1052215);
  EXPECT_EQ(first.values, (std::vector<float>{12.5f, 0.0f, -0.325f}));
  EXPECT_EQ(first.codes, "LB ");
  EXPECT_EQ(table.rows[1].secondaryId, " ");
  EXPECT_EQ(table.rows[1].latitude, 401600);
  EXPECT_EQ(table.rows[1].codes, " *N");
}

TEST(TextTable, ColumnsMayBeEmpty) {
  const DataTable table = parseDataTable("FILE X\nCOLUMNS\nA B 1 2\n");
  EXPECT_TRUE(table.columnIds.empty());
  EXPECT_EQ(table.rows.size(), 1u);
}

TEST(TextTable, MalformedInputNamesTheLine) {
  struct Case {
    const char* text;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"COLUMNS A\n", "line 2: no FILE line"},
      {"FILE X\n", "no COLUMNS line"},
      {"FILE X\nA B 1 2\n", "line 2: FILE and COLUMNS must come before the records"},
      {"FILE X\nFILE Y\n", "line 2: FILE given twice"},
      {"FILE X Y\n", "line 1: FILE takes one identifier"},
      {"FILE NINECHARS\n", "line 1: identifier longer than 8 characters"},
      {"FILE X\nCOLUMNS A B\nP S 1 2 3\n", "line 3: expected 6 fields"},
      {"FILE X\nCOLUMNS A\nP S 1.5 2 3\n", "line 3: bad latitude"},
      {"FILE X\nCOLUMNS A\nP S 1 2x 3\n", "line 3: bad longitude"},
      {"FILE X\nCOLUMNS A\nP S 1 2 3Q\n", "line 3: bad value: 3Q"},
      {"FILE X\nCOLUMNS A\nP S 1 2 L\n", "line 3: bad value: L"},
      {"FILE X\nCOLUMNS A\nP S 1 2 3LL\n", "bad value"},
      {"FILE X\nCOLUMNS A\nP S 1 2 inf\n", "bad value"},
      {"FILE X\nCOLUMNS A\nP S 99999999999 2 3\n", "bad latitude"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseDataTable(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

TEST(TextTable, AtMostAHundredColumns) {
  std::string text = "FILE X\nCOLUMNS";
  for (int i = 0; i < 101; ++i) text += " C" + std::to_string(i);
  EXPECT_THROW(parseDataTable(text), std::runtime_error);
}

}  // namespace
}  // namespace vnt
