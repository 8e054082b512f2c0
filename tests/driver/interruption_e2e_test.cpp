// Ctrl-C, SIGTERM and SIGHUP sent to the built program: in the middle of a
// conversion (the data file is a pipe that delivers half the file and then
// nothing more), at a writer's question and in the dialogue. The run says
// on standard error what became of the output, the output keeps what was
// converted or is removed when it got nothing, an existing file chosen for
// overwriting keeps its old contents, and the program ends by the signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "support/data_pipe.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

const std::string countQuestion = "HOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE?";

std::string signalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "SIGHUP";
  }
}

class InterruptedConversion : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedConversion, KeepsWhatWasConvertedAndSaysTheOutputIsIncomplete) {
  const int signal = GetParam();
  TempDir dir;
  const std::string whole = readFileBytes(writeFixture(dir.path(), "WHOLE.VNT", sampleTable(7, 400)));
  const ProgramRun complete = runVntconv({"WHOLE"}, "2\nWHOLE\n", dir.path());
  ASSERT_EQ(complete.exitStatus, 0) << complete.err;
  const std::string completeChr = readFileBytes(dir / "WHOLE.CHR");

  DataPipe data(dir / "SAMPLE.VNT");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data.write(whole.substr(0, whole.size() / 2)));
  RunningProgram program(vntconvPath(), {"SAMPLE"}, dir.path());
  program.type("2\nOUT\n");
  ASSERT_TRUE(data.drained());
  program.signal(signal);
  const ProgramRun run = program.finish();

  EXPECT_EQ(run.endingSignal, signal);
  const std::string said = "\r\nvntconv: conversion interrupted; the output file OUT.CHR is incomplete: it holds the first ";
  const std::size_t at = run.err.rfind(said);
  ASSERT_NE(at, std::string::npos) << run.err;
  EXPECT_TRUE(run.err.ends_with(" data records\r\n")) << run.err;
  const int held = std::stoi(run.err.substr(at + said.size()));
  const std::string partial = readFileBytes(dir / "OUT.CHR");
  EXPECT_GT(partial.size(), completeChr.size() / 4);
  EXPECT_LT(partial.size(), completeChr.size());
  EXPECT_TRUE(completeChr.starts_with(partial));
  // It holds just those records: the next one's line (its number in I5) is
  // what follows in the complete file.
  char next[16];
  std::snprintf(next, sizeof next, "%5d,", held + 1);
  EXPECT_EQ(completeChr.substr(partial.size(), 6), next);
  EXPECT_EQ(run.out.find("NORMAL END"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedConversion, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return signalName(info.param); });

// The names in a directory.
std::set<std::string> namesIn(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

class InterruptedOverwrite : public ::testing::TestWithParam<int> {};

// An existing output chosen for overwriting is replaced only by a complete
// one: interrupted in the middle of the conversion, the old file is there as
// it was, and nothing else is left.
TEST_P(InterruptedOverwrite, LeavesTheOldFileAsItWas) {
  const int signal = GetParam();
  TempDir dir;
  const std::string whole = readFileBytes(writeFixture(dir.path(), "WHOLE.VNT", sampleTable(7, 400)));
  std::filesystem::remove(dir / "WHOLE.VNT");
  writeFileBytes(dir / "OUT.CHR", "old contents\r\n");
  DataPipe data(dir / "SAMPLE.VNT");
  ASSERT_TRUE(data.ok());
  ASSERT_TRUE(data.write(whole.substr(0, whole.size() / 2)));
  RunningProgram program(vntconvPath(), {"SAMPLE"}, dir.path());
  program.type("2\nOUT\n1\n");
  ASSERT_TRUE(data.drained());
  program.signal(signal);
  const ProgramRun run = program.finish();

  EXPECT_EQ(run.endingSignal, signal);
  EXPECT_TRUE(run.err.ends_with("\r\nvntconv: conversion interrupted; OUT.CHR was not changed\r\n")) << run.err;
  EXPECT_EQ(readFileBytes(dir / "OUT.CHR"), "old contents\r\n");
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"OUT.CHR", "SAMPLE.VNT"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedOverwrite, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return signalName(info.param); });

struct QuestionCase {
  std::string name;
  bool outputExists;   // OUT.DAT is there before the run, and is overwritten
  std::string notice;  // the last line on standard error
  std::string left;    // what OUT.DAT holds afterwards; "" for no file
};

class InterruptedAtAWritersQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(InterruptedAtAWritersQuestion, LeavesTheOutputAsItWasBeforeTheRun) {
  const QuestionCase& c = GetParam();
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(4, 5));
  if (c.outputExists) writeFileBytes(dir / "OUT.DAT", "old contents\r\n");
  RunningProgram program(vntconvPath(), {"SAMPLE"}, dir.path());
  const bool renamed = c.name.ends_with("Renamed");
  program.type(!c.outputExists ? "1\nOUT\n" : renamed ? "1\nOUT\n2\nKEEP.DAT\n" : "1\nOUT\n1\n");
  ASSERT_TRUE(program.waitForOutput(countQuestion));
  program.signal(SIGTERM);
  const ProgramRun run = program.finish();

  EXPECT_EQ(run.endingSignal, SIGTERM);
  EXPECT_TRUE(run.err.ends_with(c.notice)) << run.err;
  EXPECT_EQ(std::filesystem::exists(dir / "OUT.DAT"), !c.left.empty());
  EXPECT_EQ(readFileBytes(dir / "OUT.DAT"), c.left);
  if (renamed) {
    EXPECT_EQ(readFileBytes(dir / "KEEP.DAT"), "old contents\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, InterruptedAtAWritersQuestion,
    ::testing::Values(
        QuestionCase{"NewFile", false,
                     "vntconv: interrupted before the conversion; nothing was written to OUT.DAT, which is removed\r\n",
                     ""},
        QuestionCase{"ExistingFile", true, "vntconv: interrupted before the conversion; OUT.DAT was not changed\r\n",
                     "old contents\r\n"},
        // The old file renamed out of the way: both are said.
        QuestionCase{"ExistingFileRenamed", true,
                     "vntconv: interrupted before the conversion; nothing was written to OUT.DAT, which is removed; "
                     "the old OUT.DAT is now KEEP.DAT\r\n",
                     ""}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

TEST(InterruptedDialogue, EndsWithoutANoticeAndWithoutFiles) {
  TempDir dir;
  writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(4, 5));
  RunningProgram program(vntconvPath(), {"SAMPLE"}, dir.path());
  ASSERT_TRUE(program.waitForOutput("ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:"));
  program.signal(SIGINT);
  const ProgramRun run = program.finish();
  EXPECT_EQ(run.endingSignal, SIGINT);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace vnt::testing
