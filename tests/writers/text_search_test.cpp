#include <gtest/gtest.h>

#include <string>

#include "writers/text_search.h"

namespace vnt {
namespace {

struct CaseCase {
  std::string text;
  std::int16_t length;
  std::int16_t mode;
  std::string result;
};

class ConvertCase : public ::testing::TestWithParam<CaseCase> {};

TEST_P(ConvertCase, ChangesOnlyLettersWithinTheLength) {
  std::string text = GetParam().text;
  convertCase(text.data(), GetParam().length, GetParam().mode);
  EXPECT_EQ(text, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ConvertCase,
    ::testing::Values(CaseCase{"lat-Long 9z", 11, 1, "LAT-LONG 9Z"}, CaseCase{"LAT-Long 9Z", 11, 2, "lat-long 9z"},
                      CaseCase{"abcdef", 3, 1, "ABCdef"}, CaseCase{"abc", 0, 1, "abc"},
                      CaseCase{"abc", -1, 1, "abc"}, CaseCase{"abc", 3, 3, "abc"},
                      CaseCase{"abc", 3, 0, "abc"},
                      // Bytes beyond ASCII and the neighbours of the letter ranges stay.
                      CaseCase{"`{@[\xE4\x84", 6, 1, "`{@[\xE4\x84"},
                      CaseCase{"`{@[\xC4\x8E", 6, 2, "`{@[\xC4\x8E"}));

struct PatternCase {
  std::string text;
  std::string pattern;
  char wildcard;
  std::int16_t position;
};

class FindPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FindPattern, GivesTheFirstMatchingPosition) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(findPattern(c.text.data(), static_cast<std::int32_t>(c.text.size()), c.pattern.data(),
                        static_cast<std::int16_t>(c.pattern.size()), c.wildcard),
            c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindPattern,
    ::testing::Values(PatternCase{"CU      LAT     LONG    ", "LAT", ' ', 9},
                      PatternCase{"CU      LAT     LONG    ", "LONG", ' ', 17},
                      PatternCase{"LATLAT", "LAT", ' ', 1},             // first occurrence
                      PatternCase{"XXXXXXXLAT", "LAT", ' ', 8},         // at the last candidate
                      PatternCase{"CU      PB      ", "LAT", ' ', 0},   // none
                      PatternCase{"LA", "LAT", ' ', -1},                // pattern longer than text
                      PatternCase{"LAT", "LAT", ' ', 1},                // text exactly the pattern
                      PatternCase{"LAT", " AT", ' ', -2},               // leading wildcard
                      PatternCase{"LOT LAT", "L?T", '?', 1},            // wildcard inside
                      PatternCase{"lat", "LAT", ' ', 0}));              // case counts

}  // namespace
}  // namespace vnt
