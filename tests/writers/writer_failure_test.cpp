// A data file with fewer records than its header announces: the record layer
// ends the run at the missing record, and the output keeps every line
// written before it.
#include <gtest/gtest.h>

#include "writer_harness.h"

namespace vnt::testing {
namespace {

struct ShortFileCase {
  Format format;
  std::string typed;
  std::string lastLine;  // the last line of record 2
  std::size_t lines;
};

class ShortDataFile : public ::testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortDataFile, EndsAtTheMissingRecordKeepingTheLinesBefore) {
  DataTable table;
  table.fileId = "SHORT";
  table.columnIds = {"CU", "PB", "ZN"};
  table.rows = {makeRow("S0001", "A", 402530, 1053015, {12.5f, 2.0f, 125.0f}, "LB "),
                makeRow("S0002", "B", 402545, 1053030, {-3.25f, 7.0f, 0.5f}, "   ")};
  table.recordCountOverride = 3;
  const WriterRun run = runWriter(GetParam().format, table, GetParam().typed);
  EXPECT_EQ(run.failureCode, 6501);
  const auto lines = splitCrLf(run.file);
  ASSERT_EQ(lines.size(), GetParam().lines);
  EXPECT_EQ(lines.back(), blanks(GetParam().lastLine));
}

std::string formatName(Format format) {
  static const char* const names[] = {"", "dat", "chr", "cmn", "dif", "epa", "kld", "qnt", "dbf"};
  return names[static_cast<int>(format)];
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ShortDataFile,
    ::testing::Values(ShortFileCase{Format::chr, "", "··.50000000E+00,·", 12},
                      ShortFileCase{Format::cmn, "",
                                    "··-.32500000E+01····.70000000E+01····.50000000E+00·", 6},
                      // Header 12, label tuple 10, two records of BOT 2 + 8, and
                      // the BOT that opens the third.
                      ShortFileCase{Format::dif, "N\nN\nN\n", "BOT", 12 + 10 + 2 * 10 + 2},
                      ShortFileCase{Format::dat, "2\n3\n1\n", "··.5000000E+00,··-.3250000E+01", 2},
                      // Preamble 4, then a line per record.
                      ShortFileCase{Format::epa, "2\n3\n1\nY\n",
                                    "··.5000000E+00···-.3250000E+01···'S0002···B·'·", 6},
                      // Preamble 3, then a line per record.
                      ShortFileCase{Format::kld, "1\n2\n1\n3\nY\nN\nRUN\n",
                                    "\"S0002···\",·····-3.250000·······7.000000···········0···········0"
                                    "···········0···········.50000·",
                                    5},
                      ShortFileCase{Format::qnt, "1\n1\n3\n2\n", "·-.3250000E+01,··.5000000E+00,··.7000000E+01", 2}),
    [](const ::testing::TestParamInfo<ShortFileCase>& info) { return formatName(info.param.format); });

}  // namespace
}  // namespace vnt::testing
