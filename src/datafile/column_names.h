// Column identifiers as text for people and other programs, and finding a
// column by what a user calls it: its identifier (any letter case) or the
// beginning of it. Shared by every front end that lets a user name columns
// (the command line, the GDAL driver's open options).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_file.h"

namespace vnt {

// An identifier as text: without the blanks and NUL bytes around it, in
// UTF-8 (bytes outside printable ASCII as their code page 437 characters,
// as the converter shows them on a terminal).
std::string identifierText(const Ident& identifier);
// A row identifier as text: the same, with only the blanks and NULs after
// it removed.
std::string rowIdentifierText(const Ident& identifier);

// The columns (0-based, in column order) whose identifier, as identifierText
// gives it, is `name` without regard to letter case. More than one when the
// file repeats an identifier.
std::vector<int> columnsNamed(const HeaderRecord& header, std::string_view name);

// The columns (0-based, in column order) whose identifier begins with
// `prefix`, leading blanks and letter case aside.
std::vector<int> columnsBeginningWith(const HeaderRecord& header, std::string_view prefix);

// The number of columns the header announces that a reader reads: 0 to
// maxColumns.
int usableColumnCount(const HeaderRecord& header);

}  // namespace vnt
