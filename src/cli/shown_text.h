// Text as a terminal shows it: names that never act on it, and widths in
// columns rather than bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vnt::cli {

// A name (a file's path) with its control characters as "?".
std::string shownName(std::string_view name);

// The columns UTF-8 text takes: one per character.
std::size_t shownWidth(std::string_view text);

// The text followed by blanks up to `width` columns.
std::string paddedTo(std::string_view text, std::size_t width);

// Appends an item to a list, after the separator unless it is the first.
void appendToList(std::string& list, std::string_view item, std::string_view separator = ", ");

}  // namespace vnt::cli
