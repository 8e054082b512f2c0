// The output formats the program writes, each with the answers a whole run
// needs. A writer joins the I/O-fault sweep (and the in-process run's
// comparison with the built program) by its entry here.
#pragma once

#include <string>
#include <vector>

namespace vnt::testing {

struct FormatRun {
  std::string name;           // for test names: the extension without its dot
  std::string menuAnswer;     // the format menu's answer line, without its line end
  std::string writerAnswers;  // typed once the output is named, each line with its line end
  std::string extension() const { return "." + name; }
};

inline const std::vector<FormatRun>& formatRuns() {
  static const std::vector<FormatRun> runs = {
      {"DAT", "1", "2\n3\n1\n"},    // two variables: columns 3 and 1
      {"CHR", "2", ""},
      {"CMN", "3", ""},
      {"DIF", "4", "Y\nY\nY\n"},  // secondary row id, latitude/longitude, qualifier codes
      {"EPA", "5", "3\n1\n3\n2\nY\n"},  // three variables, row identifiers
      // No latitude/longitude guess in CU, PB, ...: columns 1 and 2 typed;
      // one variable, column 3; northern, eastern; a run identifier.
      {"KLD", "6", "1\n2\n1\n3\nY\nN\nSWEEP RUN\n"},
      // Latitude and longitude typed as columns 1 and 2; western, southern;
      // Z from column 3.
      {"QNT", "7", "3\n1\n2\n1\n2\n3\n"},
      {"DBF", "8", "Y\n"},              // left-justified
  };
  return runs;
}

}  // namespace vnt::testing
