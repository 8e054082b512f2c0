#include "screen/screen_console.h"

#include <unistd.h>

#include <utility>

#include "recordio/console.h"
#include "recordio/terminal_text.h"
#include "screen/emulated_display.h"

namespace vnt {

namespace {

// What a terminal's echo shows of typed keys: the characters, a line end as
// a new line, a tab as blanks to the next tab stop, other control keys as
// ^ and a letter.
void teletypeEcho(EmulatedDisplay& display, std::string_view keys) {
  for (const char c : keys) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '\n') {
      display.teletype("\r\n");
    } else if (c == '\t') {
      do display.teletypeCharacter(' ');
      while (display.cursor(0).column % 8 != 0);
    } else if (byte < 0x20 || byte == 0x7F) {
      display.teletypeCharacter('^');
      display.teletypeCharacter(static_cast<std::uint8_t>(byte ^ 0x40));
    } else {
      display.teletypeCharacter(byte);
    }
  }
}

// Removes from a typed line what cursor, function and Alt keys send: ESC [
// or ESC O and what follows up to the final character of the sequence, or
// ESC and one character. True when there was any.
bool dropKeySequences(std::string& line) {
  std::string kept;
  bool dropped = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1b') {
      kept += line[i];
      continue;
    }
    dropped = true;
    if (i + 1 >= line.size() || line[i + 1] == '\n') continue;
    const char introducer = line[++i];
    if (introducer == '[') {
      // Parameters and intermediates, then the final character.
      while (i + 1 < line.size() && line[i + 1] != '\n' && (line[i + 1] < 0x40 || line[i + 1] > 0x7E)) ++i;
      if (i + 1 < line.size() && line[i + 1] != '\n') ++i;
    } else if (introducer == 'O') {
      if (i + 1 < line.size() && line[i + 1] != '\n') ++i;
    }
  }
  if (dropped) line = std::move(kept);
  return dropped;
}

// How much of one typed line the screen follows (a terminal's line is at
// most 4096 bytes).
constexpr std::size_t echoedLineLimit = 65536;

// The typed characters of a line and whether it had a line end.
std::string_view typedPart(std::string_view line, bool& hadLineEnd) {
  hadLineEnd = !line.empty() && line.back() == '\n';
  if (hadLineEnd) line.remove_suffix(1);
  if (hadLineEnd && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

ScreenConsoleIo::ScreenConsoleIo(ConsoleIo& inner, EmulatedDisplay& display, ScreenOutputMode mode,
                                 TerminalRenderer* renderer, bool utf8, bool errorIsTerminal)
    : inner_(inner),
      display_(display),
      mode_(renderer == nullptr && mode == ScreenOutputMode::positioned ? ScreenOutputMode::plain
                                                                         : mode),
      renderer_(renderer),
      utf8_(utf8),
      errorIsTerminal_(errorIsTerminal) {}

// What a terminal does with a line end written through the tty (which turns
// LF into CR LF): the screen gets both.
void ScreenConsoleIo::teletypeAsTerminal(std::string_view bytes) {
  char previous = 0;
  for (char c : bytes) {
    if (c == '\n' && previous != '\r') display_.teletype('\r');
    display_.teletype(static_cast<std::uint8_t>(c));
    previous = c;
  }
}

ScreenOutputMode ScreenConsoleIo::mode() const {
  if (mode_ == ScreenOutputMode::positioned && renderer_->detached()) return ScreenOutputMode::stream;
  return mode_;
}

void ScreenConsoleIo::writeOut(std::string_view bytes) {
  switch (mode()) {
    case ScreenOutputMode::plain:
      inner_.writeOut(bytes);
      display_.teletype(bytes);
      break;
    case ScreenOutputMode::stream:
      writeStream(terminalSafeText(bytes, utf8_));
      display_.teletype(bytes);
      break;
    case ScreenOutputMode::positioned:
      renderer_->consoleActivity();
      display_.teletype(bytes);
      renderer_->present();
      break;
  }
}

void ScreenConsoleIo::writeOutCharacters(std::string_view characters) {
  switch (mode()) {
    case ScreenOutputMode::plain:
      inner_.writeOut(characters);
      display_.teletypeCharacters(characters);
      break;
    case ScreenOutputMode::stream:
      writeStream(terminalGlyphs(characters, utf8_));
      display_.teletypeCharacters(characters);
      break;
    case ScreenOutputMode::positioned:
      renderer_->consoleActivity();
      display_.teletypeCharacters(characters);
      renderer_->present();
      break;
  }
}

void ScreenConsoleIo::writeStream(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ') {
      ++heldBlanks_;
      continue;
    }
    if (c == '\r' || c == '\n')
      heldBlanks_ = 0;
    else
      out.append(std::exchange(heldBlanks_, 0), ' ');
    out += c;
  }
  if (!out.empty()) inner_.writeOut(out);
}

void ScreenConsoleIo::writeHeldBlanks() {
  if (heldBlanks_ == 0) return;
  if (mode() == ScreenOutputMode::stream) inner_.writeOut(std::string(heldBlanks_, ' '));
  heldBlanks_ = 0;
}

void ScreenConsoleIo::writeErr(std::string_view bytes) { writeStandardError(bytes, false); }

void ScreenConsoleIo::writeErrCharacters(std::string_view characters) { writeStandardError(characters, true); }

