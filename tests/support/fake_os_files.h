// An in-memory OsFiles for tests: files are strings, and every failure the
// platform can report is one assignment away (a read error, no free handle,
// a full disk, ...). It also counts its calls and can fail exactly the N-th
// one, whatever it is, for sweeps over every call of a run.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "recordio/os_files.h"

namespace vnt::testing {

class FakeOsFiles : public OsFiles {
 public:
  struct Node {
    std::string bytes;
    bool readOnly = false;   // refuses read-write and write-only access
    bool writeOnly = false;  // refuses read-write and read-only access
    bool directory = false;
    bool device = false;     // a character device
    // Not empty: this name is a link to that path (opening it, testing its
    // existence or identity follows the link; renaming or removing it
    // renames or removes the link).
    std::string linkTo = {};
    bool terminal = false;   // a terminal (a device too)
    std::uint32_t permissions = 0644;
  };

  // The file system, by path.
  std::map<std::string, Node> files;

  // Faults: an errno value, 0 for none.
  int openError = 0;      // every open and create
  int readError = 0;      // every read
  int writeError = 0;     // every write
  int cutError = 0;       // every cut
  int closeError = 0;     // every close
  int printerError = 0;   // starting the printer (ENOENT: no spooler)
  // Bytes that may still be written before the disk is full (ENOSPC).
  std::optional<std::size_t> diskSpace;
  std::size_t maxHandles = 30;  // more open handles give EMFILE
  int existsError = 0;    // every existence test
  int renameError = 0;    // every rename, and every replacing rename

  // Every call of the interface is counted. When failCall is N > 0, the N-th
  // call (counting from 1) fails with an error that call can plausibly give
  // and does nothing else (a close still releases its handle, as on POSIX).
  std::size_t failCall = 0;
  std::size_t calls = 0;
  std::vector<std::string> callLog;  // each call's name and its path or handle

  // What happened.
  std::string printed;                  // bytes fed to the printer
  bool printerClosed = false;
  std::vector<std::size_t> readSizes;   // bytes asked for by each read
  std::vector<std::size_t> writeSizes;  // bytes handed over by each write
  int cuts = 0;
  std::vector<std::string> existenceTests;                    // paths tested
  std::vector<std::pair<std::string, std::string>> renames;  // asked for, done or not
  std::vector<std::pair<std::string, std::string>> replacements;  // asked for, done or not

  std::size_t openHandles() const { return handles_.size(); }

  // Empty files or directories of these names; the paths of everything there.
  void addFiles(std::initializer_list<std::string> paths);
  void addDirectories(std::initializer_list<std::string> paths);
  std::set<std::string> paths() const;
  // The bytes of a file, "" when there is none.
  std::string bytesOf(const std::string& path) const;

  OsResult open(const std::string& path, Access access) override;
  OsResult create(const std::string& path) override;
  OsResult read(int handle, void* data, std::size_t size) override;
  OsResult write(int handle, const void* data, std::size_t size) override;
  OsResult seek(int handle, std::int64_t position) override;
  OsResult cut(int handle, std::int64_t size) override;
  OsResult close(int handle) override;
  OsResult remove(const std::string& path) override;
  OsResult isDirectory(const std::string& path) override;
  OsResult isDevice(int handle) override;
  OsResult identifyPath(const std::string& path, FileIdentity& identity) override;
  OsResult identifyHandle(int handle, FileIdentity& identity) override;
  OsResult isTerminal(int handle) override;
  OsResult exists(const std::string& path) override;
  OsResult renameNoReplace(const std::string& from, const std::string& to) override;
  OsResult followLinks(const std::string& path, std::string& target) override;
  OsResult regularFileMode(const std::string& path) override;
  OsResult mayWrite(const std::string& path) override;
  OsResult setPermissions(int handle, std::uint32_t permissions) override;
  OsResult replace(const std::string& from, const std::string& to) override;
  OsResult startPrinter() override;

 private:
  // The error the failing call gives when it is a call of this name.
  static int faultErrorFor(const std::string& call);
  // Counts the call; its error when it is the one to fail, else 0.
  int injectedFault(const char* call, const std::string& what);
  int injectedFault(const char* call, int handle) { return injectedFault(call, std::to_string(handle)); }
  bool parentMissing(const std::string& path) const;
  // The path a link (or a chain of them) leads to; any other path as it is.
  std::string resolved(const std::string& path) const;
  // A file's identity: its path once links are followed.
  static FileIdentity identityOf(const std::string& path);

  struct Handle {
    std::string path;  // empty for the printer
    Access access = Access::readWrite;
    std::size_t position = 0;
  };
  OsResult newHandle(Handle handle);
  std::map<int, Handle> handles_;
  int nextHandle_ = 3;
};

// Puts a FakeOsFiles under the record layer for the fixture's lifetime and
// the real platform layer back afterwards.
class FakeOsFixture {
 public:
  FakeOsFixture();
  ~FakeOsFixture();
  FakeOsFixture(const FakeOsFixture&) = delete;
  FakeOsFixture& operator=(const FakeOsFixture&) = delete;
  FakeOsFiles& fs;
};

}  // namespace vnt::testing
