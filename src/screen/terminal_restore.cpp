#include "screen/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

namespace vnt {

namespace {

constexpr char restoreNormal[] = "\x1b[0m\x1b[?25h";
constexpr char restoreAlternate[] = "\x1b[?1049l\x1b[0m\x1b[?25h";

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int signalCount = sizeof handledSignals / sizeof handledSignals[0];

// Signals that leave the program running, watched once asked for.
constexpr int watchedSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int watchedCount = sizeof watchedSignals / sizeof watchedSignals[0];

// The process's own state, not a run's: the signal handlers, the terminate
// handler and the exit hook that give the terminal back can reach nothing
// else, and there is one terminal per process.
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t onAlternate = 0;
volatile sig_atomic_t restoreFd = -1;
// Counted by the handlers; the counts seen last are kept apart, so that a
// signal that comes while one is taken is not lost.
volatile sig_atomic_t resizes = 0;
volatile sig_atomic_t continuations = 0;
volatile sig_atomic_t givenBack = 0;
sig_atomic_t resizesSeen = 0;
sig_atomic_t continuationsSeen = 0;
sig_atomic_t givenBackSeen = 0;
// The keyboard's modes while it is held: set by normal code with the
// signals that use them blocked, read by the handlers.
volatile sig_atomic_t modesHeld = 0;
int modesFd = -1;
termios normalModes{};
termios heldModes{};
struct sigaction previousActions[signalCount];
struct sigaction previousWatched[watchedCount];
bool watching = false;
std::terminate_handler previousTerminate = nullptr;
bool exitHookRegistered = false;

// Async-signal-safe: only write(2) on constant bytes.
void writeRestoreBytes() {
  const char* bytes = onAlternate ? restoreAlternate : restoreNormal;
  std::size_t left = (onAlternate ? sizeof restoreAlternate : sizeof restoreNormal) - 1;
  while (left > 0) {
    const ssize_t written = write(restoreFd, bytes, left);
    if (written <= 0) break;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: tcsetattr.
void giveBackModes() {
  if (modesHeld) tcsetattr(modesFd, TCSANOW, &normalModes);
}

void writeRestore() {
  giveBackModes();
  if (!armed) return;
  armed = 0;
  writeRestoreBytes();
}

void onSignal(int signal) {
  writeRestore();
  // End the program as the signal would have: default action, sent again
  // (delivered when this handler returns).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  raise(signal);
}

// Ctrl-Z: the terminal as the user had it, then stop as SIGTSTP would; on
// continuing, the screen has to catch up.
void onStop(int) {
  const int savedErrno = errno;
  giveBackModes();
  if (armed) {
    writeRestoreBytes();
    givenBack = givenBack + 1;
  }
  struct sigaction dfl {}, mine {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t only{}, previous{};
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, &previous);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (modesHeld) tcsetattr(modesFd, TCSANOW, &heldModes);
  continuations = continuations + 1;
  errno = savedErrno;
}

void onContinue(int) { continuations = continuations + 1; }
void onResize(int) { resizes = resizes + 1; }

void onExit() { writeRestore(); }

[[noreturn]] void onTerminate() {
  writeRestore();
  if (previousTerminate) previousTerminate();
  std::abort();
}

}  // namespace

std::string_view terminalRestoreSequence(bool alternateScreen) {
  return alternateScreen ? std::string_view(restoreAlternate) : std::string_view(restoreNormal);
}

void armTerminalRestore(int fd) {
  if (armed) return;
  restoreFd = fd;
  onAlternate = 0;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < signalCount; ++i) {
    sigaction(handledSignals[i], nullptr, &previousActions[i]);
    // A signal the user's shell told us to ignore (nohup) stays ignored.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(handledSignals[i], &action, nullptr);
  }
  previousTerminate = std::set_terminate(onTerminate);
  if (!exitHookRegistered) {
    std::atexit(onExit);
    exitHookRegistered = true;
  }
  armed = 1;
}

void setTerminalOnAlternateScreen(bool alternateScreen) { onAlternate = alternateScreen ? 1 : 0; }

namespace {
// The handlers that read the modes wait while they are changed.
class ModeSignalsBlocked {
 public:
  ModeSignalsBlocked() {
    sigset_t block{};
    sigemptyset(&block);
    for (int s : handledSignals) sigaddset(&block, s);
    sigaddset(&block, SIGTSTP);
    sigprocmask(SIG_BLOCK, &block, &previous_);
  }
  ~ModeSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_{};
};
}  // namespace

void holdTerminalModes(int fd, const termios& normal, const termios& held) {
  const ModeSignalsBlocked blocked;
  modesFd = fd;
  normalModes = normal;
  heldModes = held;
  modesHeld = 1;
}

void releaseTerminalModes() {
  const ModeSignalsBlocked blocked;
  giveBackModes();
  modesHeld = 0;
}

void watchTerminalChanges() {
  if (watching) return;
  resizesSeen = resizes;
  continuationsSeen = continuations;
  givenBackSeen = givenBack;
  for (int i = 0; i < watchedCount; ++i) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    switch (watchedSignals[i]) {
      case SIGTSTP: action.sa_handler = onStop; break;
      // No SA_RESTART: a wait for a typed line ends, so that the prompt can
      // be shown again where the shell left the cursor.
      case SIGCONT: action.sa_handler = onContinue; break;
      default:
        action.sa_handler = onResize;
        action.sa_flags = SA_RESTART;
        break;
    }
    sigaction(watchedSignals[i], nullptr, &previousWatched[i]);
    // A stop the shell told us to ignore (no job control) stays ignored.
    if (watchedSignals[i] == SIGTSTP && previousWatched[i].sa_handler == SIG_IGN) continue;
    sigaction(watchedSignals[i], &action, nullptr);
  }
  watching = true;
}

namespace {
bool takeCount(const volatile sig_atomic_t& count, sig_atomic_t& seen) {
  const sig_atomic_t now = count;
  const bool changed = now != seen;
  seen = now;
  return changed;
}
}  // namespace

bool takeTerminalResized() { return takeCount(resizes, resizesSeen); }
bool takeProgramContinued() { return takeCount(continuations, continuationsSeen); }
bool takeTerminalGivenBack() { return takeCount(givenBack, givenBackSeen); }

void disarmTerminalRestore() {
  if (watching) {
    for (int i = 0; i < watchedCount; ++i) sigaction(watchedSignals[i], &previousWatched[i], nullptr);
    watching = false;
  }
  if (!armed) return;
  armed = 0;
  for (int i = 0; i < signalCount; ++i)
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(handledSignals[i], &previousActions[i], nullptr);
  std::set_terminate(previousTerminate);
}

}  // namespace vnt
