// Device names: a file name whose part before the last "." is one of the
// reserved names selects a device instead of a disk file.
#include <algorithm>
#include <cctype>

#include "recordio/console.h"
#include "recordio/file_table.h"

namespace vnt::detail {
namespace {

constexpr const char* serialPort = "/dev/ttyS0";

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

DeviceName deviceFor(std::string_view name) {
  const auto dot = name.rfind('.');
  const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
  struct Entry {
    const char* name;
    DeviceKind kind;
    const char* path;
  };
  static constexpr Entry devices[] = {
      {"CON", DeviceKind::standardOutput, ""}, {"USER", DeviceKind::standardOutput, ""},
      {"ERR", DeviceKind::standardError, ""},  {"PRN", DeviceKind::printer, ""},
      {"LPT1", DeviceKind::printer, ""},       {"COM1", DeviceKind::serial, serialPort},
      {"LINE", DeviceKind::serial, serialPort}, {"AUX", DeviceKind::none, serialPort},
      {"NUL", DeviceKind::none, "/dev/null"},
  };
  for (const Entry& device : devices) {
    if (sameLetters(base, device.name)) return DeviceName{device.kind, true, device.path};
  }
  return DeviceName{};
}

void writeStandardDevice(const OpenFile& file, std::string_view bytes, bool characters) {
  ConsoleIo& io = *file.standardIo;
  const bool toError = file.device == DeviceKind::standardError;
  if (toError) {
    characters ? io.writeErrCharacters(bytes) : io.writeErr(bytes);
  } else {
    characters ? io.writeOutCharacters(bytes) : io.writeOut(bytes);
  }
  // Records that did not reach the device are lost like those of a full
  // disk: a write failure of the unit.
  const int error = io.takeWriteError(toError ? ConsoleStream::error : ConsoleStream::output);
  if (error != 0) {
    const int code = writeFailureCode(error);
    failRun(code, Operation::write, file.name, failureDescription(code, error));
  }
}

}  // namespace vnt::detail
