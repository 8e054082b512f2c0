#include "support/fake_os_files.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "recordio/record_layer.h"

namespace vnt::testing {

int FakeOsFiles::faultErrorFor(const std::string& call) {
  // An error each kind of call can give. For an open it must not be one the
  // record layer answers by trying on (an access refusal leads to the next
  // access mode), or the failed call would not end the run.
  static const std::map<std::string, int> errors = {
      {"open", EMFILE},    {"create", ENOSPC},      {"read", EIO},        {"write", ENOSPC},
      {"seek", EINVAL},    {"cut", EIO},            {"close", EIO},       {"isDirectory", EACCES},
      {"isDevice", EIO},   {"isTerminal", EIO},     {"exists", EACCES},   {"rename", EACCES},
      {"startPrinter", EAGAIN}, {"identifyPath", EACCES}, {"identifyHandle", EIO},
      {"followLinks", EACCES}, {"regularFileMode", EACCES}, {"mayWrite", EIO}, {"setPermissions", EPERM},
      {"replace", EACCES},
  };
  const auto found = errors.find(call);
  return found == errors.end() ? EIO : found->second;
}

int FakeOsFiles::injectedFault(const char* call, const std::string& what) {
  ++calls;
  callLog.push_back(std::string(call) + " " + what);
  return calls == failCall ? faultErrorFor(call) : 0;
}

bool FakeOsFiles::parentMissing(const std::string& path) const {
  const auto slash = path.rfind('/');
  return slash != std::string::npos && slash > 0 && files.count(path.substr(0, slash)) == 0;
}

std::string FakeOsFiles::resolved(const std::string& path) const {
  std::string target = path;
  for (int links = 0; links < 40; ++links) {
    const auto found = files.find(target);
    if (found == files.end() || found->second.linkTo.empty()) return target;
    target = found->second.linkTo;
  }
  return target;
}

FileIdentity FakeOsFiles::identityOf(const std::string& path) {
  return FileIdentity{1, std::hash<std::string>{}(path)};
}

void FakeOsFiles::addFiles(std::initializer_list<std::string> paths) {
  for (const std::string& path : paths) files[path];
}

void FakeOsFiles::addDirectories(std::initializer_list<std::string> paths) {
  for (const std::string& path : paths) files[path].directory = true;
}

std::set<std::string> FakeOsFiles::paths() const {
  std::set<std::string> all;
  for (const auto& [path, node] : files) all.insert(path);
  return all;
}

std::string FakeOsFiles::bytesOf(const std::string& path) const {
  const auto found = files.find(path);
  return found == files.end() ? std::string() : found->second.bytes;
}

OsResult FakeOsFiles::newHandle(Handle handle) {
  if (handles_.size() >= maxHandles) return OsResult{0, EMFILE};
  const int id = nextHandle_++;
  handles_[id] = std::move(handle);
  return OsResult{id, 0};
}

OsResult FakeOsFiles::open(const std::string& path, Access access) {
  if (const int fault = injectedFault("open", path)) return OsResult{0, fault};
  if (openError != 0) return OsResult{0, openError};
  const std::string target = resolved(path);
  const auto found = files.find(target);
  if (found == files.end()) return OsResult{0, ENOENT};
  const Node& node = found->second;
  if (node.directory && access != Access::readOnly) return OsResult{0, EISDIR};
  if (node.readOnly && access != Access::readOnly) return OsResult{0, EACCES};
  if (node.writeOnly && access != Access::writeOnly) return OsResult{0, EACCES};
  return newHandle(Handle{target, access, 0});
}

OsResult FakeOsFiles::create(const std::string& path) {
  if (const int fault = injectedFault("create", path)) return OsResult{0, fault};
  if (openError != 0) return OsResult{0, openError};
  if (files.count(path) != 0) return OsResult{0, EEXIST};
  // A path into a directory that does not exist cannot be created.
  if (parentMissing(path)) return OsResult{0, ENOENT};
  const OsResult handle = newHandle(Handle{path, Access::readWrite, 0});
  if (handle.ok()) files[path] = Node{};
  return handle;
}

OsResult FakeOsFiles::read(int id, void* data, std::size_t size) {
  if (const int fault = injectedFault("read", id)) return OsResult{0, fault};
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
  if (const int fault = injectedFault("write", id)) return OsResult{0, fault};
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
  if (const int fault = injectedFault("seek", id)) return OsResult{0, fault};
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.path.empty()) return OsResult{0, ESPIPE};
  found->second.position = static_cast<std::size_t>(position);
  return OsResult{position, 0};
}

OsResult FakeOsFiles::cut(int id, std::int64_t size) {
  if (const int fault = injectedFault("cut", id)) return OsResult{0, fault};
  ++cuts;
  if (cutError != 0) return OsResult{0, cutError};
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.path.empty()) return OsResult{0, EINVAL};
  if (found->second.access == Access::readOnly) return OsResult{0, EBADF};
  files[found->second.path].bytes.resize(static_cast<std::size_t>(size), '\0');
  return OsResult{};
}

OsResult FakeOsFiles::close(int id) {
  const int fault = injectedFault("close", id);
  const auto found = handles_.find(id);
  if (found == handles_.end()) return OsResult{0, EBADF};
  // As on POSIX, the handle is released even when the close reports an error.
  if (found->second.path.empty()) printerClosed = true;
  handles_.erase(found);
  if (fault != 0) return OsResult{0, fault};
  if (closeError != 0) return OsResult{0, closeError};
  return OsResult{};
}

