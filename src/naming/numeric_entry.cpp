#include "naming/numeric_entry.h"

#include <cstdint>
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
// wipes the answer typed after the prompt.
void showErrorBox(RunContext& context, std::int16_t numberKind, std::int16_t& row, std::int16_t column) {
  Screen& screen = context.screen;
  std::uint8_t errorBoxSave[2 * boxCells];
  copyRegion(screen, errorBoxSave, boxTop, boxBottom, boxLeft, boxRight, 0, 0);
  // An answer read on the bottom row has scrolled the screen up by one row.
  if (row == 24) row = 23;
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
  eraseToLineEnd(screen, context.console, row, column);
  setCursorShape(screen, cursorShape);
}

}  // namespace

void readValidatedNumber(RunContext& context, std::int16_t numberKind, std::int16_t& integerAnswer,
                         float& realAnswer) {
  if (numberKind != numberKindInteger && numberKind != numberKindReal) return;
  std::int16_t row = 0;
  std::int16_t column = 0;
  getCursor(context.screen, row, column, 0);
  while (!readAnswer(context.console, numberKind, integerAnswer, realAnswer)) {
    showErrorBox(context, numberKind, row, column);
  }
}

}  // namespace vnt
