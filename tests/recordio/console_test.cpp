// The console: line control, the writing and open-line states, reads from
// the keyboard, and the program's ends, shown as byte transcripts.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>
#include <string>

#include "recordio/console.h"
#include "recordio/console_lines.h"
#include "recordio/text_io.h"
#include "support/fake_console.h"
#include "support/test_run.h"

namespace vnt {
namespace {

// Line control on its own: what a record emits in each state.
TEST(ConsoleLineControl, FirstCharacterByWritingState) {
  struct Case {
    const char* record;
    bool writing;
    const char* bytes;
  } cases[] = {
      {"0TEXT", true, "\r\n\r\nTEXT"},
      {"0TEXT", false, "\r\nTEXT"},
      {"1TEXT", true, "\r\n\x0C\x08 \rTEXT"},
      {"1TEXT", false, "\r\n\x0C\x08 \rTEXT"},
      {"+TEXT", true, "\rTEXT"},
      {"+TEXT", false, "\rTEXT"},
      {" TEXT", true, "\r\nTEXT"},
      {" TEXT", false, "TEXT"},
      {"XTEXT", true, "\r\nTEXT"},
      {"XTEXT", false, "TEXT"},
      {"", true, "\r\n"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    ConsoleLineState state;
    state.writing = c.writing;
    std::string out;
    appendConsoleRecord(state, c.record, false, out);
    EXPECT_EQ(out, c.bytes) << '"' << c.record << "\" writing=" << c.writing;
    EXPECT_TRUE(state.writing);
  }
}

TEST(ConsoleLineControl, OpenLineShowsTheNextRecordWhole) {
  ConsoleLineState state;
  state.writing = true;
  std::string out;
  appendConsoleRecord(state, " PROMPT: ", true, out);
  EXPECT_TRUE(state.lineOpen);
  appendConsoleRecord(state, "0MORE", false, out);
  EXPECT_FALSE(state.lineOpen);
  appendConsoleRecord(state, " NEXT", false, out);
  EXPECT_EQ(out, "\r\nPROMPT: 0MORE\r\nNEXT");
}

TEST(ConsoleLineControl, RecordTextTravelsApartFromTheLineControl) {
  // The record's characters reach the console as characters to show, so a
  // terminal can draw control bytes from data as glyphs; a pipe still gets
  // exactly the bytes.
  testing::TestRun run;
  static const Layout record{"A"};
  const std::string text(" A\x1B[2JB\x7F\x0A\xC4", 10);
  writeConsole(run.console, record, std::string_view(text));
  writeConsole(run.console, record, std::string_view(text));
  EXPECT_EQ(run.io.out, text.substr(1) + "\r\n" + text.substr(1));
  EXPECT_EQ(run.io.characters, text.substr(1) + text.substr(1));
}

class ConsoleRun : public ::testing::Test {
 protected:
  explicit ConsoleRun(std::string typed = {}, bool terminal = true) : run_(std::move(typed), terminal) {}
  std::string& out() { return run_.io.out; }
  std::string& err() { return run_.io.err; }
  testing::FakeConsoleIo& io() { return run_.io; }
  Console& console() { return run_.console; }
  FileTable& files() { return run_.files; }

 private:
  testing::TestRun run_;
};

class ConsoleTyping : public ConsoleRun {
 protected:
  ConsoleTyping() : ConsoleRun("SAMPLE\r\n\nNO\n\x1A\nAFTER\n" + std::string(200, 'x') + "\nLAST", true) {}
};

TEST_F(ConsoleTyping, PromptThenReadThenRecords) {
  static const Layout prompt(R"(" ENTER ROOT NAME OF VANTREL INPUT FILE: ", \)");
  static const Layout answer("A");
  static const Layout create(R"(/, " DO YOU WANT TO CREATE:")");
  std::array<char, 32> root;

  writeConsole(console(), prompt);
  EXPECT_EQ(out(), "ENTER ROOT NAME OF VANTREL INPUT FILE: ");
  readConsole(console(), answer, root);
  EXPECT_EQ(std::string(root.data(), 8), "SAMPLE  ");
  // No line end before the answer; after the read the console is not
  // writing, so the empty record shows nothing.
  writeConsole(console(), create);
  EXPECT_EQ(out(), "ENTER ROOT NAME OF VANTREL INPUT FILE: \r\nDO YOU WANT TO CREATE:");

  // A read after a record that did not keep the line open starts a new line.
  readConsole(console(), answer, root);
  EXPECT_EQ(out(), "ENTER ROOT NAME OF VANTREL INPUT FILE: \r\nDO YOU WANT TO CREATE:\r\n");
  EXPECT_EQ(std::string(root.data(), 32), std::string(32, ' '));

  writeConsole(console(), Layout(R"(" FIRST")"));
  writeConsole(console(), Layout(R"(" SECOND")"));
  writeConsole(console(), Layout("\"\""));
  EXPECT_TRUE(out().ends_with("CREATE:\r\nFIRST\r\nSECOND\r\n"));
}

TEST_F(ConsoleTyping, CtrlZIsEndOfInputAndIsClearedByTheError) {
  std::array<char, 8> word;
  const Layout a("A");
  readConsole(console(), a, word);  // SAMPLE
  readConsole(console(), a, word);  // empty line
  ASSERT_TRUE(readConsoleOrError(console(), a, word));
  EXPECT_EQ(std::string(word.data(), 8), "NO      ");
  EXPECT_FALSE(readConsoleOrError(console(), a, word));  // Ctrl-Z
  EXPECT_FALSE(console().inputExhausted());
  ASSERT_TRUE(readConsoleOrError(console(), a, word));
  EXPECT_EQ(std::string(word.data(), 8), "AFTER   ");
  readConsole(console(), a, word);
  readConsole(console(), a, word);
  EXPECT_FALSE(readConsoleOrError(console(), a, word));  // no line at all
  EXPECT_TRUE(console().inputExhausted());
}

TEST_F(ConsoleTyping, ALongLineIsCutAndTheNextReadTakesTheNextLine) {
  std::array<char, 200> line;
  const Layout a("A");
  for (int i = 0; i < 5; ++i) readConsoleOrError(console(), a, line);
  readConsole(console(), a, line);
  EXPECT_EQ(std::string(line.data(), 200), std::string(131, 'x') + std::string(69, ' '));
  readConsole(console(), a, line);  // a last line without line end still counts
  EXPECT_EQ(std::string(line.data(), 4), "LAST");
  EXPECT_FALSE(readConsoleOrError(console(), a, line));
  EXPECT_FALSE(readConsoleOrError(console(), a, line));
}

TEST_F(ConsoleTyping, ReadWithoutErrorBranchAtEndOfInputIsFatal) {
  std::array<char, 8> word;
  const Layout a("A");
  const int status = runProgram(console(), files(), [&] {
    for (int i = 0; i < 3; ++i) readConsole(console(), a, word);
    writeConsole(console(), Layout(R"(" CONTINUE? ", \)"));
    readConsole(console(), a, word);  // Ctrl-Z
    ADD_FAILURE() << "not reached";
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err(), "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
  // The read left the writing state: no closing line end.
  EXPECT_EQ(out(), "CONTINUE? ");
}

class ConsoleRedirectedInput : public ConsoleRun {
 protected:
  ConsoleRedirectedInput() : ConsoleRun("12\n", false) {}
};

TEST_F(ConsoleRedirectedInput, ReadEmitsNoLineEnd) {
  std::int16_t n = 0;
  writeConsole(console(), Layout(R"(" HOW MANY?")"));
  readConsole(console(), Layout("I6"), n);
  EXPECT_EQ(n, 12);
  writeConsole(console(), Layout(R"(" NEXT")"));
  EXPECT_EQ(out(), "HOW MANY?NEXT");
}

TEST_F(ConsoleRedirectedInput, OutputToAPipeIsNotAltered) {
  writeConsole(console(), Layout("A"), std::string_view(" \x1B[2J\x07", 6));
  EXPECT_EQ(out(), "\x1B[2J\x07");
}

TEST_F(ConsoleRun, StopWithMessageEndsWithTwoLineEnds) {
  const int status = runProgram(console(), files(), [&] {
    writeConsole(console(), Layout(R"(" OUTPUT FILE: ", A)"), "SAMPLE.DAT");
    stopWithMessage(console(), "NORMAL END OF PROGRAM");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out(), "OUTPUT FILE: SAMPLE.DAT\r\nNORMAL END OF PROGRAM\r\n\r\n");
  EXPECT_EQ(err(), "");
}

TEST_F(ConsoleRun, FailureReportThenClosingLineEnd) {
  const int status = runProgram(console(), files(), [&] {
    writeConsole(console(), Layout(R"(" WORKING")"));
    failRun(6419, Operation::read, "SAMPLE.VNT");
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err(), "\r\nrun-time error F6419: READ(SAMPLE.VNT)\r\n- bad record framing in the data file\r\n");
  EXPECT_EQ(out(), "WORKING\r\n");
}

TEST_F(ConsoleRun, ANormalReturnIsStatusZeroWithoutOutput) {
  EXPECT_EQ(runProgram(console(), files(), [&] {}), 0);
  EXPECT_EQ(out(), "");
}

// Standard output that takes nothing more (a full device, a closed pipe): the
// records are lost, so the run ends with a write failure, whether the lost
// write is a dialogue line, a prompt's line end or the closing text.
TEST_F(ConsoleRun, AFailedWriteToStandardOutputIsAWriteFailure) {
  struct Case {
    const char* name;
    std::function<void(Console&)> body;
    int error;
    const char* report;
  };
  const Case cases[] = {
      {"a record", [](Console& c) { writeConsole(c, Layout(R"(" WORKING")")); }, ENOSPC,
       "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on the disk (No space left on device)\r\n"},
      {"the closing text", [](Console& c) { stopWithMessage(c, "NORMAL END OF PROGRAM"); }, EIO,
       "\r\nrun-time error F6421: WRITE(CON)\r\n- cannot write the file (Input/output error)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestRun run;
    run.io.writeFault = [&c](ConsoleStream stream) { return stream == ConsoleStream::output ? c.error : 0; };
    const int status = runProgram(run.console, run.files, [&] {
      c.body(run.console);
      ADD_FAILURE() << "not reached";
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(run.io.err, c.report);
    EXPECT_EQ(run.io.out, "");
  }
}

// Once standard output failed, a later write that goes through does not
// hide it: the failure is told to whoever writes next.
TEST_F(ConsoleRun, AFailureIsToldOnce) {
  bool failing = true;
  io().writeFault = [&failing](ConsoleStream) { return failing ? EPIPE : 0; };
  EXPECT_EQ(io().takeWriteError(ConsoleStream::output), 0);
  console().io().writeOut("lost");
  failing = false;
  console().io().writeOut("kept");
  EXPECT_EQ(io().takeWriteError(ConsoleStream::output), EPIPE);
  EXPECT_EQ(io().takeWriteError(ConsoleStream::output), 0);
  EXPECT_EQ(out(), "kept");
}

TEST_F(ConsoleRun, LongRecordsAreShownWhole) {
  const std::string text(300, 'z');
  writeConsole(console(), Layout("A"), text);
  EXPECT_EQ(out(), text.substr(1));
}

}  // namespace
}  // namespace vnt
