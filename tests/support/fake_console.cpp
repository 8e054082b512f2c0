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

void FakeConsoleIo::write(ConsoleStream stream, std::string_view bytes, bool asCharacters) {
  const bool toOutput = stream == ConsoleStream::output;
  if (const int error = writeFault ? writeFault(stream) : 0) {
    int& kept = toOutput ? outError_ : errError_;
    if (kept == 0) kept = error;
    return;
  }
  (toOutput ? out : err) += bytes;
  if (asCharacters) (toOutput ? characters : errCharacters) += bytes;
}

int FakeConsoleIo::takeWriteError(ConsoleStream stream) {
  int& kept = stream == ConsoleStream::output ? outError_ : errError_;
  const int error = kept;
  kept = 0;
  return error;
}

}  // namespace vnt::testing
