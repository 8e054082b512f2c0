// Strict checks of a written file against its format's own rules, for every
// .DBF and .DIF table the tests write (the writer harness and the program
// runners look at each one): whatever a careful reader of the format may
// rely on. No test framework here: the fuzzing build uses them too.
#pragma once

#include <string>
#include <string_view>

namespace vnt::testing {

// dBASE III: the file header and the field descriptors agree with each
// other and with the file's length; names are valid and distinct; every
// numeric field's text is blank or a number that fits its declaration (at
// most length - decimals - 1 characters before the point, or length for a
// field without decimals, and no nonzero digit beyond the declared
// decimals). "" when the table keeps them, else the first faults found, one
// line each.
std::string dbfFaults(std::string_view bytes);

// DIF: lines end in CR LF; the header's items (TABLE, VECTORS, TUPLES, then
// DATA last) have a number line and a quoted string; every data item is a
// special (BOT, EOD), a string ("1,0" and a quoted line) or a number whose
// number line after "0," is a number and whose indicator is one the format
// knows; every tuple holds VECTORS cells, TUPLES tuples come before EOD and
// nothing follows it.
std::string difFaults(std::string_view bytes);

// The faults of a file by its name's extension (.DBF, .DIF in either case);
// "" for the other formats.
std::string outputFormatFaults(std::string_view name, std::string_view bytes);

}  // namespace vnt::testing
