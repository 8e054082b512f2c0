#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <set>

#include "cli/format_answers.h"
#include "cli/shown_text.h"

namespace vnt::cli {
namespace {

constexpr std::string_view usage =
    "usage: vntconv -f FORMAT [options] INPUT...    convert each INPUT\n"
    "       vntconv --info [--json] FILE...         describe each FILE\n"
    "       vntconv [ROOT]                          the dialogue, which asks the rest\n"
    "\n"
    "Converts VANTREL data files (.VNT) into the formats below. Each output is\n"
    "written beside its input (or in --output-dir), named after the input's root\n"
    "with the format's extension, and appears only once it is complete.\n"
    "\n";

// The help as CLI11 lays it out, under the program's own usage lines.
class HelpLayout final : public CLI::Formatter {
 public:
  std::string make_description(const CLI::App*) const override { return ""; }
  std::string make_usage(const CLI::App*, std::string) const override { return std::string(usage); }
};

constexpr std::string_view exitStatuses =
    "\nExit status: 0 every file converted; 1 a file failed (it is named, the others\n"
    "are converted); 2 a usage error (nothing is written); 128+N interrupted by\n"
    "signal N. See vntconv(1).\n";

// The help's groups of answer options, each titled with the formats that
// take its options.
struct AnswerGroup {
  std::string_view label;
  std::vector<std::string_view> options;
};

const std::vector<AnswerGroup>& answerGroups() {
  static const std::vector<AnswerGroup> groups = {
      {"Columns", {"--columns"}},
      {"Latitude and longitude",
       {"--lat", "--long", "--lat-long", "--north", "--south", "--east", "--west"}},
      {"KELDOR .KLD", {"--run-id"}},
      {"QUINTA .QNT", {"--content", "-x", "-y", "-z"}},
      {"EPA .EPA", {"--with-row-ids"}},
      {"Spreadsheet .DIF", {"--with-secondary-id", "--with-lat-long", "--with-codes"}},
      {"dBASE .DBF", {"--left-justify"}},
  };
  return groups;
}

bool takes(const CommandLineFormat& format, std::string_view option) {
  return std::find(format.answerOptions.begin(), format.answerOptions.end(), option) != format.answerOptions.end();
}

// "Columns (-f dat, epa, kld)"; "" (hidden) when `shown` names a format that
// takes none of the group's options.
std::string groupTitle(const AnswerGroup& group, std::string_view shown) {
  std::string formats;
  bool concernsShown = shown.empty();
  for (const CommandLineFormat& format : commandLineFormats()) {
    const bool uses = std::any_of(group.options.begin(), group.options.end(),
                                  [&](std::string_view option) { return takes(format, option); });
    if (!uses) continue;
    appendToList(formats, format.name);
    if (format.name == shown) concernsShown = true;
  }
  if (!concernsShown) return "";
  return std::string(group.label) + " (-f " + formats + ")";
}

std::string groupOf(std::string_view option, std::string_view shown) {
  for (const AnswerGroup& group : answerGroups()) {
    if (std::find(group.options.begin(), group.options.end(), option) != group.options.end()) {
      return groupTitle(group, shown);
    }
  }
  return "";
}

std::string formatsFooter(FormatTable formats, std::string_view shown) {
  std::string text = "\nFormats (-f):\n";
  for (const OutputFormat& row : formats) {
    const CommandLineFormat* format = commandLineFormat(row.commandName);
    if (format == nullptr || (!shown.empty() && format->name != shown)) continue;
    std::string name = row.commandName;
    name.resize(5, ' ');
    text += "  " + name + std::string(extensionText(row)) + "  " + std::string(format->description) + "\n";
  }
  return text + std::string(exitStatuses);
}

// The whole command line's definition, filling `line`. With `shown`, the
// help leaves out the answer options that format does not take.
void defineOptions(CLI::App& app, CommandLine& line, FormatTable formats, std::string_view shown) {
  const std::string converting = "Converting";
  app.add_option("-f,--format", line.format, "the output format: one of those below")
      ->type_name("FORMAT")
      ->group(converting);
  app.add_option("INPUT", line.inputs, "the data files; .VNT (or .vnt) may be left out")
      ->type_name("")
      ->group(converting);
  app.add_option("-o,--output", line.output,
                 "the output file, for a single INPUT; - writes to\n"
                 "standard output, byte for byte as to a file")
      ->type_name("PATH")
      ->group(converting);
  app.add_option("--output-dir", line.outputDir, "write the outputs into DIR, not beside their inputs")
      ->type_name("DIR")
      ->group(converting);
  app.add_flag("--force", line.force,
               "replace output files that exist (without it, an\n"
               "existing output is a usage error)")
      ->group(converting);
  app.add_flag("-q,--quiet", line.quiet, "no progress bar on standard error")->group(converting);

  app.add_option("-c,--columns", line.columns,
                 "the columns of each line, in order, by identifier\n"
                 "(any case) or number: --columns CU,PB,3; a column\n"
                 "may come twice. .DAT takes 1 to 5, .EPA 1 to 48,\n"
                 ".KLD 0 to 48 besides latitude and longitude\n"
                 "(none: the lines hold the coordinates alone)")
      ->type_name("LIST")
      ->group(groupOf("--columns", shown));
  const std::string latLong = groupOf("--lat", shown);
  app.add_option("--lat", line.latitude, "the column of the latitudes (identifier or number)")
      ->type_name("COL")
      ->group(latLong);
  app.add_option("--long", line.longitude, "the column of the longitudes")->type_name("COL")->group(latLong);
  app.add_option("--lat-long", line.latLong,
                 "the column whose identifier begins with LAT and the\n"
                 "one whose identifier begins with LONG (refused when\n"
                 "there are none or several)")
      ->type_name("auto")
      ->group(latLong);
  app.add_flag("--north", line.north, "northern locations: latitudes keep their signs")->group(latLong);
  app.add_flag("--south", line.south, "southern locations: latitudes are made negative")->group(latLong);
  app.add_flag("--east", line.east, "eastern locations: longitudes keep their signs")->group(latLong);
  app.add_flag("--west", line.west,
               "western locations: longitudes are made negative\n"
               "(a stored negative value stays negative)")
      ->group(latLong);
  app.add_option("--run-id", line.runId,
                 "the run identifier on the file's first line, at most\n"
                 "80 characters (without it: blank)")
      ->type_name("TEXT")
      ->group(groupOf("--run-id", shown));
  const std::string quinta = groupOf("--content", shown);
  app.add_option("--content", line.content,
                 "what each line holds: xyz (X, Y and a Z value),\n"
                 "xy-id (X, Y and the primary row identifier),\n"
                 "latlong-z or latlong-id (latitude and longitude\n"
                 "instead of X and Y)")
      ->type_name("CONTENT")
      ->group(quinta);
  app.add_option("-x", line.x, "the column of the X coordinates")->type_name("COL")->group(quinta);
  app.add_option("-y", line.y, "the column of the Y coordinates")->type_name("COL")->group(quinta);
  app.add_option("-z", line.z, "the column of the Z values")->type_name("COL")->group(quinta);
  app.add_flag("--with-row-ids", line.withRowIds,
               "each record on one line that ends with its row\n"
               "identifiers between apostrophes (without it, five\n"
               "values to a line)")
      ->group(groupOf("--with-row-ids", shown));
  const std::string dif = groupOf("--with-codes", shown);
  app.add_flag("--with-secondary-id", line.withSecondaryId, "a column of secondary row identifiers")->group(dif);
  app.add_flag("--with-lat-long", line.withLatLong, "latitude and longitude columns (the whole numbers)")
      ->group(dif);
  app.add_flag("--with-codes", line.withCodes, "after each value's cell, a cell with its code")->group(dif);
  app.add_flag("--left-justify", line.leftJustify,
               "values from the left of their fields, zeros after\n"
               "their decimals; done only in a table that has\n"
               "character fields (columns with qualifier codes)")
      ->group(groupOf("--left-justify", shown));

  const std::string information = "Information";
  app.add_flag("--info", line.info,
               "describe each FILE: identifier, records, columns,\n"
               "their qualifier codes, the latitude and longitude\n"
               "columns, damage")
      ->group(information);
  app.add_flag("--json", line.json, "with --info: one JSON document per file and line")->group(information);

  const std::string other = "Other";
  app.add_flag("--formats", line.listFormats,
               "list the formats for scripts, one line each: menu\n"
               "answer, name, extension, text or bytes, menu entry")
      ->group(other);
  app.set_help_flag("-h,--help", "show this text; with -f FORMAT, that format's only")->group(other);
  app.set_version_flag("-V,--version", std::string("vntconv ") + VNT_VERSION, "show the program's version")
      ->group(other);

  app.footer(formatsFooter(formats, shown));
  auto layout = std::make_shared<HelpLayout>();
  layout->column_width(24);
  app.formatter(layout);
}

std::unique_ptr<CLI::App> makeApp(CommandLine& line, FormatTable formats, std::string_view shown) {
  auto app = std::make_unique<CLI::App>("", "vntconv");
  defineOptions(*app, line, formats, shown);
  return app;
}

// The format named after -f or --format, if any, for a help of that format.
std::string formatNamedIn(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if ((argument == "-f" || argument == "--format") && i + 1 < arguments.size()) return arguments[i + 1];
    if (argument.starts_with("--format=")) return argument.substr(9);
    if (argument.starts_with("-f") && argument.size() > 2) return argument.substr(2);
  }
  return "";
}

// CLI11's words for the common mistakes, in the words of the other usage
// errors: the option first.
std::string parseErrorMessage(const std::string& words) {
  static constexpr std::string_view notExpected[] = {"The following argument was not expected: ",
                                                     "The following arguments were not expected: "};
  for (const std::string_view start : notExpected) {
    if (words.starts_with(start)) return words.substr(start.size()) + ": no such option";
  }
  const std::size_t colon = words.find(": ");
  if (colon == std::string::npos) return words;
  const std::string option = words.substr(0, colon);
  const std::string rest = words.substr(colon + 2);
  if (rest.starts_with("At Most 1 required but received")) return option + ": given more than once";
  if (rest.starts_with("1 required") && rest.ends_with(" missing")) return option + ": needs a value";
  return words;
}

}  // namespace

