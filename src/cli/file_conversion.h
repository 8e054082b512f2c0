// One data file converted by the command line, through the record layer and
// the format's writer: nothing asked, nothing shown but the progress.
#pragma once

#include "cli/conversion_plan.h"
#include "cli/format_answers.h"
#include "screen/conversion_progress.h"
#include "writers/format_table.h"

namespace vnt::cli {

// Opens the data file for reading, reads its header into the items, makes
// the format's options (a .DBF reads the records once for them), opens the
// output (standard output, or a file that appears only once it is
// complete), writes it with the format's writer and closes both files; then
// the progress is finished. A failure is thrown as the record layer's
// RunFailure (the files are left to the caller to close as after a
// failure); options the writer refuses as std::invalid_argument.
void convertDataFile(const PlannedFile& file, const OutputFormat& format, const OptionsMaker& makeOptions,
                     ConversionProgress& progress);

}  // namespace vnt::cli
