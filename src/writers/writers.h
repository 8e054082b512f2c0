// One writer per output format. Each is called once by the driver after the
// header record has been read and both files are open. It runs its own
// questions on the console, reads exactly recordCount data records into the
// work areas and writes its output file.
#pragma once

#include <cstdint>

#include "datafile/data_file.h"
#include "recordio/record_layer.h"

namespace vnt {

// The driver's items a writer works with. The driver owns them for the whole
// run; a writer takes what it needs. The work areas (rowIds to
// qualifierCodes) are refilled by every data-record read, and two writers
// change columnIds in place (upper case for the latitude/longitude guess,
// field names for the dBASE table).
struct WriterItems {
  Unit inputUnit = 10;   // the VANTREL data file, at its first data record
  Unit outputUnit = 11;  // the output file
  std::int16_t recordCount = 0;
  std::int16_t columnCount = 0;
  std::int16_t packedWordCount = 0;  // (columnCount + 4) / 5
  PackedQualifiers packedQualifiers{};
  Ident fileId{};
  ColumnIds columnIds{};
  RowIds rowIds{};
  LatLong latLong{};
  ColumnValues columnValues{};
  QualifierCodes qualifierCodes{};
};

void writeDatFile(WriterItems& items);
void writeChrFile(WriterItems& items);
void writeCmnFile(WriterItems& items);
void writeDifFile(WriterItems& items);
void writeEpaFile(WriterItems& items);
void writeKeldorFile(WriterItems& items);
void writeQuintaFile(WriterItems& items);
void writeDbfFile(WriterItems& items);

}  // namespace vnt
