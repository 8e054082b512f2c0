#include "cli/conversion_plan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>

#include "cli/usage_error.h"

namespace vnt::cli {
namespace {

constexpr std::string_view dataExtension = ".VNT";

bool endsWithDataExtension(std::string_view path) {
  if (path.size() <= dataExtension.size()) return false;
  const std::string_view end = path.substr(path.size() - dataExtension.size());
  return std::equal(end.begin(), end.end(), dataExtension.begin(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == b;
  });
}

bool exists(OsFiles& os, const std::string& path) {
  const OsResult found = os.exists(path);
  return found.ok() && found.value != 0;
}

bool isDirectory(OsFiles& os, const std::string& path) {
  const OsResult directory = os.isDirectory(path);
  return directory.ok() && directory.value != 0;
}

std::optional<FileIdentity> identityOf(OsFiles& os, const std::string& path) {
  FileIdentity identity;
  if (!os.identifyPath(path, identity).ok()) return std::nullopt;
  return identity;
}

std::string fileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Two spellings of one path ("a/./X.CHR", "a/X.CHR") are one output.
std::string comparable(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

std::string outputPathFor(const CommandLine& line, const std::string& inputPath, const OutputFormat& format) {
  if (line.output) return *line.output;
  const std::string beside = outputBeside(inputPath, format);
  if (!line.outputDir) return beside;
  std::string directory = *line.outputDir;
  if (!directory.ends_with('/')) directory += '/';
  return directory + fileNameOf(beside);
}

void checkOutputs(const CommandLine& line, const std::vector<PlannedFile>& files, OsFiles& os) {
  std::vector<FileIdentity> inputs;
  for (const PlannedFile& file : files) {
    if (const auto identity = identityOf(os, file.inputPath)) inputs.push_back(*identity);
  }
  std::map<std::string, const PlannedFile*> outputs;
  for (const PlannedFile& file : files) {
    if (file.outputPath == standardOutputPath) continue;
    const auto [earlier, added] = outputs.emplace(comparable(file.outputPath), &file);
    if (!added) {
      throw UsageError(earlier->second->inputPath + " and " + file.inputPath + " would both be converted to " +
                       file.outputPath);
    }
    if (!exists(os, file.outputPath)) continue;
    const std::string option = line.output ? "-o " + file.outputPath : file.outputPath;
    if (isDirectory(os, file.outputPath)) throw UsageError(option + ": the output is a directory");
    const auto identity = identityOf(os, file.outputPath);
    if (identity && std::find(inputs.begin(), inputs.end(), *identity) != inputs.end()) {
      throw UsageError(option + ": the output would be written over an input");
    }
    // Devices and named pipes are written, not replaced.
    if (isRegularFile(os, file.outputPath) && !line.force) throw UsageError(option + ": the output exists; --force replaces it");
  }
}

}  // namespace

bool isRegularFile(OsFiles& os, const std::string& path) {
  const OsResult mode = os.regularFileMode(path);
  return mode.ok() && mode.value >= 0;
}

std::string dataFileNamed(OsFiles& os, const std::string& input) {
  if (endsWithDataExtension(input)) return input;
  for (const std::string& candidate : {input + ".VNT", input + ".vnt", input}) {
    if (exists(os, candidate) && !isDirectory(os, candidate)) return candidate;
  }
  return input + std::string(dataExtension);
}

std::string outputBeside(const std::string& inputPath, const OutputFormat& format) {
  const std::string root =
      endsWithDataExtension(inputPath) ? inputPath.substr(0, inputPath.size() - dataExtension.size()) : inputPath;
  return root + std::string(extensionText(format));
}

std::vector<PlannedFile> planConversions(const CommandLine& line, const OutputFormat& format, OsFiles& os) {
  if (line.inputs.empty()) throw UsageError("-f " + line.format + ": no INPUT given");
  if (line.output && line.outputDir) throw UsageError("-o and --output-dir exclude each other");
  if (line.output && line.inputs.size() > 1) {
    throw UsageError("-o: one output file for " + std::to_string(line.inputs.size()) +
                     " inputs; --output-dir names a directory for their outputs");
  }
  if (line.output && line.output->empty()) throw UsageError("-o: an empty name");
  if (line.outputDir && !isDirectory(os, *line.outputDir)) {
    throw UsageError("--output-dir: " + *line.outputDir + " is not a directory");
  }
  std::vector<PlannedFile> files;
  for (const std::string& input : line.inputs) {
    PlannedFile file;
    file.inputPath = dataFileNamed(os, input);
    file.outputPath = outputPathFor(line, file.inputPath, format);
    files.push_back(std::move(file));
  }
  checkOutputs(line, files, os);
  return files;
}

}  // namespace vnt::cli
