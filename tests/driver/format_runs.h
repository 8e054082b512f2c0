// The output formats of the format table, each with the answers a whole run
// needs. A format joins the I/O-fault sweep (and the in-process run's
// comparison with the built program) by its row in the table and its
// answers here.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "writers/format_table.h"

namespace vnt::testing {

struct FormatRun {
  std::string name;           // for test names: the extension without its dot
  std::string menuAnswer;     // the format menu's answer line, without its line end
  std::string writerAnswers;  // typed once the output is named, each line with its line end
  std::string extension() const { return "." + name; }
};

// The answers of each format's dialogue, by the format's command-line name.
inline const std::map<std::string, std::string>& writerAnswers() {
  static const std::map<std::string, std::string> answers = {
      {"dat", "2\n3\n1\n"},  // two variables: columns 3 and 1
      {"chr", ""},
      {"cmn", ""},
      {"dif", "Y\nY\nY\n"},      // secondary row id, latitude/longitude, qualifier codes
      {"epa", "3\n1\n3\n2\nY\n"},  // three variables, row identifiers
      // No latitude/longitude guess in CU, PB, ...: columns 1 and 2 typed;
      // one variable, column 3; northern, eastern; a run identifier.
      {"kld", "1\n2\n1\n3\nY\nN\nSWEEP RUN\n"},
      // Latitude and longitude typed as columns 1 and 2; western, southern;
      // Z from column 3.
      {"qnt", "3\n1\n2\n1\n2\n3\n"},
      {"dbf", "Y\n"},  // left-justified
  };
  return answers;
}

// A run of one row of a format table with the given answers to its dialogue.
inline FormatRun formatRunOf(const OutputFormat& format, std::string answers) {
  std::string name(extensionText(format).substr(1));
  return FormatRun{name, std::string(1, format.menuKey), std::move(answers)};
}

// Every format of the standard table, in menu order.
inline const std::vector<FormatRun>& formatRuns() {
  static const std::vector<FormatRun> runs = [] {
    std::vector<FormatRun> list;
    for (const OutputFormat& format : standardFormats()) {
      const auto answers = writerAnswers().find(format.commandName);
      if (answers == writerAnswers().end()) {
        throw std::logic_error("format_runs.h has no answers for the format " + format.commandName);
      }
      list.push_back(formatRunOf(format, answers->second));
    }
    return list;
  }();
  return runs;
}

}  // namespace vnt::testing
