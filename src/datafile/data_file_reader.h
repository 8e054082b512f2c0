// A VANTREL data file read on its own, outside a conversion: one object per
// open file, reading through the platform layer it is given, with no state
// anywhere else (two readers in two threads do not meet). For programs that
// link the reading side only: the GDAL driver, `vntconv --info`.
//
// Every failure is thrown as the RunFailure the converter reports
// (record_layer.h; failureReport gives its words): the open failures, 6419
// bad framing, 6501 end of file (fewer records than the header announces),
// 6508 record too short, 6500 read error, 6512 too many columns.
#pragma once

#include <cstdint>
#include <string>

#include "datafile/data_file.h"
#include "recordio/os_files.h"
#include "recordio/record_reader.h"

namespace vnt {

// One data record as read, with its qualifier codes unpacked.
struct DataRecord {
  RowIds rowIds{};
  LatLong latLong{};
  ColumnValues columnValues{};         // columnCount of them
  PackedQualifiers packedQualifiers{};  // packedWordCount of them
  QualifierCodes qualifierCodes{};      // one letter of qualifierLetters per value
};

class DataFileReader {
 public:
  // Opens `path` for reading only and reads its header record.
  DataFileReader(OsFiles& os, const std::string& path);

  const std::string& fileName() const { return records_.name(); }
  const HeaderRecord& header() const { return header_; }
  // The counts as the records are read: a count of 0 or less means none.
  std::int16_t columnCount() const { return header_.columnCount > 0 ? header_.columnCount : 0; }
  std::int16_t recordCount() const { return header_.recordCount > 0 ? header_.recordCount : 0; }
  std::int16_t packedWordCount() const { return qualifierWordCount(header_.columnCount); }

  // Reads the next of the recordCount data records into `record` and
  // returns true; false (reading nothing) once all of them were read.
  bool readNextRecord(DataRecord& record);
  // How many data records were read since the header (or the last rewind):
  // the number of the record read last.
  std::int16_t recordsRead() const { return recordsRead_; }

  // Back to the first data record (the file mark and the header's start are
  // read again).
  void rewindToFirstDataRecord();

 private:
  RecordReader records_;
  HeaderRecord header_;
  std::int16_t recordsRead_ = 0;
};

}  // namespace vnt
