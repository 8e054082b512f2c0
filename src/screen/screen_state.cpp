/*
 * Reads one cell of the display, giving a blank normal-attribute cell for any page, row or column
 * off the screen.
 */
#include "screen/screen_state.h"

namespace vnt {

ScreenCell Screen::cell(int row, int column, int page) const {
  if (!EmulatedDisplay::validPage(page) || !EmulatedDisplay::validCell(row, column)) return {' ', normalAttribute};
  return display_.cell(page, row, column);
}

}  // namespace vnt
