// Runs a built program (vntconv, vntmake) as a user would from a script:
// arguments, answers on standard input, standard output and error captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vnt::testing {

struct ProgramRun {
  int exitStatus = -1;   // -1 when the program was killed or did not end
  int endingSignal = 0;  // the signal that ended it, 0 when it exited
  bool timedOut = false;
  std::string out;
  std::string err;
};

// How the program is started besides its arguments and input.
struct RunOptions {
  int timeoutSeconds = 30;
  // Standard handles (0, 1, 2) the program starts without, as a scheduler
  // or a daemon may start it; the others are pipes to the test.
  std::vector<int> closedHandles;
};

// The build tree whose vntconv and vntmake the tests run: VNT_PROGRAMS_DIR
// when it is set, else the tree the test program was built in. make test
// builds the programs that run vntconv and vntmake from outside once, in
// the optimised tree, and runs them on the sanitized tree's programs too.
std::string builtProgramsDir();
inline std::string vntconvPath() { return builtProgramsDir() + "/vntconv"; }
inline std::string vntmakePath() { return builtProgramsDir() + "/vntmake"; }

// Runs `program` with `arguments` in `workDir`, feeding `input` on its
// standard input (then end of input). Killed after the timeout.
ProgramRun runBuiltProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input, const std::filesystem::path& workDir,
                           const RunOptions& options = {});
inline ProgramRun runBuiltProgram(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& input, const std::filesystem::path& workDir,
                                  int timeoutSeconds) {
  return runBuiltProgram(program, arguments, input, workDir, RunOptions{timeoutSeconds, {}});
}

// The built vntconv. After a normal end, the output file its closing lines
// name is checked against its format's rules (format_rules.h); a fault
// fails the calling test.
ProgramRun runVntconv(const std::vector<std::string>& arguments, const std::string& input,
                      const std::filesystem::path& workDir, const RunOptions& options = {});

// A built program started with pipes on its standard handles, driven step
// by step: answers typed in parts, its standard output watched, signals
// sent to it. Killed if still running when the object goes away.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& workDir);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  void type(const std::string& text);
  // Waits until the standard output holds `text`; false after the timeout.
  bool waitForOutput(const std::string& text, int timeoutSeconds = 10);
  void signal(int number);
  // Ends its input, collects the rest of its output and waits for its end.
  ProgramRun finish(int timeoutSeconds = 10);

 private:
  bool collect(int milliseconds);  // false once both outputs have ended

  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  ProgramRun run_;
};

// Whole file contents ("" when missing).
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

// A fresh empty directory under the system's temporary directory, removed
// when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The shell command that starts vntconv in `dir` with `arguments`, in a
// UTF-8 locale (the terminal tests read its frames as box characters).
inline std::string vntconvIn(const TempDir& dir, const std::string& arguments = " SAMPLE") {
  return "cd " + dir.path().string() + " && env LANG=C.UTF-8 " + vntconvPath() + arguments;
}

}  // namespace vnt::testing
