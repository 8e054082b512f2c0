#include "writers/whole_file.h"

#include <span>

#include "recordio/text_io.h"
#include "writers/value_list.h"
#include "writers/writer_toolkit.h"

namespace vnt {

void writeWholeFile(const WholeFileLayouts& layouts, WriterItems& items, ConversionProgress& progress) {
  const std::size_t n = usedColumns(items.columnCount);

  writeText(items.files, items.outputUnit, layouts.countLine, items.recordCount, items.columnCount);

  // With no columns the write still ends its (empty) line.
  auto ids = makeValueList<maxColumns>();
  for (std::size_t i = 0; i < n; ++i) ids[i] = Value(items.columnIds[i]);
  writeText(items.files, items.outputUnit, layouts.columnIdLines, std::span<const Value>(ids.data(), n));

  auto values = makeValueList<2 * maxColumns>();
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithCodes(items);

    writeText(items.files, items.outputUnit, layouts.recordLine, k, items.rowIds[0], items.rowIds[1], items.latLong[0],
              items.latLong[1]);
    for (std::size_t j = 0; j < n; ++j) {
      values[2 * j] = Value(items.columnValues[j]);
      values[2 * j + 1] = codeValue(items.qualifierCodes[j]);
    }
    writeText(items.files, items.outputUnit, layouts.valueLines, std::span<const Value>(values.data(), 2 * n));
    progress.showProgress(items.recordCount);
  }
}

}  // namespace vnt
