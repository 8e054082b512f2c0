// The .CHR file for the BASIC programs: the whole data file, comma-separated,
// one line per value, closed by a line holding the end-of-file character.
#include <string_view>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "writers/whole_file.h"
#include "writers/writers.h"

namespace vnt {

namespace {

const std::string_view chrEndMark{"\x1A", 1};

}  // namespace

ChrOptions askChrOptions(WriterItems&) { return {}; }

void writeChrFile(WriterItems& items, const ChrOptions&, ConversionProgress& progress) {
  static const Layout countLine{R"(I5, ",", I3)"};
  static const Layout columnIdLine{"A8"};
  static const Layout recordLine{R"(I5, ",", A8, ",", A8, ",", I8, ",", I8)"};
  static const Layout valueLine{R"(E15.8, ",", A1)"};
  static const Layout endLine{"A"};

  writeWholeFile({countLine, columnIdLine, recordLine, valueLine}, items, progress);
  writeText(items.outputUnit, endLine, chrEndMark);
}

}  // namespace vnt
