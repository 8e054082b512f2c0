#include "screen/terminal_renderer.h"

#include <algorithm>

#include "recordio/terminal_text.h"

namespace vnt {

namespace {

// PC colour numbers (blue = 1, green = 2, red = 4) to ANSI ones (red = 1,
// green = 2, blue = 4).
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view enterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";
constexpr std::string_view hideCursorSequence = "\x1b[?25l";
constexpr std::string_view showCursorSequence = "\x1b[?25h";

bool isBlankCell(ScreenCell cell) { return cell.character == ' ' && cell.attribute == normalAttribute; }

}  // namespace

std::string attributeSequence(std::uint8_t attribute) {
  if (attribute == normalAttribute) return "\x1b[0m";
  const int foreground = ((attribute & 0x08) ? 90 : 30) + ansiColour[attribute & 0x07];
  const int background = 40 + ansiColour[(attribute >> 4) & 0x07];
  std::string s = "\x1b[0;" + std::to_string(foreground) + ";" + std::to_string(background);
  if (attribute & 0x80) s += ";5";
  return s + "m";
}

TerminalRenderer::TerminalRenderer(TerminalSink& sink, const EmulatedDisplay& display,
                                   TerminalGeometry geometry, bool utf8)
    : sink_(sink), display_(display), rows_(geometry.rows), columns_(geometry.columns), utf8_(utf8) {
  const int cursorRow = std::clamp(geometry.cursorRow, 0, rows_ - 1);
  offset_ = std::max(lowestOffset(), cursorRow - (screenRows - 1));
  termRow_ = cursorRow - offset_;
  termColumn_ = geometry.cursorColumn >= 0 && geometry.cursorColumn < screenColumns
                    ? geometry.cursorColumn
                    : -1;
  startCursorColumn_ = std::clamp(geometry.cursorColumn, 0, screenColumns - 1);
  // Output has not reached the rest of the cursor's row and the rows below
  // it: like every program that writes line after line, take them as blank.
  for (int row = termRow_ + 1; row < screenRows; ++row) known_[row].set();
  for (int column = startCursorColumn_; column < screenColumns; ++column)
    known_[termRow_][column] = true;
}

CursorPosition TerminalRenderer::startCursor() const { return {termRow_, startCursorColumn_}; }

bool TerminalRenderer::canShow(const TerminalGeometry& geometry) {
  return geometry.rows >= screenRows - 1 && geometry.columns >= screenColumns;
}

// --- Output primitives ----------------------------------------------------------

void TerminalRenderer::moveTo(int row, int column) {
  if (termRow_ == row && termColumn_ == column) return;
  if (termRow_ == row && column == 0) {
    out_ += '\r';
  } else if (termRow_ >= 0 && termRow_ + 1 == row && column == 0) {
    // Never on the terminal's last row: emulated rows end at or above it.
    out_ += "\r\n";
  } else {
    out_ += "\x1b[" + std::to_string(offset_ + row + 1) + ";" + std::to_string(column + 1) + "H";
  }
  termRow_ = row;
  termColumn_ = column;
}

void TerminalRenderer::setAttribute(std::uint8_t attribute) {
  if (attribute_ == attribute) return;
  out_ += attributeSequence(attribute);
  attribute_ = attribute;
}

void TerminalRenderer::showCursor(bool shown) {
  if (cursorShown_ == shown) return;
  out_ += shown ? showCursorSequence : hideCursorSequence;
  cursorShown_ = shown;
}

void TerminalRenderer::drawCell(int row, int column) {
  if (!visible(row) || deferredMap_.pending) return;
  const ScreenCell cell = display_.cell(0, row, column);
  moveTo(row, column);
  setAttribute(cell.attribute);
  if (utf8_)
    out_ += cp437Glyph(cell.character);
  else
    out_ += cp437AsciiStandIn(cell.character);
  known_[row][column] = true;
  termColumn_ = column + 1;  // screenColumns: past the last column (or waiting to wrap)
}

void TerminalRenderer::send() {
  if (out_.empty()) return;
  sink_.write(out_);
  out_.clear();
  sink_.flush();
}

// --- Display events ---------------------------------------------------------------

void TerminalRenderer::cellChanged(int row, int column) {
  catchUpChanges(false);
  if (restoring_ || detached()) return;
  if (echo_) {
    ++echoCells_;
    const std::uint8_t c = display_.cell(0, row, column).character;
    if (c < 0x20 || c > 0x7E) echoNeedsPaint_ = true;
    known_[row][column] = true;
    return;
  }
  drawCell(row, column);
}

void TerminalRenderer::teletypeScrolled() {
  catchUpChanges(false);
  if (detached()) return;
  for (int row = 0; row + 1 < screenRows; ++row) known_[row] = known_[row + 1];
  if (echo_) {
    // The terminal's echo of the line end has already moved it on.
    --echoRow_;
  } else {
    if (termRow_ != screenRows - 1) moveTo(screenRows - 1, display_.cursor(0).column);
    out_ += '\n';
  }
  termRow_ = screenRows - 1;
  termColumn_ = -1;  // line feed alone may or may not return the carriage
  // Either the terminal had a row below, which output has not reached (taken
  // as blank, as at start), or it scrolled as well and the new row is blank.
  if (offset_ + screenRows < rows_) ++offset_;
  known_[screenRows - 1].set();
}

void TerminalRenderer::windowScrolled(const ScreenRect& window) {
  catchUpChanges(false);
  if (restoring_ || echo_ || detached()) return;
  for (int row = window.top; row <= window.bottom; ++row)
    for (int column = window.left; column <= window.right; ++column) drawCell(row, column);
}

void TerminalRenderer::regionSaving(const ScreenRect& rect) {
  catchUpChanges(false);
  savedRect_ = rect;
  if (alternate_ || detached()) return;
  enterAlternate(rect);
}

void TerminalRenderer::regionRestoring(const ScreenRect& rect) {
  catchUpChanges(false);
  if (savedRect_ == rect) savedRect_.reset();
  if (!alternate_ || !(rect == alternateRect_)) return;
  leaveAlternate();
  // The normal screen already shows what the restore puts back.
  restoring_ = true;
}

void TerminalRenderer::regionRestored(const ScreenRect&) {
  restoring_ = false;
  // The terminal changed while the alternate screen was shown: the normal
  // screen is measured again, now that the emulated one is back too.
  if (mainStale_) remeasureMainScreen();
}

void TerminalRenderer::present() {
  catchUp();
  if (!echo_ && !detached() && !deferredMap_.pending) {
    const CursorPosition at = display_.cursor(0);
    if (visible(at.row)) moveTo(at.row, at.column);
    showCursor((display_.cursorShape() & hiddenCursorShape) == 0);
    // Between operations the terminal is always in its default colours, so
    // that anything else written to it looks as usual.
    setAttribute(normalAttribute);
  }
  send();
}

// --- Alternate screen --------------------------------------------------------------

void TerminalRenderer::enterAlternate(const ScreenRect& rect) {
  // The switch saves the cursor; it must be where the emulated one is, so
  // that leaving puts it back there.
  const CursorPosition at = display_.cursor(0);
  if (visible(at.row)) moveTo(at.row, at.column);
  setAttribute(normalAttribute);
  out_ += enterAlternateScreen;
  main_ = {offset_, termRow_, termColumn_, known_};
  alternate_ = true;
  alternateRect_ = rect;
  // A whole-screen display stands at the top left of the terminal; a partial
  // one stays where the dialogue is.
  if (rect.wholeScreen()) offset_ = lowestOffset();
  // The alternate screen starts blank: show what the emulated screen holds.
  drawWholeScreen();
  if (alternateListener_) alternateListener_(true);
}

void TerminalRenderer::drawWholeScreen() {
  setAttribute(normalAttribute);
  out_ += "\x1b[H\x1b[2J";
  termRow_ = -1;
  termColumn_ = -1;
  for (auto& row : known_) row.set();
  for (int row = 0; row < screenRows; ++row)
    for (int column = 0; column < screenColumns; ++column)
      if (!isBlankCell(display_.cell(0, row, column))) drawCell(row, column);
}

void TerminalRenderer::leaveAlternate() {
  setAttribute(normalAttribute);
  out_ += leaveAlternateScreen;
  alternate_ = false;
  offset_ = main_.offset;
  termRow_ = main_.termRow;
  termColumn_ = main_.termColumn;
  known_ = main_.known;
  if (alternateListener_) alternateListener_(false);
}

void TerminalRenderer::remeasureMainScreen() {
  const bool continued = mainContinued_;
  const bool givenBack = mainGivenBack_;
  const bool unknown = mainUnknown_;
  const bool box = !alternateRect_.wholeScreen();
  mainStale_ = false;
  mainContinued_ = false;
  mainGivenBack_ = false;
  mainUnknown_ = false;
  if (watch_ == nullptr) return;
  // The terminal's cursor is back where it was when the alternate screen
  // was entered, among rows the terminal may have moved meanwhile.
  send();
  const TerminalGeometry now = watch_->measure();
  if (!canShow(now)) {
    detachAsTooSmall();
    return;
  }
  // A stop that gave the terminal back let the shell write on it below the
  // dialogue.
  if (unknown || (box && givenBack)) {
    // A box goes on at its question, which is asked again; a display that
    // was drawn again gives the cursor back where the dialogue goes on. The
    // mapping waits for that.
    deferredMap_ = {true, continued, now};
    return;
  }
  remap(now, cursorAt(main_.termRow, main_.termColumn), continued);
  send();
}

void TerminalRenderer::consoleActivity() {
  if (!deferredMap_.pending) return;
  deferredMap_.pending = false;
  remap(deferredMap_.now, display_.cursor(0), deferredMap_.continued);
  send();
}

CursorPosition TerminalRenderer::cursorAt(int row, int column) const {
  if (row < 0 || column < 0) return display_.cursor(0);
  return {row, std::min(column, screenColumns - 1)};
}

// --- Typed lines ---------------------------------------------------------------------

void TerminalRenderer::beginEcho() {
  if (detached()) return;
  consoleActivity();
  // The terminal has shown the typed line already and stands after it: the
  // cursor is not moved, and a change of the terminal (a resize while the
  // line was typed) is caught up with only once the emulated screen holds
  // the line too, or the two would be laid over each other a line apart.
  send();
  const CursorPosition at = display_.cursor(0);
  echo_ = true;
  echoNeedsPaint_ = false;
  echoRow_ = at.row;
  echoColumn_ = at.column;
  echoCells_ = 0;
}

void TerminalRenderer::endEcho(bool repaint) {
  if (detached()) return;
  echo_ = false;
  const CursorPosition at = display_.cursor(0);
  termRow_ = at.row;
  termColumn_ = at.column;
  if (echoNeedsPaint_ || repaint) {
    int position = echoColumn_;
    for (int i = 0; i < echoCells_; ++i, ++position) {
      const int row = echoRow_ + position / screenColumns;
      if (row >= 0 && row < screenRows) drawCell(row, position % screenColumns);
    }
    // The terminal may have shown more cells than were typed (^A for 01h):
    // the rest of the last row as the emulated screen has it.
    const int row = echoRow_ + position / screenColumns;
    if (position % screenColumns != 0 && row >= 0 && row < screenRows)
      for (int column = position % screenColumns; column < screenColumns; ++column)
        drawCell(row, column);
  }
  present();
}

// --- Leaving ---------------------------------------------------------------------------

void TerminalRenderer::releaseForOtherOutput() {
  if (alternate_) {
    leaveAlternate();
    released_ = true;
  }
  restoring_ = false;
  setAttribute(normalAttribute);
  showCursor(true);
  send();
}

void TerminalRenderer::restoreTerminal() {
  if (alternate_) leaveAlternate();
  restoring_ = false;
  out_ += attributeSequence(normalAttribute);
  out_ += showCursorSequence;
  attribute_ = normalAttribute;
  cursorShown_ = true;
  send();
}

// --- A terminal that changed -------------------------------------------------------------

void TerminalRenderer::catchUp() { catchUpChanges(true); }

void TerminalRenderer::catchUpChanges(bool reattaching) {
  if (watch_ == nullptr || released_ || echo_ || catchingUp_) return;
  if (tooSmall_ && !reattaching) return;
  const TerminalChanges changes = watch_->takeChanges();
  pending_.resized = pending_.resized || changes.resized;
  pending_.continued = pending_.continued || changes.continued;
  pending_.givenBack = pending_.givenBack || changes.givenBack;
  if (!pending_.continued && !(pending_.resized && !waitingForInput_)) return;
  const bool continued = pending_.continued;
  const bool givenBack = pending_.givenBack;
  pending_ = {};
  catchingUp_ = true;
  send();
  const TerminalGeometry now = watch_->measure();
  if (tooSmall_) {
    if (canShow(now))
      reattach(now);
    else if (givenBack && continuedListener_)
      continuedListener_();
  } else if (!canShow(now)) {
    detachAsTooSmall();
  } else {
    if (givenBack) {
      // The stop gave the terminal back as the user had it: the normal
      // screen, default colours, the cursor shown.
      cursorShown_ = true;
      attribute_ = -1;
    }
    if (alternate_) {
      rows_ = now.rows;
      columns_ = now.columns;
      if (givenBack) out_ += enterAlternateScreen;
      // The normal screen is measured again when the display is left.
      mainStale_ = true;
      mainContinued_ = mainContinued_ || continued;
      mainGivenBack_ = mainGivenBack_ || givenBack;
      offset_ = alternateRect_.wholeScreen() ? lowestOffset()
                                             : std::clamp(offset_, lowestOffset(), rows_ - screenRows);
      drawWholeScreen();
    } else {
      // Where the terminal's cursor stands: where the last operation left the
      // emulated one (an operation under way may have moved that already).
      remap(now, cursorAt(termRow_, termColumn_), continued);
    }
  }
  send();
  catchingUp_ = false;
}

void TerminalRenderer::remap(const TerminalGeometry& now, CursorPosition at, bool continued) {
  const int oldOffset = offset_;
  rows_ = now.rows;
  columns_ = now.columns;
  int row = now.cursorKnown ? now.cursorRow : std::clamp(offset_ + at.row, 0, rows_ - 1);
  const int column = now.cursorKnown ? now.cursorColumn : at.column;
  // After a stop the shell may have written on the terminal (its notice, the
  // command given again by fg): the line being written is shown again, on a
  // line of its own.
  const bool showLineAgain = continued && column != at.column;
  if (showLineAgain && column != 0) {
    out_ += "\r\n";
    if (row < rows_ - 1) ++row;
  }
  termRow_ = at.row;
  termColumn_ = showLineAgain ? 0 : column < screenColumns ? column : -1;
  // Emulated row 24 must not lie below the terminal's last row, where a line
  // end would scroll the terminal and not the screen: the terminal's lines
  // are moved up as far as needed.
  const int lowestCursorRow = at.row + rows_ - screenRows;
  if (row > lowestCursorRow) {
    out_ += "\x1b[" + std::to_string(rows_) + ";1H" + std::string(static_cast<std::size_t>(row - lowestCursorRow), '\n');
    row = lowestCursorRow;
    termRow_ = -1;
    termColumn_ = -1;
  }
  offset_ = row - at.row;

  // Rows that were above the terminal may show anything now; after a stop,
  // so may everything above the cursor.
  for (int r = 0; r < screenRows; ++r)
    if (oldOffset + r < 0 || (continued && r < at.row)) known_[r].reset();
  if (continued)
    for (int c = 0; c < at.column && c < screenColumns; ++c) known_[at.row][c] = false;
  if (showLineAgain)
    for (int c = 0; c < at.column && c < screenColumns; ++c) drawCell(at.row, c);
}

void TerminalRenderer::detachAsTooSmall() {
  if (alternate_) leaveAlternate();
  mainStale_ = false;
  mainContinued_ = false;
  mainGivenBack_ = false;
  deferredMap_.pending = false;
  restoring_ = false;
  setAttribute(normalAttribute);
  showCursor(true);
  tooSmall_ = true;
  send();
  if (tooSmallListener_) tooSmallListener_();
}

void TerminalRenderer::reattach(const TerminalGeometry& now) {
  tooSmall_ = false;
  rows_ = now.rows;
  columns_ = now.columns;
  attribute_ = -1;
  cursorShown_ = true;
  if (savedRect_) {
    // A display is up: drawn again on the alternate screen. Where the
    // dialogue goes on on the normal screen is known only once the display
    // gives the cursor back.
    out_ += enterAlternateScreen;
    main_ = {};
    alternate_ = true;
    alternateRect_ = *savedRect_;
    mainStale_ = true;
    mainUnknown_ = true;
    offset_ = alternateRect_.wholeScreen() ? lowestOffset() : rows_ - screenRows;
    drawWholeScreen();
    if (alternateListener_) alternateListener_(true);
    return;
  }
  // As at start: the terminal's cursor is where the console left the
  // emulated one; what is above it and before it on its row is not known.
  const CursorPosition at = display_.cursor(0);
  for (auto& row : known_) row.set();
  remap(now, at, false);
  for (int row = 0; row < at.row; ++row) known_[row].reset();
  for (int column = 0; column < at.column; ++column) known_[at.row][column] = false;
  setAttribute(normalAttribute);
}

}  // namespace vnt
