// The emulated PC text display and the small set of display services the
// screen operations are built on (what a video BIOS would offer): cursor per
// page, cursor shape, write a character with an attribute at the cursor, read
// the cell at the cursor, scroll a window up, and teletype output. Page 0 is
// the page shown; an observer (the terminal renderer) is told of every change
// to it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/clock_and_speaker.h"
#include "screen/screen_primitives.h"

namespace vnt {

struct ScreenCell {
  std::uint8_t character;
  std::uint8_t attribute;
};

constexpr std::uint8_t normalAttribute = 0x07;
constexpr std::uint16_t normalCursorShape = 0x0607;
constexpr std::uint16_t hiddenCursorShape = 0x2000;

struct CursorPosition {
  int row = 0;
  int column = 0;
};

// A rectangle of the screen, inclusive bounds.
struct ScreenRect {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  bool operator==(const ScreenRect&) const = default;
  bool wholeScreen() const;
};

// Told of changes to page 0. Rows and columns are those of the emulated
// screen.
class DisplayObserver {
 public:
  virtual ~DisplayObserver() = default;
  // A cell of page 0 has a new character or attribute (or was rewritten).
  virtual void cellChanged(int row, int column) = 0;
  // Teletype output moved page 0 up by one row (line feed on row 24).
  virtual void teletypeScrolled() = 0;
  // A window of page 0 was scrolled or blanked.
  virtual void windowScrolled(const ScreenRect& window) = 0;
  // A rectangle of page 0 is about to be saved / restored, and has been
  // restored; lets the renderer keep what it cannot know about the terminal.
  virtual void regionSaving(const ScreenRect& rect) = 0;
  virtual void regionRestoring(const ScreenRect& rect) = 0;
  virtual void regionRestored(const ScreenRect& rect) = 0;
  // The end of an operation: bring the terminal up to date (cursor, shape).
  virtual void present() = 0;
};

class EmulatedDisplay {
 public:
  EmulatedDisplay() { reset(); }

  // Every page blank with attribute 07h, cursors at 0,0, normal shape.
  void reset();

  static bool validPage(int page) { return page >= 0 && page < screenPages; }
  static bool validCell(int row, int column) {
    return row >= 0 && row < screenRows && column >= 0 && column < screenColumns;
  }

  int activePage() const { return 0; }

  CursorPosition cursor(int page) const { return cursors_[page]; }
  void setCursor(int page, int row, int column);
  std::uint16_t cursorShape() const { return cursorShape_; }
  void setCursorShape(std::uint16_t shape) { cursorShape_ = shape; }

  ScreenCell cell(int page, int row, int column) const { return pages_[page][row][column]; }
  // Character and attribute at the cursor of the page.
  void writeAtCursor(int page, std::uint8_t character, std::uint8_t attribute);
  ScreenCell readAtCursor(int page) const;
  // Stores a character into a cell of page 0 keeping its attribute, without
  // moving the cursor (direct video memory access).
  void storeCharacter(int row, int column, std::uint8_t character);
  // Any cell of a page, as it is (used to set up a screen, e.g. in tests).
  void putCell(int page, int row, int column, ScreenCell value);

  // Scrolls a window of the active page up by `lines`, filling the freed
  // rows with blanks of `attribute`; 0 lines blanks the window. The window
  // must lie on the screen.
  void scrollUp(const ScreenRect& window, int lines, std::uint8_t attribute);

  // Teletype output on the active page: CR, LF, BS and BEL act, every other
  // byte is shown as its character; wrap after column 79, scroll on row 24.
  void teletype(std::uint8_t byte);
  void teletype(std::string_view bytes) {
    for (char c : bytes) teletype(static_cast<std::uint8_t>(c));
  }
  // Teletype output in which every byte, control codes included, is shown
  // as its character.
  void teletypeCharacter(std::uint8_t byte);
  void teletypeCharacters(std::string_view bytes) {
    for (char c : bytes) teletypeCharacter(static_cast<std::uint8_t>(c));
  }

  // The speaker the teletype's bell (07h) sounds on; none: the bell is
  // silent.
  void setBell(Speaker* speaker) { bell_ = speaker; }

  void setObserver(DisplayObserver* observer) { observer_ = observer; }
  DisplayObserver* observer() const { return paused_ > 0 ? nullptr : observer_; }
  // While paused, changes are made to the emulated screen only.
  void pauseObserver() { ++paused_; }
  void resumeObserver() { --paused_; }

  // How many times teletype output has scrolled page 0 up so far.
  std::int32_t teletypeScrolls() const { return teletypeScrolls_; }

  // Tells the observer an operation has ended.
  void present() const {
    if (auto* o = observer()) o->present();
  }

 private:
  void lineFeed(int page);
  void changed(int page, int row, int column) const {
    if (page == 0)
      if (auto* o = observer()) o->cellChanged(row, column);
  }

  using Page = std::array<std::array<ScreenCell, screenColumns>, screenRows>;
  std::array<Page, screenPages> pages_{};
  std::array<CursorPosition, screenPages> cursors_{};
  std::uint16_t cursorShape_ = normalCursorShape;
  DisplayObserver* observer_ = nullptr;
  int paused_ = 0;
  Speaker* bell_ = nullptr;
  std::int32_t teletypeScrolls_ = 0;
};

// Changes made while one of these lives reach the emulated screen only.
class ObserverPause {
 public:
  explicit ObserverPause(EmulatedDisplay& display) : display_(display) { display_.pauseObserver(); }
  ~ObserverPause() { display_.resumeObserver(); }
  ObserverPause(const ObserverPause&) = delete;
  ObserverPause& operator=(const ObserverPause&) = delete;

 private:
  EmulatedDisplay& display_;
};

}  // namespace vnt
