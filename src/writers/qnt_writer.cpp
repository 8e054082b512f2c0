// The .QNT file for the QUINTA mapping program: one line per data record
// with two coordinates from value columns and either a third value or the
// primary row identifier. Latitude/longitude coordinates are signed by the
// hemisphere answers. No preamble; qualifier codes are not read.
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/screen_primitives.h"
#include "writers/column_dialogue.h"
#include "writers/lat_long_columns.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

namespace {

QntContent askContent(RunContext& context) {
  static const Layout question{R"(/, " DO YOU WANT THE OUTPUT FILE TO CONTAIN:", /,
      6X, "1) X-COOR., Y-COOR., Z-VALUE;", /,
      6X, "2) X-COOR., Y-COOR., PRIMARY ROWID;", /,
      6X, "3) LATITUDE, LONGITUDE, Z-VALUE; OR", /,
      6X, "4) LATITUDE, LONGITUDE, PRIMARY ROWID?", /,
      9X, "ANSWER 1, 2, 3, OR 4: ", \)"};
  static const Layout refusal{R"(" NEED AN INTEGER FROM 1 TO 4.")"};
  for (;;) {
    writeConsole(context.console, question);
    const std::int16_t answer = readIntegerAnswer(context);
    if (answer >= 1 && answer <= 4) return static_cast<QntContent>(answer);
    warningBeep(context.screen);
    writeConsole(context.console, refusal);
  }
}

bool isLatLong(QntContent content) {
  return content == QntContent::latLongValue || content == QntContent::latLongRowId;
}

bool hasZValue(QntContent content) { return content == QntContent::xyValue || content == QntContent::latLongValue; }

}  // namespace

QntOptions askQntOptions(RunContext& context, WriterItems& items) {
  static const Layout longitudeQuestion{R"(/, " ARE THE LONGITUDES IN", /,
      6X, "1) THE WESTERN, OR", /,
      6X, "2) THE EASTERN HEMISPHERES?", /,
      9X, "ANSWER 1 OR 2: ", \)"};
  static const Layout latitudeQuestion{R"(/, " ARE THE LATITUDES IN", /,
      6X, "1) THE NORTHERN, OR", /,
      6X, "2) THE SOUTHERN HEMISPHERES?", /,
      9X, "ANSWER 1 OR OR 2: ", \)"};

  requireColumnsToChoose(items, leastColumnsToChoose);
  listColumnIds(context.console, items.fileId, items.columnIds, items.columnCount, DialogueVariant::standard);
  QntOptions options;
  options.content = askContent(context);
  if (isLatLong(options.content)) {
    confirmLatLongColumns(context, items.columnCount, items.columnIds, options.xColumn, options.yColumn);
    options.western = askSilentlyUntilInRange(context, longitudeQuestion, 1, 2) == 1;
    options.southern = askSilentlyUntilInRange(context, latitudeQuestion, 1, 2) == 2;
  } else {
    options.xColumn = askCoordinateColumn(context, CoordinatePrompt::xCoordinate, items.columnCount);
    options.yColumn = askCoordinateColumn(context, CoordinatePrompt::yCoordinate, items.columnCount);
  }
  if (hasZValue(options.content))
    options.zColumn = askCoordinateColumn(context, CoordinatePrompt::zValue, items.columnCount);
  return options;
}

void writeQuintaFile(WriterItems& items, const QntOptions& options, ConversionProgress& progress) {
  static const Layout valueLine{R"(E14.7, ",", E14.7, ",", E14.7)"};
  static const Layout rowIdLine{R"(E14.7, ", ", E14.7, ", ", A8)"};

  const bool withValue = hasZValue(options.content);
  const bool latLong = isLatLong(options.content);
  if (!withValue && options.content != QntContent::xyRowId && options.content != QntContent::latLongRowId) {
    throw std::invalid_argument(".QNT options: the content must be one of 1 to 4");
  }
  const ColumnNumber used[] = {options.xColumn, options.yColumn, withValue ? options.zColumn : options.xColumn};
  const ColumnIndexes columns = columnIndexes(used, items.columnCount, 3, 3, ".QNT");
  const std::size_t x = columns.index[0];
  const std::size_t y = columns.index[1];
  const std::size_t z = columns.index[2];
  // The hemispheres count for latitude and longitude only.
  const bool southern = latLong && options.southern;
  const bool western = latLong && options.western;

  ColumnValues& values = items.columnValues;
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithoutCodes(items);
    // In place, before anything is taken from the record: a Z column that is
    // also the latitude or longitude column shows the signed value too.
    if (southern) values[x] = -std::fabs(values[x]);
    if (western) values[y] = -std::fabs(values[y]);
    if (withValue) {
      writeText(items.files, items.outputUnit, valueLine, values[x], values[y], values[z]);
    } else {
      writeText(items.files, items.outputUnit, rowIdLine, values[x], values[y], items.rowIds[0]);
    }
    progress.showProgress(items.recordCount);
  }
  endFile(items.files, items.outputUnit);
}

}  // namespace vnt
