// Outputs as a command line names them (openPath), on this platform: a path
// is used as it stands, blanks and device names included, and a named pipe
// is written as the stream it is, with nothing to cut, whatever the status.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "output_unit.h"
#include "recordio/record_layer.h"
#include "support/test_run.h"
#include "support/vnt_fixture.h"

namespace vnt {
namespace {

using testing::readFileBytes;

class PathOutputs : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  testing::TempDir dir;
  testing::RealFileTable real;
  FileTable& files = real.files;
};

TEST_F(PathOutputs, APathIsUsedAsItStands) {
  openPath(files, out, path("TRAILING.CHR "), FileForm::text, FileStatus::completeOnly);
  appendUnitBytes(files, out, "bytes");
  closeFile(files, out);
  EXPECT_EQ(readFileBytes(path("TRAILING.CHR ")), "bytes");
  EXPECT_FALSE(std::filesystem::exists(path("TRAILING.CHR")));
}

class NamedPipeOutput : public PathOutputs, public ::testing::WithParamInterface<FileStatus> {};

TEST_P(NamedPipeOutput, IsWrittenAsAStream) {
  const std::string pipe = path("OUT.CHR");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The other end, open for reading so that neither side waits.
  const int reader = ::open(pipe.c_str(), O_RDWR);
  ASSERT_GE(reader, 0);
  openPath(files, out, pipe, FileForm::text, GetParam());
  appendUnitBytes(files, out, "through the pipe");
  closeFile(files, out);
  char received[64] = {};
  const ssize_t got = ::read(reader, received, sizeof received);
  ::close(reader);
  EXPECT_EQ(std::string(received, got > 0 ? static_cast<std::size_t>(got) : 0), "through the pipe");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_P(NamedPipeOutput, EndedWithoutAByteHasNothingToCut) {
  const std::string pipe = path("OUT.DAT");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDWR);
  ASSERT_GE(reader, 0);
  openPath(files, out, pipe, FileForm::text, GetParam());
  endFile(files, out);
  closeFile(files, out);
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

INSTANTIATE_TEST_SUITE_P(Statuses, NamedPipeOutput,
                         ::testing::Values(FileStatus::unknown, FileStatus::replaceWhenComplete,
                                           FileStatus::completeOnly));

}  // namespace
}  // namespace vnt
