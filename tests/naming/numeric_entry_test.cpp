#include "naming/numeric_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "naming_fixture.h"
#include "recordio/console.h"
#include "recordio/layout.h"
#include "recordio/record_layer.h"
#include "recordio/text_io.h"
#include "screen/emulated_display.h"
#include "screen/screen_primitives.h"
#include "screen/screen_state.h"
#include "support/screen_snapshot.h"

namespace vnt::testing {
namespace {

struct CursorPosition {
  std::int16_t row;
  std::int16_t column;
  bool operator==(const CursorPosition&) const = default;
};

CursorPosition cursorNow(Screen& screen) {
  CursorPosition p{-1, -1};
  getCursor(screen, p.row, p.column, 0);
  return p;
}

// A clock on which time passes only while the program waits; the first
// moment of every wait after a warning beep shows the error box, which is
// kept for inspection.
class BoxClock : public Clock {
 public:
  BoxClock(const ToneLog& speaker, Screen& screen) : speaker_(speaker), screen_(screen) {}
  CalendarDate today() override { return {}; }
  std::int32_t hundredthsSinceMidnight() override { return now; }
  void idle() override {
    std::size_t beeps = 0;
    for (const Tone& t : speaker_.tones) beeps += t.divisor == warningDivisor;
    if (boxes.size() < beeps) {
      boxes.push_back(pageCells(screen_.display(), 0));
      std::uint16_t shape = 0;
      hideCursor(screen_, shape);
      shapesWhileShown.push_back(shape);
      setCursorShape(screen_, shape);
    }
    ++now;
  }
  std::int32_t now = 4000000;
  std::vector<PageCells> boxes;
  std::vector<std::uint16_t> shapesWhileShown;

 private:
  const ToneLog& speaker_;
  Screen& screen_;
};

// Notes where the cursor stands whenever a line is read; with `echo`, puts
// the whole typed line and its line end on the screen, as the terminal's
// echo does.
class ReadWatch : public ConsoleIo {
 public:
  ReadWatch(ConsoleIo& inner, Screen& screen) : inner_(inner), screen_(screen) {}
  void writeOut(std::string_view bytes) override { inner_.writeOut(bytes); }
  void writeErr(std::string_view bytes) override { inner_.writeErr(bytes); }
  bool readLine(std::string& line, std::size_t capacity) override {
    cursorAtRead.push_back(cursorNow(screen_));
    if (!echo) return inner_.readLine(line, capacity);
    const bool got = inner_.readLine(line, 4096);
    std::string_view typed = line;
    if (typed.ends_with('\n')) typed.remove_suffix(1);
    screen_.display().teletypeCharacters(typed);
    if (got) screen_.display().teletype("\r\n");
    if (line.size() > capacity) line.resize(capacity);
    return got;
  }
  bool inputIsTerminal() const override { return inner_.inputIsTerminal(); }
  bool outputIsTerminal() const override { return inner_.outputIsTerminal(); }
  bool showsScreenDisplays() const override { return inner_.outputIsTerminal() && screenDisplays; }
  std::vector<CursorPosition> cursorAtRead;
  bool screenDisplays = true;  // false: a terminal that cannot show the screen
  bool echo = false;

 private:
  ConsoleIo& inner_;
  Screen& screen_;
};

class NumericEntry : public NamingTest {
 protected:
  explicit NumericEntry(bool terminal = true)
      : NamingTest(terminal), clock(speaker, run.screen), watch(run.io, run.screen) {
    run.screen.useClock(clock);
    // Every read goes through the watch.
    context_ = &watchedContext;
    // Every cell different: a character and a colour code that depend on
    // the position.
    for (std::int16_t r = 0; r < screenRows; ++r) {
      std::string text(screenColumns, ' ');
      for (int c = 0; c < screenColumns; ++c) text[c] = static_cast<char>('!' + (r * 7 + c) % 90);
      writeCharsAt(screen(), text, static_cast<std::int16_t>(r % 7), screenColumns, r, 0, 0);
    }
  }

  // Puts the cursor where a prompt would have left it.
  void promptAt(std::int16_t row, std::int16_t column) { setCursor(screen(), row, column, 0); }

  std::uint16_t cursorShape() {
    std::uint16_t shape = 0;
    hideCursor(screen(), shape);
    setCursorShape(screen(), shape);
    return shape;
  }

