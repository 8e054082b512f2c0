// OsFiles on POSIX: plain file descriptors; the printer is the `lp` command
// fed through a pipe (started without a shell).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "recordio/interruption.h"
#include "recordio/os_files.h"

extern char** environ;

namespace vnt {
namespace {

OsResult failure() { return OsResult{0, errno == 0 ? EIO : errno}; }

// What stat tells about a path: its mode, or "not there" (value 0, no error)
// when the name or a directory on its path does not exist.
struct PathState {
  OsResult result;
  mode_t mode = 0;
};

PathState statPath(const std::string& path) {
  if (path.empty()) return PathState{};
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return PathState{OsResult{1, 0}, info.st_mode};
  if (errno == ENOENT || errno == ENOTDIR) return PathState{};
  return PathState{failure()};
}

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

// renameat2 with RENAME_NOREPLACE; -1 with errno set on failure.
int renameNoReplaceCall(const char* from, const char* to) {
#ifdef SYS_renameat2
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

class PosixOsFiles final : public OsFiles {
 public:
  ~PosixOsFiles() override {
    for (auto& [handle, pid] : printers_) {
      ::close(handle);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }

  OsResult open(const std::string& path, Access access) override {
    int flags = O_CLOEXEC | O_NOCTTY;
    switch (access) {
      case Access::readWrite: flags |= O_RDWR; break;
      case Access::readOnly: flags |= O_RDONLY; break;
      case Access::writeOnly: flags |= O_WRONLY; break;
    }
    // Opened without blocking so that a serial line without carrier cannot
    // hang the open; ordinary blocking behaviour is restored at once. A named
    // pipe is the exception: its reader waits for a writer, instead of
    // finding the pipe ended before anything was sent.
    if (!S_ISFIFO(statPath(path).mode)) flags |= O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return failure();
    const int current = ::fcntl(fd, F_GETFL);
    if (current >= 0) ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    return OsResult{fd, 0};
  }

  OsResult create(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_CLOEXEC | O_NOCTTY | O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return failure();
    return OsResult{fd, 0};
  }

  OsResult read(int handle, void* data, std::size_t size) override {
    for (;;) {
      // A pipe that delivers no more must not keep an interrupted run (nor
      // a terminal that changed meanwhile from being drawn again).
      if (!isRegularFile(handle) && !waitForInput(handle)) continue;
      const ssize_t n = ::read(handle, data, size);
      if (n >= 0) return OsResult{n, 0};
      if (errno != EINTR) return failure();
      checkInterruption();
    }
  }

  OsResult write(int handle, const void* data, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::write(handle, data, size);
      if (n >= 0) return OsResult{n, 0};
      if (errno != EINTR) return failure();
    }
  }

  OsResult seek(int handle, std::int64_t position) override {
    const off_t at = ::lseek(handle, static_cast<off_t>(position), SEEK_SET);
    if (at < 0) return failure();
    return OsResult{at, 0};
  }

  OsResult cut(int handle, std::int64_t size) override {
    if (::ftruncate(handle, static_cast<off_t>(size)) != 0) return failure();
    return OsResult{};
  }

  OsResult close(int handle) override {
    regularFiles_.erase(handle);
    const int rc = ::close(handle);
    const OsResult closed = rc == 0 ? OsResult{} : failure();
    const auto printer = printers_.find(handle);
    if (printer == printers_.end()) return closed;
    const pid_t pid = printer->second;
    printers_.erase(printer);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return failure();
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return OsResult{0, EIO};
    return closed;
  }

  OsResult remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return failure();
    return OsResult{};
  }

  OsResult isDirectory(const std::string& path) override {
    const PathState state = statPath(path);
    if (!state.result.ok()) return state.result;
    return OsResult{S_ISDIR(state.mode) ? 1 : 0, 0};
  }

  OsResult isDevice(int handle) override {
    struct stat info {};
    if (::fstat(handle, &info) != 0) return failure();
    return OsResult{S_ISCHR(info.st_mode) ? 1 : 0, 0};
  }

  OsResult identifyPath(const std::string& path, FileIdentity& identity) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return failure();
    identity = identityOf(info);
    return OsResult{};
  }

