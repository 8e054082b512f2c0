// Positioned text, frames, windows and saved rectangles on the emulated
// display. Every operation checks its arguments first and does nothing at all
// when one is out of range.
#include "screen/screen_primitives.h"

#include <array>

#include "screen/emulated_display.h"

namespace vnt {

namespace {

bool validColour(int colour) { return colour >= 0 && colour <= 6; }
bool validRow(int row) { return row >= 0 && row < screenRows; }
bool validColumn(int column) { return column >= 0 && column < screenColumns; }

// The length of a text that ends with "&": the characters before the first
// "&" among its first 81; 0 (nothing to write) when there is none.
int markedLength(std::string_view text) {
  const std::size_t limit = text.size() < 81 ? text.size() : 81;
  const std::size_t mark = text.substr(0, limit).find('&');
  return mark == std::string_view::npos ? 0 : static_cast<int>(mark);
}

// One character at a cell: move the cursor there, write it with the
// attribute. The cursor stays on the cell.
void putAt(int page, int row, int column, std::uint8_t character, std::uint8_t attribute) {
  display().setCursor(page, row, column);
  display().writeAtCursor(page, character, attribute);
}

void putRun(std::string_view text, int length, std::uint8_t attribute, int row, int column,
            int page) {
  for (int i = 0; i < length; ++i) {
    const char c = i < static_cast<int>(text.size()) ? text[i] : ' ';
    putAt(page, row, column + i, static_cast<std::uint8_t>(c), attribute);
  }
}

struct FrameStyle {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
constexpr std::array<FrameStyle, 4> frameStyles = {{
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},  // double
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},  // single
    {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},  // double vertical, single horizontal
    {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},  // single vertical, double horizontal
}};

}  // namespace

void getCursor(std::int16_t& row, std::int16_t& column, std::int16_t page) {
  if (!EmulatedDisplay::validPage(page)) return;
  const CursorPosition at = display().cursor(page);
  row = static_cast<std::int16_t>(at.row);
  column = static_cast<std::int16_t>(at.column);
}

void setCursor(std::int16_t row, std::int16_t column, std::int16_t page) {
  if (!EmulatedDisplay::validPage(page) || !validRow(row) || !validColumn(column)) return;
  display().setCursor(page, row, column);
  display().present();
}

void hideCursor(std::uint16_t& shape) {
  shape = display().cursorShape();
  display().setCursorShape(hiddenCursorShape);
  display().present();
}

void setCursorShape(std::uint16_t shape) {
  display().setCursorShape(shape);
  display().present();
}

void writeCentered(std::string_view text, std::int16_t colour, std::int16_t row,
                   std::int16_t page) {
  const int length = markedLength(text);
  if (!validColour(colour) || !validRow(row) || !EmulatedDisplay::validPage(page) || length == 0)
    return;
  putRun(text, length, colourAttributes[colour], row, (screenColumns - length) / 2, page);
  display().present();
}

void writeTextAt(std::string_view text, std::int16_t colour, std::int16_t row,
                 std::int16_t column, std::int16_t page) {
  const int length = markedLength(text);
  if (!validColour(colour) || !validRow(row) || !validColumn(column) ||
      !EmulatedDisplay::validPage(page) || length == 0 || column + length > screenColumns)
    return;
  putRun(text, length, colourAttributes[colour], row, column, page);
  display().present();
}

void writeCharsAt(std::string_view text, std::int16_t colour, std::int16_t count,
                  std::int16_t row, std::int16_t column, std::int16_t page) {
  if (!validColour(colour) || !validRow(row) || !EmulatedDisplay::validPage(page) || column < 0 ||
      column + count > screenColumns || count < 1)
    return;
  putRun(text, count, colourAttributes[colour], row, column, page);
  display().present();
}

void recolourRun(std::int16_t count, std::int16_t colour, std::int16_t row, std::int16_t column,
                 std::int16_t page) {
  if (!validColour(colour) || !validRow(row) || !validColumn(column) ||
      !EmulatedDisplay::validPage(page) || column + count > screenColumns || count < 1)
    return;
  for (int i = 0; i < count; ++i) {
    display().setCursor(page, row, column + i);
    const ScreenCell cell = display().readAtCursor(page);
    display().writeAtCursor(page, cell.character, colourAttributes[colour]);
  }
  display().present();
}

