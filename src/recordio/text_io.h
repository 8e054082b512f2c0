// Text records: writing values under a layout to a text file unit, to the
// console (with its line-control character) or into a character buffer;
// reading one typed line from the keyboard; and the ways the program ends.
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
};

// The process's standard handles.
ConsoleIo& standardConsoleIo();

// Routes the console through `io` (not owned; must outlive its use).
void installConsoleIo(ConsoleIo& io);
ConsoleIo& consoleIo();

// Console state back to program start: not writing, no open line.
void resetConsole();

// --- Output -------------------------------------------------------------------

// Writes values under a layout to a text file unit (a device unit behaves as
// the console does).
void writeText(Unit unit, const Layout& layout, std::span<const Value> values);
template <class... Args>
void writeText(Unit unit, const Layout& layout, const Args&... args) {
  const Value values[] = {Value(args)..., Value(0)};
  writeText(unit, layout, std::span<const Value>(values, sizeof...(Args)));
}

// Writes each text as one record of a text file unit (a device unit behaves
// as the console does), as writeText with the layout "A" writes one value:
// for records whose fields the caller edits itself. With no texts nothing
// happens.
void writeRecords(Unit unit, std::span<const std::string_view> records);

void writeConsole(const Layout& layout, std::span<const Value> values);
template <class... Args>
void writeConsole(const Layout& layout, const Args&... args) {
  const Value values[] = {Value(args)..., Value(0)};
  writeConsole(layout, std::span<const Value>(values, sizeof...(Args)));
}

// Edits into a fixed-length character field: one record, blank-filled to the
// buffer's length; overrunning it fails with code 6600.
void writeBuffer(std::span<char> buffer, const Layout& layout, std::span<const Value> values);
template <class... Args>
void writeBuffer(std::span<char> buffer, const Layout& layout, const Args&... args) {
  const Value values[] = {Value(args)..., Value(0)};
  writeBuffer(buffer, layout, std::span<const Value>(values, sizeof...(Args)));
}

// One write whose values are given in parts (the layout goes on from where
// the previous part stopped). The write ends with finish().
class TextWrite {
 public:
  TextWrite(Unit unit, const Layout& layout);   // to a text file unit
  explicit TextWrite(const Layout& layout);     // to the console
  // The layout is used until finish(): it must outlive the write.
  TextWrite(Unit unit, const Layout&& layout) = delete;
  explicit TextWrite(const Layout&& layout) = delete;
  ~TextWrite();
  TextWrite(const TextWrite&) = delete;
  TextWrite& operator=(const TextWrite&) = delete;

  void put(std::span<const Value> values);
  template <class... Args>
  void put(const Args&... args) {
    const Value values[] = {Value(args)..., Value(0)};
    put(std::span<const Value>(values, sizeof...(Args)));
  }
  void finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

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
