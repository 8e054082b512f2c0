// The .DAT file for Golden Software programs: one line per data record with
// up to five chosen values in exponent form, each followed by a comma and a
// blank except the last. No heading, no identifier, no qualifier code.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "writers/column_dialogue.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

DatOptions askDatOptions(WriterItems& items) {
  requireColumnsToChoose(items, leastColumnsToChoose);
  const ColumnSelection selection = chooseColumns(items, static_cast<std::int16_t>(maxDatColumns));
  return DatOptions{selectedColumnList(selection)};
}

void writeDatFile(WriterItems& items, const DatOptions& options, ConversionProgress& progress) {
  static const Layout slotField{R"(E14.7, ", ")"};
  static const Layout lineText{"A"};
  constexpr std::size_t slotLength = 16;

  const ColumnIndexes columns = columnIndexes(options.columns, items.columnCount, 1, maxDatColumns, ".DAT");

  // Five 16-character slots; the line is the filled slots without the last
  // one's ", ".
  std::array<char, slotLength * maxDatColumns> datLine{};
  const std::size_t datLineLength = slotLength * columns.count - 2;
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithoutCodes(items);
    for (std::size_t j = 0; j < columns.count; ++j) {
      writeBuffer(std::span<char>(datLine.data() + slotLength * j, slotLength), slotField,
                  items.columnValues[columns.index[j]]);
    }
    writeText(items.outputUnit, lineText, std::string_view(datLine.data(), datLineLength));
    progress.showProgress(items.recordCount);
  }
  endFile(items.outputUnit);
}

}  // namespace vnt
