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

// A whole run: the dialogue, the conversion and the closing lines. Ends
// through stopWithMessage (or a failure).
[[noreturn]] void runConversion(std::string_view commandTail);

// The conversion once the names are settled and the data file is open:
// opens the output file in the form its format needs, reads the header
// record into the writer's items, runs the writer of the menu choice and
// closes both files, then lets the progress display hold its final count
// and give the screen back.
void convertToOutput(DriverState& state);

// Hands over to the writer for the menu answer.
void dispatchWriter(DriverState& state);

}  // namespace vnt
