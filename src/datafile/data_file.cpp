// Reading the VANTREL data file through the open-file table: header record,
// data records, and the qualifier codes packed five to a 16-bit word.
#include <algorithm>
#include <initializer_list>

#include "datafile/data_file.h"
#include "datafile/record_fields.h"

namespace vnt {
namespace {

// A unit of the open-file table as a record source for the field readers.
struct UnitRecords {
  FileTable& files;
  Unit unit;
  void read(std::initializer_list<ReadItem> items, bool moreFollows = false) {
    readRecord(files, unit, items, moreFollows);
  }
  void readMore(std::initializer_list<ReadItem> items) { vnt::readMore(files, unit, items); }
  void rewind() { rewindFile(files, unit); }
  std::string name() const { return unitFileName(files, unit); }
};

}  // namespace

void readHeaderRecord(FileTable& files, Unit unit, HeaderRecord& header) {
  UnitRecords records{files, unit};
  fields::readHeader(records, header);
}

std::int16_t qualifierWordCount(std::int16_t columnCount) {
  if (columnCount <= 0) return 0;
  return static_cast<std::int16_t>((columnCount + 4) / 5);
}

void readDataRecord(FileTable& files, Unit unit, std::int16_t columnCount, std::int16_t packedWordCount, RowIds& rowIds,
                    LatLong& latLong, ColumnValues& columnValues, PackedQualifiers* packedQualifiers) {
  UnitRecords records{files, unit};
  fields::readDataRecord(records, columnCount, packedWordCount, rowIds, latLong, columnValues, packedQualifiers);
}
void unpackQualifiers(const PackedQualifiers& packedQualifiers, std::int16_t columnCount,
                      QualifierCodes& qualifierCodes) {
  const int n = std::clamp<std::int16_t>(columnCount, 0, maxColumns);
  const int q = qualifierWordCount(static_cast<std::int16_t>(n));
  for (int k = 0; k < q; ++k) {
    // Each word is a base-8 number whose m digits are the codes, first
    // column first; bits above them are ignored.
    const int m = k == q - 1 ? n - 5 * k : 5;
    const unsigned word = packedQualifiers[k];
    for (int i = 0; i < m; ++i) {
      qualifierCodes[5 * k + i] = qualifierLetters[(word >> (3 * (m - 1 - i))) & 7u];
    }
  }
}

void rewindToFirstDataRecord(FileTable& files, Unit unit) {
  UnitRecords records{files, unit};
  fields::rewindToFirstDataRecord(records);
}

}  // namespace vnt
