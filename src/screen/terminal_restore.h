// Leaving the terminal as the user had it (normal screen, default colours,
// cursor shown) on every way out: a normal end, an exit from anywhere, an
// unhandled exception, and Ctrl-C, SIGTERM, SIGHUP or SIGQUIT; and while the
// program is stopped (Ctrl-Z, SIGTSTP). Resizes of the terminal and the
// program's continuation after a stop are noted for the screen to catch up.
#pragma once

#include <termios.h>

#include <string_view>

namespace vnt {

// The bytes that put the terminal back.
std::string_view terminalRestoreSequence(bool alternateScreen);

// From now on, every way out writes the restore sequence to `fd` (signal
// handlers write it with write(2) and then end the program as the signal
// would have).
void armTerminalRestore(int fd);
// Whether the alternate screen is in use (the sequence then leaves it).
void setTerminalOnAlternateScreen(bool alternateScreen);
// Back to the handlers there were before; nothing more is written.
void disarmTerminalRestore();

// Terminal modes to give back: while the keyboard is held (its echo off,
// terminal_probe.h), `normal` is set again on `fd` on every way out and
// before the program stops, and `held` taken up again when it continues.
// releaseTerminalModes sets `normal` and forgets both.
void holdTerminalModes(int fd, const termios& normal, const termios& held);
void releaseTerminalModes();

// Once armed: a stop writes the restore sequence before the program stops,
// and SIGWINCH and SIGCONT are noted (a read waiting for a typed line is
// interrupted by SIGCONT, so that the prompt can be shown again).
void watchTerminalChanges();
// Whether the terminal was resized / the program continued after a stop
// since the last call.
bool takeTerminalResized();
bool takeProgramContinued();
// Whether a stop gave the terminal back (left the alternate screen, showed
// the cursor) since the last call.
bool takeTerminalGivenBack();

}  // namespace vnt
