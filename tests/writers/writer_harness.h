// Runs one of the whole-file writers the way the driver does: the table is
// written as a data file, both files are opened, the header record is read,
// and the writer is called with work areas of the driver's sizes. Typed
// answers go to a fake console; the progress display takes no time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_table.h"

namespace vnt::testing {

enum class WholeFileFormat { chr, cmn, dif };

struct WriterRun {
  std::string file;     // the output file's bytes
  std::string console;  // everything the writer showed on standard output
  int failureCode = 0;  // the record-layer failure that ended the run, 0 if none
};

WriterRun runWriter(WholeFileFormat format, const DataTable& table, const std::string& typed = {});

// The file's lines without their CR LF; a trailing part without CR LF (there
// should be none) comes back as a last line prefixed with "<no CR LF>".
std::vector<std::string> splitCrLf(const std::string& bytes);

// "abc" -> "abc\r\n", for writing expected files line by line.
std::string crLfLines(const std::vector<std::string>& lines);

// The text with every "·" turned into a blank, so that expected lines can
// show their blanks.
std::string blanks(std::string_view withDots);

// One data row; codes are qualifier letters, one per value.
DataRow makeRow(const std::string& primaryId, const std::string& secondaryId, std::int32_t latitude,
                std::int32_t longitude, std::vector<float> values, std::string codes);

}  // namespace vnt::testing
