// Output units on terminals: the characters of records and raw bytes that
// reach a terminal (a terminal device opened by its name, the ERR device)
// are shown as glyphs and never obeyed, while files, pipes and other devices
// get the exact bytes. (The standard output and error themselves are shown
// safely by the screen's console: tests/screen.)
#include <gtest/gtest.h>

#include <string>

#include "output_unit.h"
#include "recordio/terminal_text.h"
#include "recordio/text_io.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/test_run.h"

namespace vnt {
namespace {

// An identifier that would set a terminal's title and clear its screen.
const std::string hostile = "\x1b]2;X\x07\x1b[2J";

struct DeviceCase {
  std::string name;
  bool device;
  bool terminal;
  FileForm form;
};

class OutputOnADevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(OutputOnADevice, GetsGlyphsOnlyWhereATerminalShowsIt) {
  const DeviceCase& c = GetParam();
  testing::TestRun console;
  console.fs.files["OUT"].device = c.device;
  console.fs.files["OUT"].terminal = c.terminal;
  openFile(console.files, out, "OUT", c.form, FileStatus::unknown);
  EXPECT_EQ(unitShownOnTerminal(console.files, out), c.terminal);
  if (c.form == FileForm::text) {
    writeText(console.files, out, Layout("A"), hostile);
  } else {
    writeBytes(console.files, out, 0, {WriteItem{hostile.data(), hostile.size()}});
  }
  closeAllFiles(console.files);
  const std::string lineEnd = c.form == FileForm::text ? "\r\n" : "";
  const std::string expected = c.terminal ? terminalGlyphs(hostile, localeIsUtf8()) : hostile;
  EXPECT_EQ(console.fs.files["OUT"].bytes, expected + lineEnd);
  if (c.terminal) {
    EXPECT_EQ(console.fs.files["OUT"].bytes.find('\x1b'), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RecordLayer, OutputOnADevice,
    ::testing::Values(DeviceCase{"TextOnATerminal", true, true, FileForm::text},
                      DeviceCase{"RawOnATerminal", true, true, FileForm::rawBytes},
                      DeviceCase{"TextOnAnotherDevice", true, false, FileForm::text},
                      DeviceCase{"RawOnAnotherDevice", true, false, FileForm::rawBytes},
                      DeviceCase{"TextInAFile", false, false, FileForm::text}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

TEST(OutputOnADevice, OnlyADeviceIsAskedWhetherItIsATerminal) {
  testing::TestRun console;
  openFile(console.files, out, "PLAIN.TXT", FileForm::text, FileStatus::unknown);
  for (const std::string& call : console.fs.callLog) EXPECT_EQ(call.find("isTerminal"), std::string::npos) << call;
}

TEST(OutputOnADevice, ADeviceThatCannotTellIsTakenForATerminal) {
  testing::TestRun console;
  console.fs.files["OUT"].device = true;
  openFile(console.files, out, "OUT", FileForm::text, FileStatus::unknown);
  const std::size_t isTerminalCall = console.fs.calls;
  closeAllFiles(console.files);

  testing::TestRun failing;
  failing.fs.files["OUT"].device = true;
  failing.fs.failCall = isTerminalCall;
  openFile(failing.files, out, "OUT", FileForm::text, FileStatus::unknown);
  EXPECT_EQ(failing.fs.callLog.back().rfind("isTerminal", 0), 0u);
  EXPECT_TRUE(unitShownOnTerminal(failing.files, out));
}

// The ERR device's records: their characters reach standard error as
// characters to show, their line control as bytes, whatever standard error
// is; the console decides how to show them.
TEST(OutputOnADevice, TheErrorDeviceHandsOverCharactersAndLineControlApart) {
  for (const bool terminal : {false, true}) {
    testing::TestRun console(testing::TestRun::RealFiles{}, {}, terminal);
    openFile(console.files, out, "ERR", FileForm::text, FileStatus::unknown);
    EXPECT_EQ(unitShownOnTerminal(console.files, out), terminal);
    writeText(console.files, out, Layout("A"), " " + hostile);
    writeText(console.files, out, Layout("A"), " NEXT");
    EXPECT_EQ(console.io.errCharacters, hostile + "NEXT");
    EXPECT_EQ(console.io.err, hostile + "\r\nNEXT");
  }
}

}  // namespace
}  // namespace vnt
