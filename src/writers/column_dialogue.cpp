#include "writers/column_dialogue.h"

#include <algorithm>
#include <string>

#include "recordio/failure_codes.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/screen_primitives.h"
#include "writers/lat_long_columns.h"
#include "writers/value_list.h"
#include "writers/writer_toolkit.h"

namespace vnt {

namespace {

// A refused answer: the warning beep, then the message.
template <class... Args>
void refuse(const Layout& message, const Args&... args) {
  warningBeep();
  writeConsole(message, args...);
}

}  // namespace

void requireColumnsToChoose(const WriterItems& items, std::int16_t leastColumns) {
  const auto n = static_cast<int>(usedColumns(items.columnCount));
  if (n >= leastColumns) return;
  const std::string description =
      n == 0 ? "no column to choose: the data file has 0 columns"
             : "too few columns to choose from: the data file has " + std::to_string(n) + " column" +
                   (n == 1 ? "" : "s") + ", this format needs at least " + std::to_string(leastColumns);
  failRun(codes::tooFewColumns, Operation::read, unitFileName(items.inputUnit), description);
}

std::int16_t maxVariablesFor(std::int16_t columnCount, std::int16_t limit, std::int16_t notCounted) {
  return static_cast<std::int16_t>(std::min(columnCount, limit) - notCounted);
}

void listColumnIds(const Ident& fileId, const ColumnIds& columnIds, std::int16_t columnCount,
                   DialogueVariant heading) {
  static const Layout standardHeading{R"(/, /,
      5X, "VANTREL INPUT FILE ID IS: ", A8, " ;   COLUMN   IDS ARE:", /)"};
  static const Layout keldorHeading{R"(/, /,
      5X, "VANTREL INPUT FILE ID IS: ", A8, " ;            COLUMN IDS ARE:", /)"};
  // Five 13-character entries to a line; the layout starts a new line each
  // time it starts again. Column 100 overfills its I2 field.
  static const Layout listing{R"(5(1X, I2, ") ", A8))"};

  writeConsole(heading == DialogueVariant::keldor ? keldorHeading : standardHeading, fileId);
  const std::size_t n = usedColumns(columnCount);
  if (n == 0) return;
  auto entries = makeValueList<2 * maxColumns>();
  for (std::size_t i = 0; i < n; ++i) {
    entries[2 * i] = Value(static_cast<std::int16_t>(i + 1));
    entries[2 * i + 1] = Value(columnIds[i]);
  }
  writeConsole(listing, std::span<const Value>(entries.data(), 2 * n));
}

void writeColumnInstructions(DialogueVariant variant) {
  static const Layout standard{R"(/,
      " ENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE YOU WANT", /,
      " THEM TO BE ON THE ASCII OUTPUT FILE.")"};
  static const Layout keldor{R"(/,
      6X, "ENTER COLUMN NUMBERS OF VANTREL VARIABLES IN THE SEQUENCE", /,
      6X, "YOU WANT THEM TO BE ON THE ASCII OUTPUT FILE.  PROGRAM", /,
      6X, "REQUIRES LAT AND LONG VALUES TO BE PRESENT IN THE VANTREL FILE.")"};
  writeConsole(variant == DialogueVariant::keldor ? keldor : standard);
}

std::int16_t askVariableCount(std::int16_t maximum, std::int16_t lowest, DialogueVariant prompt) {
  static const Layout standardPrompt{
      R"(/, " HOW MANY VARIABLES DO YOU WANT ON THE OUTPUT FILE? (MAX= ", I2, "): ", \)"};
  static const Layout keldorPrompt{R"~(/,
      6X, "HOW MANY VARIABLES (DO NOT COUNT LAT, LONG)", /,
      6X, "DO YOU WANT ON THE OUTPUT FILE? (MAX= ", I2, "): ", \)~"};
  static const Layout rangeMessage{R"(" NEED AN INTEGER FROM ", I1, " TO ", I2)"};
  for (;;) {
    writeConsole(prompt == DialogueVariant::keldor ? keldorPrompt : standardPrompt, maximum);
    const std::int16_t count = readIntegerAnswer();
    if (count >= lowest && count <= maximum) return count;
    refuse(rangeMessage, lowest, maximum);
  }
}

