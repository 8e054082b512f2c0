// Whether a file is a VANTREL data file, told from its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vnt::gdal {

// True when the bytes begin as a data file does: the file mark, then a
// header record whose first segment is framed soundly (a length byte of 12
// to 128, or 0x81 for a full segment that continues, and the same byte
// again after the segment's data). For a file whose name ends in ".VNT"
// (any case) less is needed: an empty file, one that begins with the file
// mark, or one whose header segment is framed soundly after some other first
// byte is taken as a (possibly damaged) data file, so that opening it
// reports what is wrong with it as the converter would.
bool looksLikeDataFile(std::span<const std::uint8_t> firstBytes, std::string_view fileName);

}  // namespace vnt::gdal
