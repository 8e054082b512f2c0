// The screen for one run of the program. Construct it first thing in main,
// with the standard console, and keep it until the program ends; the run's
// console is made on its console io, and its screen is the run's screen:
//
//   int main(int argc, char** argv) {
//     vnt::StandardConsoleIo standard;
//     vnt::ScreenSession session(standard);
//     vnt::Console console(session.consoleIo());
//     ... highlightCommandLine(session.screen()); ...
//   }
//
// It routes the console through the emulated screen. When standard output is
// a terminal it also shows the screen there (or, in a terminal smaller than
// 80 x 24, says once on standard error that positioned output is left out),
// uses the real clock and the terminal bell, and makes sure that every way
// out leaves the terminal as the user had it, also while the program is
// stopped; a terminal that is resized or given back after a stop is measured
// again (terminal_renderer.h). A terminal that cannot move its
// cursor (TERM dumb or not set) gets the console's text without any escape
// sequence, data shown as glyphs. Otherwise nothing but the console's own
// bytes is written and waits and beeps take no time.
#pragma once

#include <functional>
#include <memory>

#include "recordio/console.h"
#include "screen/real_services.h"
#include "screen/screen_console.h"
#include "screen/screen_state.h"

namespace vnt {

class SignalledTerminal;

class ScreenSession {
 public:
  explicit ScreenSession(StandardConsoleIo& standard);
  ~ScreenSession();
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  ScreenOutputMode mode() const { return mode_; }
  // The run's screen, and the console io that shows everything on it.
  Screen& screen() { return screen_; }
  ConsoleIo& consoleIo() { return *console_; }
  // What a wait for input (a typed line, a pipe) that another signal ended
  // runs before it waits again: the screen catches up with a terminal that
  // was resized or given back after a stop. Empty when nothing is drawn.
  std::function<void()> waitHook();

 private:
  StandardConsoleIo& standard_;
  QuietClock quietClock_;
  SilentSpeaker silentSpeaker_;
  Screen screen_{quietClock_, silentSpeaker_};
  ScreenOutputMode mode_ = ScreenOutputMode::plain;
  std::unique_ptr<StandardOutputSink> sink_;
  std::unique_ptr<TerminalRenderer> renderer_;
  std::unique_ptr<ScreenConsoleIo> console_;
  std::unique_ptr<SignalledTerminal> watch_;
  std::unique_ptr<RealClock> clock_;
  std::unique_ptr<TerminalSpeaker> speaker_;
};

}  // namespace vnt
