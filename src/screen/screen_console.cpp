#include "screen/screen_console.h"

#include "screen/cp437.h"
#include "screen/emulated_display.h"

namespace vnt {

namespace {

// What a terminal does with a line end written through the tty (which turns
// LF into CR LF): the screen gets both.
void teletypeAsTerminal(std::string_view bytes) {
  char previous = 0;
  for (char c : bytes) {
    if (c == '\n' && previous != '\r') display().teletype('\r');
    display().teletype(static_cast<std::uint8_t>(c));
    previous = c;
  }
}

// The typed characters of a line and whether it had a line end.
std::string_view typedPart(std::string_view line, bool& hadLineEnd) {
  hadLineEnd = !line.empty() && line.back() == '\n';
  if (hadLineEnd) line.remove_suffix(1);
  if (hadLineEnd && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string terminalSafeText(std::string_view bytes, bool utf8) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\r' || byte == '\n' || byte == '\b')
      text += c;
    else if (byte == 0x07)
      continue;
    else if (utf8)
      text += cp437Glyph(byte);
    else
      text += cp437AsciiStandIn(byte);
  }
  return text;
}

std::string terminalGlyphs(std::string_view characters, bool utf8) {
  std::string text;
  text.reserve(characters.size());
  for (char c : characters) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (utf8)
      text += cp437Glyph(byte);
    else
      text += cp437AsciiStandIn(byte);
  }
  return text;
}

ScreenConsoleIo::ScreenConsoleIo(ConsoleIo& inner, ScreenOutputMode mode,
                                 TerminalRenderer* renderer, bool utf8, bool errorIsTerminal)
    : inner_(inner),
      mode_(renderer == nullptr && mode == ScreenOutputMode::positioned ? ScreenOutputMode::plain
                                                                         : mode),
      renderer_(renderer),
      utf8_(utf8),
      errorIsTerminal_(errorIsTerminal) {}

ScreenOutputMode ScreenConsoleIo::mode() const {
  if (mode_ == ScreenOutputMode::positioned && renderer_->detached()) return ScreenOutputMode::stream;
  return mode_;
}

void ScreenConsoleIo::writeOut(std::string_view bytes) {
  switch (mode()) {
    case ScreenOutputMode::plain:
      inner_.writeOut(bytes);
      display().teletype(bytes);
      break;
    case ScreenOutputMode::stream:
      inner_.writeOut(terminalSafeText(bytes, utf8_));
      display().teletype(bytes);
      break;
    case ScreenOutputMode::positioned:
      display().teletype(bytes);
      renderer_->present();
      break;
  }
}

void ScreenConsoleIo::writeOutCharacters(std::string_view characters) {
  switch (mode()) {
    case ScreenOutputMode::plain:
      inner_.writeOut(characters);
      display().teletypeCharacters(characters);
      break;
    case ScreenOutputMode::stream:
      inner_.writeOut(terminalGlyphs(characters, utf8_));
      display().teletypeCharacters(characters);
      break;
    case ScreenOutputMode::positioned:
      display().teletypeCharacters(characters);
      renderer_->present();
      break;
  }
}

void ScreenConsoleIo::writeErr(std::string_view bytes) {
  if (mode() == ScreenOutputMode::positioned) renderer_->releaseForOtherOutput();
  inner_.writeErr(bytes);
  if (mode() == ScreenOutputMode::plain) {
    display().teletype(bytes);
  } else if (errorIsTerminal_) {
    // The terminal shows these bytes itself; the emulated screen follows.
    if (mode() == ScreenOutputMode::positioned) renderer_->beginEcho();
    teletypeAsTerminal(bytes);
    if (mode() == ScreenOutputMode::positioned) renderer_->endEcho();
  }
}

bool ScreenConsoleIo::readLine(std::string& line, std::size_t capacity) {
  flush();
  if (!inner_.readLine(line, capacity)) return false;
  bool hadLineEnd = false;
  const std::string_view typed = typedPart(line, hadLineEnd);
  const bool echoedByTerminal = inner_.inputIsTerminal();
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
  display().teletypeCharacters(typed);
  if (hadLineEnd) display().teletype("\r\n");
  if (shown == ScreenOutputMode::positioned) {
    if (echoedByTerminal)
      renderer_->endEcho();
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
