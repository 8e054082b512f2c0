// The console: line control, the writing and open-line states, reads from
// the keyboard, and the program's ends, shown as byte transcripts.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "recordio/console.h"
#include "recordio/console_lines.h"
#include "recordio/text_io.h"
#include "support/fake_console.h"

namespace vnt {
namespace {

using testing::ConsoleFixture;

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
  testing::ConsoleFixture console;
  static const Layout record{"A"};
  const std::string text(" A\x1B[2JB\x7F\x0A\xC4", 10);
  writeConsole(record, std::string_view(text));
  writeConsole(record, std::string_view(text));
  EXPECT_EQ(console.io.out, text.substr(1) + "\r\n" + text.substr(1));
  EXPECT_EQ(console.io.characters, text.substr(1) + text.substr(1));
}

class Console : public ::testing::Test {
 protected:
  explicit Console(std::string typed = {}, bool terminal = true) : console_(std::move(typed), terminal) {}
  std::string& out() { return console_.io.out; }
  std::string& err() { return console_.io.err; }
  testing::FakeConsoleIo& io() { return console_.io; }

 private:
  ConsoleFixture console_;
};

class ConsoleTyping : public Console {
 protected:
  ConsoleTyping() : Console("SAMPLE\r\n\nNO\n\x1A\nAFTER\n" + std::string(200, 'x') + "\nLAST", true) {}
};

TEST_F(ConsoleTyping, PromptThenReadThenRecords) {
  static const Layout prompt(R"(" ENTER ROOT NAME OF VANTREL INPUT FILE: ", \)");
  static const Layout answer("A");
  static const Layout create(R"(/, " DO YOU WANT TO CREATE:")");
  std::array<char, 32> root;

  writeConsole(prompt);
  EXPECT_EQ(out(), "ENTER ROOT NAME OF VANTREL INPUT FILE: ");
  readConsole(answer, root);
  EXPECT_EQ(std::string(root.data(), 8), "SAMPLE  ");
  // No line end before the answer; after the read the console is not
  // writing, so the empty record shows nothing.
  writeConsole(create);
  EXPECT_EQ(out(), "ENTER ROOT NAME OF VANTREL INPUT FILE: \r\nDO YOU WANT TO CREATE:");

  // A read after a record that did not keep the line open starts a new line.
  readConsole(answer, root);
  EXPECT_EQ(out(), "ENTER ROOT NAME OF VANTREL INPUT FILE: \r\nDO YOU WANT TO CREATE:\r\n");
  EXPECT_EQ(std::string(root.data(), 32), std::string(32, ' '));

  writeConsole(Layout(R"(" FIRST")"));
  writeConsole(Layout(R"(" SECOND")"));
  writeConsole(Layout("\"\""));
  EXPECT_TRUE(out().ends_with("CREATE:\r\nFIRST\r\nSECOND\r\n"));
}

TEST_F(ConsoleTyping, CtrlZIsEndOfInputAndIsClearedByTheError) {
  std::array<char, 8> word;
  const Layout a("A");
  readConsole(a, word);  // SAMPLE
  readConsole(a, word);  // empty line
  ASSERT_TRUE(readConsoleOrError(a, word));
  EXPECT_EQ(std::string(word.data(), 8), "NO      ");
  EXPECT_FALSE(readConsoleOrError(a, word));  // Ctrl-Z
  EXPECT_FALSE(consoleInputExhausted());
  ASSERT_TRUE(readConsoleOrError(a, word));
  EXPECT_EQ(std::string(word.data(), 8), "AFTER   ");
  readConsole(a, word);
  readConsole(a, word);
  EXPECT_FALSE(readConsoleOrError(a, word));  // no line at all
  EXPECT_TRUE(consoleInputExhausted());
}

TEST_F(ConsoleTyping, ALongLineIsCutAndTheNextReadTakesTheNextLine) {
  std::array<char, 200> line;
  const Layout a("A");
  for (int i = 0; i < 5; ++i) readConsoleOrError(a, line);
  readConsole(a, line);
  EXPECT_EQ(std::string(line.data(), 200), std::string(131, 'x') + std::string(69, ' '));
  readConsole(a, line);  // a last line without line end still counts
  EXPECT_EQ(std::string(line.data(), 4), "LAST");
  EXPECT_FALSE(readConsoleOrError(a, line));
  EXPECT_FALSE(readConsoleOrError(a, line));
}

TEST_F(ConsoleTyping, ReadWithoutErrorBranchAtEndOfInputIsFatal) {
  std::array<char, 8> word;
  const Layout a("A");
  const int status = runProgram([&] {
    for (int i = 0; i < 3; ++i) readConsole(a, word);
    writeConsole(Layout(R"(" CONTINUE? ", \)"));
    readConsole(a, word);  // Ctrl-Z
    ADD_FAILURE() << "not reached";
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err(), "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
  // The read left the writing state: no closing line end.
  EXPECT_EQ(out(), "CONTINUE? ");
}

class ConsoleRedirectedInput : public Console {
 protected:
  ConsoleRedirectedInput() : Console("12\n", false) {}
};

TEST_F(ConsoleRedirectedInput, ReadEmitsNoLineEnd) {
  std::int16_t n = 0;
  writeConsole(Layout(R"(" HOW MANY?")"));
  readConsole(Layout("I6"), n);
  EXPECT_EQ(n, 12);
  writeConsole(Layout(R"(" NEXT")"));
  EXPECT_EQ(out(), "HOW MANY?NEXT");
}

TEST_F(ConsoleRedirectedInput, OutputToAPipeIsNotAltered) {
  writeConsole(Layout("A"), std::string_view(" \x1B[2J\x07", 6));
  EXPECT_EQ(out(), "\x1B[2J\x07");
}

TEST_F(Console, StopWithMessageEndsWithTwoLineEnds) {
  const int status = runProgram([] {
    writeConsole(Layout(R"(" OUTPUT FILE: ", A)"), "SAMPLE.DAT");
    stopWithMessage("NORMAL END OF PROGRAM");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out(), "OUTPUT FILE: SAMPLE.DAT\r\nNORMAL END OF PROGRAM\r\n\r\n");
  EXPECT_EQ(err(), "");
}

TEST_F(Console, FailureReportThenClosingLineEnd) {
  const int status = runProgram([] {
    writeConsole(Layout(R"(" WORKING")"));
    failRun(6419, Operation::read, "SAMPLE.VNT");
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err(), "\r\nrun-time error F6419: READ(SAMPLE.VNT)\r\n- bad record framing in the data file\r\n");
  EXPECT_EQ(out(), "WORKING\r\n");
}

TEST_F(Console, ANormalReturnIsStatusZeroWithoutOutput) {
  EXPECT_EQ(runProgram([] {}), 0);
  EXPECT_EQ(out(), "");
}

TEST_F(Console, LongRecordsAreShownWhole) {
  const std::string text(300, 'z');
  writeConsole(Layout("A"), text);
  EXPECT_EQ(out(), text.substr(1));
}

}  // namespace
}  // namespace vnt
