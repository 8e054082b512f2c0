#include "naming/numeric_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "naming_fixture.h"
#include "recordio/console.h"
#include "recordio/record_layer.h"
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

// Notes where the cursor stands whenever a line is read.
class ReadWatch : public ConsoleIo {
 public:
  ReadWatch(ConsoleIo& inner, Screen& screen) : inner_(inner), screen_(screen) {}
  void writeOut(std::string_view bytes) override { inner_.writeOut(bytes); }
  void writeErr(std::string_view bytes) override { inner_.writeErr(bytes); }
  bool readLine(std::string& line, std::size_t capacity) override {
    cursorAtRead.push_back(cursorNow(screen_));
    return inner_.readLine(line, capacity);
  }
  bool inputIsTerminal() const override { return inner_.inputIsTerminal(); }
  bool outputIsTerminal() const override { return inner_.outputIsTerminal(); }
  std::vector<CursorPosition> cursorAtRead;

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

TEST_F(NumericEntry, PromptOnTheBottomRowComesBackOnRow23) {
  promptAt(24, 40);
  const PageCells before = pageCells(screen().display(), 0);
  type("X\nY\n4\n");
  readValidatedNumber(context(), numberKindInteger, integerAnswer, realAnswer);
  EXPECT_EQ(integerAnswer, 4);
  EXPECT_EQ(watch.cursorAtRead, (std::vector<CursorPosition>{{24, 40}, {23, 40}, {23, 40}}));
  EXPECT_TRUE(sameCells(pageCells(screen().display(), 0), withLineErased(before, 23, 40)));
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
  EXPECT_EQ(clock.boxes.size(), 1u);  // the bad line still got its box
}

}  // namespace
}  // namespace vnt::testing
