// Asks the terminal on standard output for its size and for where its cursor
// stands, so that the emulated screen can be laid over the right rows.
#pragma once

#include <optional>
#include <string_view>

#include "screen/terminal_renderer.h"

namespace vnt {

// The size from the terminal driver and the cursor position from the
// terminal itself (a cursor position report, read from the controlling
// terminal with echo off for at most half a second). Without an answer the
// cursor is taken to be on the last row, where a busy terminal's is.
TerminalGeometry probeTerminal(int outputFd);

// The cursor position in a terminal's answer ("ESC [ row ; column R", 1-based)
// as 0-based row and column; the last complete answer counts.
std::optional<CursorPosition> parseCursorReport(std::string_view answer);

}  // namespace vnt