void clearWindow(std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right,
                 std::int16_t lines, std::int16_t colour) {
  if (top < 0 || bottom > screenRows - 1 || left < 0 || right > screenColumns - 1 ||
      top > bottom || left > right || !validColour(colour))
    return;
  if (lines < 0 || lines > bottom - top + 1) return;
  display().scrollUp({top, bottom, left, right}, lines, colourAttributes[colour]);
  display().present();
}

void drawFrame(std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right,
               std::int16_t colour, std::int16_t page, std::int16_t style) {
  if (top < 0 || top > 22 || bottom < top + 2 || bottom > 24 || left < 0 || left > 77 ||
      right < left + 2 || right > 79 || !validColour(colour) ||
      !EmulatedDisplay::validPage(page) || style < 1 || style > 4)
    return;
  const FrameStyle& s = frameStyles[style - 1];
  const std::uint8_t attribute = colourAttributes[colour];
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  putAt(page, top, left, s.topLeft, attribute);
  for (int i = 1; i <= width - 2; ++i) putAt(page, top, left + i, s.horizontal, attribute);
  putAt(page, top, right, s.topRight, attribute);
  for (int i = 1; i <= height - 2; ++i) {
    putAt(page, top + i, left, s.vertical, attribute);
    putAt(page, top + i, right, s.vertical, attribute);
  }
  putAt(page, bottom, left, s.bottomLeft, attribute);
  for (int i = 1; i <= width - 2; ++i) putAt(page, bottom, left + i, s.horizontal, attribute);
  putAt(page, bottom, right, s.bottomRight, attribute);
  display().present();
}

void copyRegion(std::uint8_t* buffer, std::int16_t top, std::int16_t bottom, std::int16_t left,
                std::int16_t right, std::int16_t direction, std::int16_t page) {
  // Callers always pass a rectangle on the screen; anything else would reach
  // outside the display and the buffer, so it is left alone.
  if (buffer == nullptr || !EmulatedDisplay::validPage(page) || !validRow(top) ||
      !validRow(bottom) || !validColumn(left) || !validColumn(right) || top > bottom ||
      left > right || (direction != 0 && direction != 1))
    return;
  const ScreenRect rect{top, bottom, left, right};
  DisplayObserver* observer = page == 0 ? display().observer() : nullptr;
  if (observer) direction == 0 ? observer->regionSaving(rect) : observer->regionRestoring(rect);
  std::uint8_t* next = buffer;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      display().setCursor(page, row, column);
      if (direction == 0) {
        const ScreenCell cell = display().readAtCursor(page);
        *next++ = cell.character;
        *next++ = cell.attribute;
      } else {
        display().writeAtCursor(page, next[0], next[1]);
        next += 2;
      }
    }
  }
  if (observer && direction == 1) observer->regionRestored(rect);
  display().present();
}

std::int32_t teletypeScrollCount() { return display().teletypeScrolls(); }

void clearScreen() {
  display().scrollUp({0, screenRows - 1, 0, screenColumns - 1}, 0, normalAttribute);
  display().setCursor(display().activePage(), 0, 0);
  display().present();
}

void pokeText(std::int16_t row, std::int16_t column, const char* text, std::int16_t count) {
  if (count <= 0 || text == nullptr) return;
  // Video memory is one run of cells: a text longer than the rest of its row
  // goes on at the start of the next one. Cells off page 0 are not touched.
  const int start = row * screenColumns + column;
  for (int i = 0; i < count; ++i) {
    const int offset = start + i;
    if (offset < 0 || offset >= screenRows * screenColumns) continue;
    display().storeCharacter(offset / screenColumns, offset % screenColumns,
                             static_cast<std::uint8_t>(text[i]));
  }
  display().present();
}

void highlightCommandLine() {
  std::int16_t row = 0;
  std::int16_t column = 0;
  getCursor(row, column, 0);
  if (row == 0) return;
  {
    // What the terminal shows on that row (the user's command and the shell's
    // prompt) cannot be read back, so the terminal is left as it is and only
    // the emulated screen is repainted.
    ObserverPause pause;
    recolourRun(screenColumns, 2, static_cast<std::int16_t>(row - 1), 0, 0);
  }
  setCursor(row, column, 0);
}

}  // namespace vnt
