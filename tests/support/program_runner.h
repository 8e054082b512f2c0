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

// Runs `program` with `arguments` in `workDir`, feeding `input` on its
// standard input (then end of input). Killed after `timeoutSeconds`.
ProgramRun runBuiltProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input, const std::filesystem::path& workDir,
                           int timeoutSeconds = 30);

inline ProgramRun runVntconv(const std::vector<std::string>& arguments, const std::string& input,
                             const std::filesystem::path& workDir) {
  return runBuiltProgram(VNTCONV_PATH, arguments, input, workDir);
}

// The path of an executable `name` found on PATH, "" when there is none
// (for the outside readers the tests check the output with).
std::string findProgram(const std::string& name);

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
