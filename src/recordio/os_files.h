// The platform layer under the record layer: files and devices by handle,
// and the two operations on names (the existence test and the rename). No
// other part of the program calls the operating system's file services, so
// that tests can put one fake in its place and provoke every failure
// (tests/support).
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

// What makes a file itself whatever its name: two names of one file (hard
// or symbolic links) and a handle open on it give the same identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  bool operator==(const FileIdentity&) const = default;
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

  // value 1 when the path names a directory, 0 when it names anything else
  // or nothing.
  virtual OsResult isDirectory(const std::string& path) = 0;
  // value 1 when the handle is a character device (terminal, null device, ...).
  virtual OsResult isDevice(int handle) = 0;
  // value 1 when the handle is a terminal, where a person may watch what is
  // written (also a serial line: what is at its other end is not known).
  virtual OsResult isTerminal(int handle) = 0;

  // The identity of the file a path leads to (links followed), and of the
  // file open on a handle.
  virtual OsResult identifyPath(const std::string& path, FileIdentity& identity) = 0;
  virtual OsResult identifyHandle(int handle, FileIdentity& identity) = 0;

  // value 1 when anything of this name exists, 0 when the name (or a
  // directory on its path) is not there; an error when it cannot be told,
  // so that a caller never takes "cannot tell" for "not there".
  virtual OsResult exists(const std::string& path) = 0;
  // Renames `from` to `to` without ever replacing an existing `to`, also when
  // another process creates it meanwhile; an error when nothing was renamed.
  virtual OsResult renameNoReplace(const std::string& from, const std::string& to) = 0;

  // What replacing a file by a new one needs. The path a name leads to once
  // the symbolic links it is (its last component) are followed, one after
  // the other: the name itself when it is no link; a link that leads
  // nowhere gives the path it names.
  virtual OsResult followLinks(const std::string& path, std::string& target) = 0;
  // value: the permission bits (07777) of the regular file a path leads to;
  // -1 when it leads to something else (a directory, a device, a pipe); an
  // error (ENOENT) when it leads nowhere.
  virtual OsResult regularFileMode(const std::string& path) = 0;
  // value 1 when this process may write the file a path leads to, 0 when
  // it may not.
  virtual OsResult mayWrite(const std::string& path) = 0;
  // Gives the file open on a handle these permission bits.
  virtual OsResult setPermissions(int handle, std::uint32_t permissions) = 0;
  // Renames `from` to `to` in one step, replacing a file `to`: at no moment
  // is there no file of that name.
  virtual OsResult replace(const std::string& from, const std::string& to) = 0;

  // Starts the print spooler and returns a handle that feeds its input.
  // Closing the handle ends the job (and waits for the spooler).
  virtual OsResult startPrinter() = 0;
};

// The POSIX implementation.
std::unique_ptr<OsFiles> makePosixOsFiles();

// Puts the null device on each of the standard handles (input, output,
// error) that the program was started without, so that no file it opens
// later takes that handle's number: the data file would otherwise receive
// the dialogue or a failure report, or be read as the answers. Called first
// thing at program start; false when a closed handle cannot be filled.
bool fillClosedStandardHandles();

}  // namespace vnt
