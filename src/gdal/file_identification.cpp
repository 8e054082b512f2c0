#include "gdal/file_identification.h"

#include <cctype>

#include "recordio/record_reader.h"

namespace vnt::gdal {
namespace {

constexpr std::size_t headerFixedBytes = 12;

// The header record's first segment, after the first byte.
bool soundFirstSegment(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return false;
  const std::uint8_t length = bytes[1];
  if (length != continuedMark && (length < headerFixedBytes || length > segmentCapacity)) return false;
  const std::size_t closing = 2 + (length == continuedMark ? segmentCapacity : length);
  return closing < bytes.size() && bytes[closing] == length;
}

bool hasDataFileExtension(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view extension = name.substr(name.size() - 4);
  return extension[0] == '.' && std::toupper(static_cast<unsigned char>(extension[1])) == 'V' &&
         std::toupper(static_cast<unsigned char>(extension[2])) == 'N' &&
         std::toupper(static_cast<unsigned char>(extension[3])) == 'T';
}

}  // namespace

bool looksLikeDataFile(std::span<const std::uint8_t> firstBytes, std::string_view fileName) {
  const bool marked = !firstBytes.empty() && firstBytes[0] == fileMark;
  if (marked && soundFirstSegment(firstBytes)) return true;
  if (!hasDataFileExtension(fileName)) return false;
  return firstBytes.empty() || marked || soundFirstSegment(firstBytes);
}

}  // namespace vnt::gdal
