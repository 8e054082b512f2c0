// The column selection dialogue of the writers that let the user choose
// which columns go to the output and in which order (.DAT, .EPA, .KLD, .QNT):
// the listing of the column identifiers, the count question, one column
// number per output field, and the single coordinate columns of the .QNT
// writer. Every number is read with readValidatedNumber; an answer out of
// range brings the warning beep, a message and the same question again.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "writers/writers.h"

namespace vnt {

// The most fields any writer lets the user choose (.EPA, .KLD).
constexpr std::int16_t maxSelectedColumns = 48;
static_assert(maxSelectedColumns == maxEpaColumns && maxSelectedColumns == maxKldColumns);

struct ColumnSelection {
  std::int16_t variableCount = 0;
  // Column numbers (from 1) for output fields 1 to variableCount, in field
  // order; a column may stand in several fields.
  std::array<std::int16_t, maxSelectedColumns> selectedColumns{};
};

// The wording of the listing heading, the instructions, the count question
// and the field prompt: the standard one or the .KLD one (which leaves the
// latitude and longitude columns out of the count and the fields).
enum class DialogueVariant { standard, keldor };

// Fewest columns a data file needs before the column questions can be
// answered at all: one to choose, or the latitude and longitude columns.
constexpr std::int16_t leastColumnsToChoose = 1;      // .DAT, .EPA, .QNT
constexpr std::int16_t leastColumnsWithLatLong = 2;   // .KLD

// Called before the writer's first question: a data file with fewer columns
// than `leastColumns` could answer no count or column question, so the run
// ends here with a failure report (code 6513) instead of asking for ever.
void requireColumnsToChoose(const WriterItems& items, std::int16_t leastColumns);

// The largest count a writer accepts: the smaller of the column count and
// `limit`, less `notCounted` columns (the .KLD latitude and longitude).
std::int16_t maxVariablesFor(std::int16_t columnCount, std::int16_t limit, std::int16_t notCounted = 0);

// Two empty lines, the file identifier heading, an empty line and the
// numbered identifiers, five to a line.
void listColumnIds(const Ident& fileId, const ColumnIds& columnIds, std::int16_t columnCount,
                   DialogueVariant heading);

// The lines that introduce the field prompts.
void writeColumnInstructions(DialogueVariant variant);

// Asks until the answer lies between `lowest` and `maximum`.
std::int16_t askVariableCount(std::int16_t maximum, std::int16_t lowest, DialogueVariant prompt);

// Asks the column of each of selection.variableCount fields; every answer
// between 1 and columnCount is taken, except the `excluded` columns (the
// latitude and longitude columns of the .KLD variant).
void askFieldColumns(ColumnSelection& selection, std::int16_t columnCount,
                     std::span<const std::int16_t> excluded, DialogueVariant prompt);

// The .QNT writer's single column questions.
enum class CoordinatePrompt { xCoordinate, yCoordinate, zValue };
std::int16_t askCoordinateColumn(CoordinatePrompt prompt, std::int16_t columnCount);

// The whole standard dialogue (.DAT, .EPA): listing, count from 1 to the
// smaller of the column count and `limit`, instructions, fields.
ColumnSelection chooseColumns(const WriterItems& items, std::int16_t limit);

// The whole .KLD dialogue: listing with its heading, instructions, the
// latitude/longitude confirmation, the count from 0 (latitude and longitude
// not counted), the fields.
struct KeldorColumns {
  ColumnSelection selection;
  std::int16_t latitudeColumn = 0;
  std::int16_t longitudeColumn = 0;
};
constexpr std::int16_t keldorColumnLimit = 50;
KeldorColumns chooseKeldorColumns(const WriterItems& items);

// The chosen columns in field order, as a writer's options hold them.
std::vector<ColumnNumber> selectedColumnList(const ColumnSelection& selection);

}  // namespace vnt
