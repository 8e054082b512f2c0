// One step of the writers that carry every column with its qualifier code:
// the progress display counts the record, the record is read with its
// packed words, and the codes are unpacked before anything of it is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "datafile/data_file.h"
#include "recordio/layout.h"
#include "recordio/record_layer.h"
#include "screen/progress_display.h"
#include "writers/value_list.h"

namespace vnt {

inline void readNextRecordWithCodes(Unit inputUnit, std::int16_t recordCount, std::int16_t columnCount,
                                    std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                                    QualifierCodes& qualifierCodes, RowIds& rowIds, LatLong& latLong,
                                    ColumnValues& columnValues) {
  showProgress(recordCount);
  readDataRecord(inputUnit, columnCount, packedWordCount, rowIds, latLong, columnValues, &packedQualifiers);
  unpackQualifiers(packedQualifiers, columnCount, qualifierCodes);
}

// The first n values, each followed by its code letter, as layout values.
template <std::size_t N>
void putValuesWithCodes(std::array<Value, N>& values, const ColumnValues& columnValues,
                        const QualifierCodes& qualifierCodes, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j) {
    values[2 * j] = Value(columnValues[j]);
    values[2 * j + 1] = codeValue(qualifierCodes[j]);
  }
}

}  // namespace vnt
