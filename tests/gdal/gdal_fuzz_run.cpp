#include "gdal/gdal_fuzz_run.h"

#include <cpl_error.h>

#include <string>
#include <vector>

#include "gdal/gdal_test_support.h"

namespace vnt::testing {
namespace {

bool failedWithReportWords() {
  return CPLGetLastErrorType() == CE_Failure && std::string(CPLGetLastErrorMsg()).starts_with("run-time error F");
}

// Reads every feature; the number read, or -1 after a failure without the
// report's words.
GIntBig readAll(OGRLayer& layer) {
  CPLErrorReset();
  layer.ResetReading();
  GIntBig count = 0;
  while (Feature(layer.GetNextFeature()) != nullptr) ++count;
  if (CPLGetLastErrorType() != CE_None && !failedWithReportWords()) return -1;
  return count;
}

}  // namespace

std::string checkGdalFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return "";
  const std::uint8_t choice = data[0];
  MemoryFile file("FUZZ.VNT", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::vector<const char*> options;
  const std::string latitude = "LAT=" + std::to_string(1 + (choice & 3));
  const std::string longitude = "LONG=" + std::to_string(1 + ((choice >> 2) & 3));
  if (choice & 0x10) {
    options.push_back(latitude.c_str());
    options.push_back(longitude.c_str());
  }
  if (choice & 0x20) options.push_back("LAT_HEMISPHERE=SOUTH");
  if (choice & 0x40) options.push_back("LONG_HEMISPHERE=WEST");
  options.push_back(nullptr);

  CPLPushErrorHandler(CPLQuietErrorHandler);
  CPLErrorReset();
  Dataset dataset = openWithVnt(file.path(), options.data());
  std::string fault;
  if (dataset == nullptr) {
    const std::string message = CPLGetLastErrorMsg();
    const bool optionRefused = message.starts_with("LAT=") || message.starts_with("LONG=");
    // A file not taken for a data file at all is left alone silently.
    if (CPLGetLastErrorType() != CE_None && !failedWithReportWords() && !optionRefused) {
      fault = "the open failed with: " + message;
    }
  } else {
    OGRLayer& layer = *dataset->GetLayer(0);
    const GIntBig announced = layer.GetFeatureCount(FALSE);
    OGREnvelope extent;
    CPLErrorReset();
    const bool measured = layer.GetExtent(&extent, TRUE) == OGRERR_NONE;
    const bool measureFailedBadly = !measured && CPLGetLastErrorType() != CE_None && !failedWithReportWords();
    const GIntBig first = readAll(layer);
    const GIntBig second = readAll(layer);
    if (announced < 0 || announced > 32767) fault = "a count outside 0 to 32767";
    else if (measureFailedBadly) fault = std::string("the extent failed with: ") + CPLGetLastErrorMsg();
    else if (first < 0) fault = std::string("a read failed with: ") + CPLGetLastErrorMsg();
    else if (first > announced) fault = "more features than the header announces";
    else if (second != first) fault = "the second pass read another number of features";
  }
  CPLPopErrorHandler();
  return fault;
}

}  // namespace vnt::testing
