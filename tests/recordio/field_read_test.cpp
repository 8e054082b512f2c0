// Input conversion: typed lines read under a layout into integers, reals and
// fixed-length text.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "recordio/field_read.h"
#include "recordio/layout_engine.h"

namespace vnt {
namespace {

std::optional<std::int16_t> readI6(std::string_view line) {
  static const Layout layout("I6");
  std::int16_t value = -999;
  const InputTarget target(value);
  if (readFields(layout.parsed(), line, std::span(&target, 1)) != ReadOutcome::ok) return std::nullopt;
  return value;
}

std::optional<float> readF(std::string_view line, const char* descriptor = "F10.0") {
  const Layout layout = Layout::fromRuntimeText(descriptor);
  float value = -999.0f;
  const InputTarget target(value);
  if (readFields(layout.parsed(), line, std::span(&target, 1)) != ReadOutcome::ok) return std::nullopt;
  return value;
}

TEST(FieldRead, IntegersUnderBN) {
  struct Case {
    const char* line;
    std::optional<std::int16_t> value;
  } cases[] = {
      {"  12  ", 12},  {"1 2", 12},      {"12,5", 12},    {"", 0},           {"      ", 0},
      {"\t1\t2", 12},  {"-5", -5},       {"+7", 7},       {"-32768", -32768}, {"32767", 32767},
      {"#FF", 255},    {"2#101", 5},     {"-#10", -16},   {"36#Z", 35},      {"16#ff", 255},
      {"1234567", std::nullopt},  // the field is the first six characters: 123456, too large
      {"12A", std::nullopt},     {"1.5", std::nullopt},   {"99999", std::nullopt}, {"32768", std::nullopt},
      {"1-2", std::nullopt},     {"-", std::nullopt},     {"#", std::nullopt},     {"37#1", std::nullopt},
      {"1#1", std::nullopt},     {"2#102", std::nullopt}, {"Y", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readI6(c.line), c.value) << '"' << c.line << '"';
}

TEST(FieldRead, ThirtyTwoBitIntegers) {
  std::int64_t value = 0;
  EXPECT_TRUE(readIntegerField("123456", INT32_MIN, INT32_MAX, value));
  EXPECT_EQ(value, 123456);
  EXPECT_TRUE(readIntegerField("-2147483648", INT32_MIN, INT32_MAX, value));
  EXPECT_EQ(value, INT32_MIN);
  EXPECT_FALSE(readIntegerField("99999999999999999999", INT32_MIN, INT32_MAX, value));
}

TEST(FieldRead, RealsInF10_0) {
  struct Case {
    const char* line;
    std::optional<float> value;
  } cases[] = {
      {"3", 3.0f},        {"3.", 3.0f},          {"-.5", -0.5f},          {"1E3", 1000.0f},
      {"1.5D2", 150.0f},  {"2+3", 2000.0f},      {"", 0.0f},              {"  ", 0.0f},
      {"1.5e-1", 0.15f},  {"1.5d+1", 15.0f},     {"2-1", 0.2f},           {"1 . 5", 1.5f},
      {"12,5", 12.0f},    {"0.000", 0.0f},       {"1E-50", 0.0f},         {"3.4E38", 3.4e38f},
      {"1.5E", std::nullopt}, {"ABC", std::nullopt}, {"1E40", std::nullopt}, {".", std::nullopt},
      {"1.5.2", std::nullopt}, {"1E+", std::nullopt}, {"E3", std::nullopt},  {"1.5E3X", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readF(c.line), c.value) << '"' << c.line << '"';
}

TEST(FieldRead, ImpliedDecimalsWithoutAPoint) {
  EXPECT_EQ(readF("123", "F10.2"), 1.23f);
  EXPECT_EQ(readF("1.5", "F10.2"), 1.5f);
  EXPECT_EQ(readF("5E1", "F10.2"), 0.5f);
}

TEST(FieldRead, TextIntoFixedLengthVariables) {
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  std::array<char, 32> name;
  const Layout a("A");
  {
    const InputTarget t(name);
    ASSERT_EQ(readFields(a.parsed(), forty, std::span(&t, 1)), ReadOutcome::ok);
    EXPECT_EQ(std::string(name.data(), 32), forty.substr(0, 32));
    ASSERT_EQ(readFields(a.parsed(), "", std::span(&t, 1)), ReadOutcome::ok);
    EXPECT_EQ(std::string(name.data(), 32), std::string(32, ' '));
    ASSERT_EQ(readFields(a.parsed(), " a, b\tc", std::span(&t, 1)), ReadOutcome::ok);
    EXPECT_EQ(std::string(name.data(), 7), " a, b\tc");
  }
  std::array<char, 4> small;
  const InputTarget t(small);
  ASSERT_EQ(readFields(Layout("A8").parsed(), "ABCDEFGH", std::span(&t, 1)), ReadOutcome::ok);
  EXPECT_EQ(std::string(small.data(), 4), "EFGH");
  ASSERT_EQ(readFields(Layout("A2").parsed(), "ABCDEFGH", std::span(&t, 1)), ReadOutcome::ok);
  EXPECT_EQ(std::string(small.data(), 4), "AB  ");
  ASSERT_EQ(readFields(Layout("A1").parsed(), "yes", std::span(&t, 1)), ReadOutcome::ok);
  EXPECT_EQ(std::string(small.data(), 4), "y   ");
}

TEST(FieldRead, SeveralFieldsMovesAndCommas) {
  std::int16_t i = 0;
  float f = 0;
  std::array<char, 4> s;
  const InputTarget targets[] = {InputTarget(i), InputTarget(f), InputTarget(s)};
  ASSERT_EQ(readFields(Layout("I3, F5.1, A4").parsed(), "12,3.5,ABCD", targets), ReadOutcome::ok);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(f, 3.5f);
  EXPECT_EQ(std::string(s.data(), 4), "ABCD");
  ASSERT_EQ(readFields(Layout("T4, I2, 2X, F2.0, A").parsed(), "xxx42yy7 Q", targets), ReadOutcome::ok);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(f, 7.0f);
  EXPECT_EQ(std::string(s.data(), 4), "Q   ");
  // The failing field is reported with its kind.
  EXPECT_EQ(readFields(Layout("I3, F5.1, A4").parsed(), "1,X", targets), ReadOutcome::invalidReal);
  EXPECT_EQ(readFields(Layout("I3, F5.1, A4").parsed(), "X", targets), ReadOutcome::invalidInteger);
}

TEST(FieldRead, RunningPastTheLayoutWantsAnotherLine) {
  std::int16_t a = 0, b = 0;
  const InputTarget targets[] = {InputTarget(a), InputTarget(b)};
  EXPECT_EQ(readFields(Layout("I3").parsed(), "1", targets), ReadOutcome::endOfInput);
}

}  // namespace
}  // namespace vnt
