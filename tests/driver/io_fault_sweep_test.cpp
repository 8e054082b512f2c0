// Every file-system call of a whole run and every write to the console, made
// to fail one at a time: for each format and each way of meeting the output
// file (new, existing and overwritten, existing and renamed, or a device:
// CON, ERR), a clean run counts the calls, then one run per call fails
// exactly that call. Each of them must end with the
// failure report and status 1, never with a normal end, leave the data file
// as it was and never lose the existing output's bytes: an existing file
// chosen for overwriting is whole, old or new, and no temporary file is
// left. After the report a line says what became of the output, as the
// files show it. (A refused rename is the one call whose failure the
// dialogue answers instead: it names the output again.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "format_runs.h"
#include "in_process_program.h"
#include "ninth_format.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

enum class Existing { none, overwrite, rename };

struct SweepCase {
  FormatRun format;
  Existing existing;
  FormatTable formats = standardFormats();  // the table the format is a row of
};

std::string caseName(const SweepCase& c) {
  static const char* const existing[] = {"NewOutput", "ExistingOverwritten", "ExistingRenamed"};
  return c.format.name + "_" + existing[static_cast<int>(c.existing)];
}

void PrintTo(const SweepCase& c, std::ostream* out) { *out << caseName(c); }

// Enough records for the data file to take several read blocks and the
// output more than one write block, so that faults also land in the middle
// of the conversion with output already written.
const DataTable& sweepTable() {
  static const DataTable table = sampleTable(3, 200);
  return table;
}

const std::string oldOutput = "old output\r\n";
const std::string renamedTo = "KEEP.OLD";

std::string outputName(const SweepCase& c) { return "OUT" + c.format.extension(); }

ProgramSetup setupFor(const SweepCase& c) {
  ProgramSetup setup;
  setup.commandTail = " SAMPLE";
  setup.files["SAMPLE.VNT"] = dataFileBytes(sweepTable());
  setup.formats = c.formats;
  setup.failConsoleWrites = true;
  setup.typed = c.format.menuAnswer + "\nOUT\n";
  switch (c.existing) {
    case Existing::none:
      break;
    case Existing::overwrite:
      setup.files[outputName(c)] = oldOutput;
      setup.typed += "1\n";
      break;
    case Existing::rename:
      setup.files[outputName(c)] = oldOutput;
      setup.typed += "2\n" + renamedTo + "\n";
      break;
  }
  setup.typed += c.format.writerAnswers;
  return setup;
}

// A file's bytes, "" when there is none.
std::string bytesOf(const ProgramResult& run, const std::string& path) {
  const auto found = run.files.find(path);
  return found == run.files.end() ? std::string() : found->second;
}

// The start of a file's bytes, for messages.
std::string shown(const std::string& bytes) { return "\"" + bytes.substr(0, 60) + "\"..."; }

// Runs `setup` once per call of its clean run, that call failing, and hands
// each run to `check`; stops after the first run that fails a check (one is
// enough to read).
void sweepEveryCall(ProgramSetup setup, std::size_t calls,
                    const std::function<void(const ProgramResult&, std::size_t)>& check) {
  for (std::size_t n = 1; n <= calls; ++n) {
    setup.failCall = n;
    const ProgramResult run = runProgramInProcess(setup);
    SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls) + " failed: " + run.failedCall);
    ASSERT_FALSE(run.failedCall.empty()) << "the run made fewer calls than the clean one";
    check(run, n);
    if (::testing::Test::HasFailure()) return;
  }
}

class IoFaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(IoFaultSweep, EveryFailedCallEndsWithTheReportAndLosesNothing) {
  const SweepCase& c = GetParam();
  ProgramSetup setup = setupFor(c);
  const std::string output = outputName(c);

  const ProgramResult clean = runProgramInProcess(setup);
  ASSERT_EQ(clean.exitStatus, 0) << clean.err;
  const std::string newOutput = clean.files.at(output);
  ASSERT_GT(clean.calls, 0u);

