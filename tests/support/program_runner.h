// Runs a built program (vntconv, vntmake) as a user would from a script:
// arguments, answers on standard input, standard output and error captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vnt::testing {

struct ProgramRun {
  int exitStatus = -1;   // -1 when the program was killed or did not end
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

inline ProgramRun runVntconv(const std::vector<std::string>& arguments, const std::string& input,
                             const std::filesystem::path& workDir, const RunOptions& options = {}) {
  return runBuiltProgram(VNTCONV_PATH, arguments, input, workDir, options);
}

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

}  // namespace vnt::testing
