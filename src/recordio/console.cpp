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
#include "recordio/interruption.h"
#include "recordio/layout_engine.h"
#include "recordio/text_io.h"

namespace vnt {
namespace {

constexpr std::size_t consoleLineCapacity = 132;  // bytes per typed line, line end included
constexpr char endOfInputMark = 0x1A;             // Ctrl-Z
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view consoleName = "CON";

ConsoleLineState theConsole;
ConsoleLineState deviceStates[5];

class StandardConsoleIo final : public ConsoleIo {
 public:
  StandardConsoleIo()
      : inputTerminal_(::isatty(0) == 1), outputTerminal_(::isatty(1) == 1), errorTerminal_(::isatty(2) == 1) {}

  void writeOut(std::string_view bytes) override { writeAll(1, bytes); }
  void writeErr(std::string_view bytes) override { writeAll(2, bytes); }

  // Byte by byte, so that nothing beyond the line is taken from the input.
  bool readLine(std::string& line, std::size_t capacity) override {
    line.clear();
    bool any = false;
    for (;;) {
      if (!waitForInput(0)) continue;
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

  bool inputIsTerminal() const override { return inputTerminal_; }
  bool outputIsTerminal() const override { return outputTerminal_; }
  bool errorIsTerminal() const override { return errorTerminal_; }

 private:
  static void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // nowhere left to show it
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  bool inputTerminal_;
  bool outputTerminal_;
  bool errorTerminal_;
};

ConsoleIo* installed = nullptr;

// One typed line without its line end; false at end of input (no line, or
// a line whose last character is Ctrl-Z). A longer line keeps only what fits
// the line buffer; the rest of it is not read by anything.
bool noMoreLines = false;

bool takeLine(std::string& storage, std::string_view& line) {
  noMoreLines = !consoleIo().readLine(storage, consoleLineCapacity);
  if (noMoreLines) return false;
  std::string_view text = storage;
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  if (text.size() > consoleLineCapacity - 1) text = text.substr(0, consoleLineCapacity - 1);
  if (!text.empty() && text.back() == endOfInputMark) return false;
  line = text;
  return true;
}

class FurtherLines final : public LineSource {
 public:
  bool nextLine(std::string_view& line) override { return takeLine(storage_, line); }

 private:
  std::string storage_;
};

ReadOutcome readConsoleLine(const Layout& layout, std::span<const InputTarget> targets) {
  ConsoleLineState& console = theConsole;
  // The answer goes on a line of its own, unless a prompt left the line open.
  // A redirected input is not echoed, so it gets no line end either.
  if (console.writing && !console.lineOpen && consoleIo().inputIsTerminal()) consoleIo().writeOut(lineEnd);
  console.question = console.lineOpen ? console.lineShown : std::string();
  console.lineOpen = false;
  consoleIo().flush();

  static std::string storage;
  std::string_view line;
  const bool got = takeLine(storage, line);
  console.writing = false;
  console.lastLine = storage;
  while (!console.lastLine.empty() && (console.lastLine.back() == '\n' || console.lastLine.back() == '\r'))
    console.lastLine.pop_back();
  if (!got) return ReadOutcome::endOfInput;
  FurtherLines more;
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

ConsoleIo& standardConsoleIo() {
  static StandardConsoleIo io;
  return io;
}

void installConsoleIo(ConsoleIo& io) { installed = &io; }

ConsoleIo& consoleIo() { return installed != nullptr ? *installed : standardConsoleIo(); }

bool consoleInputExhausted() { return noMoreLines; }

const std::string& lastLineRead() { return theConsole.lastLine; }

void askQuestionAgain() {
  if (theConsole.question.empty()) return;
  static const Layout again{R"(" ", A, \)"};
  const std::string question = theConsole.question;
  writeConsole(again, std::string_view(question));
}

void resetConsole() {
  theConsole = {};
  noMoreLines = false;
  for (ConsoleLineState& state : deviceStates) state = {};
}

ConsoleLineState& consoleState() { return theConsole; }

ConsoleLineState& deviceState(DeviceKind device) {
  if (device == DeviceKind::standardOutput) return theConsole;
  return deviceStates[static_cast<int>(device)];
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

void readConsole(const Layout& layout, std::span<const InputTarget> targets) {
  switch (readConsoleLine(layout, targets)) {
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

bool readConsoleOrError(const Layout& layout, std::span<const InputTarget> targets) {
  return readConsoleLine(layout, targets) == ReadOutcome::ok;
}

// --- Program end -----------------------------------------------------------------------

void stopWithMessage(std::string_view text) {
  ConsoleLineState& console = theConsole;
  std::string bytes;
  if (console.writing) bytes += lineEnd;
  bytes += text;
  bytes += lineEnd;
  consoleIo().writeOut(bytes);
  console.writing = true;
  console.lineOpen = false;
  throw ProgramExit{0};
}

int runProgram(const std::function<void()>& body) {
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
    consoleIo().writeErr(failureReport(failure));
    status = 1;
    failed = true;
  } catch (const std::exception& fault) {
    // A fault of the program itself: still keep what was written.
    consoleIo().writeErr(std::string("\r\ninternal error: ") + fault.what() + "\r\n");
    status = 1;
    failed = true;
  }

  if (interrupted || failed) {
    // The output keeps what was converted, is removed when it got nothing,
    // or an old file it was to replace stays; the user is told which it is.
    // A failure while closing after a report is not reported.
    std::string notice;
    try {
      notice = outcomeNotice(closeAllFilesAfterFailure(), interrupted);
    } catch (...) {
    }
    consoleIo().writeErr(notice);
  } else {
    // A file that cannot be written out at a normal end must not pass for
    // a successful run.
    try {
      closeAllFiles(true);
    } catch (const RunFailure& failure) {
      consoleIo().writeErr(failureReport(failure));
      status = 1;
      std::string notice;
      try {
        notice = outcomeNotice(closeAllFilesAfterFailure(), false);
      } catch (...) {
      }
      consoleIo().writeErr(notice);
    }
  }

  if (theConsole.writing) consoleIo().writeOut(lineEnd);
  consoleIo().flush();
  releaseInterruptions();
  return status;
}

}  // namespace vnt
