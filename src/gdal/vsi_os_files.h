// The platform layer over GDAL's virtual file system (VSI): the data file is
// read wherever GDAL can read, a disk file as well as one inside an archive
// (/vsizip/), in memory (/vsimem/) or on a server (/vsicurl/). Reading only:
// everything that would write, create, rename or print is refused.
#pragma once

#include <cpl_vsi.h>

#include <map>
#include <string>

#include "recordio/os_files.h"

namespace vnt::gdal {

// One per dataset: it keeps its own open files, nothing is shared.
class VsiOsFiles final : public OsFiles {
 public:
  VsiOsFiles() = default;
  VsiOsFiles(const VsiOsFiles&) = delete;
  VsiOsFiles& operator=(const VsiOsFiles&) = delete;
  ~VsiOsFiles() override;

  OsResult open(const std::string& path, Access access) override;
  OsResult read(int handle, void* data, std::size_t size) override;
  OsResult seek(int handle, std::int64_t position) override;
  OsResult close(int handle) override;
  OsResult isDirectory(const std::string& path) override;
  OsResult isDevice(int handle) override;
  OsResult isTerminal(int handle) override;
  OsResult exists(const std::string& path) override;

  OsResult create(const std::string& path) override;
  OsResult write(int handle, const void* data, std::size_t size) override;
  OsResult cut(int handle, std::int64_t size) override;
  OsResult remove(const std::string& path) override;
  OsResult identifyPath(const std::string& path, FileIdentity& identity) override;
  OsResult identifyHandle(int handle, FileIdentity& identity) override;
  OsResult renameNoReplace(const std::string& from, const std::string& to) override;
  OsResult followLinks(const std::string& path, std::string& target) override;
  OsResult regularFileMode(const std::string& path) override;
  OsResult mayWrite(const std::string& path) override;
  OsResult setPermissions(int handle, std::uint32_t permissions) override;
  OsResult replace(const std::string& from, const std::string& to) override;
  OsResult startPrinter() override;

  // Bytes handed out by read so far: lets the tests show what a request
  // costs (the header alone for the feature count).
  std::int64_t bytesRead() const { return bytesRead_; }

 private:
  VSILFILE* file(int handle) const;
  std::map<int, VSILFILE*> files_;
  int nextHandle_ = 1;
  std::int64_t bytesRead_ = 0;
};

}  // namespace vnt::gdal
