// Reading the VANTREL data file: header record, data records, and the
// qualifier codes packed five to a 16-bit word.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "datafile/data_file.h"
#include "recordio/failure_codes.h"

namespace vnt {
namespace {

// Numbers in the file are little-endian whatever the machine.
std::int16_t int16At(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}
std::uint16_t uint16At(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
std::uint32_t uint32At(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
float floatAt(const std::uint8_t* bytes) {
  const std::uint32_t bits = uint32At(bytes);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

void readHeaderRecord(Unit unit, HeaderRecord& header) {
  std::array<std::uint8_t, 12> fixed{};
  readRecord(unit, {ReadItem{fixed.data(), fixed.size()}}, true);
  std::memcpy(header.fileId.data(), fixed.data(), 8);
  header.recordCount = int16At(fixed.data() + 8);
  header.columnCount = int16At(fixed.data() + 10);
  if (header.columnCount > maxColumns) {
    // Refused before a single identifier lands in the work areas.
    failRun(codes::tooManyColumns, Operation::read, unitFileName(unit),
            "too many columns: " + std::to_string(header.columnCount) + " (at most " +
                std::to_string(maxColumns) + ")");
  }
  const std::size_t n = header.columnCount > 0 ? static_cast<std::size_t>(header.columnCount) : 0;
  std::array<char, 8 * maxColumns> ids{};
  readMore(unit, {ReadItem{ids.data(), 8 * n}});
  for (std::size_t i = 0; i < n; ++i) std::memcpy(header.columnIds[i].data(), ids.data() + 8 * i, 8);
}

std::int16_t qualifierWordCount(std::int16_t columnCount) {
  if (columnCount <= 0) return 0;
  return static_cast<std::int16_t>((columnCount + 4) / 5);
}

void readDataRecord(Unit unit, std::int16_t columnCount, std::int16_t packedWordCount, RowIds& rowIds,
                    LatLong& latLong, ColumnValues& columnValues, PackedQualifiers* packedQualifiers) {
  const std::size_t n = std::clamp<std::int16_t>(columnCount, 0, maxColumns);
  const std::size_t q =
      packedQualifiers == nullptr ? 0 : std::clamp<std::int16_t>(packedWordCount, 0, maxPackedWords);
  constexpr std::size_t fixedBytes = 26;
  std::array<std::uint8_t, fixedBytes + 4 * maxColumns + 2 * maxPackedWords> bytes{};
  readRecord(unit, {ReadItem{bytes.data(), fixedBytes + 4 * n + 2 * q}});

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

void rewindToFirstDataRecord(Unit unit) {
  rewindFile(unit);
  std::array<std::uint8_t, 4> start{};
  readRecord(unit, {ReadItem{start.data(), start.size()}});
}

}  // namespace vnt
