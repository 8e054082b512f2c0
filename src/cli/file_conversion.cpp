#include "cli/file_conversion.h"

#include "recordio/record_layer.h"
#include "writers/writers.h"

namespace vnt::cli {

void convertDataFile(const PlannedFile& file, const OutputFormat& format, const OptionsMaker& makeOptions,
                     ConversionProgress& progress) {
  WriterItems items;
  openPath(items.inputUnit, file.inputPath, FileForm::recordContainer, FileStatus::old);
  readHeaderItems(items);
  const std::any options = makeOptions(items);
  if (file.outputPath == standardOutputPath) {
    openStandardOutput(items.outputUnit, format.fileForm);
  } else {
    openPath(items.outputUnit, file.outputPath, format.fileForm, FileStatus::completeOnly);
  }
  format.writeFile(items, options, progress);
  // The output is written out and closed before the data file: a failure
  // to write its last block is the conversion's failure.
  flushFile(items.outputUnit);
  closeFile(items.outputUnit);
  closeFile(items.inputUnit);
  progress.finish();
}

}  // namespace vnt::cli
