// Helpers for tests that look at the emulated display: snapshots of it and
// a recording observer.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "screen/emulated_display.h"
#include "screen/screen_state.h"

namespace vnt::testing {

// The cells of one page: what a person sees of it.
using PageCells = std::array<std::array<ScreenCell, screenColumns>, screenRows>;

inline PageCells pageCells(const EmulatedDisplay& display, int page = 0) {
  PageCells cells;
  for (int r = 0; r < screenRows; ++r)
    for (int c = 0; c < screenColumns; ++c) cells[r][c] = display.cell(page, r, c);
  return cells;
}

inline bool sameCell(const ScreenCell& a, const ScreenCell& b) {
  return a.character == b.character && a.attribute == b.attribute;
}

inline bool sameCells(const PageCells& a, const PageCells& b) {
  for (int r = 0; r < screenRows; ++r)
    for (int c = 0; c < screenColumns; ++c)
      if (!sameCell(a[r][c], b[r][c])) return false;
  return true;
}

// Every page's cells, the cursors and the cursor shape.
struct DisplaySnapshot {
  std::array<PageCells, screenPages> cells{};
  std::array<CursorPosition, screenPages> cursors{};
  std::uint16_t shape = 0;

  static DisplaySnapshot take(const EmulatedDisplay& display) {
    DisplaySnapshot s;
    for (int p = 0; p < screenPages; ++p) {
      for (int r = 0; r < screenRows; ++r)
        for (int c = 0; c < screenColumns; ++c) s.cells[p][r][c] = display.cell(p, r, c);
      s.cursors[p] = display.cursor(p);
    }
    s.shape = display.cursorShape();
    return s;
  }

  bool operator==(const DisplaySnapshot& o) const {
    for (int p = 0; p < screenPages; ++p) {
      if (!sameCells(cells[p], o.cells[p])) return false;
      if (cursors[p].row != o.cursors[p].row || cursors[p].column != o.cursors[p].column) return false;
    }
    return shape == o.shape;
  }
};

// Characters of page `page`, row `row`, columns first..last.
inline std::string rowText(const EmulatedDisplay& display, int row, int first = 0, int last = screenColumns - 1,
                           int page = 0) {
  std::string s;
  for (int c = first; c <= last; ++c) s += static_cast<char>(display.cell(page, row, c).character);
  return s;
}

// Fills every page with a pattern of characters and attributes, so that any
// change shows.
inline void fillPattern(EmulatedDisplay& display) {
  for (int p = 0; p < screenPages; ++p)
    for (int r = 0; r < screenRows; ++r)
      for (int c = 0; c < screenColumns; ++c)
        display.putCell(p, r, c,
                          {static_cast<std::uint8_t>('A' + (r * 7 + c + p) % 26),
                           static_cast<std::uint8_t>((r * 31 + c * 17 + p) % 256)});
}

inline std::pair<int, int> cursorOf(const EmulatedDisplay& display, int page = 0) {
  const CursorPosition at = display.cursor(page);
  return {at.row, at.column};
}

// Keeps the order in which cells of page 0 change.
class RecordingObserver : public DisplayObserver {
 public:
  void cellChanged(int row, int column) override { cells.emplace_back(row, column); }
  void teletypeScrolled() override { ++scrolls; }
  void windowScrolled(const ScreenRect&) override { ++windows; }
  void regionSaving(const ScreenRect&) override {}
  void regionRestoring(const ScreenRect&) override {}
  void regionRestored(const ScreenRect&) override {}
  void present() override {}

  std::vector<std::pair<int, int>> cells;
  int scrolls = 0;
  int windows = 0;
};

}  // namespace vnt::testing
