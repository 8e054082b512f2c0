// Positioned text, frames, windows and saved rectangles on the emulated
// display. Every operation checks its arguments first and does nothing at all
// when one is out of range.
#include "screen/screen_primitives.h"

#include <array>

#include "screen/emulated_display.h"
#include "screen/screen_state.h"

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
void putAt(EmulatedDisplay& display, int page, int row, int column, std::uint8_t character,
           std::uint8_t attribute) {
  display.setCursor(page, row, column);
  display.writeAtCursor(page, character, attribute);
}

void putRun(EmulatedDisplay& display, std::string_view text, int length, std::uint8_t attribute, int row,
            int column, int page) {
  for (int i = 0; i < length; ++i) {
    const char c = i < static_cast<int>(text.size()) ? text[i] : ' ';
    putAt(display, page, row, column + i, static_cast<std::uint8_t>(c), attribute);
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

void getCursor(Screen& screen, std::int16_t& row, std::int16_t& column, std::int16_t page) {
  if (!EmulatedDisplay::validPage(page)) return;
  const CursorPosition at = screen.display().cursor(page);
  row = static_cast<std::int16_t>(at.row);
  column = static_cast<std::int16_t>(at.column);
}

void setCursor(Screen& screen, std::int16_t row, std::int16_t column, std::int16_t page) {
  if (!EmulatedDisplay::validPage(page) || !validRow(row) || !validColumn(column)) return;
  screen.display().setCursor(page, row, column);
  screen.display().present();
}

void hideCursor(Screen& screen, std::uint16_t& shape) {
  shape = screen.display().cursorShape();
  screen.display().setCursorShape(hiddenCursorShape);
  screen.display().present();
}

void setCursorShape(Screen& screen, std::uint16_t shape) {
  screen.display().setCursorShape(shape);
  screen.display().present();
}

void writeCentered(Screen& screen, std::string_view text, std::int16_t colour, std::int16_t row,
                   std::int16_t page) {
  const int length = markedLength(text);
  if (!validColour(colour) || !validRow(row) || !EmulatedDisplay::validPage(page) || length == 0)
    return;
  putRun(screen.display(), text, length, colourAttributes[colour], row, (screenColumns - length) / 2, page);
  screen.display().present();
}

void writeTextAt(Screen& screen, std::string_view text, std::int16_t colour, std::int16_t row,
                 std::int16_t column, std::int16_t page) {
  const int length = markedLength(text);
  if (!validColour(colour) || !validRow(row) || !validColumn(column) ||
      !EmulatedDisplay::validPage(page) || length == 0 || column + length > screenColumns)
    return;
  putRun(screen.display(), text, length, colourAttributes[colour], row, column, page);
  screen.display().present();
}

void writeCharsAt(Screen& screen, std::string_view text, std::int16_t colour, std::int16_t count,
                  std::int16_t row, std::int16_t column, std::int16_t page) {
  if (!validColour(colour) || !validRow(row) || !EmulatedDisplay::validPage(page) || column < 0 ||
      column + count > screenColumns || count < 1)
    return;
  putRun(screen.display(), text, count, colourAttributes[colour], row, column, page);
  screen.display().present();
}

void recolourRun(Screen& screen, std::int16_t count, std::int16_t colour, std::int16_t row, std::int16_t column,
                 std::int16_t page) {
  if (!validColour(colour) || !validRow(row) || !validColumn(column) ||
      !EmulatedDisplay::validPage(page) || column + count > screenColumns || count < 1)
    return;
  for (int i = 0; i < count; ++i) {
    screen.display().setCursor(page, row, column + i);
    const ScreenCell cell = screen.display().readAtCursor(page);
    screen.display().writeAtCursor(page, cell.character, colourAttributes[colour]);
  }
  screen.display().present();
}

void clearWindow(Screen& screen, std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right,
                 std::int16_t lines, std::int16_t colour) {
  if (top < 0 || bottom > screenRows - 1 || left < 0 || right > screenColumns - 1 ||
      top > bottom || left > right || !validColour(colour))
    return;
  if (lines < 0 || lines > bottom - top + 1) return;
  screen.display().scrollUp({top, bottom, left, right}, lines, colourAttributes[colour]);
  screen.display().present();
}

void drawFrame(Screen& screen, std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right,
               std::int16_t colour, std::int16_t page, std::int16_t style) {
  if (top < 0 || top > 22 || bottom < top + 2 || bottom > 24 || left < 0 || left > 77 ||
      right < left + 2 || right > 79 || !validColour(colour) ||
      !EmulatedDisplay::validPage(page) || style < 1 || style > 4)
    return;
  const FrameStyle& s = frameStyles[style - 1];
  const std::uint8_t attribute = colourAttributes[colour];
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  putAt(screen.display(), page, top, left, s.topLeft, attribute);
  for (int i = 1; i <= width - 2; ++i) putAt(screen.display(), page, top, left + i, s.horizontal, attribute);
  putAt(screen.display(), page, top, right, s.topRight, attribute);
  for (int i = 1; i <= height - 2; ++i) {
    putAt(screen.display(), page, top + i, left, s.vertical, attribute);
    putAt(screen.display(), page, top + i, right, s.vertical, attribute);
  }
  putAt(screen.display(), page, bottom, left, s.bottomLeft, attribute);
  for (int i = 1; i <= width - 2; ++i) putAt(screen.display(), page, bottom, left + i, s.horizontal, attribute);
  putAt(screen.display(), page, bottom, right, s.bottomRight, attribute);
  screen.display().present();
}

void copyRegion(Screen& screen, std::uint8_t* buffer, std::int16_t top, std::int16_t bottom, std::int16_t left,
                std::int16_t right, std::int16_t direction, std::int16_t page) {
  // Callers always pass a rectangle on the screen; anything else would reach
  // outside the display and the buffer, so it is left alone.
  if (buffer == nullptr || !EmulatedDisplay::validPage(page) || !validRow(top) ||
      !validRow(bottom) || !validColumn(left) || !validColumn(right) || top > bottom ||
      left > right || (direction != 0 && direction != 1))
    return;
  const ScreenRect rect{top, bottom, left, right};
  DisplayObserver* observer = page == 0 ? screen.display().observer() : nullptr;
  if (observer) direction == 0 ? observer->regionSaving(rect) : observer->regionRestoring(rect);
  std::uint8_t* next = buffer;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      screen.display().setCursor(page, row, column);
      if (direction == 0) {
        const ScreenCell cell = screen.display().readAtCursor(page);
        *next++ = cell.character;
        *next++ = cell.attribute;
      } else {
        screen.display().writeAtCursor(page, next[0], next[1]);
        next += 2;
      }
    }
  }
  if (observer && direction == 1) observer->regionRestored(rect);
  screen.display().present();
}

