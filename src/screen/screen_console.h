// The console as the screen sees it: every byte written to standard output,
// and the echo of every typed line, also goes through the emulated display's
// teletype, so that the emulated screen always holds what the user sees and a
// saved rectangle gives back exactly what was on the screen.
#pragma once

#include <string>
#include <string_view>

#include "recordio/text_io.h"
#include "screen/terminal_renderer.h"

namespace vnt {

enum class ScreenOutputMode {
  plain,       // standard output is not a terminal: the console's bytes as they are
  stream,      // a terminal too small for 80 x 25: no positioned output
  positioned,  // the renderer shows page 0 on the terminal
};

// Console bytes for a terminal that gets no positioned output: carriage
// return, line feed and backspace act as on the screen; the bell is left to
// the speaker; every other byte is shown as its glyph, never obeyed.
std::string terminalSafeText(std::string_view bytes, bool utf8);
// The same for characters only: every byte, control codes included, is
// shown as its glyph.
std::string terminalGlyphs(std::string_view characters, bool utf8);

class ScreenConsoleIo : public ConsoleIo {
 public:
  // `renderer` is needed (not owned) in positioned mode only.
  ScreenConsoleIo(ConsoleIo& inner, ScreenOutputMode mode, TerminalRenderer* renderer, bool utf8,
                  bool errorIsTerminal);

  void writeOut(std::string_view bytes) override;
  void writeOutCharacters(std::string_view characters) override;
  void writeErr(std::string_view bytes) override;
  bool readLine(std::string& line, std::size_t capacity) override;
  bool inputIsTerminal() const override { return inner_.inputIsTerminal(); }
  bool outputIsTerminal() const override { return inner_.outputIsTerminal(); }
  void flush() override;

 private:
  ScreenOutputMode mode() const;

  ConsoleIo& inner_;
  ScreenOutputMode mode_;
  TerminalRenderer* renderer_;
  bool utf8_;
  bool errorIsTerminal_;
};

// The renderer's bytes go out through the console's standard output, in
// order with everything else written there.
class ConsoleSink : public TerminalSink {
 public:
  explicit ConsoleSink(ConsoleIo& io) : io_(io) {}
  void write(std::string_view bytes) override { io_.writeOut(bytes); }
  void flush() override { io_.flush(); }

 private:
  ConsoleIo& io_;
};

}  // namespace vnt
