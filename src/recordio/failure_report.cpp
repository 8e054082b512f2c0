// Failures of the record layer and the report that ends the program.
#include <cstdio>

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
    case 6405: return "operation after the end of the file was written";
    case 6406: return "cannot open the file";
    case 6407: return "operation does not suit the form the file was opened with";
    case 6413: return "no file is open on this unit";
    case 6414: return "access to the file denied";
    case 6415: return "a record file cannot be opened on a device";
    case 6416: return "file or path not found";
    case 6417: return "too many open files";
    case 6418: return "cannot start the print spooler (lp)";
    case 6419: return "bad record framing in the data file";
    case 6421: return "cannot write the file: access denied";
    case 6422: return "no space left on the disk";
    case 6500: return "read error";
    case 6501: return "end of file encountered";
    case 6508: return "record too short for the items read";
    case 6512: return "too many columns";
    case 6600: return "character buffer overrun";
    default: return "";
  }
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

}  // namespace vnt
