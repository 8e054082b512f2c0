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

struct RecordLayerState {
  std::unique_ptr<OsFiles> os;
  std::vector<std::unique_ptr<OpenFile>> files;
  // What became of each output file closed so far, in order.
  std::vector<OutputOutcome> settledOutputs;
};

RecordLayerState& state() {
  static RecordLayerState layer;
  return layer;
}

std::string trimBlanks(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

OpenFile* findUnit(Unit unit) {
  for (auto& file : state().files) {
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

// An open of the record layer refused for the new output's temporary file:
// the failure names the output, the description what could not be done.
[[noreturn]] void failTemporaryFile(const OpenFile& file, std::string_view what, int error) {
  const int code = isAccessDenied(error) ? codes::accessDenied
                   : error == EMFILE || error == ENFILE ? codes::noHandles
                   : error == ENOSPC || error == EDQUOT ? codes::diskFull
                                                        : codes::otherOpenFailure;
  failRun(code, Operation::open, file.name, std::string(what) + " (" + std::strerror(error) + ")");
}

// Opens an output to be replaced only when complete on a temporary file
// beside the file its name leads to. False when the output is to be opened
// as any other (a name that leads to a device or a pipe; with
// replaceWhenComplete, one that leads to no file; an existing file this
// user may not write, which then fails at the first write as before).
bool openReplacement(OpenFile& file, FileStatus status) {
  std::string target;
  const OsResult followed = osFiles().followLinks(file.name, target);
  if (!followed.ok()) failOpen(file.name, followed.error);
  const OsResult mode = osFiles().regularFileMode(target);
  if (mode.ok() && mode.value < 0) return false;
  const bool exists = mode.ok();
  if (!exists && mode.error != ENOENT && mode.error != ENOTDIR) failOpen(file.name, mode.error);
  if (!exists && status == FileStatus::replaceWhenComplete) return false;
  if (exists) {
    const OsResult writable = osFiles().mayWrite(target);
    if (!writable.ok()) failOpen(file.name, writable.error);
    if (writable.value == 0) return false;
  }

  // Beside the file, so that the rename that puts it in place is one step
  // within one directory; hidden, and named after it.
  const auto slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  constexpr int attempts = 100;
  for (int attempt = 0;; ++attempt) {
    std::string temporary = directory + "." + base;
    if (attempt > 0) temporary.append("-").append(std::to_string(attempt));
    temporary += ".vntconv-new";
    const OsResult created = osFiles().create(temporary);
    if (!created.ok()) {
      // A name left by a run that was killed is not taken over.
      if (created.error == EEXIST && attempt + 1 < attempts) continue;
      failTemporaryFile(file, "cannot create the new output beside the file", created.error);
    }
    file.handle = static_cast<int>(created.value);
    file.temporaryPath = temporary;
    break;
  }
  if (exists) {
    const OsResult kept = osFiles().setPermissions(file.handle, static_cast<std::uint32_t>(mode.value));
    if (!kept.ok()) {
      osFiles().close(file.handle);
      osFiles().remove(file.temporaryPath);
      failTemporaryFile(file, "cannot give the new output the file's permissions", kept.error);
    }
  }
  file.finalPath = target;
  file.existedBefore = exists;
  file.createdByOpen = true;
  file.writing = true;  // a new file has nothing to cut
  return true;
}

// A file opened with status old (the data file) is opened for reading only
// (openForReading, the record container's open). Other files: read-write
// first, then read-only, then write-only.
OsResult openExisting(const std::string& path, FileStatus status) {
  if (status == FileStatus::old) return osFiles().open(path, OsFiles::Access::readOnly);
  OsResult result = osFiles().open(path, OsFiles::Access::readWrite);
  if (!result.ok() && isAccessDenied(result.error)) result = osFiles().open(path, OsFiles::Access::readOnly);
  if (!result.ok() && isAccessDenied(result.error)) result = osFiles().open(path, OsFiles::Access::writeOnly);
  return result;
}

// A file this run's open created and that nothing was written to, not even
// a byte still waiting in its buffer.
bool createdAndUnwritten(const OpenFile& file) {
  return file.createdByOpen && !file.bytesWritten && file.next == 0;
}

bool replacedWhenComplete(const OpenFile& file) { return !file.temporaryPath.empty(); }

// Puts the output of a unit replaced only when complete in its place.
std::optional<RunFailure> putInPlace(const OpenFile& file) {
  const OsResult replaced = osFiles().replace(file.temporaryPath, file.finalPath);
  if (replaced.ok()) return std::nullopt;
  osFiles().remove(file.temporaryPath);
  return RunFailure{writeFailureCode(replaced.error), Operation::write, file.name,
                    "cannot put the new output in its place (" + std::string(std::strerror(replaced.error)) + ")"};
}

// Takes the entry out of the table.
std::unique_ptr<OpenFile> takeEntry(Unit unit) {
  auto& files = state().files;
  const auto at = std::find_if(files.begin(), files.end(), [unit](const auto& f) { return f->unit == unit; });
  if (at == files.end()) return nullptr;
  std::unique_ptr<OpenFile> file = std::move(*at);
  files.erase(at);
  return file;
}

// What became of an output file that is being closed: `closedWhole` when
// everything it got is where it belongs; else after a failure, once its
// buffer was written out as far as possible (or discarded).
OutputOutcome outcomeOf(const OpenFile& file, bool closedWhole, bool removed, bool conversionBegun) {
  using State = OutputOutcome::State;
  OutputOutcome outcome;
  outcome.name = file.name;
  outcome.oldFileRenamedTo = file.oldFileRenamedTo;
  outcome.conversionBegun = conversionBegun;
  outcome.state = closedWhole                  ? State::complete
                  : replacedWhenComplete(file) ? (file.existedBefore ? State::unchanged : State::notCreated)
                  : removed                    ? State::removed
                  : file.bytesWritten || file.writing ? State::incomplete
                                                      : State::unchanged;
  if (outcome.state == State::incomplete && file.recordsCounted) outcome.records = file.recordsHeld;
  return outcome;
}

// Writes out what a file taken out of the table holds and releases its
// handle; an output replaced only when complete then takes its place. The
// first failure is returned, not thrown. With `discardUnwritten` (a failed
// run), a file this run created and never wrote to is removed instead (not
// even a record container's closing marks go to it), and so is the
// temporary file of an output replaced only when complete. What became of
// an output file is noted for closeAllFilesAfterFailure.
std::optional<RunFailure> closeTaken(OpenFile& file, bool discardUnwritten) {
  const bool isOutput = file.form != FileForm::recordContainer;
  const bool conversionBegun =
      file.bytesWritten || file.next > 0 || file.recordsHeld > 0 || !file.recordEndsPending.empty();
  if (discardUnwritten && (createdAndUnwritten(file) || replacedWhenComplete(file))) {
    osFiles().close(file.handle);
    osFiles().remove(replacedWhenComplete(file) ? file.temporaryPath : file.name);
    if (isOutput) state().settledOutputs.push_back(outcomeOf(file, false, true, conversionBegun));
    return std::nullopt;
  }

  std::optional<RunFailure> failure;
  const bool wasWriting = file.writing;
  try {
    finishWriting(file, Operation::write);
  } catch (const RunFailure& f) {
    failure = f;
  }
  if (file.handle >= 0 && file.ownsHandle) {
    const OsResult closed = osFiles().close(file.handle);
    if (!closed.ok() && !failure) {
      // Closing the printer waits for the spooler, which has the last word
      // on the job; a file that was being read (the data file) did not fail
      // a write.
      if (file.device == DeviceKind::printer) {
        failure = RunFailure{codes::cannotWrite, Operation::write, file.name, std::string(spoolerFailed)};
      } else if (wasWriting) {
        failure = writeFailure(file, Operation::write, closed.error);
      } else {
        failure = RunFailure{codes::readError, Operation::read, file.name,
                             failureDescription(codes::readError, closed.error)};
      }
    }
  }
  if (replacedWhenComplete(file)) {
    if (failure)
      osFiles().remove(file.temporaryPath);
    else
      failure = putInPlace(file);
  }
  // A new file of a failed run that not one byte reached (a full disk) is
  // not left behind empty either.
  const bool removed = discardUnwritten && file.createdByOpen && !file.bytesWritten && file.handle >= 0 &&
                       !replacedWhenComplete(file) && osFiles().remove(file.name).ok();
  if (isOutput) {
    file.writing = wasWriting;
    state().settledOutputs.push_back(outcomeOf(file, !failure && !discardUnwritten, removed, conversionBegun));
  }
  return failure;
}

std::optional<RunFailure> closeEntry(Unit unit, bool discardUnwritten = false) {
  std::unique_ptr<OpenFile> file = takeEntry(unit);
  if (!file) return std::nullopt;
  return closeTaken(*file, discardUnwritten);
}

// Whether a device opened by its handle is a terminal. When that cannot be
// told, it is taken to be one: its data is then shown safely.
void noteTerminal(OpenFile& file) {
  const OsResult terminal = osFiles().isTerminal(file.handle);
  file.shownOnTerminal = !terminal.ok() || terminal.value != 0;
  if (file.shownOnTerminal) file.utf8 = localeIsUtf8();
}

// Opens an existing file by its name (with the access fallback), or
// creates a missing one unless the status is old.
void openOrCreate(OpenFile& file, FileStatus status) {
  const std::string& name = file.name;
  OsResult opened = openExisting(name, status);
  if (opened.ok()) {
    file.handle = static_cast<int>(opened.value);
    // Whether it is a device decides whether the first write may cut it:
    // when that cannot be told, the file is not used.
    const OsResult device = osFiles().isDevice(file.handle);
    if (!device.ok()) {
      osFiles().close(file.handle);
      failOpen(name, device.error);
    }
    file.isCharacterDevice = device.value != 0;
    if (file.isCharacterDevice && file.form == FileForm::recordContainer) {
      osFiles().close(file.handle);
      failRun(codes::deviceNotAllowed, Operation::open, name);
    }
    if (file.isCharacterDevice) noteTerminal(file);
  } else if (opened.error == ENOENT && status != FileStatus::old) {
    opened = osFiles().create(name);
    if (!opened.ok()) failOpen(name, opened.error);
    file.handle = static_cast<int>(opened.value);
    file.writing = true;  // a new file has nothing to cut
    file.createdByOpen = true;
  } else {
    failOpen(name, opened.error);
  }
}

}  // namespace

OpenFile& openUnit(Unit unit, Operation operation) {
  if (OpenFile* file = findUnit(unit)) return *file;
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

OsResult cutAt(OpenFile& file, std::int64_t position) {
  if (file.handle < 0 || file.isCharacterDevice) return OsResult{};
  const OsResult moved = osFiles().seek(file.handle, position);
  if (!moved.ok() && moved.error == ESPIPE) {
    // A named pipe: a stream like a device, with no old contents.
    file.isCharacterDevice = true;
    return OsResult{};
  }
  if (!moved.ok()) return moved;
  return osFiles().cut(file.handle, position);
}

void beginWriting(OpenFile& file, Operation operation) {
  if (file.writing) return;
  const std::int64_t position = currentPosition(file);
  // Writing goes on where reading stopped, the file mark included.
  if (file.reader) file.fileMarkPending = file.reader->fileMarkPending();
  // Nothing of the old contents may survive behind what is written now.
  const OsResult cut = cutAt(file, position);
  if (!cut.ok()) throw writeFailure(file, operation, cut.error);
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

namespace {

// The data records whose output ends at or before `reached` are in the file.
void confirmRecordEnds(OpenFile& file, std::int64_t reached) {
  auto& pending = file.recordEndsPending;
  const auto past = std::upper_bound(pending.begin(), pending.end(), reached);
  file.recordsHeld += past - pending.begin();
  pending.erase(pending.begin(), past);
}

}  // namespace

void flushBuffer(OpenFile& file, Operation operation) {
  if (!file.writing || file.handle < 0) return;
  std::size_t done = 0;
  while (done < file.next) {
    const OsResult wrote = osFiles().write(file.handle, file.buffer.data() + done, file.next - done);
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
    confirmRecordEnds(file, file.filePosition + static_cast<std::int64_t>(done));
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

OsFiles& osFiles() {
  auto& layer = state();
  if (!layer.os) layer.os = makePosixOsFiles();
  return *layer.os;
}

namespace {

// A new entry of the table for the unit, which is closed first if it is
// open.
std::unique_ptr<OpenFile> newEntry(Unit unit, const std::string& name, FileForm form) {
  if (findUnit(unit) != nullptr) closeFile(unit);
  if (state().files.size() >= maxOpenFiles) failRun(codes::noHandles, Operation::open, name);
  auto file = std::make_unique<OpenFile>();
  file->unit = unit;
  file->name = name;
  file->form = form;
  return file;
}

// Opens the name as a device when it is one of the device names and
// `deviceNames` allows them, else as a file.
void openEntry(Unit unit, const std::string& name, FileForm form, FileStatus status, bool deviceNames) {
  std::unique_ptr<OpenFile> file = newEntry(unit, name, form);
  const DeviceName device = deviceNames ? deviceFor(name) : DeviceName{};
  if (device.isDevice && form == FileForm::recordContainer) {
    failRun(codes::deviceNotAllowed, Operation::open, name);
  }
  if (form == FileForm::recordContainer && status == FileStatus::old) {
    file->handle = openForReading(osFiles(), name, name);
  } else if (device.isDevice) {
    file->device = device.kind;
    file->isCharacterDevice = true;
    if (device.kind == DeviceKind::standardOutput) file->shownOnTerminal = consoleIo().outputIsTerminal();
    if (device.kind == DeviceKind::standardError) file->shownOnTerminal = consoleIo().errorIsTerminal();
    if (device.kind == DeviceKind::printer) {
      const OsResult printer = osFiles().startPrinter();
      if (!printer.ok()) {
        failRun(codes::printerMissing, Operation::open, name,
                failureDescription(codes::printerMissing, printer.error));
      }
      file->handle = static_cast<int>(printer.value);
    } else if (!device.path.empty()) {
      const OsResult opened = openExisting(device.path, status);
      if (!opened.ok()) failOpen(name, opened.error);
      file->handle = static_cast<int>(opened.value);
      noteTerminal(*file);
    }
    file->writing = true;
  } else {
    const OsResult directory = osFiles().isDirectory(name);
    if (!directory.ok()) failOpen(name, directory.error);
    if (directory.value != 0) {
      failRun(codes::accessDenied, Operation::open, name, failureDescription(codes::accessDenied, EISDIR));
    }
    const bool replacement =
        (status == FileStatus::replaceWhenComplete || status == FileStatus::completeOnly) &&
        openReplacement(*file, status);
    if (!replacement) openOrCreate(*file, status);
  }
  if (form == FileForm::recordContainer) {
    file->reader.emplace(osFiles(), file->handle, name);
    file->fileMarkPending = true;
  }
  state().files.push_back(std::move(file));
}

}  // namespace

void openFile(Unit unit, std::string_view givenName, FileForm form, FileStatus status) {
  openEntry(unit, trimBlanks(givenName), form, status, true);
}

void openPath(Unit unit, const std::string& path, FileForm form, FileStatus status) {
  openEntry(unit, path, form, status, false);
}

void openStandardOutput(Unit unit, FileForm form) {
  static constexpr int standardOutputHandle = 1;
  const std::string name(standardOutputName);
  if (form == FileForm::recordContainer) failRun(codes::deviceNotAllowed, Operation::open, name);
  std::unique_ptr<OpenFile> file = newEntry(unit, name, form);
  file->handle = standardOutputHandle;
  file->ownsHandle = false;
  // A stream: nothing to cut, no position to move to.
  file->isCharacterDevice = true;
  noteTerminal(*file);
  file->writing = true;
  state().files.push_back(std::move(file));
}

void flushFile(Unit unit) {
  if (OpenFile* file = findUnit(unit)) flushBuffer(*file, Operation::write);
}

void closeFile(Unit unit) {
  if (auto failure = closeEntry(unit)) throw *failure;
}

void closeAllFiles(bool reportFailures) {
  std::optional<RunFailure> first;
  while (!state().files.empty()) {
    auto failure = closeEntry(state().files.front()->unit);
    if (failure && !first) first = std::move(failure);
  }
  if (first && reportFailures) throw *first;
}

std::vector<OutputOutcome> closeAllFilesAfterFailure() {
  while (!state().files.empty()) closeEntry(state().files.front()->unit, true);
  return state().settledOutputs;
}

void markDataRecordEnd(Unit unit) {
  OpenFile& file = openUnit(unit, Operation::write);
  file.recordsCounted = true;
  if (file.handle < 0 || file.next == 0)
    ++file.recordsHeld;  // nothing waits in a buffer
  else
    file.recordEndsPending.push_back(currentPosition(file));
}

void countDataRecords(Unit unit) { openUnit(unit, Operation::write).recordsCounted = true; }

void noteOldFileRenamed(Unit unit, std::string_view renamedTo) {
  openUnit(unit, Operation::open).oldFileRenamedTo = std::string(renamedTo);
}

namespace {

[[noreturn]] void failIdentity(const std::string& path, int error) {
  failRun(codes::existenceUnknown, Operation::open, path, failureDescription(codes::existenceUnknown, error));
}

}  // namespace

bool isOpenFile(const std::string& path) {
  FileIdentity named;
  const OsResult found = osFiles().identifyPath(path, named);
  if (!found.ok()) {
    if (found.error == ENOENT || found.error == ENOTDIR) return false;
    failIdentity(path, found.error);
  }
  for (const auto& file : state().files) {
    if (file->handle < 0 || file->isCharacterDevice) continue;
    FileIdentity open;
    const OsResult identified = osFiles().identifyHandle(file->handle, open);
    if (!identified.ok()) failIdentity(path, identified.error);
    if (open == named) return true;
  }
  return false;
}

bool unitShownOnTerminal(Unit unit) {
  const OpenFile* file = findUnit(unit);
  return file != nullptr && file->shownOnTerminal;
}

DeviceKind unitDevice(Unit unit) {
  const OpenFile* file = findUnit(unit);
  return file == nullptr ? DeviceKind::none : file->device;
}

std::string unitFileName(Unit unit) {
  const OpenFile* file = findUnit(unit);
  return file == nullptr ? std::to_string(unit) : file->name;
}

void resetRecordLayer(std::unique_ptr<OsFiles> newOs) {
  auto& layer = state();
  for (auto& file : layer.files) {
    if (file->handle >= 0 && layer.os) layer.os->close(file->handle);
  }
  layer.files.clear();
  layer.settledOutputs.clear();
  layer.os = newOs ? std::move(newOs) : makePosixOsFiles();
}

}  // namespace vnt
