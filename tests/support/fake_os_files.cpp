#include "support/fake_os_files.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "recordio/record_layer.h"

namespace vnt::testing {

OsResult FakeOsFiles::newHandle(Handle handle) {
  if (handles_.size() >= maxHandles) return OsResult{0, EMFILE};
  const int id = nextHandle_++;
  handles_[id] = std::move(handle);
  return OsResult{id, 0};
}

OsResult FakeOsFiles::open(const std::string& path, Access access) {
  if (openError != 0) return OsResult{0, openError};
  const auto found = files.find(path);
  if (found == files.end()) return OsResult{0, ENOENT};
  const Node& node = found->second;
  if (node.directory && access != Access::readOnly) return OsResult{0, EISDIR};
  if (node.readOnly && access != Access::readOnly) return OsResult{0, EACCES};
  if (node.writeOnly && access != Access::writeOnly) return OsResult{0, EACCES};
  return newHandle(Handle{path, access, 0});
}

OsResult FakeOsFiles::create(const std::string& path) {
  if (openError != 0) return OsResult{0, openError};
  if (files.count(path) != 0) return OsResult{0, EEXIST};
  // A path into a directory that does not exist cannot be created.
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && files.count(path.substr(0, slash)) == 0) {
    return OsResult{0, ENOENT};
  }
  const OsResult handle = newHandle(Handle{path, Access::readWrite, 0});
  if (handle.ok()) files[path] = Node{};
  return handle;
}

OsResult FakeOsFiles::read(int id, void* data, std::size_t size) {
  readSizes.push_back(size);
  if (readError != 0) return OsResult{0, readError};
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.path.empty() || found->second.access == Access::writeOnly) {
    return OsResult{0, EBADF};
  }
  Handle& handle = found->second;
  const std::string& bytes = files[handle.path].bytes;
  if (handle.position >= bytes.size()) return OsResult{0, 0};
  const std::size_t count = std::min(size, bytes.size() - handle.position);
  std::memcpy(data, bytes.data() + handle.position, count);
  handle.position += count;
  return OsResult{static_cast<std::int64_t>(count), 0};
}

OsResult FakeOsFiles::write(int id, const void* data, std::size_t size) {
  writeSizes.push_back(size);
  if (writeError != 0) return OsResult{0, writeError};
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.access == Access::readOnly) return OsResult{0, EBADF};
  std::size_t count = size;
  if (diskSpace) {
    if (*diskSpace == 0) return OsResult{0, ENOSPC};
    count = std::min(count, *diskSpace);
    *diskSpace -= count;
  }
  Handle& handle = found->second;
  const auto* in = static_cast<const char*>(data);
  if (handle.path.empty()) {
    printed.append(in, count);
    return OsResult{static_cast<std::int64_t>(count), 0};
  }
  std::string& bytes = files[handle.path].bytes;
  if (bytes.size() < handle.position + count) bytes.resize(handle.position + count, '\0');
  bytes.replace(handle.position, count, in, count);
  handle.position += count;
  return OsResult{static_cast<std::int64_t>(count), 0};
}

OsResult FakeOsFiles::seek(int id, std::int64_t position) {
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.path.empty()) return OsResult{0, ESPIPE};
  found->second.position = static_cast<std::size_t>(position);
  return OsResult{position, 0};
}

OsResult FakeOsFiles::cut(int id, std::int64_t size) {
  ++cuts;
  if (cutError != 0) return OsResult{0, cutError};
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.path.empty()) return OsResult{0, EINVAL};
  if (found->second.access == Access::readOnly) return OsResult{0, EBADF};
  files[found->second.path].bytes.resize(static_cast<std::size_t>(size), '\0');
  return OsResult{};
}

OsResult FakeOsFiles::close(int id) {
  const auto found = handles_.find(id);
  if (found == handles_.end()) return OsResult{0, EBADF};
  if (found->second.path.empty()) printerClosed = true;
  handles_.erase(found);
  if (closeError != 0) return OsResult{0, closeError};
  return OsResult{};
}

OsResult FakeOsFiles::remove(const std::string& path) {
  const auto found = files.find(path);
  if (found == files.end()) return OsResult{0, ENOENT};
  if (found->second.directory) return OsResult{0, EISDIR};
  files.erase(found);
  return OsResult{};
}

bool FakeOsFiles::isDirectory(const std::string& path) {
  const auto found = files.find(path);
  return found != files.end() && found->second.directory;
}

bool FakeOsFiles::isDevice(int id) {
  const auto found = handles_.find(id);
  if (found == handles_.end()) return false;
  if (found->second.path.empty()) return true;
  return files[found->second.path].device;
}

OsResult FakeOsFiles::startPrinter() {
  if (printerError != 0) return OsResult{0, printerError};
  return newHandle(Handle{"", Access::writeOnly, 0});
}

namespace {

FakeOsFiles& installFake() {
  auto fake = std::make_unique<FakeOsFiles>();
  FakeOsFiles& fs = *fake;
  resetRecordLayer(std::move(fake));
  return fs;
}

}  // namespace

FakeOsFixture::FakeOsFixture() : fs(installFake()) {}

FakeOsFixture::~FakeOsFixture() { resetRecordLayer(); }

}  // namespace vnt::testing
