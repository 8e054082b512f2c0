#include "datafile/column_names.h"

#include <algorithm>
#include <cctype>

#include "recordio/terminal_text.h"

namespace vnt {
namespace {

bool isPadding(char c) { return c == ' ' || c == '\0'; }

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

std::string identifierText(const Ident& identifier) {
  std::string_view text(identifier.data(), identifier.size());
  while (!text.empty() && isPadding(text.front())) text.remove_prefix(1);
  while (!text.empty() && isPadding(text.back())) text.remove_suffix(1);
  return terminalGlyphs(text, true);
}

std::string rowIdentifierText(const Ident& identifier) {
  std::string_view text(identifier.data(), identifier.size());
  while (!text.empty() && isPadding(text.back())) text.remove_suffix(1);
  return terminalGlyphs(text, true);
}

int usableColumnCount(const HeaderRecord& header) { return std::clamp<int>(header.columnCount, 0, maxColumns); }

std::vector<int> columnsNamed(const HeaderRecord& header, std::string_view name) {
  const std::string wanted = upper(name);
  std::vector<int> found;
  for (int c = 0; c < usableColumnCount(header); ++c) {
    if (upper(identifierText(header.columnIds[c])) == wanted) found.push_back(c);
  }
  return found;
}

std::vector<int> columnsBeginningWith(const HeaderRecord& header, std::string_view prefix) {
  const std::string wanted = upper(prefix);
  std::vector<int> found;
  for (int c = 0; c < usableColumnCount(header); ++c) {
    if (upper(identifierText(header.columnIds[c])).starts_with(wanted)) found.push_back(c);
  }
  return found;
}

}  // namespace vnt
