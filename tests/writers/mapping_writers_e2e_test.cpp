// Menu answers 6 (.KLD) and 7 (.QNT) through the built program, answers
// piped in: the file is the one the writer writes when called directly, the
// .KLD notice's pause takes no time on a pipe, and a data file with one
// column is refused for .KLD.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/dialogue_texts.h"
#include "support/fake_console.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

// Twelve columns, latitude and longitude in columns 4 and 5 under names
// the guess finds.
DataTable mappingTable() {
  DataTable table = sampleTable(12, 25);
  table.columnIds[3] = "Lat_dd";
  table.columnIds[4] = "Long_dd";
  return table;
}

struct MappingCase {
  std::string name;
  Format format;
  std::string extension;
  std::string writerAnswers;  // typed after the output root
};

class MappingWritersEndToEnd : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MappingWritersEndToEnd, WriteTheWritersFileAndEndNormally) {
  const MappingCase& c = GetParam();
  const DataTable table = mappingTable();
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(table));
  const std::string menuAnswer = std::to_string(static_cast<int>(c.format));
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun run = runVntconv({"SAMPLE"}, menuAnswer + "\nOUT\n" + c.writerAnswers, dir.path());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.starts_with(formatMenuText + firstOutputPromptText(c.extension))) << run.out;
  EXPECT_TRUE(run.out.ends_with(closingText("SAMPLE.VNT", "OUT" + c.extension))) << run.out;
  // Neither the .KLD notice's three seconds nor the progress display's two
  // are waited for on a pipe.
  EXPECT_LT(elapsed, std::chrono::seconds(2));

  const std::string written = readFileBytes(dir / ("OUT" + c.extension));
  EXPECT_EQ(written, runWriter(c.format, table, c.writerAnswers).file);
  EXPECT_EQ(splitCrLf(written).size(), table.rows.size() + (c.format == Format::kld ? 3 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    MenuAnswers, MappingWritersEndToEnd,
    ::testing::Values(
        // Ten variables (12 refused), latitude and longitude not among them.
        MappingCase{"Kld", Format::kld, ".KLD", "Y\n12\n10\n1\n2\n3\n6\n7\n8\n9\n10\n11\n12\nN\nY\nE2E RUN\n"},
        MappingCase{"KldWithoutVariables", Format::kld, ".KLD", "n\n4\n5\n0\nY\nN\n\n"},
        MappingCase{"QntXYValue", Format::qnt, ".QNT", "1\n12\n1\n5\n"},
        MappingCase{"QntLatLongRowId", Format::qnt, ".QNT", "4\nY\n1\n2\n"}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(MappingWritersEndToEnd, OneColumnIsRefusedForKeldor) {
  DataTable table;
  table.fileId = "ONECOL";
  table.columnIds = {"LAT"};
  table.rows = {makeRow("S0001", "A", 1, 2, {1.0f}, " ")};
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(table));
  const ProgramRun run = runVntconv({"SAMPLE"}, "6\n\n1\n1\n0\nY\nY\nRUN\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.out;
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6513: READ(SAMPLE.VNT)\r\n"
            "- too few columns to choose from: the data file has 1 column, this format needs at least 2\r\n"
            "vntconv: nothing was written to SAMPLE.KLD, which is removed\r\n");
  EXPECT_EQ(run.out, formatMenuText + firstOutputPromptText(".KLD"));
  EXPECT_FALSE(std::filesystem::exists(dir / "SAMPLE.KLD"));
}

}  // namespace
}  // namespace vnt::testing
