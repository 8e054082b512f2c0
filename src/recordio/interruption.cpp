#include "recordio/interruption.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>

namespace vnt {
namespace {

constexpr int caughtSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int caughtCount = sizeof caughtSignals / sizeof caughtSignals[0];

// The process's own state, not a run's: a signal handler can reach nothing
// else, and the handlers belong to the process.
volatile sig_atomic_t noted = 0;  // the signal, 0 when none
int endedBy = 0;                  // the signal whose RunInterrupted was thrown
bool caught = false;
struct sigaction previousActions[caughtCount];

int indexOf(int signal) {
  for (int i = 0; i < caughtCount; ++i)
    if (caughtSignals[i] == signal) return i;
  return -1;
}

// Async-signal-safe: a flag, or, for a second signal, what the first would
// have done without us.
void onInterruption(int signal) {
  if (noted == 0) {
    noted = signal;
    return;
  }
  const int i = indexOf(signal);
  const struct sigaction& before = previousActions[i];
  if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
    before.sa_handler(signal);  // e.g. the terminal's restore; it ends the program itself
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  raise(signal);  // delivered when this handler returns
}

}  // namespace

void catchInterruptions() {
  if (caught) return;
  noted = 0;
  endedBy = 0;
  struct sigaction action {};
  action.sa_handler = onInterruption;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read waiting for a typed line or for a pipe returns, so
  // that the run ends without waiting for more input.
  action.sa_flags = 0;
  for (int i = 0; i < caughtCount; ++i) {
    sigaction(caughtSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler == SIG_IGN && !(previousActions[i].sa_flags & SA_SIGINFO)) continue;
    sigaction(caughtSignals[i], &action, nullptr);
  }
  caught = true;
}

void releaseInterruptions() {
  if (!caught) return;
  for (int i = 0; i < caughtCount; ++i) sigaction(caughtSignals[i], &previousActions[i], nullptr);
  caught = false;
  noted = 0;
}

void checkInterruption() {
  if (noted == 0 || endedBy != 0) return;
  endedBy = noted;
  throw RunInterrupted{endedBy};
}

bool waitForInput(int fd) {
  if (!caught) return true;
  // The signals stay blocked until ppoll lets them in while it waits: one
  // that comes after the check cannot be missed by the wait.
  sigset_t block{}, previous{};
  sigemptyset(&block);
  for (int s : caughtSignals) sigaddset(&block, s);
  sigaddset(&block, SIGCONT);
  sigaddset(&block, SIGWINCH);
  sigprocmask(SIG_BLOCK, &block, &previous);
  if (noted != 0 && endedBy == 0) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    checkInterruption();
  }
  pollfd wanted{fd, POLLIN, 0};
  const int ready = ppoll(&wanted, 1, nullptr, &previous);
  const int error = errno;
  // A signal that came while the input was ready anyway is delivered here.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  checkInterruption();
  if (ready < 0 && error == EINTR) return false;
  return true;
}

int interruptionThatEndedTheRun() { return endedBy; }

void endBySignal(int signal) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // A signal whose default is not to end the program does not get here.
  std::_Exit(128 + signal);
}

}  // namespace vnt
