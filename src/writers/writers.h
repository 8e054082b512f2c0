// One writer per output format. Each is called once by the driver after the
// header record has been read and both files are open, with the driver's
// items in the order of the dispatch table; the record buffers are the
// driver's work areas, refilled by every read.
#pragma once

#include <cstdint>

#include "datafile/data_file.h"
#include "recordio/record_layer.h"

namespace vnt {

void writeDatFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                  const Ident& fileId, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                  ColumnValues& columnValues);

void writeChrFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                  std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                  QualifierCodes& qualifierCodes, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                  ColumnValues& columnValues);

void writeCmnFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                  std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                  QualifierCodes& qualifierCodes, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                  ColumnValues& columnValues);

void writeDifFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                  std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                  QualifierCodes& qualifierCodes, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                  ColumnValues& columnValues);

void writeEpaFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                  const Ident& fileId, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                  ColumnValues& columnValues, QualifierCodes& qualifierCodes);

void writeKeldorFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                     std::int16_t packedWordCount, PackedQualifiers& packedQualifiers, const Ident& fileId,
                     ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong, ColumnValues& columnValues,
                     QualifierCodes& qualifierCodes);

void writeQuintaFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                     const Ident& fileId, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                     ColumnValues& columnValues);

void writeDbfFile(Unit inputUnit, Unit outputUnit, std::int16_t recordCount, std::int16_t columnCount,
                  std::int16_t packedWordCount, PackedQualifiers& packedQualifiers,
                  QualifierCodes& qualifierCodes, ColumnIds& columnIds, RowIds& rowIds, LatLong& latLong,
                  ColumnValues& columnValues);

}  // namespace vnt
