// libFuzzer target: the GDAL driver's open-and-read path in this process
// (GDAL linked, the driver registered in-process), with the checks of
// tests/gdal/gdal_fuzz_run.cpp. Its inputs are laid out as the program
// fuzzer's (a first byte of choices, then the data file), so both start
// from the same seed corpus. `make fuzz` runs it after the program fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gdal/gdal_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = vnt::testing::checkGdalFuzzInput(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "\nVNT driver fuzzing: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