void ScreenConsoleIo::writeStandardError(std::string_view bytes, bool characters) {
  if (!errorIsTerminal_) {
    // A file or a pipe gets the bytes exactly, and the terminal is not
    // touched.
    inner_.writeErr(bytes);
    if (mode() == ScreenOutputMode::plain) display_.teletype(bytes);
    return;
  }
  if (mode() == ScreenOutputMode::positioned) renderer_->releaseForOtherOutput();
  heldBlanks_ = 0;  // what standard error says begins a line of its own
  // Shown, never obeyed: the records of the ERR device are data.
  inner_.writeErr(characters ? terminalGlyphs(bytes, utf8_) : terminalSafeText(bytes, utf8_));
  // The terminal has shown the bytes itself; the emulated screen follows.
  const bool positioned = mode() == ScreenOutputMode::positioned;
  if (positioned) renderer_->beginEcho();
  if (characters)
    display_.teletypeCharacters(bytes);
  else
    teletypeAsTerminal(bytes);
  if (positioned) renderer_->endEcho();
}

bool ScreenConsoleIo::readLine(std::string& line, std::size_t capacity) {
  if (mode() == ScreenOutputMode::positioned) renderer_->consoleActivity();
  // The answer is typed after the prompt's last blank.
  writeHeldBlanks();
  flush();
  // A line typed ahead, whole or its start.
  const std::size_t end = typedAhead_.find('\n');
  std::string ahead = typedAhead_.substr(0, end == std::string::npos ? end : end + 1);
  typedAhead_.erase(0, ahead.size());
  bool echoedByTerminal = false;
  bool repaintEcho = false;
  if (ahead.empty() || ahead.back() != '\n') {
    // The terminal echoes the rest of the line after the start shown here.
    if (!ahead.empty() && mode() != ScreenOutputMode::plain) inner_.writeOut(terminalGlyphs(ahead, utf8_));
    std::string rest;
    // A terminal changed while the line is typed is caught up with once it
    // is read (also one made large enough again).
    if (renderer_) renderer_->waitingForInput(true);
    reading_ = true;
    // The whole line, however long: the terminal showed every key of it, and
    // so must the screen; the caller gets what fits.
    const bool got = inner_.readLine(rest, echoedLineLimit);
    reading_ = false;
    if (renderer_) renderer_->waitingForInput(false);
    // Taken from the terminal while waiting: not echoed where the line is.
    repaintEcho = !typedWhileReading_.empty();
    ahead += typedWhileReading_;
    typedWhileReading_.clear();
    if (!got && ahead.empty()) return false;
    ahead += rest;
    echoedByTerminal = got && inner_.inputIsTerminal();
  }
  line = std::move(ahead);
  // Cursor and function keys are no text: what they sent is dropped, and the
  // screen shows the line without what the terminal echoed of them.
  if (inner_.inputIsTerminal() && dropKeySequences(line)) repaintEcho = true;
  bool hadLineEnd = false;
  const std::string_view typed = typedPart(line, hadLineEnd);
  const ScreenOutputMode shown = mode();
  switch (shown) {
    case ScreenOutputMode::plain:
      break;
    case ScreenOutputMode::stream:
      if (!echoedByTerminal) inner_.writeOut(terminalGlyphs(typed, utf8_) + (hadLineEnd ? "\r\n" : ""));
      break;
    case ScreenOutputMode::positioned:
      if (echoedByTerminal) renderer_->beginEcho();
      break;
  }
  display_.teletypeCharacters(typed);
  if (hadLineEnd) display_.teletype("\r\n");
  if (shown == ScreenOutputMode::positioned) {
    if (echoedByTerminal)
      renderer_->endEcho(repaintEcho);
    else
      renderer_->present();
  }
  if (line.size() > capacity) line.resize(capacity);
  flush();
  return true;
}

void ScreenConsoleIo::showLineAgain() {
  if (!reading_ || mode() != ScreenOutputMode::stream) return;
  const CursorPosition at = display_.cursor(0);
  std::string line;
  for (int column = 0; column < at.column; ++column) {
    line += static_cast<char>(display_.cell(0, at.row, column).character);
  }
  // The shell's lines end with a line end; where nobody wrote, the line is
  // written over itself.
  std::string again(1, '\r');
  again += terminalGlyphs(line, utf8_);
  inner_.writeOut(again);
  display_.teletype("\r");
  display_.teletypeCharacters(line);
  inner_.flush();
}

void ScreenConsoleIo::holdKeys() {
  if (mode() != ScreenOutputMode::positioned || !inner_.inputIsTerminal() || held_) return;
  held_ = std::make_unique<HeldKeyboard>(STDIN_FILENO);
  // Keys typed past the line just read: the terminal showed them after it
  // already, and so does the screen now.
  const std::string shown = held_->take();
  if (shown.empty()) return;
  renderer_->beginEcho();
  teletypeEcho(display_, shown);
  renderer_->endEcho();
  typedAhead_ += shown;
}

void ScreenConsoleIo::releaseKeys() {
  if (!held_) return;
  typedAhead_ += held_->take();
  held_.reset();
}

void ScreenConsoleIo::flush() {
  // Also while the renderer is detached for a terminal too small: one made
  // large enough again is taken up here, where the console has just finished.
  if (renderer_ != nullptr && mode_ == ScreenOutputMode::positioned) renderer_->present();
  inner_.flush();
}

}  // namespace vnt