  OsResult identifyHandle(int handle, FileIdentity& identity) override {
    struct stat info {};
    if (::fstat(handle, &info) != 0) return failure();
    identity = identityOf(info);
    return OsResult{};
  }

  OsResult isTerminal(int handle) override {
    if (::isatty(handle) == 1) return OsResult{1, 0};
    if (errno == ENOTTY || errno == EINVAL) return OsResult{0, 0};
    return failure();
  }

  OsResult exists(const std::string& path) override { return statPath(path).result; }

  OsResult renameNoReplace(const std::string& from, const std::string& to) override {
    if (from.empty() || to.empty()) return OsResult{0, ENOENT};
    if (renameNoReplaceCall(from.c_str(), to.c_str()) == 0) return OsResult{};
    if (errno != EINVAL && errno != ENOSYS) return failure();
    // The file system cannot rename without replacing: a hard link to the new
    // name fails when that name exists, so nothing is ever replaced.
    if (::link(from.c_str(), to.c_str()) != 0) return failure();
    if (::unlink(from.c_str()) != 0) {
      const OsResult refused = failure();
      ::unlink(to.c_str());  // keep the file under its old name only
      return refused;
    }
    return OsResult{};
  }

  OsResult followLinks(const std::string& path, std::string& target) override {
    target = path;
    // As many links as the system itself follows in one path.
    for (int links = 0; links < 40; ++links) {
      struct stat info {};
      if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return OsResult{};  // leads nowhere: this path
        return failure();
      }
      if (!S_ISLNK(info.st_mode)) return OsResult{};
      std::string named(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256), '\0');
      const ssize_t length = ::readlink(target.c_str(), named.data(), named.size());
      if (length < 0) return failure();
      named.resize(static_cast<std::size_t>(length));
      // A relative link names a path from the link's own directory.
      const auto slash = target.rfind('/');
      if (!named.empty() && named.front() != '/' && slash != std::string::npos)
        named = target.substr(0, slash + 1) + named;
      target = named;
    }
    return OsResult{0, ELOOP};
  }

  OsResult regularFileMode(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return failure();
    if (!S_ISREG(info.st_mode)) return OsResult{-1, 0};
    return OsResult{info.st_mode & 07777, 0};
  }

  OsResult mayWrite(const std::string& path) override {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return OsResult{1, 0};
    if (errno == EACCES || errno == EROFS || errno == ETXTBSY) return OsResult{0, 0};
    return failure();
  }

  OsResult setPermissions(int handle, std::uint32_t permissions) override {
    if (::fchmod(handle, static_cast<mode_t>(permissions)) != 0) return failure();
    return OsResult{};
  }

  OsResult replace(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return failure();
    return OsResult{};
  }

  OsResult startPrinter() override {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return failure();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // The spooler's job number would land on our console; it is not wanted.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "lp";
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (rc != 0) {
      ::close(ends[1]);
      return OsResult{0, rc};
    }
    // A spooler that stops early must give a write error, not end us.
    ::signal(SIGPIPE, SIG_IGN);
    printers_[ends[1]] = pid;
    return OsResult{ends[1], 0};
  }

 private:
  // Whether a handle is a regular file, whose reads never wait; asked once.
  bool isRegularFile(int handle) {
    const auto known = regularFiles_.find(handle);
    if (known != regularFiles_.end()) return known->second;
    struct stat info {};
    const bool regular = ::fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
    regularFiles_[handle] = regular;
    return regular;
  }

  std::map<int, pid_t> printers_;
  std::map<int, bool> regularFiles_;
};

}  // namespace

std::unique_ptr<OsFiles> makePosixOsFiles() { return std::make_unique<PosixOsFiles>(); }

bool fillClosedStandardHandles() {
  // In ascending order: with the lower handles open, the open takes the
  // lowest free number, which is the closed handle's own.
  for (int handle = STDIN_FILENO; handle <= STDERR_FILENO; ++handle) {
    if (::fcntl(handle, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", handle == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened == handle) continue;
    if (opened >= 0) ::close(opened);
    return false;
  }
  return true;
}

}  // namespace vnt
