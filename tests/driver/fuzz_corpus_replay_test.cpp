// The saved fuzzing inputs, run again on every test run (also under the
// sanitizers): the seed corpus and every reproducer of a fault the fuzzer
// once found (tests/fuzz). Each input runs the whole program in this process,
// without and with a file-system fault, through the same checks as the
// fuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "program_fuzz_run.h"
#include "support/program_runner.h"

namespace vnt::testing {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> savedInputs(const fs::path& folder) {
  std::vector<fs::path> inputs;
  if (!fs::is_directory(folder)) return inputs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.' &&
        entry.path().extension() != ".md") {
      inputs.push_back(entry.path());
    }
  }
  return inputs;
}

TEST(FuzzCorpus, EverySavedInputEndsAsTheProgramPromises) {
  const fs::path fuzz = fs::path(VNT_SOURCE_DIR) / "tests" / "fuzz";
  const std::vector<fs::path> seeds = savedInputs(fuzz / "corpus");
  ASSERT_FALSE(seeds.empty()) << "no seed corpus in " << fuzz;
  std::vector<fs::path> inputs = seeds;
  for (const fs::path& crash : savedInputs(fuzz / "crashes")) inputs.push_back(crash);
  for (const fs::path& input : inputs) {
    const std::string bytes = readFileBytes(input);
    EXPECT_EQ(checkFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << input.filename();
  }
}

}  // namespace
}  // namespace vnt::testing
