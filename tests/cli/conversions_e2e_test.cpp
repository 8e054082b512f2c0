// Conversions from the command line through the built program: several
// files in one call (one that fails is named and the others are converted,
// status 1), where the outputs go, outputs that appear only when complete,
// --force, standard output, data files that are named pipes or carry device
// names, and an interrupted run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "command_line_runs.h"
#include "support/data_pipe.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

// A data file whose header announces more records than it holds.
std::string shortDataFile() {
  DataTable table = sampleTable(4, 3);
  table.recordCountOverride = 5;
  return dataFileBytes(table);
}

// What one file converts to alone.
std::string chrOf(const DataTable& table) {
  TempDir dir;
  writeFileBytes(dir / "ALONE.VNT", dataFileBytes(table));
  const ProgramRun run = runCommandLine({"-f", "chr", "ALONE"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return readFileBytes(dir / "ALONE.CHR");
}

// No temporary output is left behind.
void expectNoTemporaryFiles(const std::filesystem::path& dir) {
  for (const auto& [name, bytes] : filesIn(dir)) EXPECT_FALSE(name.ends_with(".vntconv-new")) << name;
}

TEST(SeveralFiles, OneThatFailsIsNamedAndTheOthersAreConverted) {
  TempDir dir;
  const DataTable first = sampleTable(5, 4);
  const DataTable last = surveyTable(7);
  writeFileBytes(dir / "A.VNT", dataFileBytes(first));
  writeFileBytes(dir / "B.VNT", shortDataFile());
  writeFileBytes(dir / "D.vnt", dataFileBytes(last));
  writeFileBytes(dir / "E.VNT", "not a data file at all");

  const ProgramRun run = runCommandLine({"-f", "chr", "A", "B", "C", "D", "E.VNT"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "vntconv: B.VNT: run-time error F6501: READ(B.VNT) - end of file encountered\n"
            "vntconv: B.CHR was not created\n"
            "vntconv: C.VNT: run-time error F6416: OPEN(C.VNT) - file or path not found\n"
            "vntconv: E.VNT: run-time error F6419: READ(E.VNT) - bad record framing in the data file\n");
  EXPECT_EQ(readFileBytes(dir / "A.CHR"), chrOf(first));
  EXPECT_EQ(readFileBytes(dir / "D.CHR"), chrOf(last));
  EXPECT_FALSE(std::filesystem::exists(dir / "B.CHR"));
  EXPECT_FALSE(std::filesystem::exists(dir / "C.CHR"));
  EXPECT_FALSE(std::filesystem::exists(dir / "E.CHR"));
  expectNoTemporaryFiles(dir.path());
}

TEST(SeveralFiles, AllConvertedIntoAnOutputDirectory) {
  TempDir dir;
  std::filesystem::create_directories(dir / "in" / "deeper");
  std::filesystem::create_directory(dir / "out");
  writeFileBytes(dir / "in" / "ONE.VNT", dataFileBytes(sampleTable(3, 2)));
  writeFileBytes(dir / "in" / "deeper" / "two.vnt", dataFileBytes(sampleTable(4, 2)));
  writeFileBytes(dir / "in" / "site.3.VNT", dataFileBytes(sampleTable(2, 2)));

  const ProgramRun run = runCommandLine(
      {"-f", "dbf", "--output-dir", "out", "in/ONE.VNT", "in/deeper/two", "in/site.3"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto written = filesIn(dir / "out");
  EXPECT_EQ(written.size(), 3u);
  EXPECT_TRUE(written.count("ONE.DBF") && written.count("two.DBF") && written.count("site.3.DBF"));
}

TEST(CompleteOutputs, AFailureLeavesAnExistingOutputAsItWas) {
  TempDir dir;
  writeFileBytes(dir / "B.VNT", shortDataFile());
  writeFileBytes(dir / "B.CHR", "the earlier output\r\n");
  ::chmod((dir / "B.CHR").c_str(), 0640);

  const ProgramRun run = runCommandLine({"-f", "chr", "--force", "B"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "vntconv: B.VNT: run-time error F6501: READ(B.VNT) - end of file encountered\n"
            "vntconv: B.CHR was not changed\n");
  EXPECT_EQ(readFileBytes(dir / "B.CHR"), "the earlier output\r\n");
  expectNoTemporaryFiles(dir.path());
}

TEST(CompleteOutputs, ForceReplacesAnOutputAndKeepsItsPermissions) {
  TempDir dir;
  const DataTable table = sampleTable(3, 5);
  writeFileBytes(dir / "IN.VNT", dataFileBytes(table));
  writeFileBytes(dir / "IN.CHR", "the earlier output\r\n");
  ::chmod((dir / "IN.CHR").c_str(), 0640);

  const ProgramRun run = runCommandLine({"-f", "chr", "--force", "IN"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFileBytes(dir / "IN.CHR"), chrOf(table));
  struct stat status {};
  ASSERT_EQ(::stat((dir / "IN.CHR").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(CompleteOutputs, ANamedPipeAsOutputIsWrittenWithoutForce) {
  TempDir dir;
  writeFileBytes(dir / "IN.VNT", dataFileBytes(sampleTable(3, 2)));
  const std::filesystem::path pipe = dir / "OUT.CHR";
  DataPipe reader(pipe);  // holds the pipe open, so that writing it never waits
  ASSERT_TRUE(reader.ok());
  const ProgramRun run = runCommandLine({"-f", "chr", "-o", "OUT.CHR", "IN"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

class ToStandardOutput : public ::testing::TestWithParam<std::string> {};

TEST_P(ToStandardOutput, TheBytesOfTheFile) {
  const std::string& format = GetParam();
  TempDir dir;
  writeFileBytes(dir / "IN.VNT", dataFileBytes(surveyTable(5)));
  const ProgramRun toFile = runCommandLine({"-f", format, "--columns", "CU,ZN", "IN"}, dir.path());
  ASSERT_EQ(toFile.exitStatus, 0) << toFile.err;
  std::string extension = "." + format;
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string file = readFileBytes(dir / ("IN" + extension));
  std::filesystem::remove(dir / ("IN" + extension));

  const ProgramRun toOutput = runCommandLine({"-f", format, "--columns", "CU,ZN", "-o", "-", "IN"}, dir.path());
  EXPECT_EQ(toOutput.exitStatus, 0) << toOutput.err;
  EXPECT_EQ(toOutput.err, "");
  EXPECT_EQ(toOutput.out, file);
  EXPECT_EQ(filesIn(dir.path()).size(), 1u);  // IN.VNT alone
}

INSTANTIATE_TEST_SUITE_P(TextAndBytes, ToStandardOutput, ::testing::Values("dat", "epa"));

TEST(ToStandardOutputOfATable, TheDbfBytes) {
  TempDir dir;
  writeFileBytes(dir / "IN.VNT", dataFileBytes(surveyTable(5)));
  const ProgramRun toFile = runCommandLine({"-f", "dbf", "IN"}, dir.path());
  ASSERT_EQ(toFile.exitStatus, 0) << toFile.err;
  const ProgramRun toOutput = runCommandLine({"-f", "dbf", "-o", "-", "IN"}, dir.path());
  EXPECT_EQ(toOutput.exitStatus, 0) << toOutput.err;
  EXPECT_EQ(toOutput.out, readFileBytes(dir / "IN.DBF"));
}

TEST(DataFiles, ANamedPipeIsReadOnce) {
  TempDir dir;
  const DataTable table = surveyTable(20);
  DataPipe data(dir / "PIPE.VNT");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data.write(dataFileBytes(table)));
  const ProgramRun run =
      runCommandLine({"-f", "kld", "--lat-long", "auto", "--north", "--west", "-c", "CU", "PIPE"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;

  writeFileBytes(dir / "FILE.VNT", dataFileBytes(table));
  const ProgramRun fromFile =
      runCommandLine({"-f", "kld", "--lat-long", "auto", "--north", "--west", "-c", "CU", "FILE"}, dir.path());
  EXPECT_EQ(fromFile.exitStatus, 0) << fromFile.err;
  EXPECT_EQ(readFileBytes(dir / "PIPE.KLD"), readFileBytes(dir / "FILE.KLD"));
}

TEST(DataFiles, AWrongAnswerFoundInANamedPipeFailsThatFileAlone) {
  TempDir dir;
  DataPipe data(dir / "PIPE.VNT");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data.write(dataFileBytes(sampleTable(3, 2))));
  writeFileBytes(dir / "IN.VNT", dataFileBytes(surveyTable(3)));
  const ProgramRun run = runCommandLine({"-f", "dat", "--columns", "ZN,AG", "PIPE", "IN"}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "vntconv: PIPE.VNT: --columns: PIPE.VNT has no column AG\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "PIPE.DAT"));
  EXPECT_TRUE(std::filesystem::exists(dir / "IN.DAT"));
}

TEST(DataFiles, DeviceNamesAreFileNames) {
  TempDir dir;
  const DataTable table = sampleTable(3, 2);
  writeFileBytes(dir / "CON.VNT", dataFileBytes(table));
  writeFileBytes(dir / "NUL.VNT", dataFileBytes(table));
  const ProgramRun run = runCommandLine({"-f", "chr", "CON", "NUL"}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(readFileBytes(dir / "CON.CHR"), chrOf(table));
  EXPECT_EQ(readFileBytes(dir / "NUL.CHR"), chrOf(table));

  const ProgramRun named = runCommandLine({"-f", "chr", "-o", "PRN", "CON"}, dir.path());
  EXPECT_EQ(named.exitStatus, 0) << named.err;
  EXPECT_EQ(readFileBytes(dir / "PRN"), chrOf(table));
}

TEST(Interruption, LeavesNoPartOfTheOutputAndEndsByTheSignal) {
  TempDir dir;
  const DataTable table = sampleTable(7, 400);
  const std::string whole = dataFileBytes(table);
  writeFileBytes(dir / "Q.VNT", whole);
  writeFileBytes(dir / "R.VNT", whole);
  // P delivers half its records, then nothing more: its conversion waits.
  DataPipe data(dir / "P.VNT");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data.write(whole.substr(0, whole.size() / 2)));
  RunningProgram program(vntconvPath(), {"-f", "chr", "Q", "P", "R"}, dir.path());
  ASSERT_TRUE(data.drained());
  program.signal(SIGINT);
  const ProgramRun run = program.finish();

  EXPECT_EQ(run.endingSignal, SIGINT);
  EXPECT_EQ(run.err, "vntconv: interrupted while converting P.VNT; P.CHR was not created; 1 of 3 files converted\n");
  EXPECT_EQ(readFileBytes(dir / "Q.CHR"), chrOf(table));
  EXPECT_FALSE(std::filesystem::exists(dir / "P.CHR"));
  EXPECT_FALSE(std::filesystem::exists(dir / "R.CHR"));
  expectNoTemporaryFiles(dir.path());
}

}  // namespace
}  // namespace vnt::testing
