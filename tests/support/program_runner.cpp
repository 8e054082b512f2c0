#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/dialogue_texts.h"
#include "support/format_rules.h"

extern char** environ;

namespace vnt::testing {
namespace {

void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool isClosed(const std::vector<int>& closedHandles, int handle) {
  return std::find(closedHandles.begin(), closedHandles.end(), handle) != closedHandles.end();
}

// A started program and the parent's ends of its three standard handles
// (-1 for a handle the program was started without).
struct Spawned {
  pid_t pid = 0;
  int in = -1;
  int out = -1;
  int err = -1;
};

// Starts `program` in `workDir` with pipes for its standard handles, except
// those named in `closedHandles`, which it starts without.
Spawned spawnWithPipes(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& workDir, const std::vector<int>& closedHandles) {
  // A program that ends before reading all its answers must not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
  int inPipe[2], outPipe[2], errPipe[2];
  if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
      ::pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int childEnds[3] = {inPipe[0], outPipe[1], errPipe[1]};
  for (int handle = 0; handle < 3; ++handle) {
    if (isClosed(closedHandles, handle)) {
      posix_spawn_file_actions_addclose(&actions, handle);
    } else {
      posix_spawn_file_actions_adddup2(&actions, childEnds[handle], handle);
    }
  }
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

  std::vector<std::string> argvStrings{program};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  Spawned spawned;
  const int started = posix_spawn(&spawned.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  spawned.in = inPipe[1];
  spawned.out = outPipe[0];
  spawned.err = errPipe[0];
  int* const parentEnds[3] = {&spawned.in, &spawned.out, &spawned.err};
  for (int handle = 0; handle < 3; ++handle) {
    if (isClosed(closedHandles, handle)) closeIfOpen(*parentEnds[handle]);
  }
  if (started != 0) {
    closeIfOpen(spawned.in);
    closeIfOpen(spawned.out);
    closeIfOpen(spawned.err);
    throw std::runtime_error("cannot start " + program);
  }
  return spawned;
}

// Waits for the program's end until the deadline, then kills it.
int waitForEnd(pid_t pid, std::chrono::steady_clock::time_point deadline, bool& timedOut) {
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      timedOut = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    ::usleep(5000);
  }
  return status;
}

}  // namespace

ProgramRun runBuiltProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input, const std::filesystem::path& workDir,
                           const RunOptions& options) {
  const Spawned spawned = spawnWithPipes(program, arguments, workDir, options.closedHandles);
  const pid_t pid = spawned.pid;

  ProgramRun run;
  int inFd = spawned.in, outFd = spawned.out, errFd = spawned.err;
  if (inFd >= 0) ::fcntl(inFd, F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (input.empty()) closeIfOpen(inFd);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);

  while (outFd >= 0 || errFd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[3];
    int count = 0;
    if (outFd >= 0) fds[count++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[count++] = {errFd, POLLIN, 0};
    if (inFd >= 0) fds[count++] = {inFd, POLLOUT, 0};
    if (::poll(fds, count, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd) {
        const ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN) closeIfOpen(inFd);
        if (written == input.size()) closeIfOpen(inFd);
        continue;
      }
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      std::string& target = fds[i].fd == outFd ? run.out : run.err;
      if (n > 0) {
        target.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        if (fds[i].fd == outFd) closeIfOpen(outFd); else closeIfOpen(errFd);
      }
    }
  }
  closeIfOpen(inFd);
  closeIfOpen(outFd);
  closeIfOpen(errFd);

  const int status = waitForEnd(pid, deadline, run.timedOut);
  run.exitStatus = (!run.timedOut && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  run.endingSignal = (!run.timedOut && WIFSIGNALED(status)) ? WTERMSIG(status) : 0;
  return run;
}

std::string builtProgramsDir() {
  const char* dir = std::getenv("VNT_PROGRAMS_DIR");
  return dir != nullptr && *dir != '\0' ? dir : VNT_BUILD_DIR;
}

ProgramRun runVntconv(const std::vector<std::string>& arguments, const std::string& input,
                      const std::filesystem::path& workDir, const RunOptions& options) {
  ProgramRun run = runBuiltProgram(vntconvPath(), arguments, input, workDir, options);
  // Only a file: a device output (CON, NUL, ...) has no bytes to look at.
  const std::string output = namedOutputFile(run.out);
  if (run.exitStatus == 0 && !output.empty() && std::filesystem::is_regular_file(workDir / output)) {
    const std::string faults = outputFormatFaults(output, readFileBytes(workDir / output));
    if (!faults.empty()) ADD_FAILURE() << output << " breaks its format's rules:\n" << faults;
  }
  return run;
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& workDir) {
  const Spawned spawned = spawnWithPipes(program, arguments, workDir, {});
  pid_ = spawned.pid;
  in_ = spawned.in;
  out_ = spawned.out;
  err_ = spawned.err;
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  closeIfOpen(in_);
  closeIfOpen(out_);
  closeIfOpen(err_);
}

void RunningProgram::type(const std::string& text) {
  std::size_t written = 0;
  while (in_ >= 0 && written < text.size()) {
    const ssize_t n = ::write(in_, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
}

bool RunningProgram::collect(int milliseconds) {
  pollfd fds[2];
  int count = 0;
  if (out_ >= 0) fds[count++] = {out_, POLLIN, 0};
  if (err_ >= 0) fds[count++] = {err_, POLLIN, 0};
  if (count == 0) return false;
  if (::poll(fds, count, milliseconds) <= 0) return true;
  for (int i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    char buffer[65536];
    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
    const bool isOut = fds[i].fd == out_;
    if (n > 0) {
      (isOut ? run_.out : run_.err).append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      closeIfOpen(isOut ? out_ : err_);
    }
  }
  return true;
}

bool RunningProgram::waitForOutput(const std::string& text, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (run_.out.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !collect(50)) return false;
  }
  return true;
}

void RunningProgram::signal(int number) {
  if (pid_ > 0) ::kill(pid_, number);
}

ProgramRun RunningProgram::finish(int timeoutSeconds) {
  closeIfOpen(in_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (collect(50)) {
    if (std::chrono::steady_clock::now() > deadline) {
      run_.timedOut = true;
      ::kill(pid_, SIGKILL);
      break;
    }
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  run_.exitStatus = (!run_.timedOut && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  run_.endingSignal = (!run_.timedOut && WIFSIGNALED(status)) ? WTERMSIG(status) : 0;
  return run_;
}

std::string readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vnt-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vnt::testing
