#include "support/fake_console.h"

namespace vnt::testing {

bool FakeConsoleIo::readLine(std::string& line, std::size_t capacity) {
  line.clear();
  if (next_ >= typed_.size()) return false;
  // A line is everything up to and including its LF; a longer line is
  // handed over in pieces of `capacity` bytes, as a line-buffered read does.
  while (next_ < typed_.size() && line.size() < capacity) {
    const char c = typed_[next_++];
    line += c;
    if (c == '\n') break;
  }
  return true;
}

ConsoleFixture::ConsoleFixture(std::string typed, bool terminal) : io(std::move(typed), terminal) {
  resetRecordLayer();
  resetConsole();
  installConsoleIo(io);
}

ConsoleFixture::~ConsoleFixture() {
  closeAllFiles();
  resetConsole();
  installConsoleIo(standardConsoleIo());
}

}  // namespace vnt::testing
