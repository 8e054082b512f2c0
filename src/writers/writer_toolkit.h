// What every writer needs besides its layouts: reading the next data record
// into the work areas, and the yes/no answers of the dialogues.
#pragma once

#include <cstdint>

#include "recordio/layout.h"
#include "writers/writers.h"

namespace vnt {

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

}  // namespace vnt
