// The .DIF file for spreadsheets (Data Interchange Format): a header section,
// a tuple of labels, then one tuple per data record. Three questions decide
// whether the secondary identifier, the coordinates and the qualifier code
// cells are included.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "recordio/field_edit.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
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

// An identifier as the text of a string cell. A CR or LF byte in it would
// end the line for a reader and shift every later line out of step, so each
// becomes a blank.
Ident stringCellText(Ident id) {
  std::replace_if(id.begin(), id.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return id;
}

constexpr std::size_t numberFieldWidth = 16;
constexpr std::size_t coordinateFieldWidth = 8;
constexpr std::string_view lineEnd = "\r\n";

// What a value no number field can hold becomes: not-a-number is a value not
// available, an infinity an error value, each with the number 0 as the
// format asks; any other value is written in full. Returns the value
// indicator. (Kept out of the usual path: it is the rare case.)
[[gnu::noinline]] std::string_view editUnfitValue(char* field, float value) {
  if (std::isnan(value)) {
    editFixed(field, static_cast<int>(numberFieldWidth), 5, 0.0f);
    return "NA";
  }
  if (std::isinf(value)) {
    editFixed(field, static_cast<int>(numberFieldWidth), 5, 0.0f);
    return "ERROR";
  }
  char text[maxFullRealLength];
  editText(field, static_cast<int>(numberFieldWidth), std::string_view(text, editFullReal(text, value)));
  return "V";
}

// The lines of one value cell as a text file holds them: the number line
// ("0," and the value as F16.5), the value indicator ("V", or a blank for a
// value shown as an empty cell), and with the qualifier codes the code's
// string cell ("1,0" and the code between double quotes). A value too wide
// for F16.5 is written in full in its place; asterisks, which are no
// number, never stand on a number line. Returns the end.
constexpr std::size_t maxCellBytes = 2 + numberFieldWidth + 2 + 5 + 2 + 5 + 5;
char* putValueCell(char* at, float value, char code, bool includeCode) {
  std::memcpy(at, "0,", 2);
  char* const field = at + 2;
  editFixed(field, static_cast<int>(numberFieldWidth), 5, value);
  at = field + numberFieldWidth;
  if (field[0] != '*') [[likely]] {
    std::memcpy(at, "\r\nV\r\n", 5);
    if (isBlankValue(value, code)) at[2] = ' ';
    at += 5;
  } else {
    const std::string_view indicator = editUnfitValue(field, value);
    at = std::copy(lineEnd.begin(), lineEnd.end(), at);
    at = std::copy(indicator.begin(), indicator.end(), at);
    at = std::copy(lineEnd.begin(), lineEnd.end(), at);
  }
  if (includeCode) {
    std::memcpy(at, "1,0\r\n\"?\"\r\n", 10);
    at[6] = code;
    at += 10;
  }
  return at;
}

// A latitude or longitude cell: "0,", the integer as I8 (all its digits
// when it has more), then "V".
constexpr std::size_t maxCoordinateCellBytes = 2 + 11 + 2 + 1 + 2;
char* putCoordinateCell(char* at, std::int32_t value) {
  std::memcpy(at, "0,", 2);
  int length = value < 0 ? 2 : 1;  // of the integer's text
  for (std::int64_t rest = value < 0 ? -std::int64_t{value} : value; rest >= 10; rest /= 10) ++length;
  const int width = std::max(static_cast<int>(coordinateFieldWidth), length);
  editInteger(at + 2, width, value);
  at += 2 + width;
  std::memcpy(at, "\r\nV\r\n", 5);
  return at + 5;
}

}  // namespace

DifOptions askDifOptions(RunContext& context, WriterItems&) {
  static const Layout includeLine{R"(" DO YOU WANT TO INCLUDE:")"};
  static const Layout secondaryIdPrompt{R"("      THE SECONDARY ROW ID? Y/N: ", \)"};
  static const Layout latLongPrompt{R"("      THE LAT-LONG VALUES?  Y/N: ", \)"};
  static const Layout qualifierPrompt{R"("      THE QUALIFING CODES?  Y/N: ", \)"};
  writeConsole(context.console, includeLine);
  DifOptions options;
  options.includeSecondaryId = askYesNo(context.console, secondaryIdPrompt);
  options.includeLatLong = askYesNo(context.console, latLongPrompt);
  options.includeQualifierCodes = askYesNo(context.console, qualifierPrompt);
  return options;
}

