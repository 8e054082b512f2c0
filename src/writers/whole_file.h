// The body shared by the writers that carry the whole data file, every
// column of every record with its qualifier code (.CHR and .CMN): the counts,
// the column identifiers, then per record its record line and its values.
// Only the layouts differ between the formats.
#pragma once

#include <cstdint>

#include "datafile/data_file.h"
#include "recordio/layout.h"
#include "recordio/record_layer.h"

namespace vnt {

struct WholeFileLayouts {
  const Layout& countLine;      // recordCount, columnCount
  const Layout& columnIdLines;  // the identifiers, one value each
  const Layout& recordLine;     // k, primary and secondary id, latitude, longitude
  const Layout& valueLines;     // every value followed by its code letter
};

void writeWholeFile(const WholeFileLayouts& layouts, Unit inputUnit, Unit outputUnit, std::int16_t recordCount,
                    std::int16_t columnCount, std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                    QualifierCodes& qualifierCodes, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                    ColumnValues& columnValues);

// One step of a writer that carries the codes: the progress display counts
// the record, the record is read with its packed words, and the codes are
// unpacked before anything of it is written.
void readNextRecordWithCodes(Unit inputUnit, std::int16_t recordCount, std::int16_t columnCount,
                             std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                             QualifierCodes& qualifierCodes, RowIds& rowIds, LatLong& latLong,
                             ColumnValues& columnValues);

}  // namespace vnt
