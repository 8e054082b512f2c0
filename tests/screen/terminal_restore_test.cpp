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

TEST(TerminalRestore, SequencesLeaveTheAlternateScreenOnlyWhenOnIt) {
  EXPECT_EQ(terminalRestoreSequence(false), "\x1b[0m\x1b[?25h");
  EXPECT_EQ(terminalRestoreSequence(true), "\x1b[?1049l\x1b[0m\x1b[?25h");
}

}  // namespace
}  // namespace vnt
