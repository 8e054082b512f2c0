#include "screen/terminal_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace vnt {

namespace {

std::optional<CursorPosition> askCursorPosition() {
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return std::nullopt;
  termios saved{};
  if (tcgetattr(tty, &saved) != 0) {
    close(tty);
    return std::nullopt;
  }
  // No signal may end the program while the terminal's echo is off.
  sigset_t block{}, previous{};
  sigemptyset(&block);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&block, s);
  sigprocmask(SIG_BLOCK, &block, &previous);

  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  std::string answer;
  if (tcsetattr(tty, TCSANOW, &quiet) == 0) {
    constexpr char request[] = "\x1b[6n";
    if (write(tty, request, sizeof request - 1) == static_cast<ssize_t>(sizeof request - 1)) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      while (answer.size() < 64 && (answer.empty() || answer.back() != 'R')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{tty, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[32];
        const ssize_t got = read(tty, buffer, sizeof buffer);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
      }
    }
    tcsetattr(tty, TCSANOW, &saved);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  close(tty);
  return parseCursorReport(answer);
}

}  // namespace

std::optional<CursorPosition> parseCursorReport(std::string_view answer) {
  std::optional<CursorPosition> found;
  for (std::size_t start = answer.find("\x1b["); start != std::string_view::npos;
       start = answer.find("\x1b[", start + 1)) {
    int numbers[2] = {0, 0};
    int which = 0;
    bool digits = false;
    std::size_t i = start + 2;
    for (; i < answer.size(); ++i) {
      const char c = answer[i];
      if (c >= '0' && c <= '9' && numbers[which] < 10000) {
        numbers[which] = numbers[which] * 10 + (c - '0');
        digits = true;
      } else if (c == ';' && which == 0 && digits) {
        which = 1;
        digits = false;
      } else {
        break;
      }
    }
    if (i < answer.size() && answer[i] == 'R' && which == 1 && digits && numbers[0] >= 1 &&
        numbers[1] >= 1)
      found = CursorPosition{numbers[0] - 1, numbers[1] - 1};
  }
  return found;
}

TerminalGeometry probeTerminal(int outputFd) {
  TerminalGeometry geometry;
  winsize size{};
  if (ioctl(outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    geometry.rows = size.ws_row;
    geometry.columns = size.ws_col;
  }
  if (const auto at = askCursorPosition()) {
    geometry.cursorRow = std::min(at->row, geometry.rows - 1);
    geometry.cursorColumn = std::min(at->column, geometry.columns - 1);
  } else {
    geometry.cursorRow = geometry.rows - 1;
    geometry.cursorColumn = 0;
  }
  return geometry;
}

}  // namespace vnt
