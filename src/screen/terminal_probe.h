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

// The keyboard held while a screen display waits for the user to read it:
// for as long as one of these lives, the terminal on `inputFd` shows no
// typed key (its echo is off) and hands every key over as it comes, so that
// take() gets what was typed, a line begun but not ended included. The
// terminal's modes come back when it ends, also on every way out of the
// program and while the program is stopped (terminal_restore.h). Does
// nothing when `inputFd` is no terminal.
class HeldKeyboard {
 public:
  explicit HeldKeyboard(int inputFd);
  ~HeldKeyboard();
  HeldKeyboard(const HeldKeyboard&) = delete;
  HeldKeyboard& operator=(const HeldKeyboard&) = delete;
  // The bytes typed and not read yet.
  std::string take();

 private:
  int fd_ = -1;  // -1: nothing held
};

// The cursor position in a terminal's answer ("ESC [ row ; column R", 1-based)
// as 0-based row and column; the last complete answer counts.
std::optional<CursorPosition> parseCursorReport(std::string_view answer);
// The same, and the answer is taken out of `bytes`: what is left was typed.
std::optional<CursorPosition> takeCursorReport(std::string& bytes);

}  // namespace vnt
