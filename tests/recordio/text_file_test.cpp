// Text written to units: files get CR LF after every record and nothing is
// interpreted; units opened on a device behave as the console does.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recordio/text_io.h"
#include "support/fake_console.h"
#include "support/fake_os_files.h"
#include "support/program_runner.h"
#include "support/test_run.h"

namespace vnt {
namespace {

constexpr Unit outputUnit = 11;

class TextFile : public ::testing::Test {
 protected:
  testing::TestRun run{testing::TestRun::RealFiles{}, {}, false};
  testing::TempDir dir;

  std::string open(const std::string& name) {
    const std::string path = (dir / name).string();
    openFile(run.files, outputUnit, path, FileForm::text, FileStatus::unknown);
    return path;
  }
  std::string closeAndRead(const std::string& path) {
    closeAllFiles(run.files);
    return testing::readFileBytes(path);
  }
};

TEST_F(TextFile, RecordsEndWithCrLfAndNothingIsInterpreted) {
  const std::string path = open("OUT.TXT");
  writeText(run.files, outputUnit, Layout(R"("0FIRST", \)"));
  writeText(run.files, outputUnit, Layout(R"("1", /, "+", 3X)"));
  writeText(run.files, outputUnit, Layout("E15.8, \",\", A1"));
  EXPECT_EQ(closeAndRead(path), "0FIRST\r\n1\r\n+\r\n\r\n");
  EXPECT_EQ(run.io.out, "");
}

TEST_F(TextFile, ChrLikeRecordBlock) {
  const std::string path = open("SAMPLE.CHR");
  static const Layout recordLine(R"(I5, ",", A8, ",", A8, ",", I8, ",", I8)");
  static const Layout valueLine(R"(E15.8, ",", A1)");
  const std::array<char, 8> primary = {'S', '0', '0', '0', '1', ' ', ' ', ' '};
  writeText(run.files, outputUnit, recordLine, std::int16_t{1}, primary, "A", std::int32_t{402530},
            std::int32_t{1053015});
  const char codes[] = "LB ";
  const float values[] = {12.5f, 2.0f, 125.0f};
  std::vector<Value> pairs;
  for (int j = 0; j < 3; ++j) {
    pairs.emplace_back(values[j]);
    pairs.emplace_back(std::string_view(&codes[j], 1));
  }
  writeText(run.files, outputUnit, valueLine, std::span<const Value>(pairs));
  writeText(run.files, outputUnit, Layout("A"), "\x1A");
  EXPECT_EQ(closeAndRead(path),
            "    1,S0001   ,       A,  402530, 1053015\r\n"
            "  .12500000E+02,L\r\n"
            "  .20000000E+01,B\r\n"
            "  .12500000E+03, \r\n"
            "\x1A\r\n");
}

TEST_F(TextFile, ValuesInParts) {
  const std::string path = open("PARTS.TXT");
  {
    const Layout layout(R"(5(1X, I2, ") ", A3))");
    TextWrite write(run.files, outputUnit, layout);
    for (std::int16_t i = 1; i <= 7; ++i) write.put(i, "ABC");
    write.finish();
  }
  EXPECT_EQ(closeAndRead(path), "  1) ABC  2) ABC  3) ABC  4) ABC  5) ABC\r\n  6) ABC  7) ABC\r\n");
}

TEST_F(TextFile, ConsoleDeviceSharesTheConsoleState) {
  openFile(run.files, outputUnit, "CON.DAT", FileForm::text, FileStatus::unknown);
  writeText(run.files, outputUnit, Layout(R"(" ON THE CONSOLE", \)"));
  writeConsole(run.console, Layout(R"(" CONTINUED")"));
  writeText(run.files, outputUnit, Layout(R"(" NEXT")"));
  EXPECT_EQ(run.io.out, "ON THE CONSOLE CONTINUED\r\nNEXT");
}

TEST_F(TextFile, ErrorDeviceHasItsOwnLineControl) {
  openFile(run.files, outputUnit, "ERR", FileForm::text, FileStatus::unknown);
  writeConsole(run.console, Layout(R"(" CONSOLE")"));
  writeText(run.files, outputUnit, Layout(R"(" ONE")"));
  writeText(run.files, outputUnit, Layout(R"(" TWO")"));
  EXPECT_EQ(run.io.out, "CONSOLE");
  EXPECT_EQ(run.io.err, "ONE\r\nTWO");
}

// Everything a write to a unit opened under `name` leaves: the file's bytes
// (a disk file) and what the console showed on standard output and error.
std::string bytesLeftBy(const std::string& name, const std::function<void(FileTable&)>& write) {
  testing::TestRun run(testing::TestRun::RealFiles{});
  testing::TempDir dir;
  const bool isDevice = name == "CON" || name == "ERR";
  const std::string path = isDevice ? name : (dir / name).string();
  openFile(run.files, outputUnit, path, FileForm::text, FileStatus::unknown);
  write(run.files);
  closeAllFiles(run.files);
  const std::string file = isDevice ? "" : testing::readFileBytes(path);
  return "file: " + file + "|out: " + run.io.out + "|err: " + run.io.err;
}

TEST(TextFileWrites, FinishedRecordsComeOutAsTheLayoutAWritesThem) {
  // On a console device the first character of each record is its line
  // control: "0" (as in a DIF number line) and "1" are not shown as such.
  const std::vector<std::string_view> records = {"0,        12.50000", "V", "1,0", "\"L\"", "", "1PAGE", "+SAME"};
  const std::string finished = "0,        12.50000\r\nV\r\n1,0\r\n\"L\"\r\n\r\n1PAGE\r\n+SAME\r\n";
  for (const std::string name : {"OUT.TXT", "CON", "ERR"}) {
    const std::string expected = bytesLeftBy(name, [&](FileTable& files) {
      for (const std::string_view record : records) writeText(files, outputUnit, Layout("A"), record);
    });
    EXPECT_EQ(bytesLeftBy(name, [&](FileTable& files) { writeRecords(files, outputUnit, records); }), expected)
        << name;
    EXPECT_EQ(bytesLeftBy(name, [&](FileTable& files) { writeFinishedLines(files, outputUnit, finished); }),
              expected)
        << name;
  }
  EXPECT_EQ(bytesLeftBy("OUT.TXT", [&](FileTable& files) { writeRecords(files, outputUnit, records); }),
            "file: 0,        12.50000\r\nV\r\n1,0\r\n\"L\"\r\n\r\n1PAGE\r\n+SAME\r\n|out: |err: ");
}

TEST_F(TextFile, NoFinishedRecordsLeaveAnExistingFileAsItWas) {
  const std::string path = (dir / "OLD.TXT").string();
  testing::writeFileBytes(path, "OLD\r\n");
  openFile(run.files, outputUnit, path, FileForm::text, FileStatus::unknown);
  writeRecords(run.files, outputUnit, {});
  EXPECT_EQ(closeAndRead(path), "OLD\r\n");
}

TEST(TextFileWrites, ManyLinesCostFewSystemCalls) {
  // A conversion writes millions of short lines: they must go out in large
  // blocks, not one write per line.
  testing::TestRun os;
  openFile(os.files, outputUnit, "OUT.TXT", FileForm::text, FileStatus::unknown);
  static const Layout valueLine{R"(E15.8, ",", A1)"};
  for (int i = 0; i < 3000; ++i) writeText(os.files, outputUnit, valueLine, 12.5f, "L");
  closeAllFiles(os.files);
  const std::size_t total = 3000 * 19;  // 17 characters and CR LF
  EXPECT_EQ(os.fs.files["OUT.TXT"].bytes.size(), total);
  EXPECT_LE(os.fs.writeSizes.size(), total / 16384 + 1);
  for (std::size_t i = 0; i + 1 < os.fs.writeSizes.size(); ++i) EXPECT_EQ(os.fs.writeSizes[i], 16384u);
}

TEST(TextFileWrites, OneWriteOfManyLinesGoesOutInWholeBlocks) {
  // Lines are gathered while a write runs and handed over block by block.
  testing::TestRun os;
  openFile(os.files, outputUnit, "OUT.TXT", FileForm::text, FileStatus::unknown);
  static const Layout valueLine{R"(E15.8, ",", A1)"};
  std::vector<Value> values;
  for (int i = 0; i < 2000; ++i) {
    values.emplace_back(12.5f);
    values.emplace_back(i % 2 == 0 ? "L" : " ");
  }
  writeText(os.files, outputUnit, valueLine, std::span<const Value>(values));
  closeAllFiles(os.files);
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += i % 2 == 0 ? "  .12500000E+02,L\r\n" : "  .12500000E+02, \r\n";
  EXPECT_EQ(os.fs.files["OUT.TXT"].bytes, expected);
  EXPECT_EQ(os.fs.writeSizes, (std::vector<std::size_t>{16384, 16384, 2000 * 19 - 2 * 16384}));
}

}  // namespace
}  // namespace vnt
