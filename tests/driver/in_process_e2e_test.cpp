// The in-process run is the program: the same data file, command tail and
// answers give the built program and the in-process run the same exit
// status, console bytes and output file, so that what the in-process tests
// (the fault sweep among them) find holds for the program itself.
#include <gtest/gtest.h>

#include <string>

#include "format_runs.h"
#include "in_process_program.h"
#include "screen/real_services.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

// Runs both ways in the directory and on the fake with the same files;
// compares what they leave. `output` is the file to compare.
void expectSameRun(const ProgramSetup& setup, const std::string& output) {
  TempDir dir;
  for (const auto& [path, bytes] : setup.files) writeFileBytes(dir / path, bytes);
  const ProgramRun program = runVntconv({setup.commandTail.substr(1)}, setup.typed, dir.path());
  const ProgramResult inProcess = runProgramInProcess(setup);
  EXPECT_EQ(inProcess.exitStatus, program.exitStatus);
  EXPECT_EQ(inProcess.out, program.out);
  EXPECT_EQ(inProcess.err, program.err);
  EXPECT_EQ(inProcess.files.count(output), std::filesystem::exists(dir / output) ? 1u : 0u);
  if (inProcess.files.count(output) != 0) {
    EXPECT_EQ(inProcess.files.at(output), readFileBytes(dir / output));
  }
}

TEST(InProcessRun, IsTheProgramForEveryFormat) {
  for (const FormatRun& format : formatRuns()) {
    SCOPED_TRACE(format.name);
    ProgramSetup setup;
    setup.commandTail = " SAMPLE";
    setup.typed = format.menuAnswer + "\nOUT\n" + format.writerAnswers;
    setup.files["SAMPLE.VNT"] = dataFileBytes(sampleTable(4, 6));
    setup.today = localDate();  // the built program dates a table today
    expectSameRun(setup, "OUT" + format.extension());
  }
}

TEST(InProcessRun, IsTheProgramWhenTheDataFileIsCutShort) {
  ProgramSetup setup;
  setup.commandTail = " SAMPLE";
  setup.typed = "2\nOUT\n";
  const std::string whole = dataFileBytes(sampleTable(4, 6));
  setup.files["SAMPLE.VNT"] = whole.substr(0, whole.size() / 2);
  expectSameRun(setup, "OUT.CHR");
}

}  // namespace
}  // namespace vnt::testing
