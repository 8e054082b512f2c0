// One fuzzing input through the GDAL driver's open-and-read path, in this
// process: shared by the libFuzzer target (tests/fuzz/gdal_fuzzer.cpp,
// make fuzz) and the replay of the saved inputs in the unit tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vnt::testing {

// The first byte chooses open options (point columns by number or by the
// guess, hemispheres); the other bytes are the data file. The file is
// opened, counted, measured and read through twice. Returns what broke a
// promise ("" when nothing did): an open or a read that fails without a
// GDAL error in the failure report's words (or an option's reason), a count
// other than the header's, features beyond it, a second pass that differs
// from the first.
std::string checkGdalFuzzInput(const std::uint8_t* data, std::size_t size);

}  // namespace vnt::testing
