#include "command_line_runs.h"

#include <gtest/gtest.h>

#include "support/format_rules.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {

ProgramRun runCommandLine(const std::vector<std::string>& arguments, const std::filesystem::path& dir) {
  ProgramRun run = runBuiltProgram(vntconvPath(), arguments, "", dir);
  for (const auto& [name, bytes] : filesIn(dir)) {
    const std::string faults = outputFormatFaults(name, bytes);
    if (!faults.empty()) ADD_FAILURE() << name << " breaks its format's rules:\n" << faults;
  }
  return run;
}

std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), dir).string()] = readFileBytes(entry.path());
  }
  return files;
}

DataTable surveyTable(int rows) {
  DataTable table;
  table.fileId = "SURVEY";
  table.columnIds = {"CU", "LATITUDE", "LONGITUD", "ZN", "AG", "PB"};
  for (int r = 0; r < rows; ++r) {
    DataRow row;
    row.primaryId = "S" + std::to_string(100 + r);
    row.secondaryId = "SED" + std::to_string(r % 3);
    row.latitude = 391512 + r;
    row.longitude = -1060845 - r;
    const float latitude = (r % 4 == 3 ? -1.0f : 1.0f) * (39.25f + 0.125f * static_cast<float>(r));
    const float longitude = (r % 5 == 4 ? -1.0f : 1.0f) * (106.5f + 0.25f * static_cast<float>(r));
    row.values = {12.5f + static_cast<float>(r), latitude, longitude, 125.0f * static_cast<float>(r), 0.0f,
                  1234567.0f / static_cast<float>(r + 1)};
    const char code = " BLNGTH*"[r % 8];
    row.codes = std::string(1, code) + "   " + std::string(1, code == ' ' ? 'B' : ' ') + std::string(1, code);
    table.rows.push_back(row);
  }
  return table;
}

DataTable plainTable(int columns, int rows) {
  DataTable table = sampleTable(columns, rows);
  for (DataRow& row : table.rows) row.codes = std::string(static_cast<std::size_t>(columns), ' ');
  return table;
}

}  // namespace vnt::testing
