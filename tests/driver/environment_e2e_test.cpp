// The built program in the surroundings users, scripts and schedulers give
// it: standard handles that are closed, a named pipe as the data file, an
// output name that leads to the data file itself, a print spooler that
// fails. The data file is only ever read, and every run ends with either the
// normal end or one failure report.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/dialogue_texts.h"
#include "support/program_runner.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A directory with the data file SAMPLE.VNT, and what the .CHR conversion of
// it gives in ordinary surroundings.
class Surroundings : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFixture(dir.path(), "SAMPLE.VNT", sampleTable(3, 40));
    data = readFileBytes(dir / "SAMPLE.VNT");
    TempDir plain;
    writeFileBytes(plain / "SAMPLE.VNT", data);
    const ProgramRun run = runVntconv({"SAMPLE"}, "2\nOUT\n", plain.path());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    converted = readFileBytes(plain / "OUT.CHR");
  }
  std::string bytes(const std::string& name) const { return readFileBytes(dir / name); }
  // Compared without printing: the bytes of a data file say little.
  bool dataFileUnchanged() const { return bytes("SAMPLE.VNT") == data; }

  TempDir dir;
  std::string data;       // SAMPLE.VNT as written
  std::string converted;  // its .CHR conversion
};

// --- Closed standard handles ----------------------------------------------------------

struct ClosedHandleCase {
  const char* what;
  int closed;
  std::string typed;
  int exitStatus;
};

void PrintTo(const ClosedHandleCase& c, std::ostream* out) { *out << c.what; }

class ClosedStandardHandle : public Surroundings, public ::testing::WithParamInterface<ClosedHandleCase> {};

