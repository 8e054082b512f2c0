// The .QNT file for the QUINTA mapping program: one line per data record
// with two coordinates from value columns and either a third value or the
// primary row identifier. Latitude/longitude coordinates are signed by the
// hemisphere answers. No preamble; qualifier codes are not read.
#include <cmath>
#include <cstddef>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "screen/screen_primitives.h"
#include "writers/column_dialogue.h"
#include "writers/lat_long_columns.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

namespace {

// What each line holds besides its two coordinates, and where they come from.
enum class QuintaContent : std::int16_t {
  xyValue = 1,
  xyRowId = 2,
  latLongValue = 3,
  latLongRowId = 4,
};

QuintaContent askContent() {
  static const Layout question{R"(/, " DO YOU WANT THE OUTPUT FILE TO CONTAIN:", /,
      6X, "1) X-COOR., Y-COOR., Z-VALUE;", /,
      6X, "2) X-COOR., Y-COOR., PRIMARY ROWID;", /,
      6X, "3) LATITUDE, LONGITUDE, Z-VALUE; OR", /,
      6X, "4) LATITUDE, LONGITUDE, PRIMARY ROWID?", /,
      9X, "ANSWER 1, 2, 3, OR 4: ", \)"};
  static const Layout refusal{R"(" NEED AN INTEGER FROM 1 TO 4.")"};
  for (;;) {
    writeConsole(question);
    const std::int16_t answer = readIntegerAnswer();
    if (answer >= 1 && answer <= 4) return static_cast<QuintaContent>(answer);
    warningBeep();
    writeConsole(refusal);
  }
}

}  // namespace

void writeQuintaFile(WriterItems& items) {
  static const Layout longitudeQuestion{R"(/, " ARE THE LONGITUDES IN", /,
      6X, "1) THE WESTERN, OR", /,
      6X, "2) THE EASTERN HEMISPHERES?", /,
      9X, "ANSWER 1 OR 2: ", \)"};
  static const Layout latitudeQuestion{R"(/, " ARE THE LATITUDES IN", /,
      6X, "1) THE NORTHERN, OR", /,
      6X, "2) THE SOUTHERN HEMISPHERES?", /,
      9X, "ANSWER 1 OR OR 2: ", \)"};
  static const Layout valueLine{R"(E14.7, ",", E14.7, ",", E14.7)"};
  static const Layout rowIdLine{R"(E14.7, ", ", E14.7, ", ", A8)"};

  requireColumnsToChoose(items, leastColumnsToChoose);
  listColumnIds(items.fileId, items.columnIds, items.columnCount, DialogueVariant::standard);
  const QuintaContent content = askContent();
  const bool latLong = content == QuintaContent::latLongValue || content == QuintaContent::latLongRowId;
  const bool withValue = content == QuintaContent::xyValue || content == QuintaContent::latLongValue;

  std::int16_t xColumn = 0;
  std::int16_t yColumn = 0;
  std::int16_t zColumn = 0;
  bool western = false;
  bool southern = false;
  if (latLong) {
    confirmLatLongColumns(items.columnCount, items.columnIds, xColumn, yColumn);
    western = askSilentlyUntilInRange(longitudeQuestion, 1, 2) == 1;
    southern = askSilentlyUntilInRange(latitudeQuestion, 1, 2) == 2;
  } else {
    xColumn = askCoordinateColumn(CoordinatePrompt::xCoordinate, items.columnCount);
    yColumn = askCoordinateColumn(CoordinatePrompt::yCoordinate, items.columnCount);
  }
  if (withValue) zColumn = askCoordinateColumn(CoordinatePrompt::zValue, items.columnCount);

  const auto x = static_cast<std::size_t>(xColumn - 1);
  const auto y = static_cast<std::size_t>(yColumn - 1);
  const auto z = static_cast<std::size_t>(withValue ? zColumn - 1 : 0);
  ColumnValues& values = items.columnValues;
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithoutCodes(items);
    // In place, before anything is taken from the record: a Z column that is
    // also the latitude or longitude column shows the signed value too.
    if (southern) values[x] = -std::fabs(values[x]);
    if (western) values[y] = -std::fabs(values[y]);
    if (withValue) {
      writeText(items.outputUnit, valueLine, values[x], values[y], values[z]);
    } else {
      writeText(items.outputUnit, rowIdLine, values[x], values[y], items.rowIds[0]);
    }
    showProgress(items.recordCount);
  }
  endFile(items.outputUnit);
}

}  // namespace vnt