OsResult FakeOsFiles::remove(const std::string& path) {
  if (const int fault = injectedFault("remove", path)) return OsResult{0, fault};
  const auto found = files.find(path);
  if (found == files.end()) return OsResult{0, ENOENT};
  if (found->second.directory) return OsResult{0, EISDIR};
  files.erase(found);
  return OsResult{};
}

OsResult FakeOsFiles::isDirectory(const std::string& path) {
  if (const int fault = injectedFault("isDirectory", path)) return OsResult{0, fault};
  const auto found = files.find(resolved(path));
  return OsResult{found != files.end() && found->second.directory ? 1 : 0, 0};
}

OsResult FakeOsFiles::identifyPath(const std::string& path, FileIdentity& identity) {
  if (const int fault = injectedFault("identifyPath", path)) return OsResult{0, fault};
  const std::string target = resolved(path);
  if (files.count(target) == 0) return OsResult{0, ENOENT};
  identity = identityOf(target);
  return OsResult{};
}

OsResult FakeOsFiles::identifyHandle(int id, FileIdentity& identity) {
  if (const int fault = injectedFault("identifyHandle", id)) return OsResult{0, fault};
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.path.empty()) return OsResult{0, EBADF};
  identity = identityOf(found->second.path);
  return OsResult{};
}

OsResult FakeOsFiles::isDevice(int id) {
  if (const int fault = injectedFault("isDevice", id)) return OsResult{0, fault};
  const auto found = handles_.find(id);
  if (found == handles_.end()) return OsResult{0, EBADF};
  if (found->second.path.empty()) return OsResult{1, 0};
  return OsResult{files[found->second.path].device ? 1 : 0, 0};
}

OsResult FakeOsFiles::isTerminal(int id) {
  if (const int fault = injectedFault("isTerminal", id)) return OsResult{0, fault};
  const auto found = handles_.find(id);
  if (found == handles_.end()) return OsResult{0, EBADF};
  if (found->second.path.empty()) return OsResult{0, 0};  // the printer's pipe
  return OsResult{files[found->second.path].terminal ? 1 : 0, 0};
}

OsResult FakeOsFiles::exists(const std::string& path) {
  if (const int fault = injectedFault("exists", path)) return OsResult{0, fault};
  existenceTests.push_back(path);
  if (existsError != 0) return OsResult{0, existsError};
  return OsResult{files.count(resolved(path)) != 0 ? 1 : 0, 0};
}

OsResult FakeOsFiles::renameNoReplace(const std::string& from, const std::string& to) {
  if (const int fault = injectedFault("rename", from + " " + to)) return OsResult{0, fault};
  renames.emplace_back(from, to);
  if (renameError != 0) return OsResult{0, renameError};
  const auto source = files.find(from);
  if (source == files.end() || parentMissing(to)) return OsResult{0, ENOENT};
  if (files.count(to) != 0) return OsResult{0, EEXIST};
  Node node = std::move(source->second);
  files.erase(source);
  files[to] = std::move(node);
  return OsResult{};
}

OsResult FakeOsFiles::followLinks(const std::string& path, std::string& target) {
  if (const int fault = injectedFault("followLinks", path)) return OsResult{0, fault};
  target = resolved(path);
  return OsResult{};
}

OsResult FakeOsFiles::regularFileMode(const std::string& path) {
  if (const int fault = injectedFault("regularFileMode", path)) return OsResult{0, fault};
  const auto found = files.find(resolved(path));
  if (found == files.end()) return OsResult{0, ENOENT};
  const Node& node = found->second;
  if (node.directory || node.device) return OsResult{-1, 0};
  return OsResult{node.permissions, 0};
}

OsResult FakeOsFiles::mayWrite(const std::string& path) {
  if (const int fault = injectedFault("mayWrite", path)) return OsResult{0, fault};
  const auto found = files.find(resolved(path));
  if (found == files.end()) return OsResult{0, ENOENT};
  return OsResult{found->second.readOnly || found->second.directory ? 0 : 1, 0};
}

OsResult FakeOsFiles::setPermissions(int id, std::uint32_t permissions) {
  if (const int fault = injectedFault("setPermissions", id)) return OsResult{0, fault};
  const auto found = handles_.find(id);
  if (found == handles_.end() || found->second.path.empty()) return OsResult{0, EBADF};
  files[found->second.path].permissions = permissions;
  return OsResult{};
}

OsResult FakeOsFiles::replace(const std::string& from, const std::string& to) {
  if (const int fault = injectedFault("replace", from + " " + to)) return OsResult{0, fault};
  replacements.emplace_back(from, to);
  if (renameError != 0) return OsResult{0, renameError};
  const auto source = files.find(from);
  if (source == files.end() || parentMissing(to)) return OsResult{0, ENOENT};
  const auto target = files.find(to);
  if (target != files.end() && target->second.directory) return OsResult{0, EISDIR};
  Node node = std::move(source->second);
  files.erase(source);
  files[to] = std::move(node);
  return OsResult{};
}

OsResult FakeOsFiles::startPrinter() {
  if (const int fault = injectedFault("startPrinter", "")) return OsResult{0, fault};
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
