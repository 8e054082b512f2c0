#include "cli/command_line_run.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "cli/command_line.h"
#include "cli/conversion_plan.h"
#include "cli/file_conversion.h"
#include "cli/file_info.h"
#include "cli/format_answers.h"
#include "cli/progress_bar.h"
#include "cli/shown_text.h"
#include "cli/usage_error.h"
#include "datafile/data_file_reader.h"
#include "recordio/interruption.h"
#include "recordio/record_layer.h"
#include "writers/format_table.h"

namespace vnt::cli {
namespace {

// One line per format of the table: menu answer, name, extension, file
// form and menu entry.
std::string formatList(FormatTable formats) {
  std::string list;
  for (const OutputFormat& format : formats) {
    list += std::string(1, format.menuKey) + ' ' + format.commandName + ' ' + std::string(extensionText(format));
    list += format.fileForm == FileForm::rawBytes ? " bytes " : " text  ";
    list += format.menuText + '\n';
  }
  return list;
}

// The options that only a conversion takes, refused with --info.
void refuseConversionOptions(const CommandLine& line) {
  if (!line.format.empty()) throw UsageError("-f: --info converts nothing");
  if (line.output) throw UsageError("-o: --info converts nothing");
  if (line.outputDir) throw UsageError("--output-dir: --info converts nothing");
  if (line.force) throw UsageError("--force: --info converts nothing");
  if (!line.givenAnswers.empty()) throw UsageError(line.givenAnswers.front() + ": --info converts nothing");
}

int describeFiles(const CommandLine& line, CliContext& context) {
  refuseConversionOptions(line);
  if (line.inputs.empty()) throw UsageError("--info: no FILE given");
  ErrorLines lines(context.err);
  int status = 0;
  bool first = true;
  for (const std::string& input : line.inputs) {
    const std::string path = dataFileNamed(context.files, input);
    try {
      const FileInfo info = inspectDataFile(context.files, path);
      if (!line.json && !first) context.out.write("\n");
      context.out.write(line.json ? infoJson(info) : infoText(info));
      first = false;
      if (info.damage) status = 1;
    } catch (const RunFailure& failure) {
      lines.message(shownName(path) + ": " + failureReportLine(failure));
      status = 1;
    }
  }
  return status;
}

// A data file to convert; or the failure its header could not be read for.
struct Conversion {
  PlannedFile file;
  std::optional<std::string> failure;
};

// The answers are checked against every data file's header before the first
// file is converted, so that a usage error writes nothing. A data file that
// can be read only once (a named pipe) is checked when it is converted.
std::vector<Conversion> checkedConversions(const CommandLine& line, const CommandLineFormat& format,
                                           const OutputFormat& writer, const ConversionDay& day,
                                           CliContext& context) {
  std::vector<Conversion> conversions;
  for (PlannedFile& file : planConversions(line, writer, context.files)) {
    Conversion conversion{std::move(file), std::nullopt};
    try {
      if (isRegularFile(context.files, conversion.file.inputPath)) {
        const DataFileReader reader(context.files, conversion.file.inputPath);
        format.resolve(line, InputFile{conversion.file.inputPath, reader.header()}, day);
      }
    } catch (const RunFailure& failure) {
      conversion.failure = failureReportLine(failure);
    }
    conversions.push_back(std::move(conversion));
  }
  return conversions;
}

// What a failed or interrupted conversion left of its output (the last
// outcome the record layer tells of it); none when the output was never
// opened.
std::optional<std::string> outcomeOf(const std::vector<OutputOutcome>& outcomes, const std::string& outputName) {
  for (auto outcome = outcomes.rbegin(); outcome != outcomes.rend(); ++outcome) {
    if (outcome->name == outputName) return shownName(outcomeText(*outcome));
  }
  return std::nullopt;
}

int convertFiles(const CommandLine& line, CliContext& context) {
  if (line.json) throw UsageError("--json: only --info writes JSON");
  if (line.format.empty()) {
    throw UsageError("-f FORMAT or --info is needed (vntconv ROOT alone runs the dialogue)");
  }
  const CommandLineFormat* format = commandLineFormat(line.format);
  const OutputFormat* writer = formatByCommandName(standardFormats(), line.format);
  if (format == nullptr || writer == nullptr) {
    std::string names;
    for (const CommandLineFormat& known : commandLineFormats()) {
      appendToList(names, known.name);
    }
    throw UsageError("-f " + line.format + ": not a format; the formats are " + names);
  }
  checkAnswers(*format, line);
  const ConversionDay day{context.clock.today()};
  const std::vector<Conversion> conversions = checkedConversions(line, *format, *writer, day, context);

  ErrorLines lines(context.err);
  const bool showBar = !line.quiet && lines.isTerminal();
  bool failed = false;
  std::size_t converted = 0;
  catchInterruptions();
  for (const Conversion& conversion : conversions) {
    const std::string input = shownName(conversion.file.inputPath);
    if (conversion.failure) {
      lines.message(input + ": " + *conversion.failure);
      failed = true;
      continue;
    }
    // The name the record layer knows the output by.
    const std::string outputName = conversion.file.outputPath == standardOutputPath
                                       ? std::string(standardOutputName)
                                       : conversion.file.outputPath;
    SilentProgress silent;
    std::optional<ProgressBar> bar;
    if (showBar) bar.emplace(lines, input + " -> " + shownName(conversion.file.outputPath), lines.columns());
    ConversionProgress& progress = bar ? static_cast<ConversionProgress&>(*bar) : silent;
    // The options come from the header the conversion reads.
    const OptionsMaker makeOptions = [&](WriterItems& items) {
      const HeaderRecord header{items.fileId, items.recordCount, items.columnCount, items.columnIds};
      return format->resolve(line, InputFile{conversion.file.inputPath, header}, day)(items);
    };
    try {
      convertDataFile(conversion.file, *writer, makeOptions, progress);
      ++converted;
    } catch (const UsageError& error) {
      // Only a data file read once can get here: it is left out.
      closeAllFilesAfterFailure();
      lines.message(input + ": " + error.what());
      failed = true;
    } catch (const RunFailure& failure) {
      const auto outcome = outcomeOf(closeAllFilesAfterFailure(), outputName);
      lines.message(input + ": " + shownName(failureReportLine(failure)));
      if (outcome) lines.message(*outcome);
      failed = true;
    } catch (const std::invalid_argument& refused) {
      // Options the writer refuses (a fault of this program): this file
      // fails, the others go on.
      const auto outcome = outcomeOf(closeAllFilesAfterFailure(), outputName);
      lines.message(input + ": " + refused.what());
      if (outcome) lines.message(*outcome);
      failed = true;
    } catch (const RunInterrupted& interruption) {
      const auto outcome = outcomeOf(closeAllFilesAfterFailure(), outputName);
      lines.message("interrupted while converting " + input + "; " +
                    outcome.value_or("nothing was written") + "; " + std::to_string(converted) + " of " +
                    std::to_string(conversions.size()) + " files converted");
      releaseInterruptions();
      return 128 + interruption.signal;
    }
  }
  releaseInterruptions();
  return failed ? 1 : 0;
}

}  // namespace

bool isCommandLine(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& argument) { return argument.starts_with('-'); });
}

int runCommandLine(const std::vector<std::string>& arguments, CliContext& context) {
  const ParsedCommandLine parsed = parseCommandLine(arguments, standardFormats());
  switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::help:
    case ParsedCommandLine::Outcome::version:
      context.out.write(parsed.text);
      return 0;
    case ParsedCommandLine::Outcome::usageError:
      context.err.write(usageErrorLine(parsed.text));
      return usageErrorStatus;
    case ParsedCommandLine::Outcome::run:
      break;
  }
  const CommandLine& line = parsed.line;
  try {
    if (line.listFormats) {
      if (arguments.size() > 1) throw UsageError("--formats stands alone");
      context.out.write(formatList(standardFormats()));
      return 0;
    }
    return line.info ? describeFiles(line, context) : convertFiles(line, context);
  } catch (const UsageError& error) {
    context.err.write(usageErrorLine(error.what()));
    return usageErrorStatus;
  }
}

}  // namespace vnt::cli
