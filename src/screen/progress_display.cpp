// The conversion progress display: a framed bar from 0 to 100 percent, a
// scale, a title and the count of records read, shown over the whole screen
// while a writer converts, and the screen given back exactly afterwards.
#include "screen/progress_display.h"

#include <array>

#include "screen/screen_primitives.h"

namespace vnt {

namespace {

constexpr char readingLine[] = "           .....READING INPUT FILE&";
constexpr char titleLine[] = "           PERCENT OF CONVERSION COMPLETED&";
constexpr char scaleLine[] = "           0   10   20   30   40   50   60   70   80   90  100&";
constexpr char barCell[] = " &";

constexpr std::int16_t countRow = 5;
constexpr std::int16_t barRow = 14;
constexpr std::int16_t barStartColumn = 12;

struct ProgressState {
  float progressDone = 0.0f;  // 0.0: no display up
  std::int16_t progressCounter = 0;
  std::int16_t barEndColumn = barStartColumn;
  std::array<std::uint8_t, screenRows * screenColumns * 2> progressScreenSave{};
  std::int16_t cursorRow = 0;
  std::int16_t cursorColumn = 0;
  std::uint16_t cursorShape = 0;
  bool finalCountShown = false;  // the last record's call is done; the hold is due
  bool shown = true;
};

ProgressState state;

void buildDisplay() {
  getCursor(state.cursorRow, state.cursorColumn, 0);
  copyRegion(state.progressScreenSave.data(), 0, screenRows - 1, 0, screenColumns - 1, 0, 0);
  clearScreen();
  hideCursor(state.cursorShape);
  drawProgressFrame();
  state.progressCounter = 0;
  writeTextAt(readingLine, 1, countRow, 0, 0);
}

}  // namespace

void finishProgressDisplay() {
  if (!state.finalCountShown) return;
  state.finalCountShown = false;
  std::int32_t hold = 200;
  waitHundredths(hold);
  copyRegion(state.progressScreenSave.data(), 0, screenRows - 1, 0, screenColumns - 1, 1, 0);
  setCursor(state.cursorRow, state.cursorColumn, 0);
  setCursorShape(state.cursorShape);
  state.progressDone = 0.0f;
}

void drawProgressFrame() {
  writeTextAt(scaleLine, 2, 15, 1, 0);
  drawFrame(13, 16, 1, 72, 2, 0, 2);
  writeTextAt(titleLine, 2, 18, 11, 0);
}

void showProgress(std::int16_t recordCount) {
  // Writers never call with no records; a display started that way could
  // never be taken down again.
  if (recordCount < 1 || !state.shown) return;
  // A display whose last record was counted and that nobody took down.
  if (state.finalCountShown) finishProgressDisplay();
  if (state.progressDone == 0.0f) buildDisplay();
  state.progressDone += 1.0f;
  ++state.progressCounter;
  // Nearest whole bar step of 50, computed in this order.
  const float ratio = state.progressDone / static_cast<float>(recordCount);
  const auto steps = static_cast<std::int16_t>(ratio * 50.0f + 0.5f);
  for (int column = state.barEndColumn; column <= steps + barStartColumn; ++column)
    writeTextAt(barCell, 3, barRow, static_cast<std::int16_t>(column), 0);
  if (state.progressCounter % 10 == 0) showCount(countRow, state.progressCounter);
  state.barEndColumn = static_cast<std::int16_t>(steps + barStartColumn);
  if (state.progressDone == static_cast<float>(recordCount)) {
    showCount(countRow, recordCount);
    state.finalCountShown = true;
  }
}

void setProgressDisplayShown(bool shown) { state.shown = shown; }

void resetProgressDisplay() { state = ProgressState{}; }

}  // namespace vnt
