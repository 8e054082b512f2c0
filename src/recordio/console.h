// The console: its outside world (standard output and error, the keyboard),
// reading one typed line under a layout, and the ways the program ends.
// Writing records to the console is in text_io.h.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "recordio/console_lines.h"
#include "recordio/layout.h"
#include "recordio/record_layer.h"

namespace vnt {

// Standard output or standard error.
enum class ConsoleStream { output, error };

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
  // Writes do not fail where they are made (the screen's renderer writes
  // too, also while it gives the terminal back): the first write to the
  // stream that failed since the last call is told here instead, as an
  // errno-style number, 0 when none did, and forgotten.
  virtual int takeWriteError(ConsoleStream) { return 0; }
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

// The process's standard handles. Standard input is read byte by byte, so
// that nothing beyond a line is taken from it.
class StandardConsoleIo final : public ConsoleIo {
 public:
  StandardConsoleIo();

  void writeOut(std::string_view bytes) override { write(1, bytes); }
  void writeErr(std::string_view bytes) override { write(2, bytes); }
  bool readLine(std::string& line, std::size_t capacity) override;
  bool inputIsTerminal() const override { return inputTerminal_; }
  bool outputIsTerminal() const override { return outputTerminal_; }
  bool errorIsTerminal() const override { return errorTerminal_; }
  int takeWriteError(ConsoleStream stream) override;

  // What runs when a signal other than an interruption (the terminal
  // resized, the program continued after a stop) ends a wait for a typed
  // line: the screen catches up with its terminal. None by default.
  void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

 private:
  void write(int fd, std::string_view bytes);

  bool inputTerminal_;
  bool outputTerminal_;
  bool errorTerminal_;
  int outputError_ = 0;
  int errorOutputError_ = 0;
  std::function<void()> waitHook_;
};

// The console of a run: the line control of its records (written through
// text_io.h), its typed lines (below) and the ways the run ends. One object
// per run, made on the run's console io; device units of the open-file
// table that behave as the console does (record_layer.h) keep their line
// control here too.
class Console {
 public:
  // At program start: not writing, no open line. `io` is not owned.
  explicit Console(ConsoleIo& io) : io_(io) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsoleIo& io() { return io_; }

  // The line control of the console on the standard handles, and of a
  // device unit (standard output shares the console's).
  ConsoleLineState& lineState() { return line_; }
  ConsoleLineState& deviceLineState(DeviceKind device);

  // One typed line without its line end; false at end of input (no line,
  // or a line whose last character is Ctrl-Z). A longer line keeps only
  // what fits the 132-byte line buffer; the rest of it is not read by
  // anything. The line stays valid until the next call.
  bool takeLine(std::string_view& line);
  // The last line read as it came (its line end included).
  const std::string& rawLine() const { return storage_; }

  // True when the last read found no line at all (the input is exhausted
  // for good, unlike a typed Ctrl-Z line): lets a caller that asks again
  // after every error stop instead of asking for ever.
  bool inputExhausted() const { return noMoreLines_; }

 private:
  ConsoleIo& io_;
  ConsoleLineState line_;
  std::array<ConsoleLineState, 5> devices_{};
  bool noMoreLines_ = false;
  std::string storage_;
};

// --- Input --------------------------------------------------------------------

// Reads one typed line into the targets. Without an error branch every input
// error (including end of input) is fatal: failure report, code 6501 for end
// of input.
void readConsole(Console& console, const Layout& layout, std::span<const InputTarget> targets);
template <class... Targets>
void readConsole(Console& console, const Layout& layout, Targets&&... targets) {
  const InputTarget list[] = {InputTarget(targets)...};
  readConsole(console, layout, std::span<const InputTarget>(list, sizeof...(Targets)));
}

// The same with an error branch: false on an input error or end of input.
bool readConsoleOrError(Console& console, const Layout& layout, std::span<const InputTarget> targets);
template <class... Targets>
bool readConsoleOrError(Console& console, const Layout& layout, Targets&&... targets) {
  const InputTarget list[] = {InputTarget(targets)...};
  return readConsoleOrError(console, layout, std::span<const InputTarget>(list, sizeof...(Targets)));
}

// A write to the console's standard output or error that failed since the
// last check is a write failure of the unit `name` (the console "CON", or a
// device unit): 6422 when the device is full, else 6421.
void checkConsoleWrite(Console& console, ConsoleStream stream, std::string_view name);

// What the last read took (without its line end; a line that was end of
// input as it came), to be shown back in a refusal.
const std::string& lastLineRead(Console& console);
// Writes the question the last read answered again, on a line of its own,
// the line left open for the answer: what the open line showed when the
// read began (nothing when no line was open). For a refused answer asked
// again where no screen display can say so.
void askQuestionAgain(Console& console);

// --- Program end ----------------------------------------------------------------

// Thrown to end the program normally (stopWithMessage) with a status.
struct ProgramExit {
  int status = 0;
};

// Writes the closing text on standard output and ends the program (status
// 0). The console's closing line end goes with it, so that a failure to
// write either is reported instead of a normal end.
[[noreturn]] void stopWithMessage(Console& console, std::string_view text);

// Runs the program body and carries out every way it can end: a normal end
// (ProgramExit), a record-layer failure (RunFailure: report on standard
// error, status 1), an interruption (Ctrl-C, SIGTERM, SIGHUP, caught while
// the body runs: the files are closed as after a failure, a notice on
// standard error says what became of the output, status 128 + the signal).
// In every case every file is closed and the console gets its closing line
// end. Returns the exit status.
int runProgram(Console& console, FileTable& files, const std::function<void()>& body);

}  // namespace vnt
