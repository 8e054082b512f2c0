// The .DAT file for Golden Software programs: one line per data record with
// up to five chosen values in exponent form, each followed by a comma and a
// blank except the last. No heading, no identifier, no qualifier code.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "writers/column_dialogue.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

void writeDatFile(WriterItems& items) {
  static const Layout slotField{R"(E14.7, ", ")"};
  static const Layout lineText{"A"};
  constexpr std::int16_t datColumnLimit = 5;
  constexpr std::size_t slotLength = 16;

  requireColumnsToChoose(items, leastColumnsToChoose);
  const ColumnSelection selection = chooseColumns(items, datColumnLimit);
  const auto variableCount = static_cast<std::size_t>(selection.variableCount);

  // Five 16-character slots; the line is the filled slots without the last
  // one's ", ".
  std::array<char, slotLength * datColumnLimit> datLine{};
  const std::size_t datLineLength = slotLength * variableCount - 2;
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithoutCodes(items);
    for (std::size_t j = 0; j < variableCount; ++j) {
      const float value = items.columnValues[static_cast<std::size_t>(selection.selectedColumns[j] - 1)];
      writeBuffer(std::span<char>(datLine.data() + slotLength * j, slotLength), slotField, value);
    }
    writeText(items.outputUnit, lineText, std::string_view(datLine.data(), datLineLength));
    showProgress(items.recordCount);
  }
  endFile(items.outputUnit);
}

}  // namespace vnt
