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
#include <stdexcept>
#include <string_view>

#include "recordio/console.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/screen_primitives.h"
#include "writers/column_dialogue.h"
#include "writers/text_search.h"
#include "writers/value_list.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

namespace {

constexpr std::size_t pieceLength = 13;
constexpr std::string_view zeroBPiece = "-00000       ";
constexpr std::int32_t noticePause = 300;  // hundredths of a second
// The values of a record line before its pieces: the quoted row identifier,
// latitude, longitude and the three zero fields.
constexpr std::size_t lineItemsBeforePieces = 8;

}  // namespace

KldOptions askKldOptions(WriterItems& items) {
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

  requireColumnsToChoose(items, leastColumnsWithLatLong);
  writeConsole(notice);
  std::int32_t pause = noticePause;
  waitHundredths(pause);
  const KeldorColumns chosen = chooseKeldorColumns(items);

  KldOptions options;
  options.latitudeColumn = chosen.latitudeColumn;
  options.longitudeColumn = chosen.longitudeColumn;
  options.columns = selectedColumnList(chosen.selection);
  // The latitude/longitude confirmation has put the identifiers in
  // capitals: the heading line shows them so.
  options.headings = keldorHeadings(items, options.columns);
  options.northern = askYesNo(northernPrompt);
  options.western = askYesNo(westernPrompt);
  writeConsole(runIdPrompt);
  std::array<char, kldRunIdLength> runId{};
  readConsole(runIdField, runId);
  options.runId.assign(runId.begin(), runId.end());
  return options;
}

std::vector<Ident> keldorHeadings(const WriterItems& items, const std::vector<ColumnNumber>& columns) {
  std::vector<Ident> headings;
  for (const ColumnNumber column : columns) {
    Ident heading = items.columnIds.at(static_cast<std::size_t>(column - 1));
    convertCase(heading.data(), static_cast<std::int16_t>(heading.size()), toUpperCase);
    headings.push_back(heading);
  }
  return headings;
}

void writeKeldorFile(WriterItems& items, const KldOptions& options, ConversionProgress& progress) {
  static const Layout runIdLine{"1X, A1, A80, A1"};
  static const Layout countLine{"I6, 10X, I2"};
  // The last group's three blanks are not written: no character follows.
  static const Layout headingLine{R"(T1, '"PRIME_ID"', T12, '"LATITUDE"', T26, '"LONGITUD"',
      T40, '"ANGLE"', T52, '"LAT_POST"', T64, '"LONG_POST"', T80, 50(A1, A8, A1, 3X))"};
  static const Layout valuePiece{"F12.5"};
  static const Layout recordLine{
      R"(A1, A8, A1, ",", F14.6, 1X, F14.6, 1X, I11, 1X, I11, 1X, I11, 5X, 50A13)"};

  const ColumnIndexes columns = columnIndexes(options.columns, items.columnCount, 0, maxKldColumns, ".KLD");
  const ColumnNumber latLong[] = {options.latitudeColumn, options.longitudeColumn};
  const ColumnIndexes coordinates = columnIndexes(latLong, items.columnCount, 2, 2, ".KLD latitude/longitude");
  if (options.headings.size() != columns.count) {
    throw std::invalid_argument(".KLD options: one heading is needed for each chosen column");
  }
  if (options.runId.size() > kldRunIdLength) {
    throw std::invalid_argument(".KLD options: the run identifier is longer than 80 characters");
  }
  const std::size_t variableCount = columns.count;

  std::array<char, kldRunIdLength> runId;
  runId.fill(' ');
  options.runId.copy(runId.data(), runId.size());
  writeText(items.outputUnit, runIdLine, "\"", runId, "\"");
  writeText(items.outputUnit, countLine, items.recordCount, static_cast<std::int16_t>(variableCount));
  auto headings = makeValueList<3 * maxKldColumns>();
  for (std::size_t k = 0; k < variableCount; ++k) {
    headings[3 * k] = Value("\"");
    headings[3 * k + 1] = Value(options.headings[k]);
    headings[3 * k + 2] = Value("\"");
  }
  writeText(items.outputUnit, headingLine, std::span<const Value>(headings.data(), 3 * variableCount));

  // The line's values refer to the record's row identifier and to the
  // pieces, so that only latitude and longitude are set per record.
  std::array<char, pieceLength * maxKldColumns> pieces{};
  constexpr std::int16_t postingZero = 0;
  auto line = makeValueList<lineItemsBeforePieces + maxKldColumns>();
  line[0] = Value("\"");
  line[1] = Value(items.rowIds[0]);
  line[2] = Value("\"");
  line[5] = line[6] = line[7] = Value(postingZero);
  for (std::size_t k = 0; k < variableCount; ++k) {
    line[lineItemsBeforePieces + k] = Value(std::string_view(pieces.data() + pieceLength * k, pieceLength));
  }
  const std::span<const Value> lineValues(line.data(), lineItemsBeforePieces + variableCount);
  const std::size_t latitude = coordinates.index[0];
  const std::size_t longitude = coordinates.index[1];
  const bool northern = options.northern;
  const bool western = options.western;

  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithCodes(items);
    for (std::size_t j = 0; j < variableCount; ++j) {
      const std::span<char> piece(pieces.data() + pieceLength * j, pieceLength);
      const std::size_t c = columns.index[j];
      if (items.qualifierCodes[c] == 'B') {
        zeroBPiece.copy(piece.data(), pieceLength);
      } else {
        writeBuffer(piece, valuePiece, items.columnValues[c]);
      }
    }
    // In place, so that one column named for both is changed by both rules.
    if (!northern) items.columnValues[latitude] = -std::fabs(items.columnValues[latitude]);
    if (western) items.columnValues[longitude] = -std::fabs(items.columnValues[longitude]);
    line[3] = Value(items.columnValues[latitude]);
    line[4] = Value(items.columnValues[longitude]);
    writeText(items.outputUnit, recordLine, lineValues);
    progress.showProgress(items.recordCount);
  }
  endFile(items.outputUnit);
}

}  // namespace vnt
