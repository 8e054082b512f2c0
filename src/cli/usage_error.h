// A command line that cannot be carried out as given: the program says what
// is wrong in one line, points to --help, writes nothing and ends with
// status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace vnt::cli {

constexpr int usageErrorStatus = 2;

struct UsageError : std::runtime_error {
  // `message` names the option first: "--columns: SAMPLE.VNT has no column ZN".
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// The line standard error receives for it.
inline std::string usageErrorLine(const std::string& message) {
  return "vntconv: " + message + " (see vntconv --help)\n";
}

}  // namespace vnt::cli
