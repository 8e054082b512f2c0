#include "naming/numeric_entry.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "recordio/console.h"
#include "recordio/failure_codes.h"
#include "recordio/layout.h"
#include "recordio/record_layer.h"
#include "recordio/text_io.h"
#include "screen/screen_primitives.h"

namespace vnt {

namespace {

// The console's name in a failure report, as the record layer gives it.
constexpr std::string_view consoleName = "CON";

// The error box: rows 6 to 10, columns 26 to 53 of page 0.
constexpr std::int16_t boxTop = 6;
constexpr std::int16_t boxBottom = 10;
constexpr std::int16_t boxLeft = 26;
constexpr std::int16_t boxRight = 53;
constexpr int boxCells = (boxBottom - boxTop + 1) * (boxRight - boxLeft + 1);

// Reads the answer; true when it converted. Input that has run out for good
// (standard input is not the keyboard and holds no further line) would only
// bring the error box back for ever, so it ends the run instead.
bool readAnswer(Console& console, std::int16_t numberKind, std::int16_t& integerAnswer, float& realAnswer) {
  static const Layout integerField{"I6"};
  static const Layout realField{"F10.0"};
  const bool converted = numberKind == numberKindInteger ? readConsoleOrError(console, integerField, integerAnswer)
                                                         : readConsoleOrError(console, realField, realAnswer);
  if (!converted && console.inputExhausted() && !console.io().inputIsTerminal()) {
    failRun(codes::endOfFile, Operation::read, consoleName);
  }
  return converted;
}

// Shows the error box for two seconds with the warning beep, takes it away and
// wipes the answer typed after the prompt: from the prompt's column on its
// row, and every row the answer went on to, up to the row the cursor stands
// on after it.
void showErrorBox(RunContext& context, std::int16_t numberKind, std::int16_t row, std::int16_t column,
                  std::int16_t endRow) {
  Screen& screen = context.screen;
  std::uint8_t errorBoxSave[2 * boxCells];
  copyRegion(screen, errorBoxSave, boxTop, boxBottom, boxLeft, boxRight, 0, 0);
  std::uint16_t cursorShape = 0;
  hideCursor(screen, cursorShape);
  clearWindow(screen, boxTop, boxBottom, boxLeft, boxRight, 0, 3);
  writeCentered(screen, "ERROR&", 6, 7, 0);
  writeCentered(screen, "REENTER VALUE&", 1, 9, 0);
  writeCentered(screen, numberKind == numberKindInteger ? "INTEGER VALUE WAS EXPECTED&" : "REAL VALUE WAS EXPECTED&",
                1, 8, 0);
  warningBeep(screen);
  std::int32_t wait = 200;
  waitHundredths(screen, wait);
  copyRegion(screen, errorBoxSave, boxTop, boxBottom, boxLeft, boxRight, 1, 0);
  for (std::int16_t r = static_cast<std::int16_t>(endRow - 1); r > row; --r) {
    eraseToLineEnd(screen, context.console, r, 0);
  }
  eraseToLineEnd(screen, context.console, row, column);
  setCursorShape(screen, cursorShape);
}

// The answer as a refusal shows it: control characters in caret notation.
std::string shownAnswer(std::string_view typed) {
  std::string shown;
  for (const char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += '^';
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      shown += c;
    }
  }
  return shown;
}

// Where no error box is seen (standard output no terminal, a terminal that
// cannot show the screen): the warning beep and one line on standard error,
// which a script's log keeps too; on a terminal the question comes again.
// Standard output gets nothing else.
void sayRefusal(RunContext& context, std::int16_t numberKind) {
  warningBeep(context.screen);
  Console& console = context.console;
  console.io().writeErr("vntconv: \"" + shownAnswer(lastLineRead(console)) + "\" is not " +
                        (numberKind == numberKindInteger ? "a whole number" : "a number") +
                        "; the question is asked again\r\n");
  if (console.io().outputIsTerminal()) askQuestionAgain(console);
}

// Keys held for as long as the error box is up (ConsoleIo::holdKeys).
class HeldKeys {
 public:
  explicit HeldKeys(ConsoleIo& io) : io_(io) { io_.holdKeys(); }
  ~HeldKeys() { io_.releaseKeys(); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  ConsoleIo& io_;
};

}  // namespace

void readValidatedNumber(RunContext& context, std::int16_t numberKind, std::int16_t& integerAnswer,
                         float& realAnswer) {
  if (numberKind != numberKindInteger && numberKind != numberKindReal) return;
  Screen& screen = context.screen;
  std::int16_t row = 0;
  std::int16_t column = 0;
  getCursor(screen, row, column, 0);
  for (;;) {
    const std::int32_t scrolledBefore = teletypeScrollCount(screen);
    if (readAnswer(context.console, numberKind, integerAnswer, realAnswer)) return;
    if (!context.console.io().showsScreenDisplays()) {
      sayRefusal(context, numberKind);
      getCursor(screen, row, column, 0);
      continue;
    }
    const HeldKeys held(context.console.io());
    // The answer (a long one wraps) and what the terminal showed after it
    // may have scrolled the screen: the prompt moved up as many rows. (Read
    // on the bottom row, the answer's line end alone scrolls by one.)
    const std::int32_t scrolled = teletypeScrollCount(screen) - scrolledBefore;
    row = static_cast<std::int16_t>(row - scrolled < 0 ? 0 : row - scrolled);
    std::int16_t endRow = row;
    std::int16_t endColumn = 0;
    getCursor(screen, endRow, endColumn, 0);
    showErrorBox(context, numberKind, row, column, endRow);
  }
}

}  // namespace vnt
