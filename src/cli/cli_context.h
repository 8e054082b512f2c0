// What the command line reaches the outside world through, handed down
// explicitly: the file system (for what it reads itself: the data files'
// headers, --info, the outputs' existence), standard output and standard
// error, and the clock. The conversions themselves go through the record
// layer.
#pragma once

#include <string_view>

#include "recordio/os_files.h"
#include "screen/clock_and_speaker.h"

namespace vnt::cli {

// A stream of bytes to a standard handle.
class TextStream {
 public:
  virtual ~TextStream() = default;
  // Writes the bytes; a failure to write is not reported (there is nowhere
  // left to report it).
  virtual void write(std::string_view bytes) = 0;
  // Whether a person watches it: a terminal.
  virtual bool isTerminal() const = 0;
  // The terminal's width in columns; 80 when it cannot be told.
  virtual int columns() const = 0;
};

struct CliContext {
  OsFiles& files;
  TextStream& out;
  TextStream& err;
  Clock& clock;
};

}  // namespace vnt::cli
