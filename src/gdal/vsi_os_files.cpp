// OsFiles over VSIL: handles are this object's own numbers for VSILFILEs.
#include "gdal/vsi_os_files.h"

#include <cpl_vsi.h>

#include <cerrno>

namespace vnt::gdal {
namespace {

OsResult refused() { return OsResult{0, EROFS}; }
OsResult notSupported() { return OsResult{0, ENOTSUP}; }

}  // namespace

VsiOsFiles::~VsiOsFiles() {
  for (auto& [handle, file] : files_) VSIFCloseL(file);
}

VSILFILE* VsiOsFiles::file(int handle) const {
  const auto found = files_.find(handle);
  return found == files_.end() ? nullptr : found->second;
}

OsResult VsiOsFiles::open(const std::string& path, Access access) {
  if (access != Access::readOnly) return refused();
  errno = 0;
  VSILFILE* opened = VSIFOpenL(path.c_str(), "rb");
  if (opened == nullptr) {
    const int error = errno;
    VSIStatBufL info;
    if (VSIStatExL(path.c_str(), &info, VSI_STAT_EXISTS_FLAG) != 0) return OsResult{0, ENOENT};
    return OsResult{0, error != 0 && error != ENOENT ? error : EACCES};
  }
  const int handle = nextHandle_++;
  files_[handle] = opened;
  return OsResult{handle, 0};
}

OsResult VsiOsFiles::read(int handle, void* data, std::size_t size) {
  VSILFILE* from = file(handle);
  if (from == nullptr) return OsResult{0, EBADF};
  const std::size_t got = VSIFReadL(data, 1, size, from);
  bytesRead_ += static_cast<std::int64_t>(got);
  return OsResult{static_cast<std::int64_t>(got), 0};
}

OsResult VsiOsFiles::seek(int handle, std::int64_t position) {
  VSILFILE* in = file(handle);
  if (in == nullptr) return OsResult{0, EBADF};
  if (position < 0 || VSIFSeekL(in, static_cast<vsi_l_offset>(position), SEEK_SET) != 0) {
    return OsResult{0, EINVAL};
  }
  return OsResult{position, 0};
}

OsResult VsiOsFiles::close(int handle) {
  const auto found = files_.find(handle);
  if (found == files_.end()) return OsResult{0, EBADF};
  const int result = VSIFCloseL(found->second);
  files_.erase(found);
  return result == 0 ? OsResult{} : OsResult{0, EIO};
}

OsResult VsiOsFiles::isDirectory(const std::string& path) {
  VSIStatBufL info;
  if (VSIStatExL(path.c_str(), &info, VSI_STAT_NATURE_FLAG) != 0) return OsResult{0, 0};
  return OsResult{VSI_ISDIR(info.st_mode) ? 1 : 0, 0};
}

// Whatever VSI opens is read as a file.
OsResult VsiOsFiles::isDevice(int handle) { return file(handle) == nullptr ? OsResult{0, EBADF} : OsResult{}; }
OsResult VsiOsFiles::isTerminal(int handle) { return isDevice(handle); }

OsResult VsiOsFiles::exists(const std::string& path) {
  VSIStatBufL info;
  return OsResult{VSIStatExL(path.c_str(), &info, VSI_STAT_EXISTS_FLAG) == 0 ? 1 : 0, 0};
}

OsResult VsiOsFiles::create(const std::string&) { return refused(); }
OsResult VsiOsFiles::write(int, const void*, std::size_t) { return refused(); }
OsResult VsiOsFiles::cut(int, std::int64_t) { return refused(); }
OsResult VsiOsFiles::remove(const std::string&) { return refused(); }
OsResult VsiOsFiles::identifyPath(const std::string&, FileIdentity&) { return notSupported(); }
OsResult VsiOsFiles::identifyHandle(int, FileIdentity&) { return notSupported(); }
OsResult VsiOsFiles::renameNoReplace(const std::string&, const std::string&) { return refused(); }
OsResult VsiOsFiles::followLinks(const std::string&, std::string&) { return notSupported(); }
OsResult VsiOsFiles::regularFileMode(const std::string&) { return notSupported(); }
OsResult VsiOsFiles::mayWrite(const std::string&) { return OsResult{0, 0}; }
OsResult VsiOsFiles::setPermissions(int, std::uint32_t) { return refused(); }
OsResult VsiOsFiles::replace(const std::string&, const std::string&) { return refused(); }
OsResult VsiOsFiles::startPrinter() { return notSupported(); }

}  // namespace vnt::gdal
