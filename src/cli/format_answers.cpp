#include "cli/format_answers.h"

#include <algorithm>
#include <array>

#include "cli/column_choice.h"
#include "cli/shown_text.h"
#include "cli/usage_error.h"
#include "datafile/column_names.h"
#include "writers/column_dialogue.h"
#include "writers/format_table.h"

namespace vnt::cli {
namespace {

constexpr std::array<std::string_view, 18> answerOptionNames = {
    "--columns", "--lat",         "--long",           "--lat-long",      "--north",      "--south",
    "--east",    "--west",        "--run-id",         "--content",       "-x",           "-y",
    "-z",        "--with-row-ids", "--with-secondary-id", "--with-lat-long", "--with-codes", "--left-justify"};

std::string formatFlag(std::string_view format) { return "-f " + std::string(format); }

// Exactly one of two flags that say the same thing two ways (--north or
// --south): none is not a choice, both contradict each other.
bool oneOf(std::string_view format, bool first, std::string_view firstName, bool second,
           std::string_view secondName, std::string_view what) {
  if (first && second) {
    throw UsageError(std::string(firstName) + " and " + std::string(secondName) + " exclude each other");
  }
  if (!first && !second) {
    throw UsageError(formatFlag(format) + " needs " + std::string(firstName) + " or " + std::string(secondName) +
                     " (" + std::string(what) + ")");
  }
  return first;
}

void requireGiven(std::string_view format, bool given, std::string_view option, std::string_view what) {
  if (!given) throw UsageError(formatFlag(format) + " needs " + std::string(option) + " (" + std::string(what) + ")");
}

void refuseGiven(const CommandLine& line, std::initializer_list<std::string_view> options, std::string_view why) {
  for (const std::string_view option : options) {
    if (line.gave(option)) throw UsageError(std::string(option) + ": " + std::string(why));
  }
}

// The latitude and longitude columns, by name or by --lat-long auto, and
// both hemispheres: all needed, nothing assumed.
void checkLatLong(std::string_view format, const CommandLine& line) {
  if (line.latLong && *line.latLong != "auto") {
    throw UsageError("--lat-long: " + *line.latLong + " is not a choice; --lat-long auto takes the columns " +
                     "whose identifiers begin with LAT and LONG");
  }
  if (line.latLong && (line.latitude || line.longitude)) {
    throw UsageError(std::string(line.latitude ? "--lat" : "--long") + " and --lat-long exclude each other");
  }
  if (line.latitude && !line.longitude) throw UsageError("--lat needs --long (the longitude column)");
  if (line.longitude && !line.latitude) throw UsageError("--long needs --lat (the latitude column)");
  requireGiven(format, line.latitude || line.latLong, "--lat and --long, or --lat-long auto",
               "the columns of the latitudes and longitudes");
  oneOf(format, line.north, "--north", line.south, "--south", "the hemisphere of the latitudes");
  oneOf(format, line.east, "--east", line.west, "--west", "the hemisphere of the longitudes");
}

// The count of chosen columns against what the format and the file allow.
void checkColumnCount(std::string_view format, std::size_t count, std::size_t least, std::int16_t limit,
                      std::int16_t notCounted, const InputFile& file) {
  const std::int16_t columnCount = static_cast<std::int16_t>(usableColumnCount(file.header));
  const std::int16_t most = maxVariablesFor(columnCount, limit, notCounted);
  const OutputFormat* row = formatByCommandName(standardFormats(), format);
  const std::string extension(row != nullptr ? extensionText(*row) : format);
  if (count < least) throw UsageError("--columns: name at least one column");
  if (static_cast<int>(count) > most) {
    const std::string named = std::to_string(count) + (count == 1 ? " column" : " columns") + " named; ";
    if (most == limit - notCounted) {
      throw UsageError("--columns: " + named + extension + " takes at most " + std::to_string(most));
    }
    throw UsageError("--columns: " + named + file.name + " has " + std::to_string(columnCount) +
                     (columnCount == 1 ? " column" : " columns") + ", so " + extension + " takes at most " + std::to_string(std::max<int>(most, 0)) +
                     (notCounted > 0 ? " besides latitude and longitude" : ""));
  }
}

std::vector<ColumnNumber> chosenColumns(std::string_view format, const CommandLine& line, const InputFile& file,
                                        std::size_t least, std::int16_t limit, std::int16_t notCounted = 0) {
  std::vector<ColumnNumber> columns = namedColumns("--columns", line.columns.value_or(""), file);
  checkColumnCount(format, columns.size(), least, limit, notCounted, file);
  return columns;
}

// --- The formats -------------------------------------------------------------------------

void checkColumnFormat(std::string_view format, const CommandLine& line) {
  requireGiven(format, line.columns.has_value(), "--columns", "the columns to write, e.g. --columns CU,PB,3");
}

OptionsMaker datOptions(const CommandLine& line, const InputFile& file, const ConversionDay&) {
  DatOptions options{chosenColumns("dat", line, file, 1, static_cast<std::int16_t>(maxDatColumns))};
  return [options](WriterItems&) { return std::any(options); };
}

OptionsMaker difOptions(const CommandLine& line, const InputFile&, const ConversionDay&) {
  const DifOptions options{line.withSecondaryId, line.withLatLong, line.withCodes};
  return [options](WriterItems&) { return std::any(options); };
}

OptionsMaker epaOptions(const CommandLine& line, const InputFile& file, const ConversionDay&) {
  EpaOptions options;
  options.columns = chosenColumns("epa", line, file, 1, static_cast<std::int16_t>(maxEpaColumns));
  options.includeRowIds = line.withRowIds;
  return [options](WriterItems&) { return std::any(options); };
}

void checkKld(const CommandLine& line) {
  checkLatLong("kld", line);
  if (line.runId) {
    if (line.runId->size() > kldRunIdLength) {
      throw UsageError("--run-id: " + std::to_string(line.runId->size()) + " characters; at most " +
                       std::to_string(kldRunIdLength));
    }
    if (line.runId->find_first_of("\r\n") != std::string::npos) {
      throw UsageError("--run-id: a run identifier is one line");
    }
  }
}

OptionsMaker kldOptions(const CommandLine& line, const InputFile& file, const ConversionDay&) {
  if (usableColumnCount(file.header) < leastColumnsWithLatLong) {
    throw UsageError(formatFlag("kld") + ": " + file.name +
                     " has fewer than two columns, and a .KLD file takes latitude and longitude from two");
  }
  const LatLongColumns latLong = latLongColumns(line, file);
  KldOptions options;
  options.latitudeColumn = latLong.latitude;
  options.longitudeColumn = latLong.longitude;
  options.columns = chosenColumns("kld", line, file, 0, keldorColumnLimit, 2);
  for (const ColumnNumber column : options.columns) {
    if (column == latLong.latitude || column == latLong.longitude) {
      throw UsageError("--columns: column " + std::to_string(column) + " (" +
                       identifierText(file.header.columnIds[column - 1]) + ") is the " +
                       (column == latLong.latitude ? "latitude" : "longitude") +
                       " column, which every line carries already");
    }
  }
  options.northern = line.north;
  options.western = line.west;
  options.runId = line.runId.value_or("");
  return [options](WriterItems& items) {
    KldOptions withHeadings = options;
    withHeadings.headings = keldorHeadings(items, options.columns);
    return std::any(withHeadings);
  };
}

struct QntContentName {
  std::string_view name;
  QntContent content;
};
constexpr std::array<QntContentName, 4> qntContents = {{{"xyz", QntContent::xyValue},
                                                         {"xy-id", QntContent::xyRowId},
                                                         {"latlong-z", QntContent::latLongValue},
                                                         {"latlong-id", QntContent::latLongRowId}}};

QntContent qntContentOf(const CommandLine& line) {
  const auto found = std::find_if(qntContents.begin(), qntContents.end(),
                                  [&](const QntContentName& c) { return c.name == *line.content; });
  if (found == qntContents.end()) {
    throw UsageError("--content: " + *line.content + " is not a choice: xyz, xy-id, latlong-z or latlong-id");
  }
  return found->content;
}

bool isLatLongContent(QntContent content) {
  return content == QntContent::latLongValue || content == QntContent::latLongRowId;
}
bool hasZValue(QntContent content) { return content == QntContent::xyValue || content == QntContent::latLongValue; }

void checkQnt(const CommandLine& line) {
  requireGiven("qnt", line.content.has_value(), "--content", "xyz, xy-id, latlong-z or latlong-id");
  const QntContent content = qntContentOf(line);
  const std::string with = "--content " + *line.content;
  if (isLatLongContent(content)) {
    refuseGiven(line, {"-x", "-y"}, with + " takes latitude and longitude (--lat and --long, or --lat-long auto)");
    checkLatLong("qnt", line);
  } else {
    refuseGiven(line, {"--lat", "--long", "--lat-long", "--north", "--south", "--east", "--west"},
                with + " takes X and Y coordinates (-x and -y)");
    requireGiven("qnt", line.x.has_value(), "-x", "the column of the X coordinates");
    requireGiven("qnt", line.y.has_value(), "-y", "the column of the Y coordinates");
  }
  if (hasZValue(content)) {
    requireGiven("qnt", line.z.has_value(), "-z", "the column of the Z values");
  } else {
    refuseGiven(line, {"-z"}, with + " writes the row identifier, not a Z value");
  }
}

OptionsMaker qntOptions(const CommandLine& line, const InputFile& file, const ConversionDay&) {
  QntOptions options;
  options.content = qntContentOf(line);
  if (isLatLongContent(options.content)) {
    const LatLongColumns latLong = latLongColumns(line, file);
    options.xColumn = latLong.latitude;
    options.yColumn = latLong.longitude;
    options.western = line.west;
    options.southern = line.south;
  } else {
    options.xColumn = namedColumn("-x", *line.x, file);
    options.yColumn = namedColumn("-y", *line.y, file);
  }
  if (hasZValue(options.content)) options.zColumn = namedColumn("-z", *line.z, file);
  return [options](WriterItems&) { return std::any(options); };
}

OptionsMaker dbfOptions(const CommandLine& line, const InputFile&, const ConversionDay& day) {
  const bool leftJustify = line.leftJustify;
  const CalendarDate date = day.today;
  return [leftJustify, date](WriterItems& items) {
    DbfOptions options = dbfOptionsFromData(items);
    options.leftJustify = leftJustify && hasCharacterFields(options);
    options.date = date;
    return std::any(options);
  };
}

OptionsMaker wholeFileOptions(std::any options) {
  return [options](WriterItems&) { return options; };
}

void nothingToCheck(const CommandLine&) {}

}  // namespace

std::span<const std::string_view> allAnswerOptions() { return answerOptionNames; }

std::span<const CommandLineFormat> commandLineFormats() {
  static const std::vector<CommandLineFormat> formats = {
      {"dat", "up to 5 chosen columns in exponent form, for Golden Software",
       {"--columns"},
       [](const CommandLine& line) { checkColumnFormat("dat", line); },
       datOptions},
      {"chr", "the whole file, comma-separated, for the BASIC programs",
       {},
       nothingToCheck,
       [](const CommandLine&, const InputFile&, const ConversionDay&) { return wholeFileOptions(ChrOptions{}); }},
      {"cmn", "the whole file in short blank-separated lines, for telecom",
       {},
       nothingToCheck,
       [](const CommandLine&, const InputFile&, const ConversionDay&) { return wholeFileOptions(CmnOptions{}); }},
      {"dif", "a Data Interchange Format table for spreadsheets (LOTUS 1-2-3)",
       {"--with-secondary-id", "--with-lat-long", "--with-codes"},
       nothingToCheck,
       difOptions},
      {"epa", "up to 48 chosen columns, qualified values as 1.0E31, for EPA",
       {"--columns", "--with-row-ids"},
       [](const CommandLine& line) { checkColumnFormat("epa", line); },
       epaOptions},
      {"kld", "a posting file for the KELDOR program",
       {"--columns", "--lat", "--long", "--lat-long", "--north", "--south", "--east", "--west", "--run-id"},
       checkKld,
       kldOptions},
      {"qnt", "coordinates and a Z value or row identifier, for QUINTA",
       {"--content", "-x", "-y", "-z", "--lat", "--long", "--lat-long", "--north", "--south", "--east", "--west"},
       checkQnt,
       qntOptions},
      {"dbf", "a dBASE III table of the whole file",
       {"--left-justify"},
       nothingToCheck,
       dbfOptions},
  };
  return formats;
}

const CommandLineFormat* commandLineFormat(std::string_view name) {
  const auto formats = commandLineFormats();
  const auto found =
      std::find_if(formats.begin(), formats.end(), [name](const CommandLineFormat& f) { return f.name == name; });
  return found == formats.end() ? nullptr : &*found;
}

void checkAnswers(const CommandLineFormat& format, const CommandLine& line) {
  for (const std::string& option : line.givenAnswers) {
    if (std::find(format.answerOptions.begin(), format.answerOptions.end(), option) != format.answerOptions.end()) {
      continue;
    }
    std::string users;
    for (const CommandLineFormat& other : commandLineFormats()) {
      if (std::find(other.answerOptions.begin(), other.answerOptions.end(), option) == other.answerOptions.end()) {
        continue;
      }
      appendToList(users, other.name);
    }
    throw UsageError(option + ": " + formatFlag(format.name) + " does not use it (it is for -f " + users + ")");
  }
  format.check(line);
}

}  // namespace vnt::cli
