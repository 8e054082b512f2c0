// The open-file table: opening (with the access fallback and the device
// names), buffered reading and writing, flushing and closing.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "recordio/console.h"
#include "recordio/file_table.h"
#include "recordio/terminal_text.h"
#include "recordio/text_io.h"

namespace vnt {
namespace detail {
namespace {

std::string trimBlanks(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

OpenFile* findUnit(FileTable& files, Unit unit) {
  for (auto& file : files.entries) {
    if (file->unit == unit) return file.get();
  }
  return nullptr;
}

// The failure a write (or cut) refused by the platform with `error` gives.
RunFailure writeFailure(const OpenFile& file, Operation operation, int error) {
  const int code = writeFailureCode(error);
  return RunFailure{code, operation, file.name, failureDescription(code, error)};
}

constexpr std::string_view spoolerFailed = "the print spooler (lp) reported a failure";

// A file opened with status old (the data file) is opened for reading only
// (openForReading, the record container's open). Other files: read-write
// first, then read-only, then write-only.
OsResult openExisting(OsFiles& os, const std::string& path, FileStatus status) {
  if (status == FileStatus::old) return os.open(path, OsFiles::Access::readOnly);
  OsResult result = os.open(path, OsFiles::Access::readWrite);
  if (!result.ok() && isAccessDenied(result.error)) result = os.open(path, OsFiles::Access::readOnly);
  if (!result.ok() && isAccessDenied(result.error)) result = os.open(path, OsFiles::Access::writeOnly);
  return result;
}

// A file this run's open created and that nothing was written to, not even
// a byte still waiting in its buffer.
bool createdAndUnwritten(const OpenFile& file) {
  return file.createdByOpen && !file.bytesWritten && file.next == 0;
}

// Takes the entry out of the table, writes out what it holds and releases
// its handle. The first failure is returned, not thrown. With
// `discardUnwritten`, a file this run created and never wrote to is removed
// instead (not even a record container's closing marks go to it).
std::optional<RunFailure> closeEntry(FileTable& files, Unit unit, bool discardUnwritten = false) {
  auto& entries = files.entries;
  const auto at = std::find_if(entries.begin(), entries.end(), [unit](const auto& f) { return f->unit == unit; });
  if (at == entries.end()) return std::nullopt;
  std::unique_ptr<OpenFile> file = std::move(*at);
  entries.erase(at);
  OsFiles& os = files.os;

  if (discardUnwritten && createdAndUnwritten(*file)) {
    os.close(file->handle);
    os.remove(file->name);
    return std::nullopt;
  }

  std::optional<RunFailure> failure;
  const bool wasWriting = file->writing;
  try {
    finishWriting(*file, Operation::write);
  } catch (const RunFailure& f) {
    failure = f;
  }
  if (file->handle >= 0) {
    const OsResult closed = os.close(file->handle);
    if (!closed.ok() && !failure) {
      // Closing the printer waits for the spooler, which has the last word
      // on the job; a file that was being read (the data file) did not fail
      // a write.
      if (file->device == DeviceKind::printer) {
        failure = RunFailure{codes::cannotWrite, Operation::write, file->name, std::string(spoolerFailed)};
      } else if (wasWriting) {
        failure = writeFailure(*file, Operation::write, closed.error);
      } else {
        failure = RunFailure{codes::readError, Operation::read, file->name,
                             failureDescription(codes::readError, closed.error)};
      }
    }
  }
  if (!failure && !discardUnwritten && file->form != FileForm::recordContainer)
    files.closedOutputs.push_back(file->name);
  return failure;
}

// Whether a device opened by its handle is a terminal. When that cannot be
// told, it is taken to be one: its data is then shown safely.
void noteTerminal(OpenFile& file) {
  const OsResult terminal = file.os->isTerminal(file.handle);
  file.shownOnTerminal = !terminal.ok() || terminal.value != 0;
  if (file.shownOnTerminal) file.utf8 = localeIsUtf8();
}

}  // namespace

OpenFile& openUnit(FileTable& files, Unit unit, Operation operation) {
  if (OpenFile* file = findUnit(files, unit)) return *file;
  failRun(codes::notOpen, operation, std::to_string(unit));
}

void fail(const OpenFile& file, int code, Operation operation, std::string_view description) {
  failRun(code, operation, file.name, description);
}

int writeFailureCode(int error) {
  return (error == ENOSPC || error == EDQUOT) ? codes::diskFull : codes::cannotWrite;
}

std::int64_t currentPosition(const OpenFile& file) {
  if (file.reader && !file.writing) return file.reader->position();
  return file.filePosition + static_cast<std::int64_t>(file.next);
}

void beginWriting(OpenFile& file, Operation operation) {
  if (file.writing) return;
  const std::int64_t position = currentPosition(file);
  // Writing goes on where reading stopped, the file mark included.
  if (file.reader) file.fileMarkPending = file.reader->fileMarkPending();
  if (file.handle >= 0 && !file.isCharacterDevice) {
    // Nothing of the old contents may survive behind what is written now.
    const OsResult moved = file.os->seek(file.handle, position);
    if (!moved.ok()) throw writeFailure(file, operation, moved.error);
    const OsResult cut = file.os->cut(file.handle, position);
    if (!cut.ok()) throw writeFailure(file, operation, cut.error);
  }
  file.filePosition = position;
  file.next = 0;
  file.writing = true;
}

void putBytes(OpenFile& file, const void* data, std::size_t size) {
  if (file.handle < 0) {
    writeStandardDevice(file, std::string_view(static_cast<const char*>(data), size), false);
    return;
  }
  const auto* in = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    if (file.next == writeBlockSize) flushBuffer(file, Operation::write);
    const std::size_t count = std::min(size, writeBlockSize - file.next);
    std::memcpy(file.buffer.data() + file.next, in, count);
    file.next += count;
    in += count;
    size -= count;
  }
}

void putCharacters(OpenFile& file, std::string_view characters) {
  if (file.handle < 0) {
    writeStandardDevice(file, characters, true);
  } else if (file.shownOnTerminal) {
    const std::string shown = terminalGlyphs(characters, file.utf8);
    putBytes(file, shown.data(), shown.size());
  } else {
    putBytes(file, characters.data(), characters.size());
  }
}

void flushBuffer(OpenFile& file, Operation operation) {
  if (!file.writing || file.handle < 0) return;
  std::size_t done = 0;
  while (done < file.next) {
    const OsResult wrote = file.os->write(file.handle, file.buffer.data() + done, file.next - done);
    if (!wrote.ok() || wrote.value <= 0) {
      // Keep only what did not reach the file, so that a later attempt
      // (closing after the failure report) does not write anything twice.
      std::memmove(file.buffer.data(), file.buffer.data() + done, file.next - done);
      file.filePosition += static_cast<std::int64_t>(done);
      file.next -= done;
      throw writeFailure(file, operation, wrote.ok() ? ENOSPC : wrote.error);
    }
    done += static_cast<std::size_t>(wrote.value);
    file.bytesWritten = true;
  }
  file.filePosition += static_cast<std::int64_t>(file.next);
  file.next = 0;
}

void finishWriting(OpenFile& file, Operation operation) {
  if (!file.writing) return;
  if (file.form == FileForm::recordContainer) {
    if (file.fileMarkPending) {
      putByte(file, fileMark);
      file.fileMarkPending = false;
    }
    putByte(file, endMark);
  }
  flushBuffer(file, operation);
  file.writing = false;
}

}  // namespace detail

using namespace detail;

FileTable::FileTable(OsFiles& os, Console* console) : os(os), console(console) {}

FileTable::~FileTable() {
  for (auto& file : entries) {
    if (file->handle >= 0) os.close(file->handle);
  }
}

void openFile(FileTable& files, Unit unit, std::string_view givenName, FileForm form, FileStatus status) {
  const std::string name = trimBlanks(givenName);
  if (findUnit(files, unit) != nullptr) closeFile(files, unit);
  if (files.entries.size() >= maxOpenFiles) failRun(codes::noHandles, Operation::open, name);
  OsFiles& os = files.os;

  auto file = std::make_unique<OpenFile>();
  file->os = &os;
  file->unit = unit;
  file->name = name;
  file->form = form;

  const DeviceName device = deviceFor(name);
  const bool standardDevice =
      device.kind == DeviceKind::standardOutput || device.kind == DeviceKind::standardError;
  // A table without a console has nowhere for CON and ERR to go.
  if (device.isDevice && (form == FileForm::recordContainer || (standardDevice && files.console == nullptr))) {
    failRun(codes::deviceNotAllowed, Operation::open, name);
  }
  if (form == FileForm::recordContainer && status == FileStatus::old) {
    file->handle = openForReading(os, name, name);
  } else if (device.isDevice) {
    file->device = device.kind;
    file->isCharacterDevice = true;
    if (standardDevice) {
      ConsoleIo& io = files.console->io();
      file->standardIo = &io;
      file->shownOnTerminal =
          device.kind == DeviceKind::standardOutput ? io.outputIsTerminal() : io.errorIsTerminal();
    }
    if (device.kind == DeviceKind::printer) {
      const OsResult printer = os.startPrinter();
      if (!printer.ok()) {
        failRun(codes::printerMissing, Operation::open, name,
                failureDescription(codes::printerMissing, printer.error));
      }
      file->handle = static_cast<int>(printer.value);
    } else if (!device.path.empty()) {
      const OsResult opened = openExisting(os, device.path, status);
      if (!opened.ok()) failOpen(name, opened.error);
      file->handle = static_cast<int>(opened.value);
      noteTerminal(*file);
    }
    file->writing = true;
  } else {
    const OsResult directory = os.isDirectory(name);
    if (!directory.ok()) failOpen(name, directory.error);
    if (directory.value != 0) {
      failRun(codes::accessDenied, Operation::open, name, failureDescription(codes::accessDenied, EISDIR));
    }
    OsResult opened = openExisting(os, name, status);
    if (opened.ok()) {
      file->handle = static_cast<int>(opened.value);
      // Whether it is a device decides whether the first write may cut it:
      // when that cannot be told, the file is not used.
      const OsResult device = os.isDevice(file->handle);
      if (!device.ok()) {
        os.close(file->handle);
        failOpen(name, device.error);
      }
      file->isCharacterDevice = device.value != 0;
      if (file->isCharacterDevice && form == FileForm::recordContainer) {
        os.close(file->handle);
        failRun(codes::deviceNotAllowed, Operation::open, name);
      }
      if (file->isCharacterDevice) noteTerminal(*file);
    } else if (opened.error == ENOENT && status == FileStatus::unknown) {
      opened = os.create(name);
      if (!opened.ok()) failOpen(name, opened.error);
      file->handle = static_cast<int>(opened.value);
      file->writing = true;  // a new file has nothing to cut
      file->createdByOpen = true;
    } else {
      failOpen(name, opened.error);
    }
  }
  if (form == FileForm::recordContainer) {
    file->reader.emplace(os, file->handle, name);
    file->fileMarkPending = true;
  }
  files.entries.push_back(std::move(file));
}

void flushFile(FileTable& files, Unit unit) {
  if (OpenFile* file = findUnit(files, unit)) flushBuffer(*file, Operation::write);
}

void closeFile(FileTable& files, Unit unit) {
  if (auto failure = closeEntry(files, unit)) throw *failure;
}

void closeAllFiles(FileTable& files, bool reportFailures) {
  std::optional<RunFailure> first;
  while (!files.entries.empty()) {
    auto failure = closeEntry(files, files.entries.front()->unit);
    if (failure && !first) first = std::move(failure);
  }
  if (first && reportFailures) throw *first;
}

void closeAllFilesAfterFailure(FileTable& files) {
  while (!files.entries.empty()) closeEntry(files, files.entries.front()->unit, true);
}

namespace {

[[noreturn]] void failIdentity(const std::string& path, int error) {
  failRun(codes::existenceUnknown, Operation::open, path, failureDescription(codes::existenceUnknown, error));
}

}  // namespace

bool isOpenFile(FileTable& files, const std::string& path) {
  FileIdentity named;
  const OsResult found = files.os.identifyPath(path, named);
  if (!found.ok()) {
    if (found.error == ENOENT || found.error == ENOTDIR) return false;
    failIdentity(path, found.error);
  }
  for (const auto& file : files.entries) {
    if (file->handle < 0 || file->isCharacterDevice) continue;
    FileIdentity open;
    const OsResult identified = files.os.identifyHandle(file->handle, open);
    if (!identified.ok()) failIdentity(path, identified.error);
    if (open == named) return true;
  }
  return false;
}

std::vector<OutputOutcome> closeAllFilesAfterInterruption(FileTable& files) {
  using State = OutputOutcome::State;
  std::vector<OutputOutcome> outcomes;
  for (const std::string& name : files.closedOutputs) outcomes.push_back({State::complete, name});
  for (const auto& file : files.entries) {
    if (file->form == FileForm::recordContainer) continue;
    // The rule closeAllFilesAfterFailure follows.
    const State outcome = createdAndUnwritten(*file) ? State::removed
                          : file->writing            ? State::incomplete
                                                     : State::unchanged;
    outcomes.push_back({outcome, file->name});
  }
  closeAllFilesAfterFailure(files);
  return outcomes;
}

bool unitShownOnTerminal(FileTable& files, Unit unit) {
  const OpenFile* file = findUnit(files, unit);
  return file != nullptr && file->shownOnTerminal;
}

DeviceKind unitDevice(FileTable& files, Unit unit) {
  const OpenFile* file = findUnit(files, unit);
  return file == nullptr ? DeviceKind::none : file->device;
}

std::string unitFileName(FileTable& files, Unit unit) {
  const OpenFile* file = findUnit(files, unit);
  return file == nullptr ? std::to_string(unit) : file->name;
}

}  // namespace vnt
