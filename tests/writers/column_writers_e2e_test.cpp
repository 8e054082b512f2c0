// Menu answers 1 (.DAT) and 5 (.EPA) through the built program, answers
// piped in: the file is the one the writer writes when called directly; and
// a data file without columns is refused by every format that chooses
// columns (1, 5, 6 and 7) without touching the output.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dialogue_texts.h"
#include "support/fake_console.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

struct ColumnMenuCase {
  std::string name;
  Format format;
  std::string extension;
  std::string writerAnswers;  // typed after the output root
};

class ColumnWritersEndToEnd : public ::testing::TestWithParam<ColumnMenuCase> {};

TEST_P(ColumnWritersEndToEnd, WriteTheWritersFileAndEndNormally) {
  const ColumnMenuCase& c = GetParam();
  const DataTable table = sampleTable(12, 25);
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(table));
  const std::string menuAnswer = std::to_string(static_cast<int>(c.format));
  const ProgramRun run = runVntconv({"SAMPLE"}, menuAnswer + "\nOUT\n" + c.writerAnswers, dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.ends_with(closingText("SAMPLE.VNT", "OUT" + c.extension))) << run.out;

  const std::string written = readFileBytes(dir / ("OUT" + c.extension));
  EXPECT_EQ(written, runWriter(c.format, table, c.writerAnswers).file);
  EXPECT_FALSE(written.empty());
}

INSTANTIATE_TEST_SUITE_P(
    MenuAnswers, ColumnWritersEndToEnd,
    ::testing::Values(ColumnMenuCase{"Dat", Format::dat, ".DAT", "6\n0\n5\n12\n1\n1\n7\n3\n"},
                      ColumnMenuCase{"EpaWithRowIds", Format::epa, ".EPA",
                                     "13\n12\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\ny\n"},
                      ColumnMenuCase{"EpaWithout", Format::epa, ".EPA", "2\n7\n7\nN\n"}),
    [](const ::testing::TestParamInfo<ColumnMenuCase>& info) { return info.param.name; });

TEST(ColumnWritersEndToEnd, TheDialogueFollowsTheOutputPrompt) {
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(exampleTable()));
  const ProgramRun run = runVntconv({"SAMPLE"}, "5\n\n0\n1\n3\nY\n", dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_EQ(run.out, formatMenuText + firstOutputPromptText(".EPA") +
                         "NOTE: QUALIFIED VALUES ARE REPLACED BY THE NUMERIC VALUE 1.E31"
                         "\r\n\r\n"
                         "\r\n    VANTREL INPUT FILE ID IS: EXAMPLE  ;   COLUMN   IDS ARE:\r\n"
                         "\r\n 1) CU        2) PB        3) ZN      "
                         "\r\n"
                         "\r\nHOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  3): "
                         "NEED AN INTEGER FROM 1 TO  3\r\n"
                         "\r\nHOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX=  3): "
                         "\r\nENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE YOU WANT"
                         "\r\nTHEM TO BE ON THE ASCII OUTPUT FILE."
                         "\r\nENTER COLUMN NUMBER OF VANTREL VARIABLE FOR FIELD NO. 1: "
                         "DO YOU WANT THE VANTREL ROW IDS PUT INTO THE OUTPUT FILE? Y/N: " +
                         closingText("SAMPLE.VNT", "SAMPLE.EPA"));
}

struct RefusalCase {
  std::string name;
  std::string menuAnswer;
  std::string extension;
  bool outputExists;
};

class NoColumnsEndToEnd : public ::testing::TestWithParam<RefusalCase> {};

// The refusal is a failure report: status 1, no closing lines, and the
// output as it was before the run, as the last line says.
TEST_P(NoColumnsEndToEnd, IsRefusedBeforeAnyQuestion) {
  const RefusalCase& c = GetParam();
  DataTable table;
  table.fileId = "NOCOLS";
  table.rows = {makeRow("S0001", "A", 1, 2, {}, "")};
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(table));
  const std::filesystem::path output = dir / ("SAMPLE" + c.extension);
  if (c.outputExists) writeFileBytes(output, "the previous run's file\r\n");
  // An existing output is chosen for overwriting (answer 1).
  const std::string answers = c.menuAnswer + "\n\n" + (c.outputExists ? "1\n" : "") + "1\n1\n";
  const ProgramRun run = runVntconv({"SAMPLE"}, answers, dir.path());
  EXPECT_EQ(run.exitStatus, 1) << run.out;
  EXPECT_EQ(run.err, "\r\nrun-time error F6513: READ(SAMPLE.VNT)\r\n"
                     "- no column to choose: the data file has 0 columns\r\n" +
                         (c.outputExists ? "vntconv: SAMPLE" + c.extension + " was not changed\r\n"
                                         : "vntconv: nothing was written to SAMPLE" + c.extension +
                                               ", which is removed\r\n"));
  EXPECT_EQ(run.out.find("VANTREL INPUT FILE ID IS"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos) << run.out;
  EXPECT_EQ(std::filesystem::exists(output), c.outputExists);
  if (c.outputExists) {
    EXPECT_EQ(readFileBytes(output), "the previous run's file\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(ColumnWriters, NoColumnsEndToEnd,
                         ::testing::Values(RefusalCase{"DatNew", "1", ".DAT", false},
                                           RefusalCase{"DatExisting", "1", ".DAT", true},
                                           RefusalCase{"EpaNew", "5", ".EPA", false},
                                           RefusalCase{"EpaExisting", "5", ".EPA", true},
                                           RefusalCase{"KldNew", "6", ".KLD", false},
                                           RefusalCase{"KldExisting", "6", ".KLD", true},
                                           RefusalCase{"QntNew", "7", ".QNT", false},
                                           RefusalCase{"QntExisting", "7", ".QNT", true}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(ColumnWritersEndToEnd, AnswersRunningOutInTheDialogueLeaveNoEmptyFile) {
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(sampleTable(3, 2)));
  const ProgramRun run = runVntconv({"SAMPLE"}, "1\n\n2\n1\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"
            "vntconv: nothing was written to SAMPLE.DAT, which is removed\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "SAMPLE.DAT"));
}

}  // namespace
}  // namespace vnt::testing
