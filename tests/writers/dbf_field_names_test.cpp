// dBASE field names from column identifiers: the significant length, the
// search of the allowed characters, the name itself for every byte value,
// and the numbering that keeps the names of one table apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "writers/dbf_field_names.h"

namespace vnt {
namespace {

Ident ident(std::string_view text, char pad = ' ') {
  Ident id;
  id.fill(pad);
  std::copy_n(text.begin(), std::min(text.size(), id.size()), id.begin());
  return id;
}

std::string shown(const Ident& id) {
  std::string text;
  for (const char c : id) text += c == '\0' ? std::string("<0>") : std::string(1, c);
  return text;
}

struct LengthCase {
  std::string text;  // 8 bytes
  std::int16_t length;
};

class SignificantLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SignificantLength, IsThePositionOfTheLastCharacterThatIsNeitherBlankNorNul) {
  EXPECT_EQ(significantLength(ident(GetParam().text)), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignificantLength,
                         ::testing::Values(LengthCase{"ABC     ", 3}, LengthCase{"ABCDEFGH", 8},
                                           LengthCase{"        ", 0}, LengthCase{std::string(8, '\0'), 0},
                                           LengthCase{std::string("A  \0 \0  ", 8), 1},
                                           LengthCase{" A      ", 2}, LengthCase{std::string("\0A", 2), 2}));

TEST(SearchSortedTable, FindsExactlyTheAllowedCharactersAtTheirPositions) {
  const std::string_view table(fieldNameCharacters, fieldNameCharacterCount);
  for (int code = 0; code < 256; ++code) {
    const char key = static_cast<char>(code);
    const std::size_t at = table.find(key);
    const std::int16_t expected = at == std::string_view::npos ? 0 : static_cast<std::int16_t>(at + 1);
    EXPECT_EQ(searchSortedTable(fieldNameCharacterCount, key, fieldNameCharacters), expected) << code;
  }
}

TEST(SearchSortedTable, WorksForShortTablesAndFindsNothingInAnEmptyOne) {
  for (const std::string_view table : {"M", "AM", "AMZ", "\x01\x7F\x80\xFF"}) {
    const auto count = static_cast<std::int16_t>(table.size());
    for (int code = 0; code < 256; ++code) {
      const char key = static_cast<char>(code);
      const std::size_t at = table.find(key);
      const std::int16_t expected = at == std::string_view::npos ? 0 : static_cast<std::int16_t>(at + 1);
      EXPECT_EQ(searchSortedTable(count, key, table.data()), expected) << table << " " << code;
    }
  }
  EXPECT_EQ(searchSortedTable(0, 'A', "A"), 0);
}

struct NameCase {
  std::string identifier;  // 8 bytes
  std::string name;        // 8 bytes, NULs included
};

class MakeDbfFieldName : public ::testing::TestWithParam<NameCase> {};

TEST_P(MakeDbfFieldName, ConvertsInPlace) {
  Ident id = ident(GetParam().identifier);
  makeDbfFieldName(id);
  EXPECT_EQ(shown(id), shown(ident(GetParam().name, '\0')));
}

const std::string nul(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeDbfFieldName,
    ::testing::Values(NameCase{"ph      ", "PH"},
                      NameCase{"2ND_SAMP", "XND_SAMP"},  // replaced, not shifted
                      NameCase{"_abc    ", "XABC"},
                      NameCase{"AS PPM  ", "AS_PPM"}, NameCase{"FE-2O3  ", "FE_2O3"},
                      NameCase{"AS-1    ", "AS_1"}, NameCase{"as.1    ", "AS_1"},
                      NameCase{"ABCDEFGH", "ABCDEFGH"},  // no NUL
                      NameCase{"        ", "X"},
                      NameCase{std::string(8, '\0'), "X"},
                      NameCase{"PRIME_ID", "PRIME_ID"},
                      NameCase{"a" + nul + "b     ", "A_B"},  // a NUL inside the name
                      NameCase{"ab" + nul + nul + "    ", "AB"},
                      NameCase{"Zn ppm  ", "ZN_PPM"},
                      NameCase{"\x80\xE4u     ", "X_U"},  // beyond ASCII: not letters
                      NameCase{" lat    ", "XLAT"}));     // a leading blank is replaced

// Every byte value as the first character, followed by "BC".
TEST(MakeDbfFieldName, FirstCharacterOfEveryByteValue) {
  for (int code = 0; code < 256; ++code) {
    Ident id = ident(std::string(1, static_cast<char>(code)) + "BC");
    makeDbfFieldName(id);
    char first = 'X';
    if (code >= 'A' && code <= 'Z') first = static_cast<char>(code);
    if (code >= 'a' && code <= 'z') first = static_cast<char>(code - 32);
    EXPECT_EQ(shown(id), shown(ident(std::string(1, first) + "BC", '\0'))) << code;
  }
}

// Every byte value inside a name ("A", byte, "C") and at its end ("A", byte).
TEST(MakeDbfFieldName, LaterCharactersOfEveryByteValue) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    char kept = '_';
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == '_') kept = c;
    if (code >= 'a' && code <= 'z') kept = static_cast<char>(code - 32);

