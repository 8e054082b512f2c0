// What every writer needs besides its layouts: reading the next data record
// into the work areas, and the yes/no and number answers of the dialogues.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "recordio/layout.h"
#include "writers/writers.h"

namespace vnt {

// The columns a writer's options name, as indexes into the work areas.
struct ColumnIndexes {
  std::array<std::size_t, maxEpaColumns> index{};
  std::size_t count = 0;
};

// Checks the columns of a writer's options against the data file before
// anything is written: between `least` and `most` of them (`most` at most
// 48), each naming a column of the file. Options that do not suit the file
// are a caller's mistake (a dialogue never gives them): std::invalid_argument,
// naming the format.
ColumnIndexes columnIndexes(std::span<const ColumnNumber> columns, std::int16_t columnCount, std::size_t least,
                            std::size_t most, std::string_view format);

// Reads the next data record with its packed qualifier words and unpacks the
// codes into qualifierCodes, before anything of the record is written.
// `packedArea` receives the packed words (the writer's own area, or the
// driver's packedQualifiers).
void readRecordWithCodes(WriterItems& items, PackedQualifiers& packedArea);
inline void readRecordWithCodes(WriterItems& items) { readRecordWithCodes(items, items.packedQualifiers); }

// Reads the next data record without the packed words (the rest of the
// record is passed over); qualifierCodes keep what they held.
void readRecordWithoutCodes(WriterItems& items);

// A yes/no answer: the first character of the typed line.
enum class YesNo { yes, no, neither };
YesNo readYesNoAnswer();

// Writes the prompt (which leaves the line open for the answer) and reads the
// answer: only Y or y is a yes; anything else, an empty line included, is a no.
bool askYesNo(const Layout& prompt);

// An integer answer, read with readValidatedNumber: text that is no integer
// is asked again under the error box; an empty line is 0.
std::int16_t readIntegerAnswer();

// Writes the prompt (which leaves the line open for the answer) and reads
// integers until one lies between `lowest` and `highest`. A refused answer
// brings the whole prompt back, with no beep and no message.
std::int16_t askSilentlyUntilInRange(const Layout& prompt, std::int16_t lowest, std::int16_t highest);

}  // namespace vnt
