// The .DIF file for spreadsheets (Data Interchange Format): a header section,
// a tuple of labels, then one tuple per data record. Three questions decide
// whether the secondary identifier, the coordinates and the qualifier code
// cells are included.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "recordio/field_edit.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "writers/value_list.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

namespace {

// A header count item. Counts normally fit four columns; a larger one (10000
// tuples or more) would come out as asterisks, which no spreadsheet reads, so
// it is written in full in the narrowest field that holds it.
const Layout& countItemFor(std::int32_t count) {
  static const Layout countItem{R"(A, /, "0,", I4, /, '""')"};
  static const Layout countItem5{R"(A, /, "0,", I5, /, '""')"};
  static const Layout countItem6{R"(A, /, "0,", I6, /, '""')"};
  if (count >= -999 && count <= 9999) return countItem;
  if (count >= -9999 && count <= 99999) return countItem5;
  return countItem6;
}

// A zero that stands for "below detection" and the like is left as an
// empty cell rather than shown as a number.
bool isBlankValue(float value, char code) {
  return value == 0.0f && (code == 'L' || code == 'G' || code == 'H' || code == 'B');
}

// The number line of a value cell: "0," and the value edited as F16.5.
constexpr std::size_t numberLineLength = 18;
using NumberLine = std::array<char, numberLineLength>;
void editNumberLine(NumberLine& line, float value) {
  line[0] = '0';
  line[1] = ',';
  editFixed(line.data() + 2, static_cast<int>(numberLineLength) - 2, 5, value);
}

// The string line of a code cell: the code between double quotes.
using QuotedCode = std::array<char, 3>;

}  // namespace

void writeDifFile(WriterItems& items) {
  static const Layout includeLine{R"(" DO YOU WANT TO INCLUDE:")"};
  static const Layout secondaryIdPrompt{R"("      THE SECONDARY ROW ID? Y/N: ", \)"};
  static const Layout latLongPrompt{R"("      THE LAT-LONG VALUES?  Y/N: ", \)"};
  static const Layout qualifierPrompt{R"("      THE QUALIFING CODES?  Y/N: ", \)"};

  static const Layout tableItem{R"("TABLE", /, "0,1", /, '""')"};
  static const Layout dataItem{R"("DATA", /, "0,0", /, '""')"};
  static const Layout beginTuple{R"("-1,0", /, "BOT")"};
  static const Layout endOfData{R"("-1,0", /, "EOD")"};
  static const Layout stringCell{R"("1,0", /, '"', A8, '"')"};
  static const Layout codeLabelCell{R"("1,0", /, '" "')"};
  static const Layout coordinateCells{R"("0,", I8, /, "V", /, "0,", I8, /, "V")"};

  const std::string_view numberIndicator{"V"};
  const std::string_view blankIndicator{" "};
  const std::string_view stringCellType{"1,0"};

  writeConsole(includeLine);
  const bool includeSecondaryId = askYesNo(secondaryIdPrompt);
  const bool includeLatLong = askYesNo(latLongPrompt);
  const bool includeQualifierCodes = askYesNo(qualifierPrompt);

  const std::size_t n = usedColumns(items.columnCount);
  const std::int32_t vectorCount = 1 + (includeSecondaryId ? 1 : 0) + (includeLatLong ? 2 : 0) +
                                   static_cast<std::int32_t>(n) * (includeQualifierCodes ? 2 : 1);
  const std::int32_t tupleCount = std::int32_t{items.recordCount} + 1;

  writeText(items.outputUnit, tableItem);
  writeText(items.outputUnit, countItemFor(vectorCount), "VECTORS", vectorCount);
  writeText(items.outputUnit, countItemFor(tupleCount), "TUPLES", tupleCount);
  writeText(items.outputUnit, dataItem);

  writeText(items.outputUnit, beginTuple);
  writeText(items.outputUnit, stringCell, "SMPL  ID");
  if (includeSecondaryId) writeText(items.outputUnit, stringCell, "SECND ID");
  if (includeLatLong) {
    writeText(items.outputUnit, stringCell, "LAT     ");
    writeText(items.outputUnit, stringCell, "LONG    ");
  }
  for (std::size_t i = 0; i < n; ++i) {
    writeText(items.outputUnit, stringCell, items.columnIds[i]);
    if (includeQualifierCodes) writeText(items.outputUnit, codeLabelCell);
  }
  writeText(items.outputUnit, beginTuple);

  // The value cells of a record are edited here (the field editing of the
  // layouts, called straight) and written as one list of finished lines: a
  // table has up to 3.3 million of them, four lines each.
  std::array<NumberLine, maxColumns> numberLines;
  std::array<QuotedCode, maxColumns> quotedCodes;
  std::array<std::string_view, 4 * maxColumns> cellLines;
  const ColumnValues& columnValues = items.columnValues;
  const QualifierCodes& qualifierCodes = items.qualifierCodes;
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    showProgress(items.recordCount);
    readRecordWithCodes(items);

    writeText(items.outputUnit, stringCell, items.rowIds[0]);
    if (includeSecondaryId) writeText(items.outputUnit, stringCell, items.rowIds[1]);
    if (includeLatLong) writeText(items.outputUnit, coordinateCells, items.latLong[0], items.latLong[1]);
    std::size_t line = 0;
    for (std::size_t j = 0; j < n; ++j) {
      editNumberLine(numberLines[j], columnValues[j]);
      cellLines[line++] = std::string_view(numberLines[j].data(), numberLines[j].size());
      cellLines[line++] = isBlankValue(columnValues[j], qualifierCodes[j]) ? blankIndicator : numberIndicator;
      if (includeQualifierCodes) {
        quotedCodes[j] = {'"', qualifierCodes[j], '"'};
        cellLines[line++] = stringCellType;
        cellLines[line++] = std::string_view(quotedCodes[j].data(), quotedCodes[j].size());
      }
    }
    writeRecords(items.outputUnit, std::span<const std::string_view>(cellLines.data(), line));
    if (k < items.recordCount) writeText(items.outputUnit, beginTuple);
  }

  writeText(items.outputUnit, endOfData);
}

}  // namespace vnt
