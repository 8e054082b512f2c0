// dBASE III field names made from column identifiers: a name begins with a
// capital letter and holds only capitals, digits and the underscore; the
// bytes after it are zero.
#pragma once

#include <cstdint>
#include <span>

#include "datafile/data_file.h"

namespace vnt {

// The characters allowed after the first, in ascending code order so that
// they can be searched by halving.
inline constexpr char fieldNameCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
constexpr std::int16_t fieldNameCharacterCount = sizeof(fieldNameCharacters) - 1;

// The position (1 to 8) of the last character that is neither a blank nor a
// NUL; 0 when there is none.
std::int16_t significantLength(const Ident& identifier);

// The 1-based index of `key` in the first `count` characters of `table`
// (sorted ascending by unsigned code), 0 when it is not there.
std::int16_t searchSortedTable(std::int16_t count, char key, const char* table);

// Turns a column identifier into a field name in place: capitals; a first
// character that is not a letter is replaced by X; any later character that
// a name may not hold becomes _; the positions after the last significant
// character become NUL.
void makeDbfFieldName(Ident& identifier);

// Readers key a table's fields by name, so no two fields may share one. The
// fixed names come first and are kept; each column name, in order, that
// equals the name of an earlier field (fixed or column) becomes its first
// characters (as many as it has, at most 8 less the digits of k) followed by
// the digits of the smallest k from 2 that gives a name no earlier field has.
// Names that are already distinct are left as they are.
void makeFieldNamesDistinct(std::span<const Ident> fixedNames, std::span<Ident> columnNames);

}  // namespace vnt
