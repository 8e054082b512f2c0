// The console: line control on output, one typed line per read, and the ways
// the program ends (closing text, failure report, closing line end).
#include "recordio/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <vector>

#include "recordio/console_lines.h"
#include "recordio/failure_codes.h"
#include "recordio/file_table.h"
#include "recordio/interruption.h"
#include "recordio/layout_engine.h"
#include "recordio/text_io.h"

namespace vnt {
namespace {

constexpr std::size_t consoleLineCapacity = 132;  // bytes per typed line, line end included
constexpr char endOfInputMark = 0x1A;             // Ctrl-Z
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view consoleName = "CON";

// The rest of a read's fields, when a layout goes on to further lines.
class FurtherLines final : public LineSource {
 public:
  explicit FurtherLines(Console& console) : console_(console) {}
  bool nextLine(std::string_view& line) override { return console_.takeLine(line); }

 private:
  Console& console_;
};

ReadOutcome readConsoleLine(Console& console, const Layout& layout, std::span<const InputTarget> targets) {
  ConsoleLineState& state = console.lineState();
  // The answer goes on a line of its own, unless a prompt left the line open.
  // A redirected input is not echoed, so it gets no line end either.
  if (state.writing && !state.lineOpen && console.io().inputIsTerminal()) {
    console.io().writeOut(lineEnd);
    checkConsoleWrite(console, ConsoleStream::output, consoleName);
  }
  state.question = state.lineOpen ? state.lineShown : std::string();
  state.lineOpen = false;
  console.io().flush();

  std::string_view line;
  const bool got = console.takeLine(line);
  state.writing = false;
  state.lastLine = console.rawLine();
  while (!state.lastLine.empty() && (state.lastLine.back() == '\n' || state.lastLine.back() == '\r'))
    state.lastLine.pop_back();
  if (!got) return ReadOutcome::endOfInput;
  FurtherLines more(console);
  return readFields(layout.parsed(), line, targets, &more);
}

// What a failed or interrupted run says about its output files, one line
// each (none when it had none).
std::string outcomeNotice(const std::vector<OutputOutcome>& outcomes, bool interrupted) {
  using State = OutputOutcome::State;
  std::string notice;
  for (const OutputOutcome& output : outcomes) {
    notice += notice.empty() && interrupted ? "\r\nvntconv: " : "vntconv: ";
    if (interrupted) {
      notice += output.state == State::complete ? "interrupted; "
                : output.conversionBegun        ? "conversion interrupted; "
                                                : "interrupted before the conversion; ";
    }
    notice += outcomeText(output);
    notice += "\r\n";
  }
  return notice;
}

}  // namespace

// --- Console plumbing ----------------------------------------------------------------

StandardConsoleIo::StandardConsoleIo()
    : inputTerminal_(::isatty(0) == 1), outputTerminal_(::isatty(1) == 1), errorTerminal_(::isatty(2) == 1) {}

bool StandardConsoleIo::readLine(std::string& line, std::size_t capacity) {
  line.clear();
  bool any = false;
  for (;;) {
    if (!waitForInput(0)) {
      // Another signal ended the wait: the screen catches up, and the wait
      // goes on.
      if (waitHook_) waitHook_();
      continue;
    }
    char c = 0;
    const ssize_t n = ::read(0, &c, 1);
    if (n < 0 && errno == EINTR) {
      checkInterruption();
      continue;
    }
    if (n <= 0) return any;
    any = true;
    if (line.size() < capacity) line += c;
    if (c == '\n') return true;
  }
}

void StandardConsoleIo::write(int fd, std::string_view bytes) {
  int& error = fd == 1 ? outputError_ : errorOutputError_;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Nowhere left to show it: whoever wrote is told (takeWriteError).
      if (error == 0) error = n < 0 ? errno : ENOSPC;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

int StandardConsoleIo::takeWriteError(ConsoleStream stream) {
  int& error = stream == ConsoleStream::output ? outputError_ : errorOutputError_;
  const int taken = error;
  error = 0;
  return taken;
}

const std::string& lastLineRead(Console& console) { return console.lineState().lastLine; }

void askQuestionAgain(Console& console) {
  if (console.lineState().question.empty()) return;
  static const Layout again{R"(" ", A, \)"};
  const std::string question = console.lineState().question;
  writeConsole(console, again, std::string_view(question));
}

ConsoleLineState& Console::deviceLineState(DeviceKind device) {
  if (device == DeviceKind::standardOutput) return line_;
  return devices_[static_cast<std::size_t>(device)];
}

bool Console::takeLine(std::string_view& line) {
  noMoreLines_ = !io_.readLine(storage_, consoleLineCapacity);
  if (noMoreLines_) return false;
  std::string_view text = storage_;
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  if (text.size() > consoleLineCapacity - 1) text = text.substr(0, consoleLineCapacity - 1);
  if (!text.empty() && text.back() == endOfInputMark) return false;
  line = text;
  return true;
}

void checkConsoleWrite(Console& console, ConsoleStream stream, std::string_view name) {
  const int error = console.io().takeWriteError(stream);
  if (error == 0) return;
  const int code = detail::writeFailureCode(error);
  failRun(code, Operation::write, name, failureDescription(code, error));
}

std::string_view beginConsoleRecord(ConsoleLineState& state, std::string_view record, bool keepOpen,
                                    std::string& out) {
  std::string_view shown = record;
  if (state.lineOpen) {
    // Continues the open line: shown whole, no line control.
    state.lineShown += shown;
  } else {
    if (shown.empty()) shown = " ";
    switch (shown.front()) {
      case '0':
        out += state.writing ? "\r\n\r\n" : "\r\n";
        break;
      case '1':
        out += "\r\n\x0C\x08\x20\r";
        break;
      case '+':
        out += '\r';
        break;
      default:
        if (state.writing) out += lineEnd;
        break;
    }
    shown.remove_prefix(1);
    state.lineShown = shown;
  }
  state.writing = true;
  state.lineOpen = keepOpen;
  return shown;
}

void appendConsoleRecord(ConsoleLineState& state, std::string_view record, bool keepOpen, std::string& out) {
  out += beginConsoleRecord(state, record, keepOpen, out);
}

// --- Input ----------------------------------------------------------------------------

void readConsole(Console& console, const Layout& layout, std::span<const InputTarget> targets) {
  switch (readConsoleLine(console, layout, targets)) {
    case ReadOutcome::ok:
      return;
    case ReadOutcome::endOfInput:
      failRun(codes::endOfFile, Operation::read, consoleName);
    case ReadOutcome::invalidInteger:
      failRun(codes::invalidInteger, Operation::read, consoleName, "invalid integer");
    case ReadOutcome::invalidReal:
      failRun(codes::invalidReal, Operation::read, consoleName, "invalid real number");
  }
}

bool readConsoleOrError(Console& console, const Layout& layout, std::span<const InputTarget> targets) {
  return readConsoleLine(console, layout, targets) == ReadOutcome::ok;
}

// --- Program end -----------------------------------------------------------------------

void stopWithMessage(Console& console, std::string_view text) {
  ConsoleLineState& state = console.lineState();
  std::string bytes;
  if (state.writing) bytes += lineEnd;
  bytes += text;
  bytes += lineEnd;
  // The console's closing line end, which every program end gives it,
  // follows the text at once: the two are written, and checked, together.
  bytes += lineEnd;
  console.io().writeOut(bytes);
  console.io().flush();
  state.writing = false;
  state.lineOpen = false;
  checkConsoleWrite(console, ConsoleStream::output, consoleName);
  throw ProgramExit{0};
}

int runProgram(Console& console, FileTable& files, const std::function<void()>& body) {
  ConsoleIo& io = console.io();
  int status = 0;
  bool failed = false;
  bool interrupted = false;
  catchInterruptions();
  try {
    body();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const RunInterrupted& interruption) {
    status = 128 + interruption.signal;
    interrupted = true;
  } catch (const RunFailure& failure) {
    io.writeErr(failureReport(failure));
    status = 1;
    failed = true;
  } catch (const std::exception& fault) {
    // A fault of the program itself: still keep what was written.
    io.writeErr(std::string("\r\ninternal error: ") + fault.what() + "\r\n");
    status = 1;
    failed = true;
  }

  if (interrupted || failed) {
    // The output keeps what was converted, is removed when it got nothing,
    // or an old file it was to replace stays; the user is told which it is.
    // A failure while closing after a report is not reported.
    std::string notice;
    try {
      notice = outcomeNotice(closeAllFilesAfterFailure(files), interrupted);
    } catch (...) {
    }
    io.writeErr(notice);
  } else {
    // A file that cannot be written out at a normal end must not pass for
    // a successful run.
    try {
      closeAllFiles(files, true);
    } catch (const RunFailure& failure) {
      io.writeErr(failureReport(failure));
      status = 1;
      std::string notice;
      try {
        notice = outcomeNotice(closeAllFilesAfterFailure(files), false);
      } catch (...) {
      }
      io.writeErr(notice);
    }
  }

  if (console.lineState().writing) io.writeOut(lineEnd);
  io.flush();
  releaseInterruptions();
  return status;
}

}  // namespace vnt
