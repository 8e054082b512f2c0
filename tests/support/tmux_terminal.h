// A real terminal emulator for tests: a detached tmux session of a given
// size running one program, whose cells can be read back with and without
// their colours. Tests that use it check for tmux first (haveTmux and
// VNT_REQUIRE_TOOL, support/required_tool.h).
#pragma once

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vnt::testing {

inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

inline std::string repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

class TmuxTerminal {
 public:
  // The program runs under a shell that reports how it ended and then waits,
  // so that the terminal can still be looked at afterwards (the shell itself
  // survives an interrupt of the program). Every terminal has a tmux server
  // of its own, named after `name`, the process and a count.
  TmuxTerminal(int columns, int rows, const std::string& program, const std::string& name = "vnt-screen-test")
      : tmux_("tmux -u -f /dev/null -L " + name + "-" + std::to_string(getpid()) + "-" +
              std::to_string(++instances) + " ") {
    commandOutput(tmux_ + "new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
        " -s demo \"trap : INT; " + program + "; s=\\$?; echo; echo EXITED \\$s; read x\"");
  }
  ~TmuxTerminal() { commandOutput(tmux_ + "kill-server >/dev/null 2>&1"); }

  std::string text() { return commandOutput(tmux_ + "capture-pane -t demo -p"); }
  std::string cells() { return commandOutput(tmux_ + "capture-pane -t demo -p -e"); }
  // Everything the terminal has shown: its history and the screen.
  std::string scrollback() { return commandOutput(tmux_ + "capture-pane -t demo -p -S -"); }
  std::string state(const std::string& format) {
    std::string s = commandOutput(tmux_ + "display-message -t demo -p '" + format + "'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void keys(const std::string& keys) { commandOutput(tmux_ + "send-keys -t demo " + keys); }
  // Makes the terminal this size, as a user resizing the window does.
  void resize(int columns, int rows) {
    commandOutput(tmux_ + "resize-window -t demo -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  // Waits until `row` of the screen (from 0) reads `text` exactly.
  bool waitForRow(int row, const std::string& text, int milliseconds = 10000) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
      const std::vector<std::string> shown = lines(this->text());
      if (row < static_cast<int>(shown.size()) && shown[static_cast<std::size_t>(row)] == text) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until a tmux format (see state) gives `value`.
  bool waitForState(const std::string& format, const std::string& value, int milliseconds = 10000) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
      if (state(format) == value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // From now on every byte the program writes to the terminal is appended
  // to the file `path`, by a process of its own that may lag behind the
  // screen (see waitForLogged).
  void logOutput(const std::string& path) {
    log_ = path;
    commandOutput(tmux_ + "pipe-pane -t demo -o 'cat >> " + path + "'");
  }
  // Waits until the log (see logOutput) holds `text`.
  bool waitForLogged(const std::string& text, int milliseconds = 10000) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
      std::ifstream in(log_, std::ios::binary);
      const std::string logged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (logged.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Sends a signal to the program (the shell's child in the pane).
  void signal(int number) { commandOutput("kill -" + std::to_string(number) + " " + programPid()); }
  // The process id of the program (the shell's child in the pane).
  std::string programPid() {
    std::string pid = commandOutput("ps -o pid= --ppid " + state("#{pane_pid}"));
    pid.erase(0, pid.find_first_not_of(' '));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
  }
  // Waits until the program is stopped (shown = true) or running.
  bool waitForProgramStopped(bool stopped = true, int milliseconds = 10000) {
    const std::string pid = programPid();
    for (int waited = 0; waited < milliseconds; waited += 50) {
      std::string status = commandOutput("ps -o stat= -p " + pid);
      status.erase(0, status.find_first_not_of(' '));
      if ((status.rfind('T', 0) == 0) == stopped) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Waits until the screen does (or does not) show `text`.
  bool waitFor(const std::string& text, bool shown = true, int milliseconds = 10000) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
      if ((this->text().find(text) != std::string::npos) == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  static inline int instances = 0;
  std::string tmux_;
  std::string log_;
};

// Terminal sizes for parameterised tests, named like 80x25.
struct TerminalSize {
  int columns;
  int rows;
};
inline std::string terminalSizeName(const TerminalSize& size) {
  return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

inline bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

}  // namespace vnt::testing
