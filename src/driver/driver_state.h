// Everything the driver owns for the whole run: names, unit numbers, the
// header fields and the record work areas the writers borrow.
#pragma once

#include <array>
#include <cstdint>

#include "datafile/data_file.h"
#include "naming/file_names.h"
#include "recordio/record_layer.h"

namespace vnt {

// Output extensions by menu choice 1..8, then the input file's extension.
inline constexpr std::array<Extension, 9> extensionTable = {{
    {'.', 'D', 'A', 'T'}, {'.', 'C', 'H', 'R'}, {'.', 'C', 'M', 'N'}, {'.', 'D', 'I', 'F'},
    {'.', 'E', 'P', 'A'}, {'.', 'K', 'L', 'D'}, {'.', 'Q', 'N', 'T'}, {'.', 'D', 'B', 'F'},
    {'.', 'V', 'N', 'T'},
}};
constexpr int inputExtensionIndex = 8;

struct DriverState {
  Unit inputUnit = 10;
  Unit outputUnit = 11;
  Name inputName = fixedField<32>("");
  Name typedInputRoot = fixedField<32>("");
  std::array<char, 1> menuAnswer = {' '};
  std::int16_t menuChoice = 0;
  Name outputName = fixedField<32>("");
  bool nameRejected = false;

  HeaderRecord header;  // fileId, recordCount, columnCount, columnIds
  std::int16_t packedWordCount = 0;

  // Work areas, refilled by every data-record read.
  RowIds rowIds{};
  LatLong latLong{};
  ColumnValues columnValues{};
  PackedQualifiers packedQualifiers{};
  QualifierCodes qualifierCodes{};
};

}  // namespace vnt
