// The console: its outside world (standard output and error, the keyboard),
// reading one typed line under a layout, and the ways the program ends.
// Writing records to the console is in text_io.h.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "recordio/layout.h"
#include "recordio/record_layer.h"

namespace vnt {

// The console's outside world: standard output, standard error and the
// keyboard. The real one uses the process's standard handles; tests use a
// fake (tests/support); the screen layer wraps one so that everything shown
// on the console also lands on the emulated screen.
class ConsoleIo {
 public:
  virtual ~ConsoleIo() = default;
  virtual void writeOut(std::string_view bytes) = 0;
  // Bytes that are all characters to show, none of them a control (the text
  // of a console record). Where the output is a plain byte stream they are
  // written as they are.
  virtual void writeOutCharacters(std::string_view characters) { writeOut(characters); }
  virtual void writeErr(std::string_view bytes) = 0;
  // The same for standard error (the records of the ERR device).
  virtual void writeErrCharacters(std::string_view characters) { writeErr(characters); }
  // Reads one whole line and keeps its first `capacity` bytes (line end
  // included when it fits) in `line`; the rest of that line is dropped.
  // False when there is no line at all (end of input).
  virtual bool readLine(std::string& line, std::size_t capacity) = 0;
  virtual bool inputIsTerminal() const = 0;
  virtual bool outputIsTerminal() const = 0;
  virtual bool errorIsTerminal() const { return false; }
  virtual void flush() {}
  // Whether the screen displays that wait for the user to read them (the
  // error box of a numeric answer) are seen: not where standard output is no
  // terminal, nor on a terminal that cannot show the screen. A refusal is
  // then said on standard error instead.
  virtual bool showsScreenDisplays() const { return outputIsTerminal(); }
  // While such a display is up: keys typed are not shown by the terminal
  // over it but kept, and a later read takes them and shows them after its
  // question. Keys already typed past the line just read (which the terminal
  // showed after it) are taken the same way, and the screen shows them where
  // the terminal did, for the caller to wipe with the answer. releaseKeys
  // ends it. Nothing where the keyboard is no terminal.
  virtual void holdKeys() {}
  virtual void releaseKeys() {}
};

// The process's standard handles.
ConsoleIo& standardConsoleIo();

// Routes the console through `io` (not owned; must outlive its use).
void installConsoleIo(ConsoleIo& io);
ConsoleIo& consoleIo();

// Console state back to program start: not writing, no open line.
void resetConsole();

// --- Input --------------------------------------------------------------------

// Reads one typed line into the targets. Without an error branch every input
// error (including end of input) is fatal: failure report, code 6501 for end
// of input.
void readConsole(const Layout& layout, std::span<const InputTarget> targets);
template <class... Targets>
void readConsole(const Layout& layout, Targets&&... targets) {
  const InputTarget list[] = {InputTarget(targets)...};
  readConsole(layout, std::span<const InputTarget>(list, sizeof...(Targets)));
}

// The same with an error branch: false on an input error or end of input.
bool readConsoleOrError(const Layout& layout, std::span<const InputTarget> targets);
template <class... Targets>
bool readConsoleOrError(const Layout& layout, Targets&&... targets) {
  const InputTarget list[] = {InputTarget(targets)...};
  return readConsoleOrError(layout, std::span<const InputTarget>(list, sizeof...(Targets)));
}

// True when the last console read found no line at all (the input is
// exhausted for good, unlike a typed Ctrl-Z line): lets a caller that asks
// again after every error stop instead of asking for ever.
bool consoleInputExhausted();

// What the last read took (without its line end; a line that was end of
// input as it came), to be shown back in a refusal.
const std::string& lastLineRead();
// Writes the question the last read answered again, on a line of its own,
// the line left open for the answer: what the open line showed when the
// read began (nothing when no line was open). For a refused answer asked
// again where no screen display can say so.
void askQuestionAgain();

// --- Program end ----------------------------------------------------------------

// Thrown to end the program normally (stopWithMessage) with a status.
struct ProgramExit {
  int status = 0;
};

// Writes the closing text on standard output and ends the program (status 0).
[[noreturn]] void stopWithMessage(std::string_view text);

// Runs the program body and carries out every way it can end: a normal end
// (ProgramExit), a record-layer failure (RunFailure: report on standard
// error, status 1), an interruption (Ctrl-C, SIGTERM, SIGHUP, caught while
// the body runs: the files are closed as after a failure, a notice on
// standard error says what became of the output, status 128 + the signal).
// In every case every file is closed and the console gets its closing line
// end. Returns the exit status.
int runProgram(const std::function<void()>& body);

}  // namespace vnt
