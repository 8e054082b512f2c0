// The text screen: an emulated 80 x 25 PC text display (pages 0 to 3, a
// character and an attribute byte per cell), with the operations the program
// draws with, the speaker and the clock. Every operation works on the run's
// Screen (screen_state.h). Arguments out of range make an operation do
// nothing. Rows and columns count from 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace vnt {

class Screen;
class Console;

constexpr int screenRows = 25;
constexpr int screenColumns = 80;
constexpr int screenPages = 4;

// Colour codes 0..6 -> attribute bytes.
inline constexpr std::uint8_t colourAttributes[7] = {0x00, 0x07, 0x0F, 0x70, 0x87, 0x8F, 0xF0};

void getCursor(Screen& screen, std::int16_t& row, std::int16_t& column, std::int16_t page);
void setCursor(Screen& screen, std::int16_t row, std::int16_t column, std::int16_t page);
void hideCursor(Screen& screen, std::uint16_t& shape);
void setCursorShape(Screen& screen, std::uint16_t shape);

// Texts for writeCentered and writeTextAt end with "&".
void writeCentered(Screen& screen, std::string_view text, std::int16_t colour, std::int16_t row, std::int16_t page);
void writeTextAt(Screen& screen, std::string_view text, std::int16_t colour, std::int16_t row, std::int16_t column,
                 std::int16_t page);
void writeCharsAt(Screen& screen, std::string_view text, std::int16_t colour, std::int16_t count, std::int16_t row,
                  std::int16_t column, std::int16_t page);
void recolourRun(Screen& screen, std::int16_t count, std::int16_t colour, std::int16_t row, std::int16_t column,
                 std::int16_t page);
void clearWindow(Screen& screen, std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right,
                 std::int16_t lines, std::int16_t colour);
void drawFrame(Screen& screen, std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right,
               std::int16_t colour, std::int16_t page, std::int16_t style);
// direction 0 saves the rectangle into buffer (character, attribute pairs),
// 1 restores it from there.
void copyRegion(Screen& screen, std::uint8_t* buffer, std::int16_t top, std::int16_t bottom, std::int16_t left,
                std::int16_t right, std::int16_t direction, std::int16_t page);
// Blanks the rest of a row from `column` and leaves the console's line open
// there, so that the next answer is typed at that place.
void eraseToLineEnd(Screen& screen, Console& console, std::int16_t row, std::int16_t column);
// How many rows console output has scrolled page 0 up since the program
// started: a row remembered before output that may have scrolled (a typed
// answer that wrapped) is found again by the difference.
std::int32_t teletypeScrollCount(Screen& screen);
void clearScreen(Screen& screen);
void showCount(Screen& screen, std::int16_t row, std::int16_t value);
void pokeText(Screen& screen, std::int16_t row, std::int16_t column, const char* text, std::int16_t count);

void beep(Screen& screen, std::int16_t frequency, std::int16_t duration);
// The warning beep before every refusal message: 256 Hz for 100 units.
void warningBeep(Screen& screen);
void waitHundredths(Screen& screen, std::int32_t& duration);
void timeOfDay(Screen& screen, std::int32_t& time);

// At start-up: repaints the row above the cursor of page 0 (where the command
// was typed) in bright white, keeping its characters, and puts the cursor
// back. Nothing on row 0. On a real terminal, whose row contents cannot be
// read back, only the emulated screen changes.
void highlightCommandLine(Screen& screen);

}  // namespace vnt
