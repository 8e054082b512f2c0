// Asks the terminal on standard output for its size and for where its cursor
// stands, so that the emulated screen can be laid over the right rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/terminal_renderer.h"

namespace vnt {

struct TerminalMeasure {
  TerminalGeometry geometry;
  // Keys typed ahead that were read while the terminal's answer was awaited:
  // they belong to the program's next typed line. Empty unless standard
  // input is this terminal.
  std::string typedAhead;
};

// The size from the terminal driver and, for a terminal that can show the
// screen, the cursor position from the terminal itself (a cursor position
// report, read from the controlling terminal with echo off for at most half
// a second). Without an answer the cursor is taken to be on the last row,
// where a busy terminal's is.
TerminalMeasure measureTerminal(int outputFd);

// The cursor position in a terminal's answer ("ESC [ row ; column R", 1-based)
// as 0-based row and column; the last complete answer counts.
std::optional<CursorPosition> parseCursorReport(std::string_view answer);
// The same, and the answer is taken out of `bytes`: what is left was typed.
std::optional<CursorPosition> takeCursorReport(std::string& bytes);

}  // namespace vnt