  sweepEveryCall(setup, clean.calls, [&](const ProgramResult& run, std::size_t n) {
    EXPECT_EQ(run.openHandles, 0u);
    EXPECT_EQ(run.files.at("SAMPLE.VNT"), setup.files.at("SAMPLE.VNT"));

    // A refused rename is not a failure: the output is named again, and the
    // answers meant for the writer are taken as names from there on, so the
    // run may even end normally under another name. The file stays where it
    // was.
    if (run.failedCall.starts_with("rename ")) {
      EXPECT_EQ(bytesOf(run, output), oldOutput);
      EXPECT_EQ(run.files.count(renamedTo), 0u);
      if (run.exitStatus != 0) {
        EXPECT_TRUE(isOneFailureReport(run.err)) << run.err;
      }
      return;
    }

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(isOneFailureReport(run.err)) << run.err;
    EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos);

    // What the output file may hold: the lines written before the failure;
    // an existing file chosen for overwriting stays as it was until the new
    // output is complete.
    const std::string written = bytesOf(run, output);
    const bool kept = run.files.count(output) != 0;
    const bool complete = kept && written == newOutput;
    const bool partOfNewOutput = !written.empty() && newOutput.starts_with(written);
    const bool renamed = run.files.count(renamedTo) != 0;
    switch (c.existing) {
      case Existing::none:
        EXPECT_TRUE(written.empty() || partOfNewOutput) << shown(written);
        EXPECT_EQ(run.files.size(), run.files.count(output) + 1);
        break;
      case Existing::overwrite:
        EXPECT_TRUE(written == oldOutput || complete) << shown(written);
        EXPECT_EQ(run.files.size(), 2u) << "no temporary file left";
        break;
      case Existing::rename:
        if (renamed) {
          EXPECT_EQ(run.files.at(renamedTo), oldOutput);
          EXPECT_TRUE(written.empty() || partOfNewOutput) << shown(written);
        } else {
          EXPECT_EQ(written, oldOutput) << "not renamed yet, so still under its own name";
        }
        break;
    }

    // And the run says so, once the output was opened.
    const bool openOfOutputFailed = run.err.find(": OPEN(" + output + ")") != std::string::npos;
    bool outputCreated = false;
    for (std::size_t i = 0; i + 1 < n; ++i)
      outputCreated = outputCreated || (run.callLog[i].starts_with("create ") &&
                                        run.callLog[i].find(output) != std::string::npos);
    const std::vector<std::string> said = outcomeLines(run.err);
    if (!outputCreated || openOfOutputFailed) {
      EXPECT_TRUE(said.empty()) << run.err;
    } else {
      ASSERT_EQ(said.size(), 1u) << run.err;
      const std::string suffix = c.existing == Existing::rename ? "; the old " + output + " is now " + renamedTo : "";
      // Whole bytes may also come from closing after the report, which
      // writes out again what the failed write left in the buffer.
      if (complete && said[0].find(" is incomplete") == std::string::npos)
        EXPECT_EQ(said[0], "the output file " + output + " is complete" + suffix);
      else if (!kept)
        EXPECT_EQ(said[0], "nothing was written to " + output + ", which is removed" + suffix);
      else if (written == oldOutput && !renamed)
        EXPECT_EQ(said[0], output + " was not changed" + suffix);
      else
        EXPECT_TRUE(said[0].starts_with("the output file " + output + " is incomplete") &&
                    said[0].ends_with(suffix))
            << said[0];
    }
  });
}

// The disk fills up at points through the output: a new output keeps what
// reached the disk and says how many data records it holds whole (more as
// the disk holds more); an existing file chosen for overwriting stays as it
// was, and no temporary file is left; a renamed one keeps its new name.
TEST_P(IoFaultSweep, AFullDiskLosesNothingAndIsSaid) {
  const SweepCase& c = GetParam();
  ProgramSetup setup = setupFor(c);
  const std::string output = outputName(c);
  const ProgramResult clean = runProgramInProcess(setup);
  ASSERT_EQ(clean.exitStatus, 0) << clean.err;
  const std::string newOutput = clean.files.at(output);

  long previous = -1;
  for (const std::size_t space : {std::size_t{0}, std::size_t{200}, newOutput.size() / 3, newOutput.size() * 2 / 3,
                                  newOutput.size() - 1}) {
    setup.diskSpace = space;
    const ProgramResult run = runProgramInProcess(setup);
    SCOPED_TRACE("disk full after " + std::to_string(space) + " of " + std::to_string(newOutput.size()) + " bytes");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(isOneFailureReport(run.err) && run.err.find("F6422: WRITE(" + output + ")") != std::string::npos)
        << run.err;
    EXPECT_EQ(run.openHandles, 0u);
    std::vector<std::string> said = outcomeLines(run.err);
    ASSERT_EQ(said.size(), 1u) << run.err;
    if (c.existing == Existing::rename) {
      EXPECT_EQ(bytesOf(run, renamedTo), oldOutput);
      const std::string suffix = "; the old " + output + " is now " + renamedTo;
      ASSERT_TRUE(said[0].ends_with(suffix)) << said[0];
      said[0].resize(said[0].size() - suffix.size());
    }
    if (c.existing == Existing::overwrite) {
      EXPECT_EQ(bytesOf(run, output), oldOutput);
      EXPECT_EQ(run.files.size(), 2u) << "no temporary file left";
      EXPECT_EQ(said[0], output + " was not changed");
      continue;
    }
    const std::string written = bytesOf(run, output);
    if (written.empty()) {
      EXPECT_EQ(run.files.count(output), 0u);
      EXPECT_EQ(said[0], "nothing was written to " + output + ", which is removed");
      continue;
    }
    EXPECT_TRUE(newOutput.starts_with(written));
    const std::string lead = "the output file " + output + " is incomplete: it holds ";
    ASSERT_TRUE(said[0].starts_with(lead)) << said[0];
    const std::string count = said[0].substr(lead.size());
    const long records = count == "no data record"          ? 0
                         : count == "the first data record" ? 1
                                                            : std::stol(count.substr(count.find_first_of("0123456789")));
    EXPECT_GE(records, previous);
    // All of them when only what follows the last record is missing.
    EXPECT_LE(records, static_cast<long>(sweepTable().rows.size()));
    previous = records;
  }
  if (c.existing != Existing::overwrite) {
    EXPECT_GT(previous, 0);
  }
}

