// The fields of the header and data records, read from any record source
// that has read(items, moreFollows), readMore(items), rewind() and name():
// a unit of the open-file table (data_file.cpp) or a RecordReader of its own
// (DataFileReader). One implementation of the record layouts for both.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "datafile/data_file.h"
#include "recordio/failure_codes.h"

namespace vnt::fields {

// Numbers in the file are little-endian whatever the machine.
inline std::int16_t int16At(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::uint16_t uint16At(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::uint32_t uint32At(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
inline float floatAt(const std::uint8_t* bytes) {
  const std::uint32_t bits = uint32At(bytes);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <class Records>
void readHeader(Records& records, HeaderRecord& header) {
  std::array<std::uint8_t, 12> fixed{};
  records.read({ReadItem{fixed.data(), fixed.size()}}, true);
  std::memcpy(header.fileId.data(), fixed.data(), 8);
  header.recordCount = int16At(fixed.data() + 8);
  header.columnCount = int16At(fixed.data() + 10);
  if (header.columnCount > maxColumns) {
    // Refused before a single identifier lands in the work areas.
    failRun(codes::tooManyColumns, Operation::read, records.name(),
            "too many columns: " + std::to_string(header.columnCount) + " (at most " +
                std::to_string(maxColumns) + ")");
  }
  const std::size_t n = header.columnCount > 0 ? static_cast<std::size_t>(header.columnCount) : 0;
  std::array<char, 8 * maxColumns> ids{};
  records.readMore({ReadItem{ids.data(), 8 * n}});
  for (std::size_t i = 0; i < n; ++i) std::memcpy(header.columnIds[i].data(), ids.data() + 8 * i, 8);
}

template <class Records>
void readDataRecord(Records& records, std::int16_t columnCount, std::int16_t packedWordCount, RowIds& rowIds,
                    LatLong& latLong, ColumnValues& columnValues, PackedQualifiers* packedQualifiers) {
  const std::size_t n = std::clamp<std::int16_t>(columnCount, 0, maxColumns);
  const std::size_t q =
      packedQualifiers == nullptr ? 0 : std::clamp<std::int16_t>(packedWordCount, 0, maxPackedWords);
  constexpr std::size_t fixedBytes = 26;
  std::array<std::uint8_t, fixedBytes + 4 * maxColumns + 2 * maxPackedWords> bytes{};
  records.read({ReadItem{bytes.data(), fixedBytes + 4 * n + 2 * q}});

  // bytes 0-1: the leading word, read and ignored.
  std::memcpy(rowIds[0].data(), bytes.data() + 2, 8);
  std::memcpy(rowIds[1].data(), bytes.data() + 10, 8);
  latLong[0] = static_cast<std::int32_t>(uint32At(bytes.data() + 18));
  latLong[1] = static_cast<std::int32_t>(uint32At(bytes.data() + 22));
  for (std::size_t i = 0; i < n; ++i) columnValues[i] = floatAt(bytes.data() + fixedBytes + 4 * i);
  for (std::size_t k = 0; k < q; ++k) {
    (*packedQualifiers)[k] = uint16At(bytes.data() + fixedBytes + 4 * n + 2 * k);
  }
}

// Rewinds and reads the first 4 bytes of the header record again, so that
// the next read returns the first data record.
template <class Records>
void rewindToFirstDataRecord(Records& records) {
  records.rewind();
  std::array<std::uint8_t, 4> start{};
  records.read({ReadItem{start.data(), start.size()}});
}

}  // namespace vnt::fields
