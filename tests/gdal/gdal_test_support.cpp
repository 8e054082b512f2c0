#include "gdal/gdal_test_support.h"

#include <cpl_conv.h>
#include <cpl_vsi.h>

#include <mutex>

#include "gdal/vnt_driver.h"
#include "recordio/record_layer.h"

namespace vnt::testing {

void useGdalWithVntDriver() {
  static std::once_flag once;
  std::call_once(once, [] {
    CPLSetConfigOption("GDAL_DRIVER_PATH", "disable");
    GDALAllRegister();
    gdal::registerVntDriver();
  });
}

Dataset openWithVnt(const std::string& path, const char* const* openOptions) {
  useGdalWithVntDriver();
  static const char* const onlyVnt[] = {"VNT", nullptr};
  return Dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, onlyVnt, openOptions));
}

MemoryFile::MemoryFile(const std::string& name, const std::string& bytes) : path_("/vsimem/" + name) {
  VSILFILE* file = VSIFOpenL(path_.c_str(), "wb");
  VSIFWriteL(bytes.data(), 1, bytes.size(), file);
  VSIFCloseL(file);
}

MemoryFile::~MemoryFile() { VSIUnlink(path_.c_str()); }

std::string withoutTrailingBlanks(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string failureWords(int code, const std::string& fileName, const std::string& description) {
  return failureReportLine(RunFailure{code, Operation::read, fileName, description});
}

}  // namespace vnt::testing
