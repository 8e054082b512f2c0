#include "screen/screen_console.h"

#include "recordio/console.h"
#include "recordio/terminal_text.h"
#include "screen/emulated_display.h"

namespace vnt {

namespace {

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
      inner_.writeOut(terminalSafeText(bytes, utf8_));
      display_.teletype(bytes);
      break;
    case ScreenOutputMode::positioned:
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
      inner_.writeOut(terminalGlyphs(characters, utf8_));
      display_.teletypeCharacters(characters);
      break;
    case ScreenOutputMode::positioned:
      display_.teletypeCharacters(characters);
      renderer_->present();
      break;
  }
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
    if (mode() == ScreenOutputMode::positioned) renderer_->waitingForInput(true);
    reading_ = true;
    const bool got = inner_.readLine(rest, capacity);
    reading_ = false;
    if (mode() == ScreenOutputMode::positioned) renderer_->waitingForInput(false);
    // Taken from the terminal while waiting: not echoed where the line is.
    repaintEcho = !typedWhileReading_.empty();
    ahead += typedWhileReading_;
    typedWhileReading_.clear();
    if (!got && ahead.empty()) return false;
    ahead += rest;
    echoedByTerminal = got && inner_.inputIsTerminal();
  }
  line = std::move(ahead);
  if (line.size() > capacity) line.resize(capacity);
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
  flush();
  return true;
}

void ScreenConsoleIo::flush() {
  if (mode() == ScreenOutputMode::positioned) renderer_->present();
  inner_.flush();
}

}  // namespace vnt
