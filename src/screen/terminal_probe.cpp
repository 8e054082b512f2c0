#include "screen/terminal_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "screen/terminal_restore.h"

namespace vnt {

namespace {

struct CursorQuery {
  std::optional<CursorPosition> at;
  std::string typed;         // what else was read meanwhile
  bool inputIsTerminal = false;  // standard input is this terminal
};

// Whether standard input is the terminal the output goes to (the
// controlling terminal opened as /dev/tty does not tell which one it is).
bool isStandardInput(int outputFd) {
  struct stat input {}, terminal {};
  return isatty(STDIN_FILENO) == 1 && fstat(STDIN_FILENO, &input) == 0 && fstat(outputFd, &terminal) == 0 &&
         input.st_rdev == terminal.st_rdev;
}

CursorQuery askCursorPosition(int outputFd) {
  CursorQuery query;
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return query;
  termios saved{};
  if (tcgetattr(tty, &saved) != 0) {
    close(tty);
    return query;
  }
  query.inputIsTerminal = isStandardInput(outputFd);
  // No signal may end or stop the program, or cut the wait short, while the
  // terminal's echo is off; they are dealt with afterwards.
  sigset_t block{}, previous{};
  sigemptyset(&block);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&block, s);
  sigprocmask(SIG_BLOCK, &block, &previous);

  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  std::string answer;
  if (tcsetattr(tty, TCSANOW, &quiet) == 0) {
    constexpr char request[] = "\x1b[6n";
    if (write(tty, request, sizeof request - 1) == static_cast<ssize_t>(sizeof request - 1)) {
      // Keys typed ahead come first (whole lines and the start of one); the
      // answer follows them.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      while (answer.size() < 4096 && !parseCursorReport(answer)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{tty, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[256];
        const ssize_t got = read(tty, buffer, sizeof buffer);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
      }
    }
    tcsetattr(tty, TCSANOW, &saved);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  close(tty);
  query.at = takeCursorReport(answer);
  query.typed = std::move(answer);
  return query;
}

// Where the last complete answer starts in `bytes`, its length, and the
// position it gives.
struct FoundReport {
  std::size_t start = 0;
  std::size_t length = 0;
  CursorPosition at;
};

std::optional<FoundReport> findCursorReport(std::string_view answer) {
  std::optional<FoundReport> found;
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
      found = FoundReport{start, i + 1 - start, CursorPosition{numbers[0] - 1, numbers[1] - 1}};
  }
  return found;
}

}  // namespace

std::optional<CursorPosition> parseCursorReport(std::string_view answer) {
  if (const auto found = findCursorReport(answer)) return found->at;
  return std::nullopt;
}

std::optional<CursorPosition> takeCursorReport(std::string& bytes) {
  const auto found = findCursorReport(bytes);
  if (!found) return std::nullopt;
  bytes.erase(found->start, found->length);
  return found->at;
}

HeldKeyboard::HeldKeyboard(int inputFd) {
  termios normal{};
  if (isatty(inputFd) != 1 || tcgetattr(inputFd, &normal) != 0) return;
  termios held = normal;
  held.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  held.c_cc[VMIN] = 0;
  held.c_cc[VTIME] = 0;
  // Noted before the change: a stop or an end that comes between gives the
  // normal modes back.
  holdTerminalModes(inputFd, normal, held);
  if (tcsetattr(inputFd, TCSANOW, &held) != 0) {
    releaseTerminalModes();
    return;
  }
  fd_ = inputFd;
}

HeldKeyboard::~HeldKeyboard() {
  if (fd_ < 0) return;
  releaseTerminalModes();
}

std::string HeldKeyboard::take() {
  std::string typed;
  if (fd_ < 0) return typed;
  char buffer[256];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      typed.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return typed;
    }
  }
}

TerminalMeasure measureTerminal(int outputFd) {
  TerminalMeasure measure;
  TerminalGeometry& geometry = measure.geometry;
  winsize size{};
  if (ioctl(outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    geometry.rows = size.ws_row;
    geometry.columns = size.ws_col;
  }
  geometry.cursorRow = geometry.rows - 1;
  geometry.cursorColumn = 0;
  geometry.cursorKnown = false;
  if (!TerminalRenderer::canShow(geometry)) return measure;
  CursorQuery query = askCursorPosition(outputFd);
  if (query.at) {
    geometry.cursorKnown = true;
    geometry.cursorRow = std::min(query.at->row, geometry.rows - 1);
    geometry.cursorColumn = std::min(query.at->column, geometry.columns - 1);
  }
  if (query.inputIsTerminal) measure.typedAhead = std::move(query.typed);
  return measure;
}

}  // namespace vnt
