// The layout engine on its own: parsing, the walk over values into records
// (restart point, values that run out, moves, "/" and the trailing
// backslash) and character buffers.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "recordio/layout_engine.h"
#include "recordio/text_io.h"

namespace vnt {
namespace {

struct Captured {
  std::vector<std::string> records;
  bool lastKeptOpen = false;
};

class CaptureSink : public RecordSink {
 public:
  explicit CaptureSink(Captured& out) : out_(out) {}
  void endRecord(RecordBuilder& record, bool keepOpen) override {
    out_.records.emplace_back(record.view());
    out_.lastKeptOpen = keepOpen;
  }

 private:
  Captured& out_;
};

// Runs one write; each element of `parts` is one put().
Captured runParts(const Layout& layout, const std::vector<std::vector<Value>>& parts) {
  Captured out;
  CaptureSink sink(out);
  std::string storage;
  RecordBuilder record(storage);
  LayoutRun write(layout.parsed(), record, sink);
  for (const auto& part : parts) write.put(part);
  write.finish();
  return out;
}

Captured run(const Layout& layout, const std::vector<Value>& values) {
  return runParts(layout, std::vector<std::vector<Value>>{values});
}

using Records = std::vector<std::string>;

TEST(LayoutParse, ItemsAndRepeatsExpand) {
  const Layout layout(R"(I5, ",", 2A8, 3X, T20, 2(F6.2, 'it''s'), E15.8, A, /, BN, \)");
  const auto& items = layout.parsed().items;
  using K = LayoutItem::Kind;
  const std::vector<K> kinds = {K::integer, K::literal,  K::text,    K::text,     K::skip,     K::tab,
                                K::fixed,   K::literal,  K::fixed,   K::literal,  K::exponent, K::text,
                                K::endRecord, K::blankNull, K::keepOpen};
  ASSERT_EQ(items.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(items[i].kind, kinds[i]) << i;
  EXPECT_EQ(items[4].width, 3);
  EXPECT_EQ(items[5].width, 20);
  EXPECT_EQ(layout.parsed().literal(items[7]), "it's");
  EXPECT_FALSE(items[11].hasWidth);
  EXPECT_EQ(layout.parsed().restart, 6u);
}

TEST(LayoutParse, NotationErrorsAreRefused) {
  for (const char* bad : {"I", "F10", "E15.0", "A0", "2(I3", "I3)", "\"open", "Q5", "T", "0I3", "()", "3T5", "B"}) {
    EXPECT_THROW(Layout::fromRuntimeText(bad), std::invalid_argument) << bad;
  }
}

TEST(LayoutWrite, LiteralAfterTheLastFieldIsStillWritten) {
  EXPECT_EQ(run(Layout(R"(E14.7, ", ")"), {12.5f}).records, Records({"  .1250000E+02, "}));
}

TEST(LayoutWrite, RestartGivesOneRecordPerPass) {
  EXPECT_EQ(run(Layout(R"(E14.7, ", ")"), {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}).records.size(), 5u);

  std::vector<Value> values;
  const char* names[] = {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC"};
  for (int i = 1; i <= 12; ++i) {
    values.emplace_back(static_cast<std::int16_t>(i));
    values.emplace_back(names[i % 3]);
  }
  const Captured c = run(Layout(R"(5(1X, I2, ") ", A8))"), values);
  ASSERT_EQ(c.records.size(), 3u);
  EXPECT_EQ(c.records[0], "  1) BBBBBBBB  2) CCCCCCCC  3) AAAAAAAA  4) BBBBBBBB  5) CCCCCCCC");
  // The last record has two entries and no trailing blank from the move
  // that follows them.
  EXPECT_EQ(c.records[2], " 11) CCCCCCCC 12) AAAAAAAA");
}

TEST(LayoutWrite, RestartIsAtTheLastOutermostGroup) {
  std::vector<Value> values;
  for (std::int16_t i = 1; i <= 10; ++i) values.emplace_back(i);
  EXPECT_EQ(run(Layout("I1, 2(I2), 3(I3)"), values).records, Records({"1 2 3  4  5  6", "  7  8  9", " 10"}));
  EXPECT_EQ(run(Layout("\"N\", I2"), {std::int16_t{1}, std::int16_t{2}}).records, Records({"N 1", "N 2"}));
}

TEST(LayoutWrite, MovesWriteOnlyWhenACharacterFollows) {
  struct Case {
    const char* layout;
    std::vector<Value> values;
    const char* record;
  } cases[] = {
      {R"(T1, "AB", T12, "CD")", {}, "AB         CD"},
      {R"("AB", 3X)", {}, "AB"},
      {"I2, 3X, I2", {std::int16_t{7}}, " 7"},
      {R"(I2, 3X, ";")", {std::int16_t{7}}, " 7   ;"},
      {R"("ABCDEF", T3, "x")", {}, "ABxDEF"},
      {R"(T5, "x", T2, "y")", {}, " y  x"},
      {R"(6X, "TEXT")", {}, "      TEXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(Layout::fromRuntimeText(c.layout), c.values).records, Records({c.record})) << c.layout;
}

TEST(LayoutWrite, ValuesRunningOutStopAtTheNextField) {
  // Everything up to the next data descriptor is carried out, then the
  // record ends.
  EXPECT_EQ(run(Layout(R"(I2, ",", I2, ",", I2)"), {std::int16_t{1}}).records, Records({" 1,"}));
  EXPECT_EQ(run(Layout(R"(I2, "/", /, "X")"), {std::int16_t{1}}).records, Records({" 1/", "X"}));
  // No values at all: the record before the first field still ends.
  EXPECT_EQ(run(Layout(R"(E15.8, ",", A1)"), {}).records, Records({""}));
  EXPECT_EQ(run(Layout(R"("N=", I3)"), {}).records, Records({"N="}));
}

TEST(LayoutWrite, SlashEndsRecords) {
  EXPECT_EQ(run(Layout(R"(/, " DO YOU WANT TO CREATE:")"), {}).records, Records({"", " DO YOU WANT TO CREATE:"}));
  EXPECT_EQ(run(Layout(R"("A"/"B"//)"), {}).records, Records({"A", "B", "", ""}));
}

TEST(LayoutWrite, TrailingBackslashKeepsTheLineOpen) {
  EXPECT_TRUE(run(Layout(R"(" ENTER ROOT: ", \)"), {}).lastKeptOpen);
  EXPECT_FALSE(run(Layout(R"(" ENTER ROOT: ")"), {}).lastKeptOpen);
  EXPECT_FALSE(run(Layout(R"(\, " TEXT")"), {}).lastKeptOpen);
  EXPECT_TRUE(run(Layout(R"(A, \)"), {"PROMPT"}).lastKeptOpen);
}

TEST(LayoutWrite, ValuesInParts) {
  const Layout layout(R"(E14.7, ", ")");
  EXPECT_EQ(runParts(layout, std::vector<std::vector<Value>>{{1.0f}, {2.0f}, {}}).records,
            Records({"  .1000000E+01, ", "  .2000000E+01, "}));
  const Layout line(R"(I5, ",", A8, ",", A8)");
  EXPECT_EQ(runParts(line, std::vector<std::vector<Value>>{{std::int16_t{1}}, {"S0001", "A"}}).records,
            Records({"    1,   S0001,       A"}));
}

TEST(LayoutWrite, ProgrammingFaultsAreRefused) {
  EXPECT_THROW(run(Layout("I5"), {1.5f}), std::invalid_argument);
  EXPECT_THROW(run(Layout("F5.1"), {"text"}), std::invalid_argument);
  EXPECT_THROW(run(Layout("A8"), {std::int16_t{1}}), std::invalid_argument);
  EXPECT_THROW(run(Layout("\"no fields\""), {std::int16_t{1}}), std::invalid_argument);
}

TEST(LayoutWrite, SixtyFourBitRealsAndThirtyTwoBitIntegers) {
  EXPECT_EQ(run(Layout("F10.3, I12"), {2.5, std::int32_t{-1053015}}).records, Records({"     2.500    -1053015"}));
}

// --- Character buffers ------------------------------------------------------------------

TEST(CharacterBuffer, FilledWithBlanksAfterTheRecord) {
  std::array<char, 16> buffer;
  buffer.fill('?');
  writeBuffer(buffer, Layout("E14.7"), 12.5f);
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "  .1250000E+02  ");
  writeBuffer(buffer, Layout("\"AB\""));
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "AB              ");
}

int failureCode(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.operation, Operation::write);
    return failure.code;
  }
  return 0;
}

TEST(CharacterBuffer, OverrunFails6600) {
  std::array<char, 10> buffer{};
  EXPECT_EQ(failureCode([&] { writeBuffer(buffer, Layout("E14.7"), 1.0f); }), 6600);
  EXPECT_EQ(failureCode([&] { writeBuffer(buffer, Layout("I5, I6"), std::int16_t{1}, std::int16_t{2}); }), 6600);
  EXPECT_EQ(failureCode([&] { writeBuffer(buffer, Layout(R"("A", /, "B")")); }), 6600);
  EXPECT_EQ(failureCode([&] { writeBuffer(buffer, Layout("I5, I5"), std::int16_t{1}, std::int16_t{2}); }), 0);
}

}  // namespace
}  // namespace vnt
