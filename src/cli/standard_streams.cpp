#include "cli/standard_streams.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace vnt::cli {

void HandleStream::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool HandleStream::isTerminal() const { return ::isatty(handle_) == 1; }

int HandleStream::columns() const {
  winsize size{};
  if (::ioctl(handle_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace vnt::cli
