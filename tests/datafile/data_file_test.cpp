// Reading the data file's records and unpacking the qualifier codes.
#include <gtest/gtest.h>

#include <string>

#include "datafile/data_file.h"
#include "datafile/data_table.h"
#include "recordio/failure_codes.h"
#include "support/vnt_fixture.h"

namespace vnt {
namespace {

using testing::container;
using testing::failureOf;
using testing::headerBytes;
using testing::ident;
using testing::le16;
using testing::le32;
using testing::leReal;

constexpr Unit unit = 10;

std::string id(const Ident& ident) { return std::string(ident.data(), ident.size()); }

std::string dataRecordBytes(std::string_view primary, std::string_view secondary, std::int32_t lat,
                            std::int32_t lon, std::initializer_list<float> values,
                            std::initializer_list<std::uint16_t> packed) {
  std::string bytes = le16(-1) + ident(primary) + ident(secondary) + le32(lat) + le32(lon);
  for (float v : values) bytes += leReal(v);
  for (std::uint16_t w : packed) bytes += le16(w);
  return bytes;
}

class DataFile : public ::testing::Test {
 protected:
  void SetUp() override { resetRecordLayer(); }
  void TearDown() override {
    closeAllFiles();
    resetRecordLayer();
  }
  void open(const std::string& bytes) {
    const std::string path = (dir.path() / "DATA.VNT").string();
    testing::writeFileBytes(path, bytes);
    openFile(unit, path, FileForm::recordContainer, FileStatus::old);
  }
  testing::TempDir dir;
  HeaderRecord header;
  RowIds rowIds{};
  LatLong latLong{};
  ColumnValues values{};
  PackedQualifiers packed{};
  QualifierCodes codes{};
};

TEST_F(DataFile, HeaderAndARecordWithItsPackedQualifierCodes) {
  // Seven columns with codes L, blank, blank, G, B, N, * pack to 0x2021 and
  // 0x001F, i.e. the bytes 21 20 1F 00.
  const std::string record = dataRecordBytes("S-001", "RIDGE", 401530, -1052215,
                                             {1.5f, 2, 3, 4, 0, 6, 7}, {0x2021, 0x001F});
  ASSERT_EQ(record.size(), 58u);
  EXPECT_EQ(record.substr(54), std::string("\x21\x20\x1F\x00", 4));
  open(container({headerBytes("GEOCHEM1", 1, {"CU", "PB", "ZN", "AG", "AU", "AS", "MO"}), record}));

  readHeaderRecord(unit, header);
  EXPECT_EQ(id(header.fileId), "GEOCHEM1");
  EXPECT_EQ(header.recordCount, 1);
  EXPECT_EQ(header.columnCount, 7);
  EXPECT_EQ(id(header.columnIds[0]), "CU      ");
  EXPECT_EQ(id(header.columnIds[6]), "MO      ");

  const std::int16_t q = qualifierWordCount(header.columnCount);
  ASSERT_EQ(q, 2);
  readDataRecord(unit, header.columnCount, q, rowIds, latLong, values, &packed);
  EXPECT_EQ(id(rowIds[0]), "S-001   ");
  EXPECT_EQ(id(rowIds[1]), "RIDGE   ");
  EXPECT_EQ(latLong[0], 401530);
  EXPECT_EQ(latLong[1], -1052215);
  EXPECT_FLOAT_EQ(values[0], 1.5f);
  EXPECT_FLOAT_EQ(values[6], 7.0f);
  EXPECT_EQ(packed[0], 0x2021);
  EXPECT_EQ(packed[1], 0x001F);
  unpackQualifiers(packed, header.columnCount, codes);
  EXPECT_EQ(std::string(codes.data(), 7), "L  GBN*");
}

TEST_F(DataFile, RecordReadWithoutPackedWordsPassesOverThem) {
  const std::string first = dataRecordBytes("A", "B", 1, 2, {10, 20}, {0x7FFF});
  const std::string second = dataRecordBytes("C", "D", 3, 4, {30, 40}, {0x0001});
  open(container({headerBytes("F", 2, {"X", "Y"}), first, second}));
  readHeaderRecord(unit, header);
  readDataRecord(unit, 2, 1, rowIds, latLong, values, nullptr);
  EXPECT_EQ(id(rowIds[0]), "A       ");
  EXPECT_FLOAT_EQ(values[1], 20);
  readDataRecord(unit, 2, 1, rowIds, latLong, values, &packed);
  EXPECT_EQ(id(rowIds[0]), "C       ");
  EXPECT_EQ(latLong[1], 4);
  EXPECT_EQ(packed[0], 1);
}

TEST_F(DataFile, HeaderWithNoOrNegativeColumns) {
  for (std::int16_t n : {0, -3}) {
    SCOPED_TRACE(n);
    resetRecordLayer();
    open(container({headerBytes("EMPTY", 1, n), dataRecordBytes("A", "B", 5, 6, {}, {})}));
    readHeaderRecord(unit, header);
    EXPECT_EQ(header.columnCount, n);
    const std::int16_t q = qualifierWordCount(n);
    EXPECT_EQ(q, 0);
    readDataRecord(unit, n, q, rowIds, latLong, values, &packed);
    EXPECT_EQ(latLong[0], 5);
  }
}

TEST_F(DataFile, TooManyColumnsIsRefusedBeforeTheIdentifiers) {
  // The header announces 250 columns but holds none: reading the identifiers
  // would fail with 6508, so the refusal must come first.
  open(container({headerBytes("BIG", 1, 250)}));
  const RunFailure failure = failureOf([&] { readHeaderRecord(unit, header); });
  EXPECT_EQ(failure.code, codes::tooManyColumns);
  EXPECT_EQ(failure.operation, Operation::read);
  EXPECT_EQ(failure.fileName, (dir.path() / "DATA.VNT").string());
  EXPECT_EQ(failure.description, "too many columns: 250 (at most 100)");
}

TEST_F(DataFile, HundredColumnsFit) {
  DataTable table = testing::sampleTable(100, 2);
  const std::string path = testing::writeFixture(dir.path(), "WIDE.VNT", table);
  openFile(unit, path, FileForm::recordContainer, FileStatus::old);
  readHeaderRecord(unit, header);
  ASSERT_EQ(header.columnCount, 100);
  const std::int16_t q = qualifierWordCount(100);
  EXPECT_EQ(q, 20);
  for (const DataRow& row : table.rows) {
    readDataRecord(unit, 100, q, rowIds, latLong, values, &packed);
    unpackQualifiers(packed, 100, codes);
    EXPECT_EQ(std::string(codes.data(), 100), row.codes);
    EXPECT_FLOAT_EQ(values[99], row.values[99]);
  }
}

TEST_F(DataFile, ShortRecordsAndMissingRecordsFail) {
  const std::string shortRecord = dataRecordBytes("A", "B", 1, 2, {1}, {});  // 2 columns announced
  open(container({headerBytes("F", 3, {"X", "Y"}), dataRecordBytes("A", "B", 1, 2, {1, 2}, {0}), shortRecord}));
  readHeaderRecord(unit, header);
  readDataRecord(unit, 2, 1, rowIds, latLong, values, &packed);
  EXPECT_EQ(failureOf([&] { readDataRecord(unit, 2, 1, rowIds, latLong, values, &packed); }).code, 6508);

  resetRecordLayer();
  open(container({headerBytes("F", 3, {"X", "Y"})}));
  readHeaderRecord(unit, header);
  EXPECT_EQ(failureOf([&] { readDataRecord(unit, 2, 1, rowIds, latLong, values, &packed); }).code, 6501);

  resetRecordLayer();
  open(container({headerBytes("F", 3, 4) + "onlyone."}));  // fewer identifiers than announced
  EXPECT_EQ(failureOf([&] { readHeaderRecord(unit, header); }).code, 6508);
}

TEST_F(DataFile, RewindToFirstDataRecordTwice) {
  const std::string path = testing::writeFixture(dir.path(), "S.VNT", testing::sampleTable(7, 3));
  openFile(unit, path, FileForm::recordContainer, FileStatus::old);
  readHeaderRecord(unit, header);
  readDataRecord(unit, 7, 2, rowIds, latLong, values, &packed);
  readDataRecord(unit, 7, 2, rowIds, latLong, values, &packed);
  for (int time = 0; time < 2; ++time) {
    rewindToFirstDataRecord(unit);
    readDataRecord(unit, 7, 2, rowIds, latLong, values, &packed);
    EXPECT_EQ(id(rowIds[0]), "S1000   ");
  }
}

// --- Unpacking -------------------------------------------------------------------------

TEST(Qualifiers, WordCount) {
  for (auto [n, q] : {std::pair{1, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {10, 2}, {11, 3}, {100, 20}, {0, 0}}) {
    EXPECT_EQ(qualifierWordCount(static_cast<std::int16_t>(n)), q) << n;
  }
}

TEST(Qualifiers, UnpackingRules) {
  struct Case {
    const char* what;
    std::int16_t n;
    std::uint16_t words[3];
    const char* letters;
  };
  const Case cases[] = {
      {"n=1: one code in bits 2-0", 1, {06}, "H"},
      {"n=1: other bits ignored", 1, {0xFFF9}, "B"},
      {"n=5: column 1 in bits 14-12, column 5 in bits 2-0", 5, {012345}, "BLNGT"},
      {"n=5: bit 15 ignored", 5, {0x8000 | 012345}, "BLNGT"},
      {"n=6: second word holds column 6 alone", 6, {0, 07}, "     *"},
      {"n=6: stray bits above a short last word", 6, {0, 0xFFF8 | 02}, "     L"},
      {"n=7: L, blank, blank, G, B, N, *", 7, {0x2021, 0x001F}, "L  GBN*"},
      {"n=7: the same with stray bits", 7, {0xA021, 0xFFDF}, "L  GBN*"},
      {"n=11", 11, {076543, 021076, 05}, "*HTGNLB *HT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackedQualifiers packed{};
    std::copy(std::begin(c.words), std::end(c.words), packed.begin());
    const PackedQualifiers before = packed;
    QualifierCodes codes;
    codes.fill('?');
    unpackQualifiers(packed, c.n, codes);
    EXPECT_EQ(std::string(codes.data(), static_cast<std::size_t>(c.n)), std::string(c.letters).substr(0, c.n));
    EXPECT_EQ(codes[static_cast<std::size_t>(c.n)], '?') << "nothing past column n is touched";
    EXPECT_EQ(packed, before);
  }
}

}  // namespace
}  // namespace vnt
