// Shows page 0 of the emulated display on a real terminal of at least 80 x 25
// cells with ANSI/VT sequences: attributes as colours, characters as their
// code-page-437 glyphs (never as control bytes), the hidden cursor shape as a
// hidden cursor.
//
// The program's dialogue is ordinary scrolling output, so the 25 emulated rows
// are mapped onto the 25 terminal rows that end at the lowest row the output
// has reached: `offset` is the terminal row of emulated row 0. It grows as
// teletype output scrolls the emulated screen while the terminal still has
// rows below, and stays once the terminal scrolls too. A terminal of 24 rows
// shows emulated rows 1 to 24 (offset -1): nothing the program draws uses
// row 0, so the progress display and the error box are whole there too.
//
// What the terminal showed above the cursor before the program started (the
// shell's prompt, earlier output) cannot be read back. Such cells are
// "unknown": they are never painted over with the emulated screen's guesses.
// The rest of the terminal below the cursor is taken to be blank. The drawing
// between the save of a rectangle (the error box, the progress display) and
// its restore happens on the terminal's alternate screen: leaving it gives
// back exactly what the terminal showed, whatever happened to the terminal
// meanwhile, and a stop meanwhile leaves the cursor where the dialogue goes
// on.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/emulated_display.h"

namespace vnt {

// Where the renderer's bytes go.
class TerminalSink {
 public:
  virtual ~TerminalSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() {}
};

// The terminal's size and, 0-based, where its cursor stood when asked.
struct TerminalGeometry {
  int rows = screenRows;
  int columns = screenColumns;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorKnown = true;  // false when the terminal did not say
};

// What happened to the terminal since the renderer last asked.
struct TerminalChanges {
  bool resized = false;
  bool continued = false;  // the program was stopped and goes on again
  bool givenBack = false;  // the stop left the alternate screen and showed the cursor
};

// The terminal beyond the bytes written to it: its changes, and its size and
// cursor position now. The real one watches the signals and asks the
// terminal; tests give their own.
class TerminalWatch {
 public:
  virtual ~TerminalWatch() = default;
  virtual TerminalChanges takeChanges() = 0;
  virtual TerminalGeometry measure() = 0;
};

// The SGR sequence for an attribute byte. 07h (the normal text) is the
// terminal's own default colours, so the dialogue looks like any other
// program's output; every other attribute is its colour pair explicitly.
std::string attributeSequence(std::uint8_t attribute);

class TerminalRenderer : public DisplayObserver {
 public:
  TerminalRenderer(TerminalSink& sink, const EmulatedDisplay& display, TerminalGeometry geometry,
                   bool utf8);

  // Whether a terminal of this size can show the screen: 80 columns and 24
  // rows at least.
  static bool canShow(const TerminalGeometry& geometry);

  // The emulated cursor position that matches the terminal's at start.
  CursorPosition startCursor() const;

  void cellChanged(int row, int column) override;
  void teletypeScrolled() override;
  void windowScrolled(const ScreenRect& window) override;
  void regionSaving(const ScreenRect& rect) override;
  void regionRestoring(const ScreenRect& rect) override;
  void regionRestored(const ScreenRect& rect) override;
  void present() override;

  // A typed line: the terminal has echoed it already, so between these calls
  // the emulated screen changes without output. Bytes the terminal cannot
  // have shown as the emulated screen does (control bytes, bytes that are not
  // ASCII text) are painted over afterwards with their glyphs; with
  // `repaint`, the whole line is (part of it was not echoed where it stands).
  void beginEcho();
  void endEcho(bool repaint = false);

  // Resizes and stops of the terminal. Whenever the renderer next draws (or
  // catchUp is called) after a change, it measures the terminal again and
  // maps the emulated rows onto it anew, so that what follows lands where
  // the user expects: after a resize the rows keep their places relative to
  // the cursor; after a stop, when the shell has written on the terminal,
  // the line being written is shown again on a line of its own; a display on
  // the alternate screen is drawn again (after a stop it is entered again);
  // a terminal too small for the screen ends the positioned output, as for
  // one that was small from the start.
  // Made large enough again after it was too small, the terminal shows the
  // screen again: the rows are mapped from the cursor as at start, and a
  // display that is up is drawn again.
  void watch(TerminalWatch* watch) { watch_ = watch; }
  void catchUp();
  // Console output or a read is about to begin where the emulated cursor
  // stands. After a stop during a box, once the shell wrote on the terminal,
  // this is where the line being written (the question asked again) is shown
  // again, on a line of its own; until then nothing is drawn.
  void consoleActivity();
  // While a typed line is awaited the user may be typing: a resize is dealt
  // with once the line is read (the terminal keeps the line in place).
  void waitingForInput(bool waiting) { waitingForInput_ = waiting; }
  // Told when the terminal became too small and the renderer detached.
  void onTooSmall(std::function<void()> listener) { tooSmallListener_ = std::move(listener); }
  bool tooSmall() const { return tooSmall_; }
  // For a terminal too small from the start: nothing is drawn until it is
  // large enough.
  void startTooSmall() { tooSmall_ = true; }
  // Told when the program goes on after a stop that gave the terminal back
  // while the terminal is too small (the shell may have written after the
  // line being written).
  void onContinuedWhileTooSmall(std::function<void()> listener) { continuedListener_ = std::move(listener); }

