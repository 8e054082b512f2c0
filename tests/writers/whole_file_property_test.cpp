// Random data files of every column count from 0 to 100, converted to .CHR
// and .CMN and parsed back field by field: counts, identifiers, record
// numbers, coordinates, every value to 7 significant digits and every code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>

#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

constexpr std::string_view codeLetters = " BLNGTH*";

std::string randomIdentifier(std::mt19937& random) {
  static constexpr std::string_view characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.,/";
  std::string id(std::uniform_int_distribution<int>(0, 8)(random), ' ');
  for (char& c : id) c = characters[std::uniform_int_distribution<std::size_t>(0, characters.size() - 1)(random)];
  return id;
}

float randomValue(std::mt19937& random) {
  const int kind = std::uniform_int_distribution<int>(0, 9)(random);
  if (kind == 0) return 0.0f;
  if (kind == 1) return static_cast<float>(std::uniform_int_distribution<int>(-100000, 100000)(random));
  const double mantissa = std::uniform_real_distribution<double>(1.0, 10.0)(random);
  const int exponent = std::uniform_int_distribution<int>(-30, 30)(random);
  const double sign = std::uniform_int_distribution<int>(0, 1)(random) ? -1.0 : 1.0;
  return static_cast<float>(sign * mantissa * std::pow(10.0, exponent));
}

DataTable randomTable(std::mt19937& random, int columns) {
  DataTable table;
  table.fileId = "RANDOM";
  for (int i = 0; i < columns; ++i) table.columnIds.push_back(randomIdentifier(random));
  const int records = std::uniform_int_distribution<int>(0, 4)(random);
  for (int k = 0; k < records; ++k) {
    DataRow row = makeRow(randomIdentifier(random), randomIdentifier(random),
                          std::uniform_int_distribution<std::int32_t>(-9999999, 99999999)(random),
                          std::uniform_int_distribution<std::int32_t>(-9999999, 99999999)(random), {}, "");
    row.leadingWord = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));
    for (int j = 0; j < columns; ++j) {
      row.values.push_back(randomValue(random));
      row.codes += codeLetters[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
    }
    table.rows.push_back(row);
  }
  return table;
}


// An integer right-justified in its field: blanks, then an optional minus
// and digits.
void expectInteger(const std::string& field, long expected, const std::string& where) {
  static const std::regex shape{R"( *-?\d+)"};
  EXPECT_TRUE(std::regex_match(field, shape)) << where << ": '" << field << "'";
  EXPECT_EQ(std::strtol(field.c_str(), nullptr, 10), expected) << where;
}

// E15.8 of a 32-bit real: right-justified ".dddddddd0E+ee", at most 7
// significant digits, within half a unit of the seventh digit.
void expectExponentField(const std::string& field, float value, const std::string& where) {
  static const std::regex shape{R"( +-?\.(\d{7})0E([+-]\d\d))"};
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(field, parts, shape)) << where << ": '" << field << "'";
  ASSERT_EQ(field.size(), 15u) << where;
  if (value == 0.0f) {
    EXPECT_EQ(field, "  .00000000E+00") << where;
    return;
  }
  EXPECT_NE(parts[1].str()[0], '0') << where << ": mantissa not normalised: " << field;
  const int exponent = std::stoi(parts[2].str());
  const double shown = std::strtod(field.c_str(), nullptr);
  EXPECT_EQ(shown < 0, value < 0) << where;
  EXPECT_LE(std::fabs(shown - value), 0.5000001 * std::pow(10.0, exponent - 7)) << where << ": " << field
                                                                                << " for " << value;
}

class WholeFileProperty : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::mt19937 random(20240u + static_cast<unsigned>(GetParam()));
    table = randomTable(random, GetParam());
  }
  DataTable table;
};

