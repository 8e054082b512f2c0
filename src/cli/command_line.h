// The command line of a conversion without a dialogue, as the user gave it:
//   vntconv -f FORMAT [options] INPUT...
//   vntconv --info [--json] FILE...
// Parsing only checks the form (known options, a value where one is needed,
// no option twice); what the options mean for a format and a data file is
// checked by format_answers.h and conversion_plan.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "writers/format_table.h"

namespace vnt::cli {

struct CommandLine {
  std::string format;  // -f: a format's command-line name ("" when not given)
  std::vector<std::string> inputs;
  std::optional<std::string> output;     // -o: a path, or "-" for standard output
  std::optional<std::string> outputDir;  // --output-dir
  bool force = false;
  bool quiet = false;
  bool info = false;
  bool json = false;
  bool listFormats = false;  // --formats

  // The answers of the formats' dialogues.
  std::optional<std::string> columns;    // -c: identifiers or numbers, comma-separated
  std::optional<std::string> latitude;   // --lat
  std::optional<std::string> longitude;  // --long
  std::optional<std::string> latLong;    // --lat-long (only "auto")
  bool north = false;
  bool south = false;
  bool east = false;
  bool west = false;
  std::optional<std::string> runId;    // --run-id
  std::optional<std::string> content;  // --content
  std::optional<std::string> x;        // -x
  std::optional<std::string> y;        // -y
  std::optional<std::string> z;        // -z
  bool withRowIds = false;
  bool withSecondaryId = false;
  bool withLatLong = false;
  bool withCodes = false;
  bool leftJustify = false;

  // The answer options given, by their long names ("--columns", "-x"), in
  // the order the help lists them.
  std::vector<std::string> givenAnswers;
  bool gave(std::string_view option) const;
};

struct ParsedCommandLine {
  enum class Outcome {
    run,         // convert, or --info
    help,        // text: the help, for standard output
    version,     // text: the version line
    usageError,  // text: what is wrong, one line without "vntconv: "
  };
  Outcome outcome = Outcome::run;
  CommandLine line;
  std::string text;
};

// Parses the arguments that follow the program's name. The formats are
// those the command line offers (their names for -f).
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, FormatTable formats);

// The help: every option, grouped by the formats that take them. With a
// format's name, only the options of that format besides the general ones.
std::string helpText(FormatTable formats, std::string_view format = {});

}  // namespace vnt::cli