  // Before other output reaches the terminal (standard error): the normal
  // screen, default colours, cursor shown. If that meant leaving the
  // alternate screen (a failure in the middle of a display), the terminal no
  // longer shows the emulated screen: the renderer detaches and draws nothing
  // more; the console then goes on as a plain stream.
  void releaseForOtherOutput();
  // Nothing is drawn: released for other output for good, or while the
  // terminal is too small.
  bool detached() const { return released_ || tooSmall_; }
  // The terminal as the user had it: normal screen, default colours, cursor
  // shown.
  void restoreTerminal();

  bool onAlternateScreen() const { return alternate_; }
  // Told whenever the renderer enters or leaves the alternate screen.
  void onAlternateScreenChange(std::function<void(bool)> listener) {
    alternateListener_ = std::move(listener);
  }

 private:
  using CellFlags = std::array<std::bitset<screenColumns>, screenRows>;

  void drawCell(int row, int column);
  // Whether an emulated row is on the terminal.
  bool visible(int row) const { return offset_ + row >= 0 && offset_ + row < rows_; }
  // The lowest offset: -1 on a terminal of 24 rows, whose top row shows
  // emulated row 1.
  int lowestOffset() const { return std::min(0, rows_ - screenRows); }
  void moveTo(int row, int column);
  void setAttribute(std::uint8_t attribute);
  void showCursor(bool shown);
  void enterAlternate(const ScreenRect& rect);
  void leaveAlternate();
  void remeasureMainScreen();
  // The terminal large enough again, as `now` says.
  void reattach(const TerminalGeometry& now);
  // The changes the watch reports, caught up with where the emulated and the
  // terminal cursor are in step; `reattaching` where a terminal that was
  // too small may be taken up again.
  void catchUpChanges(bool reattaching);
  void drawWholeScreen();
  void send();
  // Maps the emulated rows anew from the terminal's cursor (`now`), which
  // stands where emulated position `at` is.
  void remap(const TerminalGeometry& now, CursorPosition at, bool continued);
  void detachAsTooSmall();
  // The emulated position of a terminal cursor known as row and column (-1
  // unknown; screenColumns: after the last column), else the emulated cursor.
  CursorPosition cursorAt(int row, int column) const;

  TerminalSink& sink_;
  const EmulatedDisplay& display_;
  int rows_;
  int columns_;
  bool utf8_;
  std::string out_;

  int offset_ = 0;           // terminal row of emulated row 0
  int termRow_ = -1;         // terminal cursor, emulated coordinates; -1 unknown
  int termColumn_ = -1;      // screenColumns after the last column was written
  int attribute_ = -1;       // SGR in force; -1 unknown
  bool cursorShown_ = true;
  int startCursorColumn_ = 0;
  CellFlags known_{};

  bool alternate_ = false;
  ScreenRect alternateRect_{};
  struct MainScreen {
    int offset = 0;
    int termRow = -1;
    int termColumn = -1;
    CellFlags known{};
  } main_;
  bool restoring_ = false;
  bool released_ = false;  // leaving the alternate screen already restored the cells
  bool tooSmall_ = false;
  // A rectangle saved and not restored yet (drawn on the alternate screen).
  std::optional<ScreenRect> savedRect_;
  // The normal screen is mapped anew at the next console activity, from the
  // terminal as `now` found it: after a stop during a box once the shell
  // wrote (`continued`: the line is shown again), or after a display drawn
  // again by a terminal made large enough (where the dialogue goes on was
  // not known then). Nothing is drawn until then.
  struct {
    bool pending = false;
    bool continued = false;
    TerminalGeometry now;
  } deferredMap_;
  // The main screen's mapping was not known when the alternate one was
  // entered (a terminal made large enough during a display).
  bool mainUnknown_ = false;

  bool echo_ = false;
  bool echoNeedsPaint_ = false;
  int echoRow_ = 0;
  int echoColumn_ = 0;
  int echoCells_ = 0;

  TerminalWatch* watch_ = nullptr;
  TerminalChanges pending_;
  bool waitingForInput_ = false;
  bool catchingUp_ = false;
  // The normal screen changed while the alternate one was shown; whether
  // the program was stopped meanwhile.
  bool mainStale_ = false;
  bool mainContinued_ = false;
  bool mainGivenBack_ = false;

  std::function<void(bool)> alternateListener_;
  std::function<void()> tooSmallListener_;
  std::function<void()> continuedListener_;
};

}  // namespace vnt
