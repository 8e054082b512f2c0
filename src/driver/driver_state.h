// Everything the driver owns for the whole run: names, unit numbers, the
// header fields and the record work areas the writers borrow.
#pragma once

#include <array>
#include <cstdint>

#include "naming/file_names.h"
#include "writers/writers.h"

namespace vnt {

// Output extensions by menu choice 1..8, then the input file's extension.
inline constexpr std::array<Extension, 9> extensionTable = {{
    {'.', 'D', 'A', 'T'}, {'.', 'C', 'H', 'R'}, {'.', 'C', 'M', 'N'}, {'.', 'D', 'I', 'F'},
    {'.', 'E', 'P', 'A'}, {'.', 'K', 'L', 'D'}, {'.', 'Q', 'N', 'T'}, {'.', 'D', 'B', 'F'},
    {'.', 'V', 'N', 'T'},
}};
constexpr int inputExtensionIndex = 8;

struct DriverState {
  Name inputName = fixedField<32>("");
  Name typedInputRoot = fixedField<32>("");
  std::array<char, 1> menuAnswer = {' '};
  std::int16_t menuChoice = 0;
  Name outputName = fixedField<32>("");
  bool nameRejected = false;
  // The name an existing output was renamed to, to make room for the new
  // one; blank when none was.
  Name renamedOutput = fixedField<32>("");

  // The unit numbers, the header fields and the record work areas.
  WriterItems items;
};

}  // namespace vnt
