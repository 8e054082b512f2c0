#include "screen/terminal_restore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace vnt {
namespace {

struct ChildResult {
  std::string written;
  int status = 0;
};

// Runs `body` in a child process whose restore sequence goes into a pipe.
ChildResult runChild(const std::function<void(int fd)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  ChildResult result;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.written.append(buffer, n);
  close(fds[0]);
  waitpid(pid, &result.status, 0);
  return result;
}

class SignalRestore : public ::testing::TestWithParam<int> {};

TEST_P(SignalRestore, PutsTheTerminalBackAndEndsAsTheSignalWould) {
  const int signal = GetParam();
  const ChildResult child = runChild([signal](int fd) {
    armTerminalRestore(fd);
    setTerminalOnAlternateScreen(true);
    raise(signal);
    _exit(99);  // not reached
  });
  EXPECT_EQ(child.written, "\x1b[?1049l\x1b[0m\x1b[?25h");
  ASSERT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(WTERMSIG(child.status), signal);
}

INSTANTIATE_TEST_SUITE_P(TerminalRestore, SignalRestore,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT));

TEST(TerminalRestore, OnTheNormalScreenOnlyColoursAndCursorAreReset) {
  const ChildResult child = runChild([](int fd) {
    armTerminalRestore(fd);
    setTerminalOnAlternateScreen(true);
    setTerminalOnAlternateScreen(false);
    raise(SIGTERM);
  });
  EXPECT_EQ(child.written, "\x1b[0m\x1b[?25h");
}

TEST(TerminalRestore, AnExitFromAnywhereRestoresToo) {
  const ChildResult child = runChild([](int fd) {
    armTerminalRestore(fd);
    std::exit(3);
  });
  EXPECT_EQ(child.written, "\x1b[0m\x1b[?25h");
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 3);
}

TEST(TerminalRestore, OnceDisarmedNothingIsWrittenAndSignalsActAsBefore) {
  const ChildResult child = runChild([](int fd) {
    armTerminalRestore(fd);
    disarmTerminalRestore();
    std::exit(0);
  });
  EXPECT_EQ(child.written, "");
  const ChildResult killed = runChild([](int fd) {
    armTerminalRestore(fd);
    disarmTerminalRestore();
    raise(SIGTERM);
  });
  EXPECT_EQ(killed.written, "");
  EXPECT_TRUE(WIFSIGNALED(killed.status));
}

// Ctrl-Z: the restore sequence, then a real stop; once continued the change
// is noted, once. A resize is noted once as well.
TEST(TerminalRestore, AStopGivesTheTerminalBackAndIsNotedWhenContinued) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setpgid(0, 0);  // a process group of its own, which a stop can stop
    armTerminalRestore(fds[1]);
    watchTerminalChanges();
    setTerminalOnAlternateScreen(true);
    raise(SIGTSTP);
    const bool continued = takeProgramContinued() && !takeProgramContinued() && takeTerminalGivenBack();
    raise(SIGWINCH);
    const bool resized = takeTerminalResized() && !takeTerminalResized();
    const char result = continued && resized ? 'Y' : 'N';
    if (write(fds[1], &result, 1) != 1) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  std::string written;
  char buffer[64];
  const ssize_t n = read(fds[0], buffer, sizeof buffer);
  if (n > 0) written.assign(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(written, "\x1b[?1049l\x1b[0m\x1b[?25h");
  kill(pid, SIGCONT);
  char result = 0;
  EXPECT_EQ(read(fds[0], &result, 1), 1);
  EXPECT_EQ(result, 'Y');
  close(fds[0]);
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalRestore, SequencesLeaveTheAlternateScreenOnlyWhenOnIt) {
  EXPECT_EQ(terminalRestoreSequence(false), "\x1b[0m\x1b[?25h");
  EXPECT_EQ(terminalRestoreSequence(true), "\x1b[?1049l\x1b[0m\x1b[?25h");
}

}  // namespace
}  // namespace vnt
