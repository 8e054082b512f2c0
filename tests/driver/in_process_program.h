// The whole program in this process, as the built program runs it
// (runProgram around runConversion), on the fakes: typed answers on the fake
// console, files as strings in the in-memory file system, the fake clock and
// speaker. Whatever the program does to its files shows in the result, and
// any single file-system call can be made to fail.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "datafile/data_table.h"
#include "screen/clock_and_speaker.h"
#include "writers/format_table.h"

namespace vnt::testing {

struct ProgramSetup {
  std::string commandTail;                   // e.g. " SAMPLE"; "" for none
  std::string typed;                         // the answers, one line each
  std::map<std::string, std::string> files;  // path -> bytes when the run starts
  std::size_t failCall = 0;                  // the file-system call to fail (from 1), 0 for none
  bool failConsoleWrites = false;            // the console's writes count as calls too, and may fail
  bool terminal = false;                     // the console is a terminal a person watches
  std::optional<std::size_t> diskSpace;      // bytes that may be written before the disk is full
  CalendarDate today{2005, 3, 7, 2};         // the fake clock's date
  FormatTable formats = standardFormats();   // the formats the menu offers
};

struct ProgramResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // path -> bytes when the run has ended
  std::size_t calls = 0;                     // file-system calls the run made
  std::size_t openHandles = 0;               // handles still open when the run has ended
  std::string failedCall;                    // the call that was made to fail, "" if none
  std::vector<std::string> callLog;          // every file-system call: its name and path or handle
  // The files and the open handles when the program last waited on the
  // clock (the progress display's final hold in a conversion that shows it);
  // `waited` false when it never did.
  bool waited = false;
  std::map<std::string, std::string> filesAtLastWait;
  std::size_t openHandlesAtLastWait = 0;
};

ProgramResult runProgramInProcess(const ProgramSetup& setup);

// Whether standard error holds exactly one failure report: CR LF,
// "run-time error ", F and four digits, the operation word, the file name,
// and the description line; before it any refused answers ("vntconv: ..."),
// after it any lines that say what became of the outputs (the same).
bool isOneFailureReport(const std::string& err);
// The lines after the report, without "vntconv: ".
std::vector<std::string> outcomeLines(const std::string& err);

}  // namespace vnt::testing