bool CommandLine::gave(std::string_view option) const {
  return std::find(givenAnswers.begin(), givenAnswers.end(), option) != givenAnswers.end();
}

std::string helpText(FormatTable formats, std::string_view format) {
  CommandLine unused;
  const bool known = commandLineFormat(format) != nullptr;
  std::string text = makeApp(unused, formats, known ? format : std::string_view{})->help();
  // One empty line between the groups, not two.
  for (std::size_t at; (at = text.find("\n\n\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, FormatTable formats) {
  ParsedCommandLine parsed;
  auto app = makeApp(parsed.line, formats, {});
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    parsed.outcome = ParsedCommandLine::Outcome::help;
    parsed.text = helpText(formats, formatNamedIn(arguments));
    return parsed;
  } catch (const CLI::CallForVersion& version) {
    parsed.outcome = ParsedCommandLine::Outcome::version;
    parsed.text = std::string(version.what()) + "\n";
    return parsed;
  } catch (const CLI::ParseError& error) {
    parsed.outcome = ParsedCommandLine::Outcome::usageError;
    parsed.text = parseErrorMessage(error.what());
    return parsed;
  }
  for (const std::string_view option : allAnswerOptions()) {
    if (app->get_option(std::string(option))->count() > 0) parsed.line.givenAnswers.emplace_back(option);
  }
  return parsed;
}

}  // namespace vnt::cli