TEST_P(WholeFileProperty, ChrFileParsesBackToTheData) {
  const int n = GetParam();
  const auto lines = splitCrLf(runWriter(Format::chr, table).file);
  const std::size_t records = table.rows.size();
  const std::size_t blockLines = n == 0 ? 1 : n;
  ASSERT_EQ(lines.size(), 1 + blockLines + records * (1 + blockLines) + 1);

  std::size_t at = 0;
  ASSERT_EQ(lines[at].size(), 9u);
  expectInteger(lines[at].substr(0, 5), static_cast<long>(records), "record count");
  EXPECT_EQ(lines[at][5], ',');
  expectInteger(lines[at].substr(6, 3), n, "column count");
  ++at;
  if (n == 0) {
    EXPECT_EQ(lines[at++], "");
  }
  for (int i = 0; i < n; ++i) EXPECT_EQ(lines[at++], ident(table.columnIds[i])) << "column " << i;

  for (std::size_t k = 0; k < records; ++k) {
    const DataRow& row = table.rows[k];
    const std::string& line = lines[at++];
    const std::string where = "record " + std::to_string(k + 1);
    ASSERT_EQ(line.size(), 41u) << where;
    expectInteger(line.substr(0, 5), static_cast<long>(k + 1), where);
    EXPECT_EQ(line.substr(5, 1) + line.substr(14, 1) + line.substr(23, 1) + line.substr(32, 1), ",,,,");
    EXPECT_EQ(line.substr(6, 8), ident(row.primaryId)) << where;
    EXPECT_EQ(line.substr(15, 8), ident(row.secondaryId)) << where;
    expectInteger(line.substr(24, 8), row.latitude, where + " latitude");
    expectInteger(line.substr(33, 8), row.longitude, where + " longitude");
    if (n == 0) {
      EXPECT_EQ(lines[at++], "") << where;
    }
    for (int j = 0; j < n; ++j) {
      const std::string& valueLine = lines[at++];
      const std::string whereValue = where + " column " + std::to_string(j + 1);
      ASSERT_EQ(valueLine.size(), 17u) << whereValue;
      expectExponentField(valueLine.substr(0, 15), row.values[j], whereValue);
      EXPECT_EQ(valueLine[15], ',') << whereValue;
      EXPECT_EQ(valueLine[16], row.codes[j]) << whereValue;
    }
  }
  EXPECT_EQ(lines[at], "\x1A");
}

TEST_P(WholeFileProperty, CmnFileParsesBackToTheData) {
  const int n = GetParam();
  const auto lines = splitCrLf(runWriter(Format::cmn, table).file);
  const std::size_t records = table.rows.size();
  const std::size_t blockLines = n == 0 ? 1 : (n + 3) / 4;
  ASSERT_EQ(lines.size(), 1 + blockLines + records * (1 + blockLines));

  std::size_t at = 0;
  ASSERT_EQ(lines[at].size(), 9u);
  expectInteger(lines[at].substr(0, 5), static_cast<long>(records), "record count");
  EXPECT_EQ(lines[at][5], ' ');
  expectInteger(lines[at].substr(6, 3), n, "column count");
  ++at;

  // Entries of `width` characters, four to a line; the last line holds the
  // rest, and no column count gives an empty line.
  const auto entries = [&](std::size_t width, const std::string& where) {
    std::vector<std::string> found;
    for (std::size_t line = 0; line < blockLines; ++line) {
      const std::string& text = lines[at++];
      const std::size_t expectedEntries = std::min<std::size_t>(4, n - 4 * line);
      EXPECT_EQ(text.size(), expectedEntries * width) << where << " line " << line;
      for (std::size_t e = 0; e + width <= text.size(); e += width) found.push_back(text.substr(e, width));
    }
    return found;
  };

  const auto ids = entries(9, "identifiers");
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) EXPECT_EQ(ids[i], " " + ident(table.columnIds[i])) << "column " << i;

  for (std::size_t k = 0; k < records; ++k) {
    const DataRow& row = table.rows[k];
    const std::string& line = lines[at++];
    const std::string where = "record " + std::to_string(k + 1);
    ASSERT_EQ(line.size(), 40u) << where;
    expectInteger(line.substr(0, 5), static_cast<long>(k + 1), where);
    EXPECT_EQ(line.substr(5, 1) + line.substr(14, 1) + line.substr(31, 1), "   ") << where;
    EXPECT_EQ(line.substr(6, 8), ident(row.primaryId)) << where;
    EXPECT_EQ(line.substr(15, 8), ident(row.secondaryId)) << where;
    expectInteger(line.substr(23, 8), row.latitude, where + " latitude");
    expectInteger(line.substr(32, 8), row.longitude, where + " longitude");
    const auto values = entries(17, where);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(n)) << where;
    for (int j = 0; j < n; ++j) {
      const std::string whereValue = where + " column " + std::to_string(j + 1);
      EXPECT_EQ(values[j][0], ' ') << whereValue;
      expectExponentField(values[j].substr(1, 15), row.values[j], whereValue);
      EXPECT_EQ(values[j][16], row.codes[j]) << whereValue;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryColumnCount, WholeFileProperty, ::testing::Range(0, 101));

}  // namespace
}  // namespace vnt::testing
