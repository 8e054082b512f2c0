// A data file read through a record reader of its own.
#include "datafile/data_file_reader.h"

#include "datafile/record_fields.h"

namespace vnt {

DataFileReader::DataFileReader(OsFiles& os, const std::string& path) : records_(RecordReader::open(os, path)) {
  fields::readHeader(records_, header_);
}

bool DataFileReader::readNextRecord(DataRecord& record) {
  if (recordsRead_ >= recordCount()) return false;
  fields::readDataRecord(records_, header_.columnCount, packedWordCount(), record.rowIds, record.latLong,
                         record.columnValues, &record.packedQualifiers);
  unpackQualifiers(record.packedQualifiers, header_.columnCount, record.qualifierCodes);
  ++recordsRead_;
  return true;
}

void DataFileReader::rewindToFirstDataRecord() {
  fields::rewindToFirstDataRecord(records_);
  recordsRead_ = 0;
}

}  // namespace vnt
