// libFuzzer target: the whole program in this process on the in-memory file
// system, for every format of the format list (tests/driver/format_runs.h),
// without and with one injected file-system fault. Any run that does not end
// as the program promises (see checkFuzzInput) stops the fuzzer with the
// reason; the input is then kept as a crash reproducer. `make fuzz` runs it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/program_fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = vnt::testing::checkFuzzInput(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "\nvntconv fuzzing: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