void askFieldColumns(ColumnSelection& selection, std::int16_t columnCount,
                     std::span<const std::int16_t> excluded, DialogueVariant prompt) {
  static const Layout standardPrompt{
      R"(" ENTER COLUMN NUMBER OF VANTREL VARIABLE FOR FIELD NO.", I2, ": ", \)"};
  static const Layout keldorPrompt{
      R"(6X, "ENTER COLUMN NUMBER OF VANTREL VARIABLE FOR FIELD NO.", I2, ": ", \)"};
  static const Layout accountedFor{R"(" LAT-LONG ALREADY ACCOUNTED FOR.")"};
  static const Layout rangeMessage{R"(" NEED AN INTEGER FROM 1 TO ", I3)"};
  const Layout& fieldPrompt = prompt == DialogueVariant::keldor ? keldorPrompt : standardPrompt;

  const std::int16_t count = std::min(selection.variableCount, maxSelectedColumns);
  for (std::int16_t field = 1; field <= count;) {
    writeConsole(fieldPrompt, field);
    const std::int16_t column = readIntegerAnswer();
    if (std::find(excluded.begin(), excluded.end(), column) != excluded.end()) {
      refuse(accountedFor);
    } else if (column < 1 || column > columnCount) {
      refuse(rangeMessage, columnCount);
    } else {
      selection.selectedColumns[static_cast<std::size_t>(field - 1)] = column;
      ++field;
    }
  }
}

std::int16_t askCoordinateColumn(CoordinatePrompt prompt, std::int16_t columnCount) {
  static const Layout xPrompt{R"(/, 6X, "ENTER COLUMN NUMBER OF X-COORDINATE: ", \)"};
  static const Layout yPrompt{R"(6X, "ENTER COLUMN NUMBER OF Y-COORDINATE: ", \)"};
  static const Layout zPrompt{R"(6X, "ENTER COLUMN NUMBER OF THE Z-VALUE: ", \)"};
  static const Layout rangeMessage{R"(" NEED A VALUE FROM 1 TO ", I2)"};
  const Layout& layout = prompt == CoordinatePrompt::xCoordinate   ? xPrompt
                         : prompt == CoordinatePrompt::yCoordinate ? yPrompt
                                                                   : zPrompt;
  for (;;) {
    writeConsole(layout);
    const std::int16_t column = readIntegerAnswer();
    if (column >= 1 && column <= columnCount) return column;
    refuse(rangeMessage, columnCount);
  }
}

ColumnSelection chooseColumns(const WriterItems& items, std::int16_t limit) {
  ColumnSelection selection;
  listColumnIds(items.fileId, items.columnIds, items.columnCount, DialogueVariant::standard);
  selection.variableCount =
      askVariableCount(maxVariablesFor(items.columnCount, limit), 1, DialogueVariant::standard);
  writeColumnInstructions(DialogueVariant::standard);
  askFieldColumns(selection, items.columnCount, {}, DialogueVariant::standard);
  return selection;
}

KeldorColumns chooseKeldorColumns(const WriterItems& items) {
  KeldorColumns chosen;
  listColumnIds(items.fileId, items.columnIds, items.columnCount, DialogueVariant::keldor);
  writeColumnInstructions(DialogueVariant::keldor);
  confirmLatLongColumns(items.columnCount, items.columnIds, chosen.latitudeColumn, chosen.longitudeColumn);
  // Latitude and longitude are not counted as variables.
  constexpr std::int16_t latLongColumns = 2;
  chosen.selection.variableCount = askVariableCount(
      maxVariablesFor(items.columnCount, keldorColumnLimit, latLongColumns), 0, DialogueVariant::keldor);
  const std::int16_t latLong[] = {chosen.latitudeColumn, chosen.longitudeColumn};
  askFieldColumns(chosen.selection, items.columnCount, latLong, DialogueVariant::keldor);
  return chosen;
}

std::vector<ColumnNumber> selectedColumnList(const ColumnSelection& selection) {
  const auto count = static_cast<std::size_t>(std::clamp<std::int16_t>(selection.variableCount, 0, maxSelectedColumns));
  return std::vector<ColumnNumber>(selection.selectedColumns.begin(),
                                   selection.selectedColumns.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace vnt