  BoxClock clock;
  ReadWatch watch;
  Console watchedConsole{watch};
  RunContext watchedContext{watchedConsole, run.files, run.screen, run.progress};
  std::int16_t integerAnswer = -99;
  float realAnswer = -99.0f;
};

// The screen as it must look after a bad answer: the box gone, the answer
// after the prompt wiped.
PageCells withLineErased(PageCells screen, int row, int column) {
  for (int c = column; c < screenColumns; ++c) screen[row][c] = ScreenCell{' ', 0x07};
  return screen;
}

void expectBox(const PageCells& shown, const PageCells& before, const std::string& kindText) {
  for (int r = 0; r < screenRows; ++r) {
    for (int c = 0; c < screenColumns; ++c) {
      ScreenCell expected = before[r][c];
      if (r >= 6 && r <= 10 && c >= 26 && c <= 53) {
        expected = ScreenCell{' ', 0x70};
        auto textAt = [&](int row, const std::string& text, std::uint8_t attribute) {
          const int start = (80 - static_cast<int>(text.size())) / 2;
          if (r == row && c >= start && c < start + static_cast<int>(text.size())) {
            expected = ScreenCell{static_cast<std::uint8_t>(text[c - start]), attribute};
          }
        };
        textAt(7, "ERROR", 0xF0);
        textAt(8, kindText, 0x07);
        textAt(9, "REENTER VALUE", 0x07);
      }
      EXPECT_TRUE(sameCell(shown[r][c], expected)) << "row " << r << " column " << c << ": '"
                                           << shown[r][c].character << "' "
                                           << int(shown[r][c].attribute);
    }
  }
}

TEST_F(NumericEntry, GoodAnswerReturnsAtOnceWithoutTouchingTheScreen) {
  promptAt(12, 30);
  const PageCells before = pageCells(screen().display(), 0);
  type("12\n");
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 12);
  EXPECT_EQ(realAnswer, -99.0f);  // only the target of the kind is written
  EXPECT_TRUE(sameCells(pageCells(screen().display(), 0), before));
  EXPECT_TRUE(speaker.tones.empty());
  EXPECT_EQ(watch.cursorAtRead.size(), 1u);
}

TEST_F(NumericEntry, FieldWidthsAndEmptyAnswers) {
  struct Case {
    std::int16_t kind;
    const char* line;
    std::int16_t integer;
    float real;
  };
  const Case cases[] = {
      {numberKindInteger, "0000123\n", 12, -99.0f},  // I6 takes six characters
      {numberKindInteger, "1234 5678\n", 12345, -99.0f},
      {numberKindInteger, "\n", 0, -99.0f},
      {numberKindInteger, "-3\n", -3, -99.0f},
      {numberKindReal, "1.5\n", -99, 1.5f},
      {numberKindReal, "\n", -99, 0.0f},
      {numberKindReal, "12345678901\n", -99, 1234567890.0f},  // F10.0 takes ten
  };
  for (const Case& c : cases) {
    integerAnswer = -99;
    realAnswer = -99.0f;
    type(c.line);
    readValidatedNumber(context(), c.kind, integerAnswer, realAnswer);
    EXPECT_EQ(integerAnswer, c.integer) << c.line;
    EXPECT_EQ(realAnswer, c.real) << c.line;
  }
  EXPECT_TRUE(speaker.tones.empty());
}

TEST_F(NumericEntry, OtherKindsReadNothing) {
  type("5\n");
  readValidatedNumber(context(), 3, integerAnswer, realAnswer);
  readValidatedNumber(context(), 0, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, -99);
  EXPECT_TRUE(watch.cursorAtRead.empty());
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 5);
}

TEST_F(NumericEntry, BadIntegerShowsTheBoxForTwoSecondsThenRestoresTheScreen) {
  promptAt(12, 30);
  const std::uint16_t shape = cursorShape();
  const PageCells before = pageCells(screen().display(), 0);
  type("A\n7\n");
  const std::int32_t start = clock.now;
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 7);

  ASSERT_EQ(clock.boxes.size(), 1u);
  expectBox(clock.boxes[0], before, "INTEGER VALUE WAS EXPECTED");
  EXPECT_EQ(clock.shapesWhileShown[0], 0x2000);  // cursor hidden while the box is up
  EXPECT_GE(clock.now - start, 200);
  EXPECT_LE(clock.now - start, 202);
  EXPECT_EQ(warningBeeps().size(), 1u);

  EXPECT_TRUE(sameCells(pageCells(screen().display(), 0), withLineErased(before, 12, 30)));
  EXPECT_EQ(cursorShape(), shape);
  EXPECT_EQ(watch.cursorAtRead, (std::vector<CursorPosition>{{12, 30}, {12, 30}}));
}

TEST_F(NumericEntry, PointOrOverflowInAnIntegerFieldIsABadAnswer) {
  promptAt(3, 50);
  // 99999 and the six characters 123456 of 1234567 do not fit 16 bits.
  type("1.5\n99999\n1234567\n2\n");
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 2);
  EXPECT_EQ(clock.boxes.size(), 3u);
  EXPECT_EQ(warningBeeps().size(), 3u);
}

TEST_F(NumericEntry, BadRealNamesTheRealKind) {
  promptAt(20, 10);
  const PageCells before = pageCells(screen().display(), 0);
  type("ABC\n2.5\n");
  readValidatedNumber(context(), numberKindReal, integerAnswer, realAnswer);
  EXPECT_EQ(realAnswer, 2.5f);
  EXPECT_EQ(integerAnswer, -99);
  ASSERT_EQ(clock.boxes.size(), 1u);
  expectBox(clock.boxes[0], before, "REAL VALUE WAS EXPECTED");
  EXPECT_TRUE(sameCells(pageCells(screen().display(), 0), withLineErased(before, 20, 10)));
}

