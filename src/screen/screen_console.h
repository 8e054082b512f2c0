// The console as the screen sees it: every byte written to standard output,
// and the echo of every typed line, also goes through the emulated display's
// teletype, so that the emulated screen always holds what the user sees and a
// saved rectangle gives back exactly what was on the screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "recordio/console.h"
#include "screen/terminal_probe.h"
#include "screen/terminal_renderer.h"

namespace vnt {

enum class ScreenOutputMode {
  plain,       // standard output is not a terminal: the console's bytes as they are
  stream,      // a terminal too small for 80 x 25: no positioned output
  positioned,  // the renderer shows page 0 on the terminal
};

class ScreenConsoleIo : public ConsoleIo {
 public:
  // `display` is the emulated screen everything shown is copied to;
  // `renderer` is needed (not owned) in positioned mode only.
  ScreenConsoleIo(ConsoleIo& inner, EmulatedDisplay& display, ScreenOutputMode mode, TerminalRenderer* renderer,
                  bool utf8, bool errorIsTerminal);

  void writeOut(std::string_view bytes) override;
  void writeOutCharacters(std::string_view characters) override;
  // Standard error: where it is a terminal, its bytes are shown as a
  // terminal-less console's are, and the display there is given up first.
  void writeErr(std::string_view bytes) override;
  void writeErrCharacters(std::string_view characters) override;
  // Lines typed ahead come first (see keepTypedAhead).
  bool readLine(std::string& line, std::size_t capacity) override;
  bool inputIsTerminal() const override { return inner_.inputIsTerminal(); }
  bool outputIsTerminal() const override { return inner_.outputIsTerminal(); }
  bool errorIsTerminal() const override { return errorIsTerminal_; }
  void flush() override;
  // The failures of the writes to the standard handles, the renderer's
  // included.
  int takeWriteError(ConsoleStream stream) override { return inner_.takeWriteError(stream); }
  // The error box is seen where the renderer shows the screen.
  bool showsScreenDisplays() const override { return mode() == ScreenOutputMode::positioned; }
  void holdKeys() override;
  void releaseKeys() override;
  // On a terminal that does not show the screen, while a line is awaited:
  // the line being written (the question) again at the start of the line
  // the terminal's cursor is on, for the answer to be typed after it (the
  // shell wrote during a stop).
  void showLineAgain();

  // Keys typed before the program asked for them that the terminal gave up
  // while it was asked where its cursor stands: the next reads take them
  // before anything else, and show them, since the terminal echoed them
  // before the question was on the screen.
  // Bytes taken while a line is awaited (the terminal asked again after a
  // stop) belong to that line, before what the read returns.
  void keepTypedAhead(std::string_view bytes) { (reading_ ? typedWhileReading_ : typedAhead_) += bytes; }

 private:
  ScreenOutputMode mode() const;
  void writeStandardError(std::string_view bytes, bool characters);
  void teletypeAsTerminal(std::string_view bytes);
  // Standard output on a terminal that does not show the screen: the blanks
  // that end a line are not sent (on a terminal narrower than the lines they
  // would wrap into empty lines). Blanks are held until something other
  // than a line end follows them on their line, or a read comes next.
  void writeStream(std::string_view text);
  void writeHeldBlanks();

  ConsoleIo& inner_;
  EmulatedDisplay& display_;
  ScreenOutputMode mode_;
  TerminalRenderer* renderer_;
  bool utf8_;
  bool errorIsTerminal_;
  std::string typedAhead_;
  bool reading_ = false;
  std::string typedWhileReading_;
  std::unique_ptr<HeldKeyboard> held_;
  std::size_t heldBlanks_ = 0;
};

// The renderer's bytes go out through the console's standard output, in
// order with everything else written there.
class StandardOutputSink : public TerminalSink {
 public:
  explicit StandardOutputSink(ConsoleIo& io) : io_(io) {}
  void write(std::string_view bytes) override { io_.writeOut(bytes); }
  void flush() override { io_.flush(); }

 private:
  ConsoleIo& io_;
};

}  // namespace vnt
