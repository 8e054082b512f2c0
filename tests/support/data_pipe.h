// A data file that is a named pipe: the test writes into it and keeps it
// open, so that the program reading it waits for more once it has taken
// what was written (a conversion held in its middle). Header-only.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace vnt::testing {

class DataPipe {
 public:
  explicit DataPipe(const std::filesystem::path& path) {
    // Opened for reading too, so that neither end waits for the other.
    if (::mkfifo(path.c_str(), 0600) == 0) fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  }
  ~DataPipe() {
    if (fd_ >= 0) ::close(fd_);
  }
  DataPipe(const DataPipe&) = delete;
  DataPipe& operator=(const DataPipe&) = delete;

  bool ok() const { return fd_ >= 0; }
  bool write(const std::string& bytes) {
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Waits until the reader has taken every byte written.
  bool drained(int milliseconds = 10000) const {
    for (int waited = 0; waited < milliseconds; waited += 10) {
      int unread = 0;
      if (::ioctl(fd_, FIONREAD, &unread) == 0 && unread == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  int fd_ = -1;
};

}  // namespace vnt::testing
