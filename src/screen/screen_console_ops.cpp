// The screen operations that also go through the console and the field
// editing of the text layer.
#include <array>

#include "recordio/text_io.h"
#include "screen/screen_primitives.h"

namespace vnt {

void eraseToLineEnd(Screen& screen, Console& console, std::int16_t row, std::int16_t column) {
  for (int c = column; c < screenColumns; ++c)
    writeCharsAt(screen, " ", 1, 1, row, static_cast<std::int16_t>(c), 0);
  // An empty record that leaves the line open: the next read then starts
  // right here instead of on a new line.
  static const Layout openLine(R"(\)");
  writeConsole(console, openLine);
  setCursor(screen, row, column, 0);
}

void showCount(Screen& screen, std::int16_t row, std::int16_t value) {
  static const Layout countField("I5");
  std::array<char, 5> field{};
  writeBuffer(std::span<char>(field), countField, value);
  pokeText(screen, row, 0, field.data(), static_cast<std::int16_t>(field.size()));
}

}  // namespace vnt
