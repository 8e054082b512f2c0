// The console's line control: how a finished record is shown. Internal to the
// text side of the record layer (text_io.cpp, console.cpp, devices) and its
// tests.
#pragma once

#include <string>
#include <string_view>

#include "recordio/record_layer.h"

namespace vnt {

struct ConsoleLineState {
  bool writing = false;   // something has been shown since the last read
  bool lineOpen = false;  // the last write ended with the backslash item
  std::string lineShown;  // the characters shown on the current line
  std::string question;   // the open line when the last read began
  std::string lastLine;   // what the last read took, without its line end
};

// Appends to `controls` the line-control bytes that showing `record` on a
// console in `state` begins with, updates the state, and returns the
// record's characters to show after them. The first character of the record
// is the line-control character (unless the line was left open).
std::string_view beginConsoleRecord(ConsoleLineState& state, std::string_view record, bool keepOpen,
                                    std::string& controls);

// Appends to `out` all the bytes that show `record` on a console in `state`
// (the line control, then the characters), and updates the state.
void appendConsoleRecord(ConsoleLineState& state, std::string_view record, bool keepOpen,
                         std::string& out);

}  // namespace vnt