void writeDifFile(WriterItems& items, const DifOptions& options, ConversionProgress& progress) {
  static const Layout tableItem{R"("TABLE", /, "0,1", /, '""')"};
  static const Layout dataItem{R"("DATA", /, "0,0", /, '""')"};
  static const Layout beginTuple{R"("-1,0", /, "BOT")"};
  static const Layout endOfData{R"("-1,0", /, "EOD")"};
  static const Layout stringCell{R"("1,0", /, '"', A8, '"')"};
  static const Layout codeLabelCell{R"("1,0", /, '" "')"};

  const bool includeSecondaryId = options.includeSecondaryId;
  const bool includeLatLong = options.includeLatLong;
  const bool includeQualifierCodes = options.includeQualifierCodes;

  const std::size_t n = usedColumns(items.columnCount);
  const std::int32_t vectorCount = 1 + (includeSecondaryId ? 1 : 0) + (includeLatLong ? 2 : 0) +
                                   static_cast<std::int32_t>(n) * (includeQualifierCodes ? 2 : 1);
  // A negative record count in the data file means no records: the file
  // holds the label tuple alone, and a count must not say otherwise.
  const std::int32_t tupleCount = std::max<std::int32_t>(items.recordCount, 0) + 1;

  writeText(items.files, items.outputUnit, tableItem);
  writeText(items.files, items.outputUnit, countItemFor(vectorCount), "VECTORS", vectorCount);
  writeText(items.files, items.outputUnit, countItemFor(tupleCount), "TUPLES", tupleCount);
  writeText(items.files, items.outputUnit, dataItem);

  writeText(items.files, items.outputUnit, beginTuple);
  writeText(items.files, items.outputUnit, stringCell, "SMPL  ID");
  if (includeSecondaryId) writeText(items.files, items.outputUnit, stringCell, "SECND ID");
  if (includeLatLong) {
    writeText(items.files, items.outputUnit, stringCell, "LAT     ");
    writeText(items.files, items.outputUnit, stringCell, "LONG    ");
  }
  for (std::size_t i = 0; i < n; ++i) {
    writeText(items.files, items.outputUnit, stringCell, stringCellText(items.columnIds[i]));
    if (includeQualifierCodes) writeText(items.files, items.outputUnit, codeLabelCell);
  }
  writeText(items.files, items.outputUnit, beginTuple);

  // The coordinate and value cells of a record are edited here (the field
  // editing of the layouts, called straight) and written as one block of
  // finished lines: a table has up to 3.3 million of them, four lines each.
  std::array<char, 2 * maxCoordinateCellBytes + maxColumns * maxCellBytes> cellLines;
  const ColumnValues& columnValues = items.columnValues;
  const QualifierCodes& qualifierCodes = items.qualifierCodes;
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithCodes(items);

    writeText(items.files, items.outputUnit, stringCell, stringCellText(items.rowIds[0]));
    if (includeSecondaryId) writeText(items.files, items.outputUnit, stringCell, stringCellText(items.rowIds[1]));
    char* end = cellLines.data();
    if (includeLatLong) {
      end = putCoordinateCell(end, items.latLong[0]);
      end = putCoordinateCell(end, items.latLong[1]);
    }
    for (std::size_t j = 0; j < n; ++j)
      end = putValueCell(end, columnValues[j], qualifierCodes[j], includeQualifierCodes);
    const auto cellBytes = static_cast<std::size_t>(end - cellLines.data());
    writeFinishedLines(items.files, items.outputUnit, std::string_view(cellLines.data(), cellBytes));
    if (k < items.recordCount) writeText(items.files, items.outputUnit, beginTuple);
    progress.showProgress(items.recordCount);
  }

  writeText(items.files, items.outputUnit, endOfData);
}

}  // namespace vnt
