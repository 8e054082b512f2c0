// The open-file table behind record_layer.h: one entry per unit, each with
// its own buffer. Internal to the record layer's non-text side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recordio/failure_codes.h"
#include "recordio/os_files.h"
#include "recordio/record_layer.h"
#include "recordio/record_reader.h"

namespace vnt::detail {

// Record containers are read in 1024-byte blocks whatever their record sizes
// (RecordReader). Output goes out in larger blocks: a conversion writes up to
// a hundred megabytes of short lines, and 1 KiB writes would spend a good
// part of its time in the system.
constexpr std::size_t writeBlockSize = 16384;
constexpr std::size_t maxOpenFiles = 20;

struct OpenFile {
  Unit unit = 0;
  std::string name;  // as opened, blanks removed
  int handle = -1;   // -1 for the standard output and error devices
  bool ownsHandle = true;  // false: a standard handle, left open at the close
  FileForm form = FileForm::rawBytes;
  DeviceKind device = DeviceKind::none;
  bool isCharacterDevice = false;  // cannot be cut or positioned
  // A person may watch what is written: data characters are shown as their
  // glyphs (in UTF-8 or ASCII stand-ins), never obeyed as controls.
  bool shownOnTerminal = false;
  bool utf8 = false;

  bool writing = false;
  bool ended = false;  // by endFile; a record container's reader has its own
  // Record container: the file mark is still to be written (the reader
  // keeps whether it is still to be read).
  bool fileMarkPending = false;

  // This run's open created the file; and whether any byte of it has reached
  // the file since. A new file that never got a byte is not left behind by a
  // failed run.
  bool createdByOpen = false;
  bool bytesWritten = false;

  // An output replaced only when complete: the handle is open on
  // `temporaryPath`, which is renamed over `finalPath` (the name, its links
  // followed) when the unit is closed whole, and removed otherwise.
  // `existedBefore`: a file was under the name at the open, and stays
  // there as it was until then.
  std::string temporaryPath;
  std::string finalPath;
  bool existedBefore = false;
  std::string oldFileRenamedTo;  // see noteOldFileRenamed

  // Data records whose output reached the file whole, and the ends (file
  // positions) of those whose output is still partly in the buffer.
  std::int64_t recordsHeld = 0;
  std::vector<std::int64_t> recordEndsPending;
  bool recordsCounted = false;

  // While writing: `next` bytes are waiting to go out at filePosition.
  std::array<std::uint8_t, writeBlockSize> buffer{};
  std::size_t next = 0;
  std::int64_t filePosition = 0;

  // A record container is read through its own reader, on the same handle.
  std::optional<RecordReader> reader;
};

// The entry of an open unit; fails (6413) for a unit that is not open.
OpenFile& openUnit(Unit unit, Operation operation);

[[noreturn]] void fail(const OpenFile& file, int code, Operation operation,
                       std::string_view description = {});

// Writing: enters the writing state (cutting an existing file at the current
// position on its first write) and appends bytes to the buffer.
void beginWriting(OpenFile& file, Operation operation);
// Moves to the position and cuts the file there. Nothing to do for a device
// or a named pipe (found out here: it cannot be positioned).
OsResult cutAt(OpenFile& file, std::int64_t position);
void putBytes(OpenFile& file, const void* data, std::size_t size);
inline void putByte(OpenFile& file, std::uint8_t byte) { putBytes(file, &byte, 1); }
// Appends data bytes (a record's characters, raw output): as they are, or
// as their glyphs where a terminal shows them.
void putCharacters(OpenFile& file, std::string_view characters);
// Room for `size` more bytes in the buffer of a file (the bytes then count
// as written), or null when they do not fit: lets text output put its short
// records in place.
inline std::uint8_t* bufferRoom(OpenFile& file, std::size_t size) {
  if (file.handle < 0 || file.shownOnTerminal || size > writeBlockSize - file.next) return nullptr;
  std::uint8_t* at = file.buffer.data() + file.next;
  file.next += size;
  return at;
}

// The entry of a text or raw unit about to receive bytes, after
// appendUnitBytes' checks (open, not a record container, not ended), in the
// writing state.
OpenFile& byteOutputUnit(Unit unit);
// Writes out what the buffer holds.
void flushBuffer(OpenFile& file, Operation operation);

// Ends the writing state the way closing does: a record container gets its
// closing mark, then the buffer is written out.
void finishWriting(OpenFile& file, Operation operation);

// The position of the next byte to read or write.
std::int64_t currentPosition(const OpenFile& file);

// The failure code for a failed write or cut.
int writeFailureCode(int error);

// Devices: which device a name denotes, and how a device unit is opened.
struct DeviceName {
  DeviceKind kind = DeviceKind::none;
  bool isDevice = false;
  std::string path;  // opened like a file when not empty
};
DeviceName deviceFor(std::string_view name);
// Bytes for the standard output or error device: controls and the like, or
// characters to show.
void writeStandardDevice(const OpenFile& file, std::string_view bytes, bool characters);

}  // namespace vnt::detail
