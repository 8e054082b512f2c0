// Menu answers 2, 3 and 4 through the built program, answers piped in: the
// file it writes is the one the writer writes when called directly.
#include <gtest/gtest.h>

#include "support/fake_console.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"

namespace vnt::testing {
namespace {

struct MenuCase {
  Format format;
  std::string menuAnswer;
  std::string extension;
  std::string writerAnswers;  // typed after the output root
};

class ConversionEndToEnd : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ConversionEndToEnd, WritesTheWritersFileAndEndsNormally) {
  const MenuCase& c = GetParam();
  const DataTable table = sampleTable(12, 5);
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(table));
  const ProgramRun run = runVntconv({"SAMPLE"}, c.menuAnswer + "\nOUT\n" + c.writerAnswers, dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("NORMAL END OF PROGRAM"), std::string::npos) << run.out;

  const std::string written = readFileBytes(dir / ("OUT" + c.extension));
  EXPECT_EQ(written, runWriter(c.format, table, c.writerAnswers).file);
  EXPECT_FALSE(written.empty());
}

INSTANTIATE_TEST_SUITE_P(
    MenuAnswers, ConversionEndToEnd,
    ::testing::Values(MenuCase{Format::chr, "2", ".CHR", ""},
                      MenuCase{Format::cmn, "3", ".CMN", ""},
                      MenuCase{Format::dif, "4", ".DIF", "Y\nn\nyes\n"},
                      MenuCase{Format::dif, "4", ".DIF", "\nY\n\n"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) {
      return info.param.extension.substr(1) + std::to_string(info.index);
    });

TEST(DifDialogueEndToEnd, QuestionsFollowTheOutputPrompt) {
  TempDir dir;
  writeFileBytes(dir / "SAMPLE.VNT", dataFileBytes(sampleTable(2, 1)));
  const ProgramRun run = runVntconv({"SAMPLE"}, "4\nOUT\nY\nY\nY\n", dir.path());
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  const std::string questions = "DO YOU WANT TO INCLUDE:\r\n"
                                "     THE SECONDARY ROW ID? Y/N: "
                                "     THE LAT-LONG VALUES?  Y/N: "
                                "     THE QUALIFING CODES?  Y/N: ";
  const auto at = run.out.find(questions);
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_LT(run.out.find("OUTPUT FILE"), at);
}

}  // namespace
}  // namespace vnt::testing
