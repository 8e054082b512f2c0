#include "program_fuzz_run.h"

#include <algorithm>
#include <string_view>

#include "format_runs.h"
#include "in_process_program.h"
#include "support/dialogue_texts.h"
#include "support/format_rules.h"

namespace vnt::testing {
namespace {

const std::string dataFileName = "SAMPLE.VNT";
const std::string oldOutput = "old output\r\n";

// How the output name is met, chosen by the first byte with the format.
enum class Existing { none, overwrite, rename };

ProgramSetup setupFor(std::uint8_t selector, std::string_view dataFile) {
  const std::vector<FormatRun>& formats = formatRuns();
  const FormatRun& format = formats[selector % formats.size()];
  const auto existing = static_cast<Existing>(selector / formats.size() % 3);

  ProgramSetup setup;
  setup.commandTail = " SAMPLE";
  setup.files[dataFileName] = std::string(dataFile);
  setup.typed = format.menuAnswer + "\nOUT\n";
  if (existing != Existing::none) {
    setup.files["OUT" + format.extension()] = oldOutput;
    setup.typed += existing == Existing::overwrite ? "1\n" : "2\nKEEP.OLD\n";
  }
  setup.typed += format.writerAnswers;
  return setup;
}

std::uint32_t le(const std::string& bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Whether an output file holds everything its format ends with: a table
// exactly as long as its header says, or text of whole lines (none for a
// format that writes only records, of a data file without any).
bool isComplete(const std::string& name, const std::string& bytes) {
  if (name.ends_with(".DBF")) {
    if (bytes.size() < 12) return false;
    const std::uint64_t expected =
        le(bytes, 8, 2) + static_cast<std::uint64_t>(le(bytes, 4, 4)) * le(bytes, 10, 2);
    return bytes.size() == expected;
  }
  return bytes.empty() || bytes.ends_with("\r\n");
}

// What is wrong with one run's ending, "" when nothing is.
std::string endingFault(const ProgramSetup& setup, const ProgramResult& run) {
  const bool normalEnd = run.out.find("NORMAL END OF PROGRAM") != std::string::npos;
  if (run.exitStatus != 0 && run.exitStatus != 1) return "exit status " + std::to_string(run.exitStatus);
  if (run.err.find("internal error") != std::string::npos) return "internal error: " + run.err;
  if (run.exitStatus == 1 && !isOneFailureReport(run.err)) return "malformed failure report: " + run.err;
  if (run.exitStatus == 0 && !run.err.empty()) return "standard error after a success: " + run.err;
  if (normalEnd && run.exitStatus != 0) return "NORMAL END OF PROGRAM with a failure report";
  if (!normalEnd && run.exitStatus == 0) return "a success without NORMAL END OF PROGRAM";
  const auto dataFile = run.files.find(dataFileName);
  if (dataFile == run.files.end() || dataFile->second != setup.files.at(dataFileName)) {
    return "the data file was changed";
  }
  if (run.openHandles != 0) return std::to_string(run.openHandles) + " handles left open";
  if (run.exitStatus == 0) {
    const std::string output = namedOutputFile(run.out);
    const auto file = run.files.find(output);
    if (file == run.files.end()) return "success without the output file " + output;
    if (!isComplete(output, file->second)) return "success with the output file " + output + " incomplete";
    if (std::string faults = outputFormatFaults(output, file->second); !faults.empty()) {
      return "the output file " + output + " breaks its format's rules:\n" + faults;
    }
  }
  return {};
}

// A run with a fault may leave in each file only what the file held before
// the run or the start of what the run without the fault left there; and
// where the removal of an empty file it created is what failed, that file.
std::string faultedFilesFault(const ProgramSetup& setup, const ProgramResult& clean,
                              const ProgramResult& run) {
  for (const auto& [path, bytes] : run.files) {
    const auto before = setup.files.find(path);
    if (before != setup.files.end() && bytes == before->second) continue;
    const auto after = clean.files.find(path);
    if (after != clean.files.end() && after->second.starts_with(bytes)) continue;
    if (bytes.empty() && run.failedCall == "remove " + path) continue;
    if (bytes.empty() && before == setup.files.end()) return "an empty file " + path + " was left behind";
    return "the file " + path + " holds what the run without a fault did not write there (" +
           std::to_string(bytes.size()) + " bytes)";
  }
  return {};
}

}  // namespace

std::string checkFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::string_view dataFile(reinterpret_cast<const char*>(data + 1), size - 1);
  ProgramSetup setup = setupFor(data[0], dataFile);

  const ProgramResult clean = runProgramInProcess(setup);
  if (std::string fault = endingFault(setup, clean); !fault.empty()) return "without a fault: " + fault;
  if (clean.calls == 0) return {};

  // One call of the run fails, chosen by the data so that an input always
  // fails the same call.
  std::uint32_t hash = 2166136261u;
  for (const char c : dataFile) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  setup.failCall = 1 + hash % clean.calls;
  const ProgramResult faulted = runProgramInProcess(setup);
  const std::string failed = "with " + faulted.failedCall + " failing: ";
  if (std::string fault = endingFault(setup, faulted); !fault.empty()) return failed + fault;
  // A refused rename is answered by naming the output again, and the answers
  // meant for the writer become names from there on: other files may come.
  if (faulted.failedCall.starts_with("rename ")) return {};
  if (std::string fault = faultedFilesFault(setup, clean, faulted); !fault.empty()) return failed + fault;
  return {};
}

}  // namespace vnt::testing
