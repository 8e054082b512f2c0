// Damaged data files for the driver's tests, in-process and with GDAL's
// programs.
#pragma once

#include <string>
#include <vector>

namespace vnt::testing {

// A damaged data file for each failure the converter reports on reading.
struct DamagedDataFile {
  const char* what;
  std::string bytes;
  int featuresBefore;  // features read before the failure; -1: the open fails
  int code;
  const char* description;
};
std::vector<DamagedDataFile> damagedDataFiles();

}  // namespace vnt::testing