std::int32_t teletypeScrollCount(Screen& screen) { return screen.display().teletypeScrolls(); }

void clearScreen(Screen& screen) {
  screen.display().scrollUp({0, screenRows - 1, 0, screenColumns - 1}, 0, normalAttribute);
  screen.display().setCursor(screen.display().activePage(), 0, 0);
  screen.display().present();
}

void pokeText(Screen& screen, std::int16_t row, std::int16_t column, const char* text, std::int16_t count) {
  if (count <= 0 || text == nullptr) return;
  // Video memory is one run of cells: a text longer than the rest of its row
  // goes on at the start of the next one. Cells off page 0 are not touched.
  const int start = row * screenColumns + column;
  for (int i = 0; i < count; ++i) {
    const int offset = start + i;
    if (offset < 0 || offset >= screenRows * screenColumns) continue;
    screen.display().storeCharacter(offset / screenColumns, offset % screenColumns,
                             static_cast<std::uint8_t>(text[i]));
  }
  screen.display().present();
}

void highlightCommandLine(Screen& screen) {
  std::int16_t row = 0;
  std::int16_t column = 0;
  getCursor(screen, row, column, 0);
  if (row == 0) return;
  {
    // What the terminal shows on that row (the user's command and the shell's
    // prompt) cannot be read back, so the terminal is left as it is and only
    // the emulated screen is repainted.
    ObserverPause pause(screen.display());
    recolourRun(screen, screenColumns, 2, static_cast<std::int16_t>(row - 1), 0, 0);
  }
  setCursor(screen, row, column, 0);
}

}  // namespace vnt
