#include "naming/name_platform.h"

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

}  // namespace vnt
