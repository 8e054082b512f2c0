// The record container's framing on the reading side: opening a file for
// reading, reading records (whole or split in two calls) and rewinding.
#include "recordio/record_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "recordio/failure_codes.h"

namespace vnt {

int openForReading(OsFiles& os, const std::string& path, std::string_view name) {
  const OsResult directory = os.isDirectory(path);
  if (!directory.ok()) failOpen(name, directory.error);
  if (directory.value != 0) {
    failRun(codes::accessDenied, Operation::open, name, failureDescription(codes::accessDenied, EISDIR));
  }
  // Only ever read: nothing writes a data file, and a named pipe that the
  // program also held open for writing would never end for it.
  const OsResult opened = os.open(path, OsFiles::Access::readOnly);
  if (!opened.ok()) failOpen(name, opened.error);
  const int handle = static_cast<int>(opened.value);
  // Whether it is a device decides whether it can be read as records: when
  // that cannot be told, the file is not used.
  const OsResult device = os.isDevice(handle);
  if (!device.ok()) {
    os.close(handle);
    failOpen(name, device.error);
  }
  if (device.value != 0) {
    os.close(handle);
    failRun(codes::deviceNotAllowed, Operation::open, name);
  }
  return handle;
}

RecordReader::RecordReader(OsFiles& os, int handle, std::string name)
    : os_(os), handle_(handle), name_(std::move(name)) {}

RecordReader RecordReader::open(OsFiles& os, const std::string& path) {
  RecordReader reader(os, openForReading(os, path, path), path);
  reader.ownsHandle_ = true;
  return reader;
}

RecordReader::RecordReader(RecordReader&& other) noexcept
    : os_(other.os_),
      handle_(other.handle_),
      ownsHandle_(std::exchange(other.ownsHandle_, false)),
      name_(std::move(other.name_)),
      ended_(other.ended_),
      fileMarkPending_(other.fileMarkPending_),
      buffer_(other.buffer_),
      next_(other.next_),
      valid_(other.valid_),
      filePosition_(other.filePosition_),
      segmentLength_(other.segmentLength_),
      segmentRemaining_(other.segmentRemaining_),
      splitOpen_(other.splitOpen_) {}

RecordReader::~RecordReader() {
  // Nothing was written through the handle: closing it has nothing to lose.
  if (ownsHandle_) os_.close(handle_);
}

void RecordReader::fail(int code, Operation operation, std::string_view description) const {
  failRun(code, operation, name_, description);
}

void RecordReader::refill() {
  filePosition_ += static_cast<std::int64_t>(valid_);
  next_ = 0;
  valid_ = 0;
  // Always a whole block; fewer bytes only where the file ends (or a pipe
  // has no more yet, which the next refill takes up).
  const OsResult got = os_.read(handle_, buffer_.data(), blockSize);
  if (!got.ok()) fail(codes::readError, Operation::read, failureDescription(codes::readError, got.error));
  valid_ = static_cast<std::size_t>(got.value);
  if (valid_ == 0) {
    ended_ = true;
    fail(codes::endOfFile);
  }
}

std::uint8_t RecordReader::takeByte() {
  if (next_ == valid_) refill();
  return buffer_[next_++];
}

// Copies (or, with null `data`, passes over) `size` bytes.
void RecordReader::takeBytes(std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    if (next_ == valid_) refill();
    const std::size_t count = std::min(size, valid_ - next_);
    if (data != nullptr) {
      std::memcpy(data, buffer_.data() + next_, count);
      data += count;
    }
    next_ += count;
    size -= count;
  }
}

void RecordReader::startSegment() {
  const std::uint8_t length = takeByte();
  if (length == endMark) {
    ended_ = true;
    fail(codes::endOfFile);
  }
  // Lengths above the end mark never occur in a sound file.
  if (length > endMark) fail(codes::badFraming);
  segmentLength_ = length;
  segmentRemaining_ = length == continuedMark ? segmentCapacity : length;
}

void RecordReader::closeSegment() {
  if (takeByte() != segmentLength_) fail(codes::badFraming);
}

void RecordReader::fillItems(std::span<const ReadItem> items) {
  for (const ReadItem& item : items) {
    auto* out = static_cast<std::uint8_t*>(item.data);
    std::size_t wanted = item.size;
    while (wanted > 0) {
      if (segmentRemaining_ == 0) {
        closeSegment();
        if (segmentLength_ != continuedMark) fail(codes::recordTooShort);
        startSegment();
        continue;
      }
      const std::size_t count = std::min(wanted, segmentRemaining_);
      takeBytes(out, count);
      out += count;
      wanted -= count;
      segmentRemaining_ -= count;
    }
  }
}

// Passes over what is left of the record; the file then stands at the next.
void RecordReader::finishRecord() {
  for (;;) {
    takeBytes(nullptr, segmentRemaining_);
    segmentRemaining_ = 0;
    closeSegment();
    if (segmentLength_ != continuedMark) return;
    startSegment();
  }
}

void RecordReader::read(std::span<const ReadItem> items, bool moreFollows) {
  if (ended_) fail(codes::alreadyEnded);
  if (splitOpen_) {
    // A split read that never got its continuation: its record is done.
    splitOpen_ = false;
    finishRecord();
  }
  if (fileMarkPending_) {
    if (takeByte() != fileMark) fail(codes::badFraming);
    fileMarkPending_ = false;
  }
  startSegment();
  fillItems(items);
  if (moreFollows) {
    splitOpen_ = true;
    return;
  }
  finishRecord();
}

void RecordReader::readMore(std::span<const ReadItem> items) {
  if (!splitOpen_) throw std::logic_error("readMore without a read that announced more");
  splitOpen_ = false;
  fillItems(items);
  finishRecord();
}

void RecordReader::rewind() {
  const OsResult moved = os_.seek(handle_, 0);
  if (!moved.ok()) fail(codes::readError, Operation::rewind);
  ended_ = false;
  continueAt(0, true);
}

void RecordReader::continueAt(std::int64_t position, bool fileMarkPending) {
  filePosition_ = position;
  next_ = 0;
  valid_ = 0;
  splitOpen_ = false;
  fileMarkPending_ = fileMarkPending;
}

}  // namespace vnt
