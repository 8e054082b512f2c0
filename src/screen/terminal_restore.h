// Leaving the terminal as the user had it (normal screen, default colours,
// cursor shown) on every way out: a normal end, an exit from anywhere, an
// unhandled exception, and Ctrl-C, SIGTERM, SIGHUP or SIGQUIT.
#pragma once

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

}  // namespace vnt
