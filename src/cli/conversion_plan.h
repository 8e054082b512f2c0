// Which data file each INPUT of the command line names and where its output
// goes, checked before anything is read: every problem with the outputs is a
// usage error, so that a command line that cannot be carried out whole
// writes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "recordio/os_files.h"
#include "writers/format_table.h"

namespace vnt::cli {

// -o - : the output goes to standard output.
inline constexpr std::string_view standardOutputPath = "-";

struct PlannedFile {
  std::string inputPath;   // the data file
  std::string outputPath;  // standardOutputPath for standard output
};

// The data file an INPUT names: the name itself when it ends in .VNT (in any
// letter case); otherwise NAME.VNT, NAME.vnt or NAME itself, the first that
// exists; NAME.VNT when none does (reading it then reports it missing).
std::string dataFileNamed(OsFiles& os, const std::string& input);

// Whether the path leads to a regular file (which can be read more than
// once, unlike a named pipe).
bool isRegularFile(OsFiles& os, const std::string& path);

// The input's path without its .VNT extension (any case), with the
// format's extension.
std::string outputBeside(const std::string& inputPath, const OutputFormat& format);

// The inputs and outputs of a conversion command line. Usage errors: no
// INPUT, -o with several inputs or with --output-dir, --output-dir that is
// no directory, two inputs with one output, an output that is a directory
// or one of the inputs, and an output that exists without --force (a
// device or a named pipe is written, not replaced, and needs no --force).
std::vector<PlannedFile> planConversions(const CommandLine& line, const OutputFormat& format, OsFiles& os);

}  // namespace vnt::cli
