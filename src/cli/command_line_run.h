// The command line carried out: a conversion of each INPUT in turn, or
// --info on each FILE. It never reads standard input and never waits.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_context.h"

namespace vnt::cli {

// Whether the arguments are for the command line rather than the dialogue:
// any option makes them the command line's. Without one (no argument, or a
// root) the dialogue runs as it always has, the arguments joined into its
// command tail.
bool isCommandLine(const std::vector<std::string>& arguments);

// Carries out the arguments that follow the program's name and returns the
// exit status: 0 when every file was converted (or described), 1 when one
// failed (reported, naming it; the others were converted), 2 for a usage
// error (nothing written), 128 + the signal when a signal interrupted the
// run (the caller then ends the program by that signal).
int runCommandLine(const std::vector<std::string>& arguments, CliContext& context);

}  // namespace vnt::cli