// The screen after teletype output scrolled it up by `rows`.
PageCells scrolledUp(PageCells screen, int rows) {
  for (int r = 0; r < screenRows; ++r)
    for (int c = 0; c < screenColumns; ++c)
      screen[r][c] = r + rows < screenRows ? screen[r + rows][c] : ScreenCell{' ', 0x07};
  return screen;
}

// An answer read on the bottom row scrolls the screen by its line end: the
// prompt is then on row 23, and the answer is wiped there.
TEST_F(NumericEntry, PromptOnTheBottomRowComesBackOnRow23) {
  watch.echo = true;
  promptAt(24, 40);
  const PageCells before = pageCells(screen().display(), 0);
  type("X\nY\n4\n");
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 4);
  EXPECT_EQ(watch.cursorAtRead, (std::vector<CursorPosition>{{24, 40}, {23, 40}, {23, 40}}));
  PageCells expected = withLineErased(scrolledUp(before, 1), 23, 40);
  expected[23][40].character = '4';
  EXPECT_TRUE(sameCells(pageCells(screen().display(), 0), expected));
}

// A long answer wraps onto the rows below, and near the bottom scrolls the
// screen as far as it goes: every row of it is wiped, and the cursor waits
// after the prompt where the prompt now stands.
TEST_F(NumericEntry, AWrappedAnswerIsWipedOnEveryRowItTook) {
  struct Case {
    std::int16_t row;
    int scrolled;
  };
  watch.echo = true;
  for (const Case c : {Case{20, 0}, Case{23, 2}}) {
    SCOPED_TRACE(c.row);
    promptAt(c.row, 70);
    const PageCells before = pageCells(screen().display(), 0);
    watch.cursorAtRead.clear();
    type(std::string(100, 'x') + "\n");  // 10 characters on the prompt's row, 80, then 10
    type("3\n");
    readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
    EXPECT_EQ(integerAnswer, 3);
    const auto promptRow = static_cast<std::int16_t>(c.row - c.scrolled);
    EXPECT_EQ(watch.cursorAtRead, (std::vector<CursorPosition>{{c.row, 70}, {promptRow, 70}}));
    PageCells expected = withLineErased(scrolledUp(before, c.scrolled), promptRow, 70);
    for (int r = promptRow + 1; r <= promptRow + 2; ++r) expected = withLineErased(expected, r, 0);
    expected[promptRow][70].character = '3';
    EXPECT_TRUE(sameCells(pageCells(screen().display(), 0), expected));
    // The screen as it was before, for the next case.
    for (std::int16_t r = 0; r < screenRows; ++r)
      for (std::int16_t col = 0; col < screenColumns; ++col) screen().display().putCell(0, r, col, before[r][col]);
  }
}

// Where no error box is seen, the refusal is one line on standard error;
// on a terminal the question comes again, on a line of its own.
TEST_F(NumericEntry, WithoutTheBoxTheRefusalIsALineOnStandardErrorAndTheQuestionComesAgain) {
  watch.screenDisplays = false;
  static const Layout prompt{R"(" HOW MANY? ", \)"};
  writeConsole(context().console, prompt);
  const std::string asked = out();
  type("abc\n2.5\n7\n");
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 7);
  EXPECT_TRUE(clock.boxes.empty());
  EXPECT_EQ(warningBeeps().size(), 2u);
  EXPECT_EQ(run.io.err,
            "vntconv: \"abc\" is not a whole number; the question is asked again\r\n"
            "vntconv: \"2.5\" is not a whole number; the question is asked again\r\n");
  EXPECT_EQ(out(), asked + "HOW MANY? HOW MANY? ");
  EXPECT_EQ(clock.now, 4000000) << "no wait: there is no box to look at";
}

TEST_F(NumericEntry, CtrlZLineIsABadAnswerAndTheNextLineIsRead) {
  type("\x1a\n5\n");
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 5);
  EXPECT_EQ(clock.boxes.size(), 1u);
}

class NumericEntryFromAFile : public NumericEntry {
 protected:
  NumericEntryFromAFile() : NumericEntry(false) {}
};

TEST_F(NumericEntryFromAFile, TheRefusalIsALineOnStandardErrorAndTheTranscriptKeepsItsBytes) {
  type("1X\n\x1a\n-4\n");
  readValidatedNumber(context(), numberKindReal, integerAnswer, realAnswer);
  EXPECT_EQ(realAnswer, -4.0f);
  EXPECT_EQ(run.io.err,
            "vntconv: \"1X\" is not a number; the question is asked again\r\n"
            "vntconv: \"^Z\" is not a number; the question is asked again\r\n");
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(clock.boxes.empty());
}

TEST_F(NumericEntryFromAFile, NoFurtherLineEndsTheRunWithTheReadFailure) {
  type("A\n");
  try {
    readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
    FAIL() << "returned";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, 6501);
    EXPECT_EQ(failure.operation, Operation::read);
    EXPECT_EQ(failure.fileName, "CON");
  }
  EXPECT_EQ(run.io.err, "vntconv: \"A\" is not a whole number; the question is asked again\r\n");
}

}  // namespace
}  // namespace vnt::testing
