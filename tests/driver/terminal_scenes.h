// The scenes the terminal tests of the driver share: the dialogue's lines as
// a terminal shows them, finding them in the screen or the scrollback, a
// conversion held in its middle, and vntconv as a job of an interactive shell.
// Header-only.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/data_pipe.h"
#include "support/program_runner.h"
#include "support/tmux_terminal.h"
#include "support/vnt_fixture.h"

namespace vnt::testing {

inline const std::string menuPrompt = "        ANSWER 1, 2, 3, 4, 5, 6, 7, OR 8:";
inline const std::string outputPrompt = "(TO USE THE SAME ROOT NAME, JUST PRESS ENTER) :";
inline const std::string readingLine = ".....READING INPUT FILE";

// How a conversion to .CHR under the default name ends on the terminal.
inline const std::vector<std::string> closingLines = {
    menuPrompt + " 2",
    "",
    "GIVE A ROOT NAME FOR THE \".CHR\" OUTPUT FILE",
    outputPrompt,
    "",
    "THE VANTREL INPUT FILE WAS SAMPLE.VNT",
    "THE OUTPUT FILE IS SAMPLE.CHR",
    "NORMAL END OF PROGRAM",
    "",
    "",
    "EXITED 0"};

inline const std::vector<std::string> menuLines = {
    "DO YOU WANT TO CREATE:",
    "     1) A \".DAT\" FILE FOR GOLDEN SOFTWARE PROGRAMS,",
    "     2) A \".CHR\" FILE FOR INPUT TO THE BASIC PROGRAMS,",
    "     3) A \".CMN\" FILE FOR TELECOMMUNICATIONS,",
    "     4) A \".DIF\" FILE FOR INPUT TO LOTUS 1-2-3,",
    "     5) A \".EPA\" FILE FOR INPUT TO THE EPA PROGRAMS,",
    "     6) A \".KLD\" FILE FOR INPUT TO THE KELDOR PROGRAM,",
    "     7) A \".QNT\" FILE FOR INPUT TO THE QUINTA PROGRAM, OR",
    "     8) A \".DBF\" FILE FOR INPUT TO DBASE-III?"};

// Where `shown` holds `expected` as consecutive lines (the first place).
inline std::optional<std::size_t> findLines(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
  for (std::size_t start = 0; start + expected.size() <= shown.size(); ++start)
    if (std::equal(expected.begin(), expected.end(), shown.begin() + static_cast<long>(start))) return start;
  return std::nullopt;
}

inline ::testing::AssertionResult holdsLines(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
  if (findLines(shown, expected)) return ::testing::AssertionSuccess();
  std::size_t longest = 0;  // the most lines found in a row, for the message
  for (std::size_t start = 0; start < shown.size(); ++start) {
    std::size_t i = 0;
    while (i < expected.size() && start + i < shown.size() && shown[start + i] == expected[i]) ++i;
    longest = std::max(longest, i);
  }
  return ::testing::AssertionFailure() << "the lines are not there; at most the first " << longest
                                       << ", then not \"" << expected[longest] << "\"";
}

inline std::string dump(TmuxTerminal& terminal) { return "\nthe terminal's scrollback:\n" + terminal.scrollback(); }

inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Whether row `row` of the screen ends with `text`.
inline bool rowEndsWith(TmuxTerminal& terminal, std::size_t row, const std::string& text) {
  const std::vector<std::string> shown = lines(terminal.text());
  return row < shown.size() && shown[row].ends_with(text);
}

// Whether, after `fg` typed in the test shell, the question stands again on
// a line of its own: the last line shown is `prompt`, two lines under the
// shell's "vnt-shell> fg" (the shell wrote after the prompt).
inline bool askedAgainAfterFg(TmuxTerminal& terminal, const std::string& prompt) {
  std::vector<std::string> shown = lines(terminal.text());
  while (!shown.empty() && shown.back().empty()) shown.pop_back();
  return shown.size() >= 3 && shown.back() == prompt && shown[shown.size() - 3] == "vnt-shell> fg";
}

// A data file of 400 records as a pipe that holds back its second half.
class HeldConversion {
 public:
  explicit HeldConversion(const TempDir& dir) : pipe_(dir / "SAMPLE.VNT") {
    whole_ = readFileBytes(writeFixture(dir.path(), "WHOLE.VNT", sampleTable(7, 400)));
    ok_ = pipe_.ok() && pipe_.write(whole_.substr(0, whole_.size() / 2));
  }
  bool ok() const { return ok_; }
  // Waits until the program has read the first half: it waits for more with
  // the progress display up.
  bool halfRead() { return pipe_.drained(); }
  // Answers the menu (.CHR) and the output prompt (the default name) and
  // waits until the conversion is held at the middle of the file.
  bool convertUntilHeld(TmuxTerminal& terminal) {
    if (!terminal.waitFor(menuPrompt)) return false;
    terminal.keys("2 Enter");
    if (!terminal.waitFor(outputPrompt)) return false;
    terminal.keys("Enter");
    return halfRead();
  }
  bool deliverTheRest() { return pipe_.write(whole_.substr(whole_.size() / 2)); }

 private:
  DataPipe pipe_;
  std::string whole_;
  bool ok_ = false;
};

// vntconv started as a job of an interactive shell with job control, as a
// user starts it: a stop is reported by the shell, and fg brings it back.
class JobInAShell {
 public:
  explicit JobInAShell(const TempDir& dir, TerminalSize size = {80, 25})
      : terminal(size.columns, size.rows, "env PS1='vnt-shell> ' bash --norc --noprofile -i",
                 "terminal-behaviour-job") {
    started_ = terminal.waitFor("vnt-shell>");
    if (started_) terminal.keys("'" + vntconvIn(dir) + "' Enter");
  }
  ~JobInAShell() { terminal.keys("exit Enter"); }
  bool started() const { return started_; }
  // The job's process: the shell's child.
  std::string jobPid() {
    std::string pid = commandOutput("ps -o pid= --ppid " + terminal.programPid());
    pid.erase(0, pid.find_first_not_of(' '));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
  }
  // The shell's reports that a job stopped.
  std::size_t stops() {
    const std::string text = terminal.text();
    std::size_t count = 0;
    for (std::size_t at = text.find("Stopped"); at != std::string::npos; at = text.find("Stopped", at + 1)) ++count;
    return count;
  }

  TmuxTerminal terminal;

 private:
  bool started_ = false;
};

}  // namespace vnt::testing
