// Failures of the record layer and the report that ends the program.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "recordio/failure_codes.h"
#include "recordio/file_table.h"

namespace vnt {

void failRun(int code, Operation operation, std::string_view fileName, std::string_view description) {
  RunFailure failure;
  failure.code = code;
  failure.operation = operation;
  failure.fileName = std::string(fileName);
  failure.description = std::string(description.empty() ? failureDescription(code) : description);
  throw failure;
}

std::string_view failureDescription(int code) {
  switch (code) {
    case codes::alreadyEnded: return "operation after the end of the file was written";
    case codes::otherOpenFailure: return "cannot open the file";
    case codes::wrongForm: return "operation does not suit the form the file was opened with";
    case codes::notOpen: return "no file is open on this unit";
    case codes::accessDenied: return "access to the file denied";
    case codes::deviceNotAllowed: return "a record file cannot be opened on a device";
    case codes::notFound: return "file or path not found";
    case codes::noHandles: return "too many open files";
    case codes::printerMissing: return "cannot start the print spooler (lp)";
    case codes::badFraming: return "bad record framing in the data file";
    case codes::existenceUnknown: return "cannot tell whether the file exists";
    case codes::cannotWrite: return "cannot write the file";
    case codes::diskFull: return "no space left on the disk";
    case codes::readError: return "read error";
    case codes::endOfFile: return "end of file encountered";
    case codes::recordTooShort: return "record too short for the items read";
    case codes::tooManyColumns: return "too many columns";
    case codes::tooFewColumns: return "too few columns for this format";
    case codes::bufferOverrun: return "character buffer overrun";
    default: return "";
  }
}

std::string failureDescription(int code, int error) {
  return std::string(failureDescription(code)) + " (" + std::strerror(error) + ")";
}

bool isAccessDenied(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EISDIR || error == ETXTBSY;
}

void failOpen(std::string_view name, int error) {
  if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP) {
    failRun(codes::notFound, Operation::open, name);
  }
  if (isAccessDenied(error)) {
    failRun(codes::accessDenied, Operation::open, name, failureDescription(codes::accessDenied, error));
  }
  if (error == EMFILE || error == ENFILE) failRun(codes::noHandles, Operation::open, name);
  failRun(codes::otherOpenFailure, Operation::open, name, failureDescription(codes::otherOpenFailure, error));
}

std::string failureReport(const RunFailure& failure) {
  static constexpr const char* words[] = {": READ(", ": WRITE(", ": OPEN(", ": REWIND(", ": ENDFILE("};
  char code[16];
  std::snprintf(code, sizeof code, "F%04d", failure.code);
  std::string report = "\r\nrun-time error ";
  report += code;
  report += words[static_cast<int>(failure.operation)];
  if (failure.code >= 6100) {
    report += failure.fileName;
    report += ")\r\n";
    if (!failure.description.empty()) report += "- ";
  }
  report += failure.description;
  report += "\r\n";
  return report;
}

std::string failureReportLine(const RunFailure& failure) {
  const std::string words = failureReport(failure);
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words.compare(i, 2, "\r\n") == 0) {
      if (!line.empty() && i + 2 < words.size()) line += ' ';
      ++i;
    } else {
      line += words[i];
    }
  }
  return line;
}

namespace {

// "the first N data records" an incomplete output holds.
std::string recordsHeld(std::int64_t records) {
  if (records == 0) return "no data record";
  if (records == 1) return "the first data record";
  return "the first " + std::to_string(records) + " data records";
}

}  // namespace

std::string outcomeText(const OutputOutcome& output) {
  using State = OutputOutcome::State;
  std::string text;
  switch (output.state) {
    case State::complete:
      text = "the output file " + output.name + " is complete";
      break;
    case State::incomplete:
      text = "the output file " + output.name + " is incomplete";
      if (output.records >= 0) text += ": it holds " + recordsHeld(output.records);
      break;
    case State::removed:
      text = "nothing was written to " + output.name + ", which is removed";
      break;
    case State::unchanged:
      text = output.name + " was not changed";
      break;
    case State::notCreated:
      text = output.name + " was not created";
      break;
  }
  if (!output.oldFileRenamedTo.empty()) text += "; the old " + output.name + " is now " + output.oldFileRenamedTo;
  return text;
}

}  // namespace vnt
