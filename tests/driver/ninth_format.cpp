#include "ninth_format.h"

#include <vector>

#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt::testing {
namespace {

TstOptions askTstOptions(WriterItems&) {
  static const Layout prompt{R"(" WITH THE SECONDARY ROW IDS? Y/N: ", \)"};
  return TstOptions{askYesNo(prompt)};
}

void writeTstFile(WriterItems& items, const TstOptions& options, ConversionProgress& progress) {
  static const Layout countLine{"I5"};
  static const Layout recordLine{"I5, 1X, A8"};
  static const Layout withSecondary{"I5, 1X, A8, 1X, A8"};
  writeText(items.outputUnit, countLine, items.recordCount);
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithoutCodes(items);
    if (options.withSecondaryId) {
      writeText(items.outputUnit, withSecondary, k, items.rowIds[0], items.rowIds[1]);
    } else {
      writeText(items.outputUnit, recordLine, k, items.rowIds[0]);
    }
    progress.showProgress(items.recordCount);
  }
}

}  // namespace

FormatTable formatsWithNinth() {
  static const std::vector<OutputFormat> formats = [] {
    std::vector<OutputFormat> all(standardFormats().begin(), standardFormats().end());
    all.push_back(makeOutputFormat('9', R"(A ".TST" FILE FOR THE TESTS)", {'.', 'T', 'S', 'T'}, FileForm::text,
                                   "tst", askTstOptions, writeTstFile));
    return all;
  }();
  return formats;
}

}  // namespace vnt::testing
