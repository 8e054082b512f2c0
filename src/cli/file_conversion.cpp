#include "cli/file_conversion.h"

#include "recordio/record_layer.h"
#include "writers/writers.h"

namespace vnt::cli {

void convertDataFile(FileTable& files, const PlannedFile& file, const OutputFormat& format,
                     const OptionsMaker& makeOptions, ConversionProgress& progress) {
  WriterItems items(files);
  openPath(files, items.inputUnit, file.inputPath, FileForm::recordContainer, FileStatus::old);
  readHeaderItems(items);
  const std::any options = makeOptions(items);
  if (file.outputPath == standardOutputPath) {
    openStandardOutput(files, items.outputUnit, format.fileForm);
  } else {
    openPath(files, items.outputUnit, file.outputPath, format.fileForm, FileStatus::completeOnly);
  }
  format.writeFile(items, options, progress);
  // The output is written out and closed before the data file: a failure
  // to write its last block is the conversion's failure.
  flushFile(files, items.outputUnit);
  closeFile(files, items.outputUnit);
  closeFile(files, items.inputUnit);
  progress.finish();
}

}  // namespace vnt::cli
