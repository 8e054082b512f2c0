// The .EPA file for the EPA programs: the file identifier, the number of
// chosen columns and their identifiers, then per data record the chosen
// values in exponent form, 16 characters each, five to a line, or all on one
// line followed by the quoted row identifiers. Every qualified value (a code
// other than blank) is written as 1.0E31.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "writers/column_dialogue.h"
#include "writers/value_list.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

namespace {

constexpr std::size_t pieceLength = 16;
constexpr std::size_t epaLineLength = 80;  // five pieces
constexpr float qualifiedValueMark = 1.0E31f;

}  // namespace

EpaOptions askEpaOptions(RunContext& context, WriterItems& items) {
  static const Layout notice{R"(" NOTE: QUALIFIED VALUES ARE REPLACED BY THE NUMERIC VALUE 1.E31")"};
  static const Layout rowIdPrompt{R"(" DO YOU WANT THE VANTREL ROW IDS PUT INTO THE OUTPUT FILE? Y/N: ", \)"};
  requireColumnsToChoose(items, leastColumnsToChoose);
  writeConsole(context.console, notice);
  EpaOptions options;
  options.columns = selectedColumnList(chooseColumns(context, items, static_cast<std::int16_t>(maxEpaColumns)));
  options.includeRowIds = askYesNo(context.console, rowIdPrompt);
  return options;
}

void writeEpaFile(WriterItems& items, const EpaOptions& options, ConversionProgress& progress) {
  static const Layout identifierLines{"A8"};
  static const Layout countLine{"I2"};
  static const Layout valuePiece{"E14.7"};
  static const Layout rowIdPiece{"1X, A1, A8, A2, A1"};
  // Each value a line of its own, its characters exactly.
  static const Layout textLines{"A"};

  const ColumnIndexes columns = columnIndexes(options.columns, items.columnCount, 1, maxEpaColumns, ".EPA");
  const bool includeRowIds = options.includeRowIds;
  const std::size_t variableCount = columns.count;

  writeText(items.files, items.outputUnit, identifierLines, items.fileId);
  writeText(items.files, items.outputUnit, countLine, static_cast<std::int16_t>(variableCount));
  auto ids = makeValueList<maxEpaColumns>();
  for (std::size_t k = 0; k < variableCount; ++k) ids[k] = Value(items.columnIds[columns.index[k]]);
  writeText(items.files, items.outputUnit, identifierLines, std::span<const Value>(ids.data(), variableCount));

  // The value pieces, then the row-identifier piece. Without the row
  // identifiers the pieces go out as lines of 80 characters (five pieces,
  // the blanks after the fifth included), the last line without the last
  // piece's two blanks; with them, all on one line that ends after the
  // closing apostrophe and one blank.
  std::array<char, pieceLength * (maxEpaColumns + 1)> lineBuffer{};
  const std::size_t valuesLength = pieceLength * variableCount - 2;
  const std::size_t withRowIdsLength = pieceLength * variableCount + 14;
  auto lines = makeValueList<(pieceLength * maxEpaColumns + epaLineLength - 1) / epaLineLength>();
  std::size_t lineCount = 0;
  for (std::size_t start = 0; start < valuesLength; start += epaLineLength) {
    lines[lineCount++] =
        Value(std::string_view(lineBuffer.data() + start, std::min(epaLineLength, valuesLength - start)));
  }

  PackedQualifiers packedArea{};
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithCodes(items, packedArea);

    for (std::size_t j = 0; j < variableCount; ++j) {
      const std::size_t c = columns.index[j];
      const float value = items.qualifierCodes[c] == ' ' ? items.columnValues[c] : qualifiedValueMark;
      writeBuffer(std::span<char>(lineBuffer.data() + pieceLength * j, pieceLength), valuePiece, value);
    }
    if (includeRowIds) {
      writeBuffer(std::span<char>(lineBuffer.data() + pieceLength * variableCount, pieceLength), rowIdPiece,
                  "'", items.rowIds[0], items.rowIds[1], "'");
      writeText(items.files, items.outputUnit, textLines, std::string_view(lineBuffer.data(), withRowIdsLength));
    } else {
      writeText(items.files, items.outputUnit, textLines, std::span<const Value>(lines.data(), lineCount));
    }
    progress.showProgress(items.recordCount);
  }
}

}  // namespace vnt
