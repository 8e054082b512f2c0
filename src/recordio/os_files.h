// The platform layer under the record layer: files and devices by handle.
// The record layer never calls the operating system itself, so that tests can
// put a fake in its place and provoke every failure (tests/support).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vnt {

// The outcome of one platform call: a value (a handle, a byte count, a
// position) or an errno-style error number (0 when the call succeeded).
struct OsResult {
  std::int64_t value = 0;
  int error = 0;
  bool ok() const { return error == 0; }
};

class OsFiles {
 public:
  enum class Access { readWrite, readOnly, writeOnly };

  virtual ~OsFiles() = default;

  // Opens an existing file with the given access; value is the handle.
  virtual OsResult open(const std::string& path, Access access) = 0;
  // Creates a new, empty file for reading and writing; value is the handle.
  virtual OsResult create(const std::string& path) = 0;
  // Reads up to `size` bytes; value is the count, 0 at the end of the file.
  virtual OsResult read(int handle, void* data, std::size_t size) = 0;
  // Writes up to `size` bytes; value is the count actually written.
  virtual OsResult write(int handle, const void* data, std::size_t size) = 0;
  // Moves to an absolute byte position.
  virtual OsResult seek(int handle, std::int64_t position) = 0;
  // Cuts the file at `size` bytes.
  virtual OsResult cut(int handle, std::int64_t size) = 0;
  virtual OsResult close(int handle) = 0;
  // Removes a file (not a directory) by its path.
  virtual OsResult remove(const std::string& path) = 0;

  virtual bool isDirectory(const std::string& path) = 0;
  // True when the handle is a character device (terminal, null device, ...).
  virtual bool isDevice(int handle) = 0;

  // Starts the print spooler and returns a handle that feeds its input.
  // Closing the handle ends the job (and waits for the spooler).
  virtual OsResult startPrinter() = 0;
};

// The POSIX implementation.
std::unique_ptr<OsFiles> makePosixOsFiles();

}  // namespace vnt
