#include "screen/progress_display.h"

#include "screen/screen_state.h"

namespace vnt {

namespace {

constexpr char readingLine[] = "           .....READING INPUT FILE&";
constexpr char titleLine[] = "           PERCENT OF CONVERSION COMPLETED&";
constexpr char scaleLine[] = "           0   10   20   30   40   50   60   70   80   90  100&";
constexpr char barCell[] = " &";

constexpr std::int16_t countRow = 5;
constexpr std::int16_t barRow = 14;
constexpr std::int16_t barStartColumn = 12;

}  // namespace

void ProgressDisplay::buildDisplay() {
  getCursor(screen_, cursorRow_, cursorColumn_, 0);
  copyRegion(screen_, progressScreenSave_.data(), 0, screenRows - 1, 0, screenColumns - 1, 0, 0);
  clearScreen(screen_);
  hideCursor(screen_, cursorShape_);
  drawProgressFrame();
  progressCounter_ = 0;
  writeTextAt(screen_, readingLine, 1, countRow, 0, 0);
}

void ProgressDisplay::finish() {
  if (!finalCountShown_) return;
  finalCountShown_ = false;
  std::int32_t hold = 200;
  waitHundredths(screen_, hold);
  copyRegion(screen_, progressScreenSave_.data(), 0, screenRows - 1, 0, screenColumns - 1, 1, 0);
  setCursor(screen_, cursorRow_, cursorColumn_, 0);
  setCursorShape(screen_, cursorShape_);
  progressDone_ = 0.0f;
}

void ProgressDisplay::drawProgressFrame() {
  writeTextAt(screen_, scaleLine, 2, 15, 1, 0);
  drawFrame(screen_, 13, 16, 1, 72, 2, 0, 2);
  writeTextAt(screen_, titleLine, 2, 18, 11, 0);
}

void ProgressDisplay::showProgress(std::int16_t recordCount) {
  // Writers never call with no records; a display started that way could
  // never be taken down again.
  if (recordCount < 1) return;
  // A display whose last record was counted and that nobody took down.
  if (finalCountShown_) finish();
  if (progressDone_ == 0.0f) buildDisplay();
  progressDone_ += 1.0f;
  ++progressCounter_;
  // Nearest whole bar step of 50, computed in this order.
  const float ratio = progressDone_ / static_cast<float>(recordCount);
  const auto steps = static_cast<std::int16_t>(ratio * 50.0f + 0.5f);
  for (int column = barEndColumn_; column <= steps + barStartColumn; ++column)
    writeTextAt(screen_, barCell, 3, barRow, static_cast<std::int16_t>(column), 0);
  if (progressCounter_ % 10 == 0) showCount(screen_, countRow, progressCounter_);
  barEndColumn_ = static_cast<std::int16_t>(steps + barStartColumn);
  if (progressDone_ == static_cast<float>(recordCount)) {
    showCount(screen_, countRow, recordCount);
    finalCountShown_ = true;
  }
}

}  // namespace vnt
