#include "support/fake_console.h"

#include "recordio/console.h"

namespace vnt::testing {

bool FakeConsoleIo::readLine(std::string& line, std::size_t capacity) {
  line.clear();
  if (next_ >= typed_.size()) return false;
  // As the real console: a read takes the whole line up to and including
  // its LF and keeps at most `capacity` bytes of it.
  while (next_ < typed_.size()) {
    const char c = typed_[next_++];
    if (line.size() < capacity) line += c;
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
