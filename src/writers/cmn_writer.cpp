// The .CMN file for telecommunications: the content of the .CHR file,
// blank-separated, four identifiers or four values to a line so that no line
// is longer than 68 characters; no end line.

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "writers/whole_file.h"
#include "writers/writers.h"

namespace vnt {

CmnOptions askCmnOptions(WriterItems&) { return {}; }

void writeCmnFile(WriterItems& items, const CmnOptions&, ConversionProgress& progress) {
  static const Layout countLine{R"(I5, 1X, I3)"};
  // The group starts a new line once its four entries are used up.
  static const Layout columnIdLines{R"(4(1X, A8))"};
  // No blank before the latitude: its own leading blanks separate it.
  static const Layout recordLine{R"(I5, 1X, A8, 1X, A8, I8, 1X, I8)"};
  static const Layout valueLines{R"(4(1X, E15.8, A1))"};

  writeWholeFile({countLine, columnIdLines, recordLine, valueLines}, items, progress);
}

}  // namespace vnt
