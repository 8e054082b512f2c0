// The record layer: every file the program touches is named by a unit number
// and goes through the open-file table kept here. This header is the
// non-text side: record containers (the framed files that hold VANTREL data),
// raw byte output, ending and closing files, and the fatal failure report.
// Text records, field editing and the console are in text_io.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recordio/os_files.h"

namespace vnt {

using Unit = std::int16_t;

enum class FileForm { recordContainer, rawBytes, text };
enum class FileStatus {
  // An existing file, to be read.
  old,
  // Created when missing; an existing file is written over, cut at the
  // first write (its old contents stay until then).
  unknown,
  // As unknown, but an existing regular file stays exactly as it was until
  // the new output is complete: the output goes to a temporary file in the
  // same directory (for a name that is a symbolic link, in the directory of
  // the file it leads to), which takes the old file's permissions and is
  // renamed over it when the unit is closed whole. A failed or interrupted
  // run removes the temporary file and leaves the old one. A missing file
  // is created and written as with unknown (it keeps what was written
  // before a failure); a device, or an existing file that is not a regular
  // one (a terminal, a named pipe), is written directly.
  replaceWhenComplete,
  // Nothing appears under the name until the output is complete, whether a
  // file of that name exists or not: always a temporary file, renamed over
  // the name when the unit is closed whole (replacing what the name holds
  // then), removed after a failure or an interruption. New files get the
  // usual permissions, existing ones keep theirs. Devices and existing files
  // that are not regular ones are written directly.
  completeOnly,
};

// The operation word a failure report shows: ": READ(", ": WRITE(", ...
enum class Operation { read, write, open, rewind, endfile };

// A record-layer failure. Thrown by failRun and turned into the failure
// report (and exit status 1) by runProgram (text_io.h), after every file has
// been closed.
struct RunFailure {
  int code = 0;
  Operation operation = Operation::read;
  std::string fileName;     // as opened, blanks removed
  std::string description;  // one line, shown after "- "
};

[[noreturn]] void failRun(int code, Operation operation, std::string_view fileName,
                          std::string_view description = {});

// The exact bytes of the report written to standard error.
std::string failureReport(const RunFailure& failure);
// The report's words on one line, for messages among others (the GDAL
// driver's errors, the command line's report on one of several files):
// "run-time error F6501: READ(SAMPLE.VNT) - end of file encountered".
std::string failureReportLine(const RunFailure& failure);

// The description the layer holds for a failure code ("" when it has none).
std::string_view failureDescription(int code);
// The same followed by what the operating system said, for a failure that
// came from a platform call refused with errno-style `error`.
std::string failureDescription(int code, int error);

// Whether an errno-style error means that access was refused.
bool isAccessDenied(int error);
// The failure of an open the platform refused with `error`: 6416 not found,
// 6414 access denied, 6417 no free handle, 6406 anything else.
[[noreturn]] void failOpen(std::string_view name, int error);

// One item of a record read or write: a destination or source and its size.
struct ReadItem {
  void* data;
  std::size_t size;
};
struct WriteItem {
  const void* data;
  std::size_t size;
};

void openFile(Unit unit, std::string_view name, FileForm form, FileStatus status);
// The same for a path as a command line gives it: used exactly as it
// stands (no blanks removed), and never a device name (a file called CON is
// a file).
void openPath(Unit unit, const std::string& path, FileForm form, FileStatus status);
// Opens the unit on the process's standard output as on a file: the bytes
// go out exactly as to a file (no console line control), through the
// unit's buffer, and the handle stays open when the unit is closed. Where
// standard output is a terminal, data characters are shown as their
// glyphs. The unit's name (in failure reports) is standardOutputName.
void openStandardOutput(Unit unit, FileForm form);
inline constexpr std::string_view standardOutputName = "standard output";

// Reads the next record into the items. With moreFollows the record is kept
// open for exactly one readMore call, which continues where this one stopped.
void readRecord(Unit unit, std::span<const ReadItem> items, bool moreFollows = false);
void readMore(Unit unit, std::span<const ReadItem> items);
inline void readRecord(Unit unit, std::initializer_list<ReadItem> items, bool moreFollows = false) {
  readRecord(unit, std::span<const ReadItem>(items.begin(), items.size()), moreFollows);
}
inline void readMore(Unit unit, std::initializer_list<ReadItem> items) {
  readMore(unit, std::span<const ReadItem>(items.begin(), items.size()));
}

void rewindFile(Unit unit);

// Appends one canonically framed record (record containers only).
void writeRecord(Unit unit, std::span<const WriteItem> items);
inline void writeRecord(Unit unit, std::initializer_list<WriteItem> items) {
  writeRecord(unit, std::span<const WriteItem>(items.begin(), items.size()));
}

// Raw byte output: the items' bytes exactly; lengthValue is ignored.
void writeBytes(Unit unit, std::int32_t lengthValue, std::span<const WriteItem> items);
inline void writeBytes(Unit unit, std::int32_t lengthValue, std::initializer_list<WriteItem> items) {
  writeBytes(unit, lengthValue, std::span<const WriteItem>(items.begin(), items.size()));
}

void endFile(Unit unit);

// Writes out what the unit's buffer holds; a write failure gives 6421 or 6422.
void flushFile(Unit unit);

// Writes out what the unit's buffer holds and releases the file. A failure
// to close a file being written is a write failure (6421, 6422); one being
// read, a read error (6500).
void closeFile(Unit unit);
// Closes every open file. After a failure report, failures while closing are
// not reported (reportFailures false); at a normal end they are.
void closeAllFiles(bool reportFailures = false);
// What became of an output file (a text or raw unit, device or disk file)
// of a run that ended with a failure or an interruption.
struct OutputOutcome {
  enum class State {
    complete,    // closed whole before the run ended
    incomplete,  // being written: it keeps what was written so far
    removed,     // created by this run and never written
    unchanged,   // an existing file: its old contents (not written yet, or
                 // to be replaced only by a complete output)
    notCreated,  // a new output that was to appear only when complete
  };
  State state = State::incomplete;
  std::string name;
  // incomplete: how many data records' output it holds whole, as far as
  // they were marked (markDataRecordEnd); -1 when they were not counted.
  std::int64_t records = -1;
  // Something was written to the unit, or a data record's output marked:
  // the conversion itself had begun.
  bool conversionBegun = false;
  // The name the file that had this name before the run was given (the
  // existing output renamed out of the way), "" when none.
  std::string oldFileRenamedTo;
};

// What became of the output, in the words a failed run says it with:
// "the output file OUT.CHR is incomplete: it holds the first 7 data
// records", "OUT.CHR was not created", ...
std::string outcomeText(const OutputOutcome& outcome);

// Closes every open file at the end of a failed or interrupted run,
// reporting nothing. A file that this run's open created and that nothing
// was written to is removed rather than left behind empty, and so is the
// temporary file of an output to be replaced only when complete (the old
// file stays); every other file keeps what it holds (an existing file that
// was never written keeps its old contents). Tells what became of every
// output file of the run, those closed whole earlier included.
std::vector<OutputOutcome> closeAllFilesAfterFailure();

// The output of one more data record ends here: everything handed to the
// unit so far belongs to whole data records. Lets a failed run say how many
// records an incomplete output holds (those whose every byte reached it).
void markDataRecordEnd(Unit unit);
// From now on the unit's output is counted in data records, as above, so
// that an incomplete output also says when it holds none.
void countDataRecords(Unit unit);

// The file that had the unit's name before the run was renamed to
// `renamedTo` (to make room for the output): what a failed or interrupted
// run says of the output says so too.
void noteOldFileRenamed(Unit unit, std::string_view renamedTo);

// --- Text side support (used by the text layer in text_io) ------------------

// Which device, if any, a unit was opened on. Text written to a device unit
// behaves as the console does (line control instead of CR LF).
enum class DeviceKind { none, standardOutput, standardError, printer, serial };
DeviceKind unitDevice(Unit unit);

// Whether what is written to a unit lands on a terminal (the standard
// output or error when they are one, a terminal device opened by its name):
// its data characters are then shown as glyphs, never obeyed.
bool unitShownOnTerminal(Unit unit);

// The name a unit was opened under (blanks removed), for failure reports
// raised above the record layer; the unit number when it is not open.
std::string unitFileName(Unit unit);

// Appends bytes to a text or raw unit: the first write cuts an existing file,
// an ended file fails with 6405. For a device unit other than standard output
// the bytes go to the device as they are.
void appendUnitBytes(Unit unit, std::string_view bytes);
// The same for data characters (a record's text): where the unit is shown on
// a terminal they go as their glyphs.
void appendUnitCharacters(Unit unit, std::string_view characters);

// Whether `path` leads to a file that is open on a unit, whatever the name
// it was opened under (a hard or symbolic link to it leads there too). A
// path that leads nowhere is no open file; when it cannot be told, the run
// fails (6420) rather than guess, since a wrong guess could have the
// program overwrite the file it is reading.
bool isOpenFile(const std::string& path);

// --- Operating-system access -------------------------------------------------

// The platform layer (os_files.h) every file operation of the program goes
// through, the naming operations' existence test and rename included; a
// fake exists for tests.
OsFiles& osFiles();

// Puts the record layer back to its state at program start (no open files),
// using the given platform layer (the real one when null). For tests and for
// the program's start.
void resetRecordLayer(std::unique_ptr<OsFiles> os = nullptr);

}  // namespace vnt
