// The saved fuzzing inputs (tests/fuzz/corpus and crashes) through the GDAL
// driver's open-and-read path, also under the sanitizers, with the checks
// of the driver's fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gdal/gdal_fuzz_run.h"
#include "support/program_runner.h"

namespace vnt::testing {
namespace {

namespace fs = std::filesystem;

TEST(GdalFuzzCorpus, EverySavedInputEndsAsTheDriverPromises) {
  const fs::path fuzz = fs::path(VNT_SOURCE_DIR) / "tests" / "fuzz";
  int replayed = 0;
  for (const char* folder : {"corpus", "crashes"}) {
    for (const auto& entry : fs::directory_iterator(fuzz / folder)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.front() == '.' || entry.path().extension() == ".md") continue;
      const std::string bytes = readFileBytes(entry.path());
      const std::string fault =
          checkGdalFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(fault, "") << entry.path();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 100);
}

}  // namespace
}  // namespace vnt::testing
