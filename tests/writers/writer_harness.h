// Runs one writer through the driver's conversion step, on an in-memory file
// system: the table is written as the data file IN.VNT, the data file is
// opened as the driver opens it, and the driver's conversion (output file,
// header record, the writer of the menu choice) runs on it. Typed answers go
// to a fake console; the clock is a fake one (waits take no time, the date is
// fixed) and the speaker keeps its tones.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/data_table.h"
#include "screen/clock_and_speaker.h"
#include "writers/format_table.h"

namespace vnt::testing {

// The formats by menu answer.
enum class Format { dat = 1, chr, cmn, dif, epa, kld, qnt, dbf };

struct WriterRun {
  std::string file;     // the output file's bytes ("" when there is none)
  bool fileExists = false;  // the output file is there after the run
  std::string console;  // everything the writer showed on standard output
  int failureCode = 0;  // the record-layer failure that ended the run, 0 if none
  int beeps = 0;        // warning beeps sounded
  std::int64_t waitedHundredths = 0;  // time the run spent in timed waits
  std::vector<std::size_t> outputWrites;  // bytes handed to the system by each write of the output
};

// The fake clock's date unless a test sets another (a Monday).
inline constexpr CalendarDate harnessDate{2005, 3, 7, 2};

// The run ends as the program's would: after a failure the files are closed
// the way a failed run closes them. `existingOutput` is put in the output
// file before the run.
WriterRun runWriter(Format format, const DataTable& table, const std::string& typed = {},
                    const std::optional<std::string>& existingOutput = std::nullopt,
                    CalendarDate today = harnessDate);
inline WriterRun runWriter(Format format, const DataTable& table, const std::string& typed, CalendarDate today) {
  return runWriter(format, table, typed, std::nullopt, today);
}

// One format's output written from options, without its dialogue.
struct OptionsRun {
  std::string file;        // the output file's bytes
  std::string console;     // whatever reached the console (standard output and error)
  bool consoleRead = false;  // whether anything was read from the console
  int failureCode = 0;     // the record-layer failure that ended the run, 0 if none
  int progressCalls = 0;   // records reported to the progress
  int progressFinished = 0;  // calls of the progress's finish
};

// The data file IN.VNT is opened and its header read as the driver does,
// then `options` makes the format's options from the items (a .DBF's field
// names and types come from the data file) and the format's writer alone
// writes OUT, reporting to a progress that counts. The console is a fake
// one that nothing should touch.
OptionsRun writeFromOptions(const OutputFormat& format, const DataTable& table,
                            const std::function<std::any(WriterItems&)>& options);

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
