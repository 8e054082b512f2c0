// The command line carried out: a conversion of each INPUT in turn, or
// --info on each FILE. It never reads standard input and never waits.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_context.h"

namespace vnt::cli {

// Whether the arguments are for the command line rather than the dialogue:
// the dialogue runs without arguments or with a root alone (one argument
// that is no option); everything else is the command line's.
bool isCommandLine(const std::vector<std::string>& arguments);

// Carries out the arguments that follow the program's name and returns the
// exit status: 0 when every file was converted (or described), 1 when one
// failed (reported, naming it; the others were converted), 2 for a usage
// error (nothing written), 128 + the signal when a signal interrupted the
// run (the caller then ends the program by that signal).
int runCommandLine(const std::vector<std::string>& arguments, CliContext& context);

}  // namespace vnt::cli
