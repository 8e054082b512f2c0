// Everything the driver owns for the whole run: names, unit numbers, the
// header fields and the record work areas the writers borrow.
#pragma once

#include <array>
#include <cstdint>

#include "naming/file_names.h"
#include "writers/format_table.h"
#include "writers/writers.h"

namespace vnt {

// The data file's extension. The outputs' extensions are in the format table.
inline constexpr Extension inputExtension = {'.', 'V', 'N', 'T'};

struct DriverState {
  Name inputName = fixedField<32>("");
  Name typedInputRoot = fixedField<32>("");
  std::array<char, 1> menuAnswer = {' '};
  // The row of the format table the menu answer picked.
  const OutputFormat* format = nullptr;
  Name outputName = fixedField<32>("");
  bool nameRejected = false;
  // The name an existing output was renamed to, to make room for the new
  // one; blank when none was.
  Name renamedOutput = fixedField<32>("");

  // The unit numbers, the header fields and the record work areas.
  WriterItems items;
};

}  // namespace vnt
