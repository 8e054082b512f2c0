#include "screen/emulated_display.h"

#include "screen/clock_and_speaker.h"

namespace vnt {

namespace {
constexpr ScreenCell blankCell{' ', normalAttribute};
// The tone of the teletype's bell: about 900 Hz for a quarter of a second.
constexpr std::uint32_t bellDivisor = 1331000 / 896;
constexpr std::int32_t bellUnits = 100;
}  // namespace

bool ScreenRect::wholeScreen() const {
  return top == 0 && bottom == screenRows - 1 && left == 0 && right == screenColumns - 1;
}

void EmulatedDisplay::reset() {
  for (auto& page : pages_)
    for (auto& row : page) row.fill(blankCell);
  cursors_.fill(CursorPosition{});
  cursorShape_ = normalCursorShape;
  teletypeScrolls_ = 0;
}

void EmulatedDisplay::setCursor(int page, int row, int column) {
  if (!validPage(page) || !validCell(row, column)) return;
  cursors_[page] = {row, column};
}

void EmulatedDisplay::writeAtCursor(int page, std::uint8_t character, std::uint8_t attribute) {
  const CursorPosition at = cursors_[page];
  pages_[page][at.row][at.column] = {character, attribute};
  changed(page, at.row, at.column);
}

ScreenCell EmulatedDisplay::readAtCursor(int page) const {
  const CursorPosition at = cursors_[page];
  return pages_[page][at.row][at.column];
}

void EmulatedDisplay::storeCharacter(int row, int column, std::uint8_t character) {
  if (!validCell(row, column)) return;
  pages_[0][row][column].character = character;
  changed(0, row, column);
}

void EmulatedDisplay::putCell(int page, int row, int column, ScreenCell value) {
  if (!validPage(page) || !validCell(row, column)) return;
  pages_[page][row][column] = value;
  changed(page, row, column);
}

void EmulatedDisplay::scrollUp(const ScreenRect& window, int lines, std::uint8_t attribute) {
  Page& page = pages_[activePage()];
  const int height = window.bottom - window.top + 1;
  if (lines <= 0 || lines > height) lines = height;
  for (int row = window.top; row <= window.bottom; ++row) {
    const int from = row + lines;
    for (int column = window.left; column <= window.right; ++column)
      page[row][column] = from <= window.bottom ? page[from][column] : ScreenCell{' ', attribute};
  }
  if (auto* o = observer()) o->windowScrolled(window);
}

void EmulatedDisplay::teletype(std::uint8_t byte) {
  const int page = activePage();
  CursorPosition& at = cursors_[page];
  switch (byte) {
    case 0x07:
      if (bell_ != nullptr) bell_->sound(bellDivisor, bellUnits);
      return;
    case 0x08:
      if (at.column > 0) --at.column;
      return;
    case 0x0D:
      at.column = 0;
      return;
    case 0x0A:
      lineFeed(page);
      return;
    default:
      teletypeCharacter(byte);
      return;
  }
}

void EmulatedDisplay::teletypeCharacter(std::uint8_t byte) {
  const int page = activePage();
  CursorPosition& at = cursors_[page];
  pages_[page][at.row][at.column].character = byte;
  changed(page, at.row, at.column);
  if (++at.column < screenColumns) return;
  at.column = 0;
  lineFeed(page);
}

// Next row, or scroll the page up on the last one.
void EmulatedDisplay::lineFeed(int page) {
  CursorPosition& at = cursors_[page];
  if (at.row < screenRows - 1) {
    ++at.row;
    return;
  }
  Page& p = pages_[page];
  for (int row = 0; row + 1 < screenRows; ++row) p[row] = p[row + 1];
  p[screenRows - 1].fill(blankCell);
  if (page != 0) return;
  ++teletypeScrolls_;
  if (auto* o = observer()) o->teletypeScrolled();
}

}  // namespace vnt
