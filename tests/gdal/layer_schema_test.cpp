// The layer's shape from the header alone: field and layer names, the point
// columns and the open options, and telling a data file by its first bytes.
#include "gdal/layer_schema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gdal/file_identification.h"
#include "support/vnt_fixture.h"

namespace vnt::gdal {
namespace {

HeaderRecord headerWith(std::initializer_list<std::string> ids, std::string fileId = "FILE") {
  HeaderRecord header;
  std::memcpy(header.fileId.data(), (fileId + std::string(8, ' ')).data(), 8);
  for (const std::string& id : ids) {
    std::memcpy(header.columnIds[header.columnCount++].data(), (id + std::string(8, ' ')).data(), 8);
  }
  return header;
}

TEST(FieldNames, TrimmedUniqueWithoutRegardToCase) {
  const HeaderRecord header =
      headerWith({"CU", " Pb  ", "cu", "", "PRIME_ID", "CU_Q", "AS PPM", "", "CU_2"});
  std::vector<std::string> names;
  for (const ColumnFieldNames& column : columnFieldNames(header)) {
    names.push_back(column.value);
    names.push_back(column.code);
  }
  const std::vector<std::string> expected = {
      "CU",         "CU_Q",          // as they stand
      "Pb",         "Pb_Q",          // blanks around removed, case kept
      "cu_2",       "cu_2_Q",        // CU is taken whatever the case
      "COL4",       "COL4_Q",        // a blank identifier: its number
      "PRIME_ID_2", "PRIME_ID_2_Q",  // the fixed fields come first
      "CU_Q_2",     "CU_Q_2_Q",      // CU's code field came first
      "AS PPM",     "AS PPM_Q",      // blanks inside are kept
      "COL8",       "COL8_Q",
      "CU_2_2",     "CU_2_2_Q",      // cu_2 was given out earlier
  };
  EXPECT_EQ(names, expected);
}

TEST(LayerName, FileIdentifierOrTheFileRoot) {
  EXPECT_EQ(layerName(headerWith({}, " MOSQ-84"), "/data/SAMPLE.VNT"), "MOSQ-84");
  EXPECT_EQ(layerName(headerWith({}, ""), "/data/SAMPLE.VNT"), "SAMPLE");
  EXPECT_EQ(layerName(headerWith({}, ""), "/vsizip/a.zip/dir/x.y.vnt"), "x.y");
  EXPECT_EQ(layerName(headerWith({}, ""), "NOEXT"), "NOEXT");
}

struct PointCase {
  const char* what;
  std::vector<std::string> ids;
  PointOptions options;
  int latitude;  // -1: no point
  int longitude;
  bool southern = false;
  bool western = false;
};

TEST(PointColumns, GuessAndOptions) {
  const std::vector<PointCase> cases = {
      {"guessed from the beginnings", {"PLATINUM", "LONGITUD", "CU", "LATITUDE"}, {}, 3, 1},
      {"guess without regard to case or leading blanks", {"cu", " lat", "long_dd"}, {}, 1, 2},
      {"no LONG column: no point", {"LATITUDE", "LON"}, {}, -1, -1},
      {"LATLONG alone is no pair", {"LATLONG"}, {}, -1, -1},
      {"no columns", {}, {}, -1, -1},
      {"options by number", {"A", "B", "C"}, {"3", "1"}, 2, 0},
      {"options by identifier, any case", {"Y_DD", "X_DD"}, {"y_dd", "X_DD"}, 0, 1},
      {"options win over the guess", {"LAT", "LONG", "Y", "X"}, {"Y", "X"}, 2, 3},
      {"one column for both", {"A"}, {"1", "A"}, 0, 0},
      {"hemispheres", {"LAT", "LONG"}, {nullptr, nullptr, "south", "WEST"}, 0, 1, true, true},
      {"the usual hemispheres", {"LAT", "LONG"}, {nullptr, nullptr, "NORTH", "east"}, 0, 1, false, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeaderRecord header = headerWith({});
    for (const std::string& id : c.ids) {
      std::memcpy(header.columnIds[header.columnCount++].data(), (id + std::string(8, ' ')).data(), 8);
    }
    const std::optional<PointColumns> point = choosePointColumns(header, c.options);
    if (c.latitude < 0) {
      EXPECT_FALSE(point.has_value());
      continue;
    }
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->latitude, c.latitude);
    EXPECT_EQ(point->longitude, c.longitude);
    EXPECT_EQ(point->southern, c.southern);
    EXPECT_EQ(point->western, c.western);
  }
}

TEST(PointColumns, WrongOptionsAreRefusedWithAReason) {
  const HeaderRecord header = headerWith({"A", "B"});
  const struct {
    PointOptions options;
    const char* message;
  } cases[] = {
      {{"3", "1"}, "LAT=3: the file has columns 1 to 2"},
      {{"1", "0"}, "LONG=0: the file has columns 1 to 2"},
      {{"A", "Z"}, "LONG=Z: no column has this identifier"},
      {{"A", nullptr}, "LAT and LONG are given together or not at all"},
      {{nullptr, nullptr, "UP"}, "LAT_HEMISPHERE=UP: NORTH or SOUTH expected"},
      {{nullptr, nullptr, nullptr, "W"}, "LONG_HEMISPHERE=W: EAST or WEST expected"},
  };
  for (const auto& c : cases) {
    try {
      choosePointColumns(header, c.options);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const OptionError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(PointColumns, SignRules) {
  EXPECT_EQ(signedCoordinate(12.5f, true), -12.5);
  EXPECT_EQ(signedCoordinate(-12.5f, true), -12.5);   // a stored negative value stays negative
  EXPECT_EQ(signedCoordinate(-12.5f, false), -12.5);  // otherwise the stored sign stands
  EXPECT_EQ(signedCoordinate(12.5f, false), 12.5);
  EXPECT_EQ(signedCoordinate(0.1f, false), 0.1);  // as the value's shortest decimal
}

// A Real holds the stored value as its shortest decimal, which narrows back
// to the stored 32-bit value.
TEST(DecimalValue, ShortestDecimalThatGivesBackTheStoredValue) {
  const float cases[] = {0.1f, 12.5f, -3.25f, 81.8769f, 1.0e31f, -0.0f, 1.17549435e-38f, 1.0e-45f,
                         3.40282347e38f, 16777217.0f, 0.3f};
  for (const float value : cases) {
    const double decimal = decimalValue(value);
    EXPECT_EQ(static_cast<float>(decimal), value) << value;
    EXPECT_EQ(std::signbit(decimal), std::signbit(value)) << value;
  }
  EXPECT_EQ(decimalValue(0.1f), 0.1);
  EXPECT_EQ(decimalValue(81.8769f), 81.8769);
  EXPECT_EQ(decimalValue(1.0e31f), 1.0e31);
  EXPECT_TRUE(std::isnan(decimalValue(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(decimalValue(-std::numeric_limits<float>::infinity()), -std::numeric_limits<double>::infinity());
}

TEST(Identification, ByContentAndByName) {
  DataTable table = testing::sampleTable(7, 2);
  const std::string sound = testing::dataFileBytes(table);
  const std::string wide = testing::dataFileBytes(testing::sampleTable(100, 1));  // a continued first segment
  std::string wrongMark = sound;
  wrongMark[0] = 'X';
  std::string badClosing = sound;
  badClosing[2 + 68] = 0;  // the header's closing length byte (12 + 8 x 7 bytes)
  const struct {
    const char* what;
    std::string bytes;
    const char* name;
    bool taken;
  } cases[] = {
      {"a data file, any name", sound, "table.dat", true},
      {"a data file of 100 columns", wide, "wide", true},
      {"a data file under its own extension", sound, "T.VNT", true},
      {"empty, another extension", "", "empty.csv", false},
      {"empty, .vnt", "", "empty.vnt", true},
      {"file mark, damaged header, another extension", badClosing, "t.bin", false},
      {"file mark, damaged header, .VNT", badClosing, "T.VNT", true},
      {"wrong file mark, sound header, .Vnt", wrongMark, "t.Vnt", true},
      {"wrong file mark, sound header, another extension", wrongMark, "t.dat", false},
      {"text named .VNT", "WKT,ID\n\"POINT (1 2)\",1\n", "t.VNT", false},
      {"the file mark alone, another extension", "K", "k.txt", false},
      {"a header segment too short for the counts", "K\x05" "abcde\x05", "t.dat", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(looksLikeDataFile(std::span(bytes, c.bytes.size()), c.name), c.taken);
  }
}

}  // namespace
}  // namespace vnt::gdal