    Ident inside = ident(std::string("A") + c + "C");
    makeDbfFieldName(inside);
    EXPECT_EQ(shown(inside), shown(ident(std::string("A") + kept + "C", '\0'))) << code;

    Ident last = ident(std::string("A") + c);
    makeDbfFieldName(last);
    const bool trailing = code == ' ' || code == 0;
    EXPECT_EQ(shown(last), shown(ident(trailing ? std::string("A") : std::string("A") + kept, '\0'))) << code;
  }
}

// --- Distinct names --------------------------------------------------------------

const std::vector<Ident> fixedNames = {ident("PRIME_ID", '\0'), ident("SECND_ID", '\0'), ident("LAT_DMS", '\0'),
                                       ident("LON_DMS", '\0')};

struct DistinctCase {
  std::vector<std::string> names;
  std::vector<std::string> distinct;
};

class MakeFieldNamesDistinct : public ::testing::TestWithParam<DistinctCase> {};

TEST_P(MakeFieldNamesDistinct, NumbersEveryNameAnEarlierFieldHas) {
  std::vector<Ident> names;
  for (const auto& name : GetParam().names) names.push_back(ident(name, '\0'));
  makeFieldNamesDistinct(fixedNames, names);
  std::vector<std::string> result;
  for (const Ident& name : names) result.push_back(shown(name));
  std::vector<std::string> expected;
  for (const auto& name : GetParam().distinct) expected.push_back(shown(ident(name, '\0')));
  EXPECT_EQ(result, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeFieldNamesDistinct,
    ::testing::Values(
        DistinctCase{{"CU", "PB", "ZN"}, {"CU", "PB", "ZN"}},  // already distinct: untouched
        DistinctCase{{"AS_1", "AS_1", "AS_12"}, {"AS_1", "AS_12", "AS_122"}},
        DistinctCase{{"PRIME_ID"}, {"PRIME_I2"}},  // a fixed name: 8 characters less one for the digit
        DistinctCase{{"LAT_DMS", "LAT_DMS", "LON_DMS"}, {"LAT_DMS2", "LAT_DMS3", "LON_DMS2"}},
        DistinctCase{{"A12", "A1", "A1"}, {"A12", "A1", "A13"}},  // A12 is taken by an earlier field
        DistinctCase{{"A", "A2", "A"}, {"A", "A2", "A3"}},
        DistinctCase{{"X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X"},
                     {"X", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10", "X11"}},
        DistinctCase{{"ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH",
                      "ABCDEFGH", "ABCDEFGH", "ABCDEFGH"},
                     {"ABCDEFGH", "ABCDEFG2", "ABCDEFG3", "ABCDEFG4", "ABCDEFG5", "ABCDEFG6", "ABCDEFG7",
                      "ABCDEFG8", "ABCDEFG9", "ABCDEF10"}}));

TEST(MakeFieldNamesDistinct, AHundredEqualNamesEndDistinctAndValid) {
  for (const std::string_view name : {"A", "PRIME_ID", "ABCDEF12", "ABCDEFG1"}) {
    std::vector<Ident> names(100, ident(name, '\0'));
    makeFieldNamesDistinct(fixedNames, names);
    std::set<std::string> seen;
    for (const Ident& fixed : fixedNames) seen.insert(shown(fixed));
    for (const Ident& result : names) {
      EXPECT_TRUE(seen.insert(shown(result)).second) << name << ": " << shown(result) << " twice";
      Ident again = result;
      makeDbfFieldName(again);
      EXPECT_EQ(shown(again), shown(result)) << "not a valid field name";
    }
  }
}

}  // namespace
}  // namespace vnt
