#include "naming/name_platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vnt {

std::string platformPath(const char* name, int length) {
  std::string path;
  if (length <= 0) return path;
  const void* zero = std::memchr(name, '\0', static_cast<std::size_t>(length));
  std::size_t end = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - name)
                         : static_cast<std::size_t>(length);
  while (end > 0 && name[end - 1] == ' ') --end;
  path.assign(name, end);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

namespace {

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

class RealNamePlatform : public NamePlatform {
 public:
  bool exists(const std::string& path) override {
    if (path.empty()) return false;
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
  }

  bool renameNoReplace(const std::string& from, const std::string& to) override {
    if (from.empty() || to.empty()) return false;
    if (renameNoReplaceCall(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot rename without replacing: a hard link to the new
    // name fails when that name exists, so nothing is ever replaced.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
      ::unlink(to.c_str());  // keep the file under its old name only
      return false;
    }
    return true;
  }
};

NamePlatform* installed = nullptr;

}  // namespace

NamePlatform& realNamePlatform() {
  static RealNamePlatform real;
  return real;
}

NamePlatform& namePlatform() { return installed ? *installed : realNamePlatform(); }

void installNamePlatform(NamePlatform& platform) { installed = &platform; }

}  // namespace vnt
