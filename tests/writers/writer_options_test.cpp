// Every writer writes from its options alone: no console, no question. The
// file it writes is the one the dialogue's run writes for the same answers;
// the inputs the dialogue works out (the .KLD headings, the .DBF field names,
// types and date) are the writer's own; options that do not suit the data
// file are refused before anything is written.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"
#include "writers/format_table.h"

namespace vnt::testing {
namespace {

// Identifiers in small letters that give a latitude/longitude guess, values
// with every code.
DataTable optionsTable() {
  DataTable table;
  table.fileId = "OPTIONS";
  table.columnIds = {"cu", "lat", "long", "Zn", "as-1"};
  table.rows = {makeRow("S1", "A1", 401530, -1052215, {12.5f, 40.5f, 105.25f, 0.0f, -3.25f}, " B L*"),
                makeRow("S2", "B2", 401545, -1052230, {0.0f, -41.0f, 106.5f, 1.0E7f, 2.0f}, "BN  G"),
                makeRow("S3", "C3", 401560, -1052245, {7.0f, 42.25f, -107.0f, 0.001f, 0.5f}, "T H  "),
                makeRow("S4", "D4", 401575, -1052260, {-0.5f, 43.0f, 108.0f, 99.0f, 1.0E31f}, "     ")};
  return table;
}

const OutputFormat& formatNamed(const std::string& name) {
  const OutputFormat* format = formatByCommandName(standardFormats(), name);
  if (format == nullptr) throw std::logic_error("no format " + name);
  return *format;
}

struct OptionsCase {
  std::string format;   // command-line name
  std::string answers;  // the dialogue's answers for the same file
  std::function<std::any(WriterItems&)> options;
};

void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.format; }

class WriterFromOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(WriterFromOptions, WritesTheDialoguesFileWithoutTouchingTheConsole) {
  const OptionsCase& c = GetParam();
  const DataTable table = optionsTable();
  const OutputFormat& format = formatNamed(c.format);

