// What the GDAL driver's tests share: GDAL with the driver registered
// in-process (never a plugin from elsewhere), data files in GDAL's memory
// file system, and the text a GIS program should get for each field.
#pragma once

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <string>

#include "datafile/data_table.h"

namespace vnt::testing {

// GDAL's drivers and the VNT driver, registered once per test program; no
// plugin is loaded (an installed ogr_VNT.so would stand in for the code
// under test).
void useGdalWithVntDriver();

struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

struct FeatureDeleter {
  void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using Feature = std::unique_ptr<OGRFeature, FeatureDeleter>;

// Opens `path` read-only with the VNT driver only, with open options
// ("LAT=3", ...; null-terminated, may be null).
Dataset openWithVnt(const std::string& path, const char* const* openOptions = nullptr);

// Puts `bytes` into /vsimem/ under `name` for the lifetime of the object.
class MemoryFile {
 public:
  MemoryFile(const std::string& name, const std::string& bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An identifier as the driver gives it: without the blanks after it.
std::string withoutTrailingBlanks(const std::string& text);

// The failure words a damaged file gives, as the driver reports them.
std::string failureWords(int code, const std::string& fileName, const std::string& description);

}  // namespace vnt::testing
