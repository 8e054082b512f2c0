// The program's main dialogue: input name, format menu, output name, the
// two opens, the header record, one writer, the closing lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/driver_state.h"

namespace vnt {

// The command tail as the program receives it: the arguments joined with
// single blanks and preceded by one blank ("" when there are none).
std::string commandTailFromArguments(const std::vector<std::string>& arguments);

// Fills inputName from the tail's second character on. False when the tail
// holds more than the 32 characters a name can take (nothing is copied).
bool copyCommandTail(std::string_view commandTail, Name& inputName);

// Steps 1 to 19 of a run. Ends through stopWithMessage (or a failure).
[[noreturn]] void runConversion(std::string_view commandTail);

// Hands over to the writer for the menu choice, with the dispatch table's items.
void dispatchWriter(DriverState& state);

}  // namespace vnt
