// Running the built vntconv from the command line as a script does: no
// standard input (it must never read it), standard output and error
// captured; and the data files the command-line tests convert.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datafile/data_table.h"
#include "support/program_runner.h"

namespace vnt::testing {

// vntconv with `arguments`, in `dir`, standard input closed at once. Every
// .DBF and .DIF file the run leaves in `dir` is checked against its
// format's rules.
ProgramRun runCommandLine(const std::vector<std::string>& arguments, const std::filesystem::path& dir);

// Every file under `dir` (relative name to its bytes), to see that a run
// wrote nothing.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir);

// A survey of `rows` samples whose columns hold latitude and longitude:
// CU, LATITUDE, LONGITUD, ZN, AG, PB; qualifier codes in CU, AG and PB
// (every letter), stored latitudes of both signs.
DataTable surveyTable(int rows = 6);

// The same without any qualifier code.
DataTable plainTable(int columns = 4, int rows = 3);

}  // namespace vnt::testing
