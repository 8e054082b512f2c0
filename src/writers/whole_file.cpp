#include "writers/whole_file.h"

#include <span>

#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "writers/value_list.h"

namespace vnt {

void readNextRecordWithCodes(Unit inputUnit, std::int16_t recordCount, std::int16_t columnCount,
                             std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                             QualifierCodes& qualifierCodes, RowIds& rowIds, LatLong& latLong,
                             ColumnValues& columnValues) {
  showProgress(recordCount);
  readDataRecord(inputUnit, columnCount, packedWordCount, rowIds, latLong, columnValues, &packedQualifiers);
  unpackQualifiers(packedQualifiers, columnCount, qualifierCodes);
}

void writeWholeFile(const WholeFileLayouts& layouts, Unit inputUnit, Unit outputUnit, std::int16_t recordCount,
                    std::int16_t columnCount, std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                    QualifierCodes& qualifierCodes, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                    ColumnValues& columnValues) {
  const std::size_t n = usedColumns(columnCount);

  writeText(outputUnit, layouts.countLine, recordCount, columnCount);

  // With no columns the write still ends its (empty) line.
  auto ids = makeValueList<maxColumns>();
  for (std::size_t i = 0; i < n; ++i) ids[i] = Value(columnIds[i]);
  writeText(outputUnit, layouts.columnIdLines, std::span<const Value>(ids.data(), n));

  auto values = makeValueList<2 * maxColumns>();
  for (std::int32_t k = 1; k <= recordCount; ++k) {
    readNextRecordWithCodes(inputUnit, recordCount, columnCount, packedWordCount, packedQualifiers,
                            qualifierCodes, rowIds, latLong, columnValues);

    writeText(outputUnit, layouts.recordLine, k, rowIds[0], rowIds[1], latLong[0], latLong[1]);
    for (std::size_t j = 0; j < n; ++j) {
      values[2 * j] = Value(columnValues[j]);
      values[2 * j + 1] = codeValue(qualifierCodes[j]);
    }
    writeText(outputUnit, layouts.valueLines, std::span<const Value>(values.data(), 2 * n));
  }
}

}  // namespace vnt