// Without the fix, the data file takes the closed handle's number: the
// dialogue is written into it (1), the failure report appended to it (2), or
// its bytes are read as the answers (0).
TEST_P(ClosedStandardHandle, NeverLeadsToTheDataFile) {
  const ClosedHandleCase& c = GetParam();
  RunOptions options;
  options.closedHandles = {c.closed};
  options.timeoutSeconds = 10;
  const ProgramRun run = runVntconv({"SAMPLE"}, c.typed, dir.path(), options);
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
  EXPECT_TRUE(dataFileUnchanged());
  if (c.exitStatus == 0) {
    EXPECT_EQ(bytes("OUT.CHR"), converted);
  }
  if (c.closed != 2) {
    EXPECT_EQ(run.err.empty(), c.exitStatus == 0) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Handles, ClosedStandardHandle,
    ::testing::Values(ClosedHandleCase{"Output", 1, "2\nOUT\n", 0},
                      // The answers run out at the output name: a failure report.
                      ClosedHandleCase{"Error", 2, "2\n", 1},
                      // No answers at all: end of input at the menu.
                      ClosedHandleCase{"Input", 0, "", 1}),
    [](const auto& info) { return std::string(info.param.what); });

// Answers hidden in a data file: its identifier holds the lines "2" and
// "EVIL", which a program reading its answers from the data file would take
// as the .CHR format and the output root.
TEST_F(Surroundings, ClosedInputDoesNotTakeAnswersFromTheDataFile) {
  DataTable table = sampleTable(3, 2);
  table.fileId = "\n2\nEVIL\n";
  writeFixture(dir.path(), "SAMPLE.VNT", table);
  const std::string crafted = bytes("SAMPLE.VNT");
  RunOptions options;
  options.closedHandles = {0};
  options.timeoutSeconds = 10;
  const ProgramRun run = runVntconv({"SAMPLE"}, "", dir.path(), options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(contains(run.err, "run-time error F6501")) << run.err;
  EXPECT_TRUE(contains(run.out, formatMenuText)) << run.out;
  EXPECT_FALSE(contains(run.out, "OUTPUT FILE")) << run.out;
  EXPECT_FALSE(fs::exists(dir / "EVIL.CHR"));
  EXPECT_TRUE(bytes("SAMPLE.VNT") == crafted);
}

// --- A named pipe as the data file ------------------------------------------------------

struct PipeCase {
  const char* what;
  std::size_t delivered;  // bytes of the data file the writer sends; npos: all
  int exitStatus;
};

void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.what; }

class PipedDataFile : public Surroundings, public ::testing::WithParamInterface<PipeCase> {};

// The writer end of the pipe: opened once the program has opened the reading
// end (or given up after the deadline), then `bytes`, then closed.
void feedPipe(const fs::path& pipe, const std::string& bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int fd = -1;
  while ((fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    if (std::chrono::steady_clock::now() > deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// Opened for reading and writing, the pipe never ended for the program (it
// was a writer of it itself): a cut file or an empty pipe hung for ever.
TEST_P(PipedDataFile, IsReadToItsEnd) {
  const PipeCase& c = GetParam();
  fs::remove(dir / "SAMPLE.VNT");
  ASSERT_EQ(::mkfifo((dir / "SAMPLE.VNT").c_str(), 0600), 0);
  std::thread writer(feedPipe, dir / "SAMPLE.VNT", data.substr(0, c.delivered));
  RunOptions options;
  options.timeoutSeconds = 10;
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\nOUT\n", dir.path(), options);
  writer.join();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
  if (c.exitStatus == 0) {
    EXPECT_EQ(bytes("OUT.CHR"), converted);
  } else {
    EXPECT_EQ(run.err.rfind("\r\nrun-time error F6501: READ(SAMPLE.VNT)\r\n", 0), 0u) << run.err;
    EXPECT_FALSE(contains(run.out, "NORMAL END OF PROGRAM"));
  }
}

INSTANTIATE_TEST_SUITE_P(Deliveries, PipedDataFile,
                         ::testing::Values(PipeCase{"WholeFile", std::string::npos, 0},
                                           PipeCase{"CutFile", 700, 1}, PipeCase{"Nothing", 0, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- The output name leads to the data file -----------------------------------------------

// Written right after the answer, like the other refusals of an answer.
const std::string refusal =
    "ERROR** THIS OUTPUT FILE IS THE VANTREL INPUT FILE -- IT CANNOT BE OVERWRITTEN";

class OutputIsTheDataFile : public Surroundings, public ::testing::WithParamInterface<bool> {};

// Overwriting cut the data file while it was being read: F6501, and the
// data was gone. The answer is refused and the question asked again.
TEST_P(OutputIsTheDataFile, OverwriteIsRefusedAndTheQuestionAskedAgain) {
  const bool symbolic = GetParam();
  if (symbolic) {
    fs::create_symlink("SAMPLE.VNT", dir / "OUT.CHR");
  } else {
    fs::create_hard_link(dir / "SAMPLE.VNT", dir / "OUT.CHR");
  }
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\nOUT\n1\n3\nOTHER\n", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(dataFileUnchanged());
  EXPECT_TRUE(bytes("OUT.CHR") == data);
  EXPECT_EQ(bytes("OTHER.CHR"), converted);
  const std::string question = existingOutputText("OUT.CHR").substr(2 + 80);  // without the warning line
  EXPECT_EQ(run.out, formatMenuText + firstOutputPromptText(".CHR") + existingOutputText("OUT.CHR") + refusal +
                         question + shortOutputPromptText(".CHR") + closingText("SAMPLE.VNT", "OTHER.CHR"));
}

INSTANTIATE_TEST_SUITE_P(Links, OutputIsTheDataFile, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Symbolic" : "Hard"); });

// --- A print spooler that fails ------------------------------------------------------------

class FailingSpooler : public Surroundings {
 protected:
  void SetUp() override {
    Surroundings::SetUp();
    const char* path = std::getenv("PATH");
    savedPath_ = path == nullptr ? "" : path;
  }
  void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }
  // An `lp` that takes the whole job and then fails.
  void installFailingSpooler() {
    fs::create_directory(dir / "bin");
    writeFileBytes(dir / "bin" / "lp", "#!/bin/sh\ncat > /dev/null\nexit 1\n");
    fs::permissions(dir / "bin" / "lp", fs::perms::owner_all);
    ::setenv("PATH", ((dir / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }

 private:
  std::string savedPath_;
};

TEST_F(FailingSpooler, IsReportedInsteadOfTheNormalEndAndNamedAsTheCause) {
  installFailingSpooler();
  const ProgramRun run = runVntconv({"SAMPLE"}, "2\nPRN\n", dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_FALSE(contains(run.out, "NORMAL END OF PROGRAM")) << run.out;
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6421: WRITE(PRN.CHR)\r\n- the print spooler (lp) reported a failure\r\n"
            "vntconv: the output file PRN.CHR is incomplete: it holds the first 40 data records\r\n");
}

}  // namespace
}  // namespace vnt::testing
