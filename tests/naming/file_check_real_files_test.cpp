// The file check and the rename on the real file system, in a directory of
// their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "naming/file_check.h"
#include "naming_fixture.h"
#include "recordio/record_layer.h"

namespace vnt::testing {
namespace {

namespace fs = std::filesystem;

class RealFiles : public NamingTest {
 protected:
  RealFiles() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "vnt_naming_XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = made;
    fs::current_path(directory_);
    context_ = &realContext_;  // the real file system instead of the fixture's fake
  }
  ~RealFiles() override {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  static void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
  }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  fs::path previous_;
  fs::path directory_;
  std::unique_ptr<OsFiles> realOs_ = makePosixOsFiles();
  FileTable realFiles_{*realOs_, &run.console};
  RunContext realContext_{run.console, realFiles_, run.screen, run.progress};
};

TEST_F(RealFiles, MissingInputIsRefusedAndExistingInputInADirectoryPasses) {
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.VNT"), purposeInput));
  fs::create_directory("data");
  writeFile("data/SAMPLE.VNT", "K");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("data\\SAMPLE.VNT"), purposeInput));
}

TEST_F(RealFiles, RenameToAFreeNameKeepsTheOldFileUnderExactlyTheTypedName) {
  writeFile("SAMPLE.DAT", "old contents");
  type("2\nSAMPLE.BAK\n");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_FALSE(fs::exists("SAMPLE.DAT"));
  EXPECT_EQ(readFile("SAMPLE.BAK"), "old contents");
}

TEST_F(RealFiles, RenameNeedsNoExtension) {
  writeFile("SAMPLE.DAT", "old contents");
  type("2\nKEEP\n");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(readFile("KEEP"), "old contents");
  EXPECT_FALSE(fs::exists("KEEP.DAT"));
}

TEST_F(RealFiles, RenameOntoAnExistingFileLosesNothing) {
  writeFile("SAMPLE.DAT", "old contents");
  writeFile("OTHER.DAT", "other contents");
  type("2\nOTHER.DAT\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(readFile("SAMPLE.DAT"), "old contents");
  EXPECT_EQ(readFile("OTHER.DAT"), "other contents");
  EXPECT_NE(out().find("FILE RENAME WAS UNSUCCESSFUL"), std::string::npos);
}

TEST_F(RealFiles, RenameIntoAMissingDirectoryFails) {
  writeFile("SAMPLE.DAT", "old contents");
  type("2\nnowhere\\SAMPLE.DAT\n");
  EXPECT_TRUE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(readFile("SAMPLE.DAT"), "old contents");
}

TEST_F(RealFiles, RenameIntoADirectoryWithBackslashes) {
  fs::create_directory("old");
  writeFile("SAMPLE.DAT", "old contents");
  type("2\nold\\SAMPLE.DAT\n");
  EXPECT_FALSE(checkFileForUse(context(), nameOf("SAMPLE.DAT"), purposeOutput));
  EXPECT_EQ(readFile("old/SAMPLE.DAT"), "old contents");
}

}  // namespace
}  // namespace vnt::testing
