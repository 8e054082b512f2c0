// A console for tests: typed lines come from a string, everything written to
// standard output and standard error is kept, and any write can be made to
// fail.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "recordio/console.h"

namespace vnt::testing {

class FakeConsoleIo : public ConsoleIo {
 public:
  explicit FakeConsoleIo(std::string typed = {}, bool terminal = false)
      : typed_(std::move(typed)), terminal_(terminal) {}

  void writeOut(std::string_view bytes) override { write(ConsoleStream::output, bytes, false); }
  void writeOutCharacters(std::string_view bytes) override { write(ConsoleStream::output, bytes, true); }
  void writeErr(std::string_view bytes) override { write(ConsoleStream::error, bytes, false); }
  void writeErrCharacters(std::string_view bytes) override { write(ConsoleStream::error, bytes, true); }
  bool readLine(std::string& line, std::size_t capacity) override;
  bool inputIsTerminal() const override { return terminal_; }
  bool outputIsTerminal() const override { return terminal_; }
  bool errorIsTerminal() const override { return terminal_; }
  int takeWriteError(ConsoleStream stream) override;

  void type(std::string_view more) { typed_ += more; }

  std::string out;
  std::string characters;  // what came as characters to show (also in `out`)
  std::string err;
  std::string errCharacters;  // the same for `err`

  // Asked before every write, with its stream: an errno value makes that
  // write fail (nothing of it is kept), 0 lets it through. None: every
  // write goes through.
  std::function<int(ConsoleStream)> writeFault;

 private:
  void write(ConsoleStream stream, std::string_view bytes, bool asCharacters);

  std::string typed_;
  std::size_t next_ = 0;
  bool terminal_;
  int outError_ = 0;
  int errError_ = 0;
};

}  // namespace vnt::testing
