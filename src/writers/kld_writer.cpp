// The .KLD posting file for the KELDOR program: a quoted run identifier, the
// record and variable counts, a heading line of quoted field names, then per
// data record the quoted primary row identifier, latitude and longitude
// (from two value columns, signed by the hemisphere answers), three zero
// fields for the posting angle and position, and the chosen values as
// 13-character pieces. A value carrying code B is written as "-00000"; every
// other code is dropped.
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "recordio/console.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/progress_display.h"
#include "screen/screen_primitives.h"
#include "writers/column_dialogue.h"
#include "writers/value_list.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

namespace {

constexpr std::size_t pieceLength = 13;
constexpr std::string_view zeroBPiece = "-00000       ";
constexpr std::int32_t noticePause = 300;  // hundredths of a second
constexpr std::size_t runIdLength = 80;
// The values of a record line before its pieces: the quoted row identifier,
// latitude, longitude and the three zero fields.
constexpr std::size_t lineItemsBeforePieces = 8;

}  // namespace

void writeKeldorFile(WriterItems& items) {
  static const Layout notice{R"(/,
      6X, "PROGRAM AUTOMATICALLY INSERTS A ZERO IN VAR. 3, 4, AND 5 OF OUTPUT FILE.", /,
      6X, "THESE ZEROES REPRESENT ANGLE OF POSTING AND LAT-LONG OF POSTING POSITIONS.", /,
      6X, "THESE VALUES CAN BE CHANGED AS NEEDED BY PROGRAM KELDOR.", /,
      6X, "THE DATA FORMAT IS CURRENTLY SET AT F12.5.", /,
      6X, "A VALUE OF -00000 INDICATES A 0B VALUE IN THE VANTREL INPUT FILE.", /,
      6X, "OTHER QUALIFYING CODES (L, N, AND G) ARE STRIPPED FROM THE VARIABLES.", /, /)"};
  static const Layout northernPrompt{R"(6X, "ARE THE LOCATIONS IN THE NORTHERN HEMISPHERE? Y/N: ", \)"};
  static const Layout westernPrompt{R"(6X, "ARE THE LOCATIONS IN THE WESTERN HEMISPHERE? Y/N: ", \)"};
  static const Layout runIdPrompt{R"~(6X, "ENTER AN IDENTIFIER FOR THIS RUN (80 CHARACTERS OR LESS)")~"};
  static const Layout runIdField{"A"};
  static const Layout runIdLine{"1X, A1, A80, A1"};
  static const Layout countLine{"I6, 10X, I2"};
  // The last group's three blanks are not written: no character follows.
  static const Layout headingLine{R"(T1, '"PRIME_ID"', T12, '"LATITUDE"', T26, '"LONGITUD"',
      T40, '"ANGLE"', T52, '"LAT_POST"', T64, '"LONG_POST"', T80, 50(A1, A8, A1, 3X))"};
  static const Layout valuePiece{"F12.5"};
  static const Layout recordLine{
      R"(A1, A8, A1, ",", F14.6, 1X, F14.6, 1X, I11, 1X, I11, 1X, I11, 5X, 50A13)"};

  requireColumnsToChoose(items, leastColumnsWithLatLong);
  writeConsole(notice);
  std::int32_t pause = noticePause;
  waitHundredths(pause);
  const KeldorColumns chosen = chooseKeldorColumns(items);
  const bool northern = askYesNo(northernPrompt);
  const bool western = askYesNo(westernPrompt);
  writeConsole(runIdPrompt);
  std::array<char, runIdLength> runId{};
  readConsole(runIdField, runId);

  const ColumnSelection& selection = chosen.selection;
  const auto variableCount = static_cast<std::size_t>(selection.variableCount);
  const auto column = [&](std::size_t field) {
    return static_cast<std::size_t>(selection.selectedColumns[field] - 1);
  };
  writeText(items.outputUnit, runIdLine, "\"", runId, "\"");
  writeText(items.outputUnit, countLine, items.recordCount, selection.variableCount);
  // The identifiers as the column guess left them: in capitals.
  auto headings = makeValueList<3 * maxSelectedColumns>();
  for (std::size_t k = 0; k < variableCount; ++k) {
    headings[3 * k] = Value("\"");
    headings[3 * k + 1] = Value(items.columnIds[column(k)]);
    headings[3 * k + 2] = Value("\"");
  }
  writeText(items.outputUnit, headingLine, std::span<const Value>(headings.data(), 3 * variableCount));

  // The line's values refer to the record's row identifier and to the
  // pieces, so that only latitude and longitude are set per record.
  std::array<char, pieceLength * maxSelectedColumns> pieces{};
  constexpr std::int16_t postingZero = 0;
  auto line = makeValueList<lineItemsBeforePieces + maxSelectedColumns>();
  line[0] = Value("\"");
  line[1] = Value(items.rowIds[0]);
  line[2] = Value("\"");
  line[5] = line[6] = line[7] = Value(postingZero);
  for (std::size_t k = 0; k < variableCount; ++k) {
    line[lineItemsBeforePieces + k] = Value(std::string_view(pieces.data() + pieceLength * k, pieceLength));
  }
  const std::span<const Value> lineValues(line.data(), lineItemsBeforePieces + variableCount);
  const auto latitude = static_cast<std::size_t>(chosen.latitudeColumn - 1);
  const auto longitude = static_cast<std::size_t>(chosen.longitudeColumn - 1);

  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithCodes(items);
    for (std::size_t j = 0; j < variableCount; ++j) {
      const std::span<char> piece(pieces.data() + pieceLength * j, pieceLength);
      if (items.qualifierCodes[column(j)] == 'B') {
        zeroBPiece.copy(piece.data(), pieceLength);
      } else {
        writeBuffer(piece, valuePiece, items.columnValues[column(j)]);
      }
    }
    // In place, so that one column named for both is changed by both rules.
    if (!northern) items.columnValues[latitude] = -std::fabs(items.columnValues[latitude]);
    if (western) items.columnValues[longitude] = -std::fabs(items.columnValues[longitude]);
    line[3] = Value(items.columnValues[latitude]);
    line[4] = Value(items.columnValues[longitude]);
    writeText(items.outputUnit, recordLine, lineValues);
    showProgress(items.recordCount);
  }
  endFile(items.outputUnit);
}

}  // namespace vnt
