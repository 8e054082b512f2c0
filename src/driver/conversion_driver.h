// The program's main dialogue: input name, format menu, output name, the
// two opens, the header record, one writer, the closing lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/driver_state.h"
#include "screen/conversion_progress.h"
#include "writers/format_table.h"

namespace vnt {

// The command tail as the program receives it: the arguments joined with
// single blanks and preceded by one blank ("" when there are none).
std::string commandTailFromArguments(const std::vector<std::string>& arguments);

// Fills inputName from the tail's second character on. False when the tail
// holds more than the 32 characters a name can take (nothing is copied).
bool copyCommandTail(std::string_view commandTail, Name& inputName);

// A whole run: the dialogue, the conversion and the closing lines. Ends
// through stopWithMessage (or a failure). The menu offers the formats of
// the table, in its order.
[[noreturn]] void runConversion(std::string_view commandTail, FormatTable formats = standardFormats());

// The conversion once the names are settled, the format is chosen
// (state.format) and the data file is open: opens the output file in the
// form its format needs, reads the header record into the writer's items,
// runs the format's dialogue and writer and closes both files, then lets the
// progress display hold its final count and give the screen back.
void convertToOutput(DriverState& state);

// Hands over to the chosen format: its dialogue, then its writer.
void dispatchWriter(DriverState& state, ConversionProgress& progress);

}  // namespace vnt