std::vector<SweepCase> casesOf(const std::vector<FormatRun>& formats, FormatTable table) {
  std::vector<SweepCase> cases;
  for (const FormatRun& format : formats) {
    for (const Existing existing : {Existing::none, Existing::overwrite, Existing::rename}) {
      cases.push_back({format, existing, table});
    }
  }
  return cases;
}

std::string testName(const ::testing::TestParamInfo<SweepCase>& info) { return caseName(info.param); }

// The output on a device the console's handles stand for: CON (standard
// output) or ERR (standard error). Records that do not reach it are lost
// like those of a full disk: every failed write, of a record or of the
// dialogue, ends the run with the failure report and status 1 instead of a
// normal end.
struct DeviceCase {
  FormatRun format;
  std::string device;
};

std::string deviceCaseName(const ::testing::TestParamInfo<DeviceCase>& info) {
  return info.param.format.name + "_On" + info.param.device;
}

class DeviceFaultSweep : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceFaultSweep, EveryFailedWriteEndsWithTheReport) {
  const DeviceCase& c = GetParam();
  ProgramSetup setup;
  setup.commandTail = " SAMPLE";
  // Records on a device are written one by one: a few are enough.
  setup.files["SAMPLE.VNT"] = dataFileBytes(sampleTable(3, 12));
  setup.failConsoleWrites = true;
  setup.typed = c.format.menuAnswer + "\n" + c.device + "\n" + c.format.writerAnswers;

  const ProgramResult clean = runProgramInProcess(setup);
  ASSERT_EQ(clean.exitStatus, 0) << clean.err;
  ASSERT_NE(clean.out.find("NORMAL END OF PROGRAM"), std::string::npos);
  const std::size_t deviceWrites = static_cast<std::size_t>(
      std::count(clean.callLog.begin(), clean.callLog.end(), c.device == "CON" ? "writeOut " : "writeErr "));
  ASSERT_GT(deviceWrites, 10u) << "the records reach the device";

  sweepEveryCall(setup, clean.calls, [&](const ProgramResult& run, std::size_t) {
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out.find("NORMAL END OF PROGRAM"), std::string::npos);
    // Records on ERR come before the report on standard error.
    const std::size_t report = run.err.rfind("\r\nrun-time error ");
    ASSERT_NE(report, std::string::npos) << run.err;
    EXPECT_TRUE(isOneFailureReport(run.err.substr(report))) << run.err.substr(report);
    if (run.failedCall.starts_with("write")) {
      // The console's own lines fail as CON, the device's records as the
      // device's unit (CON.CHR, ERR.CHR).
      const bool named = run.err.find(": WRITE(CON)", report) != std::string::npos ||
                         run.err.find(": WRITE(" + c.device + c.format.extension() + ")", report) !=
                             std::string::npos;
      EXPECT_TRUE(named) << run.err.substr(report);
    }
    EXPECT_EQ(run.openHandles, 0u);
    EXPECT_EQ(run.files, (std::map<std::string, std::string>{{"SAMPLE.VNT", setup.files.at("SAMPLE.VNT")}}));
  });
}

std::vector<DeviceCase> deviceCases() {
  std::vector<DeviceCase> cases;
  for (const FormatRun& format : formatRuns()) {
    for (const char* device : {"CON", "ERR"}) cases.push_back({format, device});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, DeviceFaultSweep, ::testing::ValuesIn(deviceCases()), deviceCaseName);

INSTANTIATE_TEST_SUITE_P(Formats, IoFaultSweep, ::testing::ValuesIn(casesOf(formatRuns(), standardFormats())),
                         testName);

// The ninth format of the tests, a row of its own table, is swept like the
// eight.
INSTANTIATE_TEST_SUITE_P(NinthFormat, IoFaultSweep,
                         ::testing::ValuesIn(casesOf({formatRunOf(formatsWithNinth()[8], "Y\n")},
                                                     formatsWithNinth())),
                         testName);

}  // namespace
}  // namespace vnt::testing
