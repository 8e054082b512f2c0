// One fuzzing input run through the whole program in this process: the
// first byte picks the format (from the format list, so that every writer in
// it is fuzzed) and the way the output file is met, the rest of the bytes is
// the data file. The program runs once without a fault and once with one
// file-system call failing, and every run must end as the program promises.
// Shared by the libFuzzer target (tests/fuzz) and the replay of the saved
// inputs in the unit tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vnt::testing {

// What went wrong in the runs of this input, "" when nothing did: an exit
// status other than 0 and 1, an internal error, a failure report that is not
// exactly one well-formed report, "NORMAL END OF PROGRAM" together with a
// failure (or a success without it), a success without a complete output
// file, a changed data file, a handle left open, or output that the run
// without a fault would not have written.
std::string checkFuzzInput(const std::uint8_t* data, std::size_t size);

}  // namespace vnt::testing
