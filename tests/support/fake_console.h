// A console for tests: typed lines come from a string, everything written to
// standard output and standard error is kept.
#pragma once

#include <string>
#include <string_view>

#include "recordio/console.h"

namespace vnt::testing {

class FakeConsoleIo : public ConsoleIo {
 public:
  explicit FakeConsoleIo(std::string typed = {}, bool terminal = false)
      : typed_(std::move(typed)), terminal_(terminal) {}

  void writeOut(std::string_view bytes) override { out += bytes; }
  void writeOutCharacters(std::string_view bytes) override {
    out += bytes;
    characters += bytes;
  }
  void writeErr(std::string_view bytes) override { err += bytes; }
  void writeErrCharacters(std::string_view bytes) override {
    err += bytes;
    errCharacters += bytes;
  }
  bool readLine(std::string& line, std::size_t capacity) override;
  bool inputIsTerminal() const override { return terminal_; }
  bool outputIsTerminal() const override { return terminal_; }
  bool errorIsTerminal() const override { return terminal_; }

  void type(std::string_view more) { typed_ += more; }

  std::string out;
  std::string characters;  // what came as characters to show (also in `out`)
  std::string err;
  std::string errCharacters;  // the same for `err`

 private:
  std::string typed_;
  std::size_t next_ = 0;
  bool terminal_;
};

// Installs a fresh FakeConsoleIo and resets the console and the record layer
// for the duration of a test; puts the standard console back afterwards.
class ConsoleFixture {
 public:
  explicit ConsoleFixture(std::string typed = {}, bool terminal = false);
  ~ConsoleFixture();
  FakeConsoleIo io;
};

}  // namespace vnt::testing
