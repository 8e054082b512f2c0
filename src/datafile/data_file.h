// VANTREL data file: the header record, the data records and the packed
// one-letter qualifier codes. Records are read through the record layer.
#pragma once

#include <array>
#include <cstdint>

#include "recordio/record_layer.h"

namespace vnt {

constexpr std::int16_t maxColumns = 100;
constexpr std::int16_t maxPackedWords = 20;

// Identifiers are 8 bytes of text used as they stand.
using Ident = std::array<char, 8>;
using ColumnIds = std::array<Ident, maxColumns>;
using RowIds = std::array<Ident, 2>;                // primary, secondary
using LatLong = std::array<std::int32_t, 2>;        // latitude, longitude
using ColumnValues = std::array<float, maxColumns>;
using PackedQualifiers = std::array<std::uint16_t, maxPackedWords>;
using QualifierCodes = std::array<char, maxColumns>;

// Code 0..7 -> letter.
inline constexpr char qualifierLetters[9] = " BLNGTH*";

struct HeaderRecord {
  Ident fileId{};
  std::int16_t recordCount = 0;
  std::int16_t columnCount = 0;
  ColumnIds columnIds{};
};

// Reads the first record: the identifier and the two counts, then (as the
// continuation of the same read) the column identifiers. A column count above
// maxColumns is refused before the identifiers are read (fatal failure).
void readHeaderRecord(FileTable& files, Unit unit, HeaderRecord& header);

// (n + 4) / 5: packed words per data record.
std::int16_t qualifierWordCount(std::int16_t columnCount);

// Reads the next data record: leading word (ignored), the two row identifiers,
// latitude and longitude, columnCount values and, when packedQualifiers is not
// null, packedWordCount packed words. Without them the rest of the record is
// passed over.
void readDataRecord(FileTable& files, Unit unit, std::int16_t columnCount, std::int16_t packedWordCount,
                    RowIds& rowIds, LatLong& latLong, ColumnValues& columnValues,
                    PackedQualifiers* packedQualifiers);

// One letter per column from the packed words; stray high bits are ignored.
void unpackQualifiers(const PackedQualifiers& packedQualifiers, std::int16_t columnCount,
                      QualifierCodes& qualifierCodes);

// Rewinds and reads the first 4 bytes of the header record again, so that the
// next read returns the first data record.
void rewindToFirstDataRecord(FileTable& files, Unit unit);

}  // namespace vnt