  const OptionsRun run = writeFromOptions(format, table, c.options);
  EXPECT_EQ(run.failureCode, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_FALSE(run.consoleRead);
  EXPECT_EQ(run.progressCalls, static_cast<int>(table.rows.size()));
  EXPECT_EQ(run.progressFinished, 0) << "the progress is finished by whoever closes the output";

  const WriterRun dialogue = runWriter(static_cast<Format>(format.menuKey - '0'), table, c.answers);
  ASSERT_EQ(dialogue.failureCode, 0);
  EXPECT_FALSE(run.file.empty());
  EXPECT_EQ(run.file, dialogue.file);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, WriterFromOptions,
    ::testing::Values(
        OptionsCase{"dat", "2\n4\n1\n", [](WriterItems&) { return std::any(DatOptions{{4, 1}}); }},
        OptionsCase{"chr", "", [](WriterItems&) { return std::any(ChrOptions{}); }},
        OptionsCase{"cmn", "", [](WriterItems&) { return std::any(CmnOptions{}); }},
        OptionsCase{"dif", "Y\nN\nY\n", [](WriterItems&) { return std::any(DifOptions{true, false, true}); }},
        OptionsCase{"epa", "2\n4\n4\nY\n", [](WriterItems&) { return std::any(EpaOptions{{4, 4}, true}); }},
        // The guess (columns 2 and 3) confirmed; the headings in capitals.
        OptionsCase{"kld", "Y\n2\n4\n1\nN\nY\nRUN 7\n",
                    [](WriterItems&) {
                      return std::any(
                          KldOptions{2, 3, {4, 1}, {identOf("ZN"), identOf("CU")}, false, true, "RUN 7"});
                    }},
        // Latitude, longitude and Z; western, southern.
        OptionsCase{"qnt", "3\nY\n1\n2\n4\n",
                    [](WriterItems&) {
                      return std::any(QntOptions{QntContent::latLongValue, 2, 3, 4, true, true});
                    }},
        OptionsCase{"dbf", "Y\n",
                    [](WriterItems& items) {
                      DbfFirstPass pass = scanQualifiedColumns(items);
                      return std::any(DbfOptions{true, dbfFieldNames(items), pass.fieldTypes, pass.fieldDecimals,
                                                 harnessDate});
                    }}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return info.param.format; });

// What the dialogue works out is an input like any other: the writer writes
// the headings, names, types and date it is given.
TEST(WriterFromOptions, TheKeldorHeadingsAreTheWritersInput) {
  const OptionsRun run = writeFromOptions(formatNamed("kld"), optionsTable(), [](WriterItems& items) {
    EXPECT_EQ(keldorHeadings(items, {4, 5}), (std::vector<Ident>{identOf("ZN"), identOf("AS-1")}));
    return std::any(KldOptions{2, 3, {4, 5}, {identOf("zinc"), identOf("As-1")}, true, false, "R"});
  });
  ASSERT_EQ(run.failureCode, 0);
  const std::vector<std::string> lines = splitCrLf(run.file);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[2].ends_with(R"("zinc    "   "As-1    ")")) << lines[2];
}

TEST(WriterFromOptions, TheDbfFieldNamesTypesAndDateAreTheWritersInput) {
  const OptionsRun run = writeFromOptions(formatNamed("dbf"), optionsTable(), [](WriterItems& items) {
    EXPECT_EQ(dbfFieldNames(items), (std::vector<Ident>{{'C', 'U', 0, 0, 0, 0, 0, 0},
                                                        {'L', 'A', 'T', 0, 0, 0, 0, 0},
                                                        {'L', 'O', 'N', 'G', 0, 0, 0, 0},
                                                        {'Z', 'N', 0, 0, 0, 0, 0, 0},
                                                        {'A', 'S', '_', '1', 0, 0, 0, 0}}));
    const DbfFirstPass pass = scanQualifiedColumns(items);
    EXPECT_EQ(pass.fieldTypes, (std::vector<char>{'C', 'C', 'C', 'C', 'C'}));
    // Column 4 holds 1.0E7, column 5 1.0E31, which no field holds.
    EXPECT_EQ(pass.fieldDecimals, (std::vector<int>{5, 5, 5, 3, 5}));
    std::vector<Ident> names = {identOf("ONE"), identOf("TWO"), identOf("THREE"), identOf("FOUR"), identOf("FIVE")};
    return std::any(
        DbfOptions{false, names, {'N', 'C', 'N', 'C', 'N'}, {2, 5, 5, 5, 0}, CalendarDate{1999, 12, 31, 6}});
  });
  ASSERT_EQ(run.failureCode, 0);
  ASSERT_GT(run.file.size(), 32u + 9 * 32);
  EXPECT_EQ(run.file.substr(1, 3), std::string({99, 12, 31}));
  // The fifth descriptor is the first column's: its name, type, length and
  // decimals.
  const auto descriptor = [&](int field) { return run.file.substr(32 + 32 * field, 18); };
  EXPECT_EQ(descriptor(4), std::string("ONE     \0\0\0N\0\0\0\0\x0C\x02", 18));
  EXPECT_EQ(descriptor(5), std::string("TWO     \0\0\0C\0\0\0\0\x0C\0", 18));
  EXPECT_EQ(descriptor(8), std::string("FIVE    \0\0\0N\0\0\0\0\x0C\0", 18));
}

// Options no dialogue gives (columns the file does not have, too many of
// them, a run identifier beyond 80 characters) are a caller's mistake: the
// writer refuses them before it writes anything.
TEST(WriterFromOptions, OptionsThatDoNotSuitTheFileAreRefusedBeforeWriting) {
  struct Refused {
    std::string format;
    std::any options;
  };
  const std::vector<Refused> cases = {
      {"dat", DatOptions{{6}}},
      {"dat", DatOptions{{}}},
      {"dat", DatOptions{{1, 2, 3, 4, 5, 1}}},
      {"epa", EpaOptions{{0}, false}},
      {"kld", KldOptions{2, 9, {}, {}, true, true, "R"}},
      {"kld", KldOptions{2, 3, {1}, {}, true, true, "R"}},
      {"kld", KldOptions{2, 3, {}, {}, true, true, std::string(81, 'R')}},
      {"qnt", QntOptions{QntContent::xyValue, 1, 2, 0, false, false}},
      {"qnt", QntOptions{static_cast<QntContent>(5), 1, 2, 3, false, false}},
      {"dbf", DbfOptions{false, {}, {}, {}, CalendarDate{}}},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.format);
    OptionsRun run;
    EXPECT_THROW(run = writeFromOptions(formatNamed(c.format), optionsTable(), [&](WriterItems&) { return c.options; }),
                 std::invalid_argument);
  }
}

// The wrong options type for a row is refused too, and says so.
TEST(WriterFromOptions, AnotherFormatsOptionsAreRefused) {
  EXPECT_THROW(writeFromOptions(formatNamed("dat"), optionsTable(), [](WriterItems&) { return std::any(ChrOptions{}); }),
               std::bad_any_cast);
}

}  // namespace
}  // namespace vnt::testing
