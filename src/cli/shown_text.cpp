#include "cli/shown_text.h"

#include <algorithm>

namespace vnt::cli {

std::string shownName(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

std::size_t shownWidth(std::string_view text) {
  // UTF-8 continuation bytes take no column of their own.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string paddedTo(std::string_view text, std::size_t width) {
  const std::size_t shown = shownWidth(text);
  return std::string(text) + std::string(shown < width ? width - shown : 0, ' ');
}

void appendToList(std::string& list, std::string_view item, std::string_view separator) {
  if (!list.empty()) list += separator;
  list += item;
}

}  // namespace vnt::cli
