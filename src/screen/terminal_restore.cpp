#include "screen/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace vnt {

namespace {

constexpr char restoreNormal[] = "\x1b[0m\x1b[?25h";
constexpr char restoreAlternate[] = "\x1b[?1049l\x1b[0m\x1b[?25h";

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int signalCount = sizeof handledSignals / sizeof handledSignals[0];

volatile sig_atomic_t armed = 0;
volatile sig_atomic_t onAlternate = 0;
volatile sig_atomic_t restoreFd = -1;
struct sigaction previousActions[signalCount];
std::terminate_handler previousTerminate = nullptr;
bool exitHookRegistered = false;

// Async-signal-safe: only write(2) on constant bytes.
void writeRestore() {
  if (!armed) return;
  armed = 0;
  const char* bytes = onAlternate ? restoreAlternate : restoreNormal;
  std::size_t left = (onAlternate ? sizeof restoreAlternate : sizeof restoreNormal) - 1;
  while (left > 0) {
    const ssize_t written = write(restoreFd, bytes, left);
    if (written <= 0) break;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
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

void disarmTerminalRestore() {
  if (!armed) return;
  armed = 0;
  for (int i = 0; i < signalCount; ++i)
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(handledSignals[i], &previousActions[i], nullptr);
  std::set_terminate(previousTerminate);
}

}  // namespace vnt
