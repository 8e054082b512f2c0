// The emulated display's state, and putting the screen back to its state at
// program start.
#pragma once

#include <cstdint>

#include "screen/clock_and_speaker.h"

namespace vnt {

struct ScreenCell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// A cell of the emulated display (page 0 is the one shown).
ScreenCell screenCell(int row, int column, int page = 0);

// Back to program start: every page blank (attribute 07h), cursors at 0,0,
// the normal cursor shape, no progress display up, and the quiet services (a
// clock on which waits take no time, a silent speaker, no terminal).
void resetScreen();

}  // namespace vnt
