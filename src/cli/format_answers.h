// The formats as the command line offers them: for each, the options that
// stand for its dialogue's answers, the check of those options, and how its
// options are made for one data file from the options and the file's
// header. The writers themselves come from the format table
// (writers/format_table.h), by the format's command-line name.
#pragma once

#include <any>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "datafile/data_file.h"
#include "screen/clock_and_speaker.h"
#include "writers/writers.h"

namespace vnt::cli {

// One data file as the checks see it: the name to show and its header.
struct InputFile {
  std::string name;
  const HeaderRecord& header;
};

// What a conversion of one data file needs besides its items: the day the
// conversion runs (the .DBF header's date).
struct ConversionDay {
  CalendarDate today;
};

// Makes the format's options (the type its writer takes, in the std::any)
// once the data file's header is in the items; a .DBF reads the data file
// once for it. Called right before the writer.
using OptionsMaker = std::function<std::any(WriterItems&)>;

struct CommandLineFormat {
  std::string_view name;         // as -f takes it: "dat", ...
  std::string_view description;  // for the help: what the file is for
  // The answer options the format takes (long names, "-x" for the
  // coordinate columns); any other answer option is a usage error.
  std::vector<std::string_view> answerOptions;
  // Checks what can be told without a data file (an option needed, two that
  // exclude each other, a value that is no choice); throws UsageError.
  std::function<void(const CommandLine&)> check;
  // Checks the answers against one data file and says how its options are
  // made; throws UsageError.
  std::function<OptionsMaker(const CommandLine&, const InputFile&, const ConversionDay&)> resolve;
};

// The formats the command line converts to, in the format table's order.
std::span<const CommandLineFormat> commandLineFormats();
const CommandLineFormat* commandLineFormat(std::string_view name);

// Every answer option a format may take, in the order the help lists them.
std::span<const std::string_view> allAnswerOptions();

// The checks of the format's options that need no data file, the check
// that every answer option given is one the format takes included.
void checkAnswers(const CommandLineFormat& format, const CommandLine& line);

}  // namespace vnt::cli
