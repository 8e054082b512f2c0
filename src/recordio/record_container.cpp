// The framed record file: reading records (whole or split in two calls),
// rewinding, and writing records in the canonical framing.
#include <algorithm>
#include <stdexcept>

#include "recordio/file_table.h"
#include "recordio/interruption.h"

namespace vnt {
using namespace detail;

namespace {

OpenFile& containerUnit(Unit unit, Operation operation) {
  OpenFile& file = openUnit(unit, operation);
  if (file.form != FileForm::recordContainer) fail(file, codes::wrongForm, operation);
  return file;
}

void startSegment(OpenFile& file) {
  const std::uint8_t length = takeByte(file);
  if (length == endMark) {
    file.ended = true;
    fail(file, codes::endOfFile, Operation::read);
  }
  if (length > endMark) fail(file, codes::badFraming, Operation::read);
  file.segmentLength = length;
  file.segmentRemaining = length == continuedMark ? segmentCapacity : length;
}

void closeSegment(OpenFile& file) {
  if (takeByte(file) != file.segmentLength) fail(file, codes::badFraming, Operation::read);
}

void fillItems(OpenFile& file, std::span<const ReadItem> items) {
  for (const ReadItem& item : items) {
    auto* out = static_cast<std::uint8_t*>(item.data);
    std::size_t wanted = item.size;
    while (wanted > 0) {
      if (file.segmentRemaining == 0) {
        closeSegment(file);
        if (file.segmentLength != continuedMark) fail(file, codes::recordTooShort, Operation::read);
        startSegment(file);
        continue;
      }
      const std::size_t count = std::min(wanted, file.segmentRemaining);
      takeBytes(file, out, count);
      out += count;
      wanted -= count;
      file.segmentRemaining -= count;
    }
  }
}

// Passes over what is left of the record; the file then stands at the next.
void finishRecord(OpenFile& file) {
  for (;;) {
    takeBytes(file, nullptr, file.segmentRemaining);
    file.segmentRemaining = 0;
    closeSegment(file);
    if (file.segmentLength != continuedMark) return;
    startSegment(file);
  }
}

void leaveWritingForReading(OpenFile& file) {
  if (!file.writing) return;
  flushBuffer(file, Operation::write);
  file.writing = false;
}

}  // namespace

void readRecord(Unit unit, std::span<const ReadItem> items, bool moreFollows) {
  // Every writer reads its records here: where an interrupted conversion
  // stops.
  checkInterruption();
  OpenFile& file = containerUnit(unit, Operation::read);
  if (file.ended) fail(file, codes::alreadyEnded, Operation::read);
  leaveWritingForReading(file);
  if (file.splitOpen) {
    // A split read that never got its continuation: its record is done.
    file.splitOpen = false;
    finishRecord(file);
  }
  if (file.fileMarkPending) {
    if (takeByte(file) != fileMark) fail(file, codes::badFraming, Operation::read);
    file.fileMarkPending = false;
  }
  startSegment(file);
  fillItems(file, items);
  if (moreFollows) {
    file.splitOpen = true;
    return;
  }
  finishRecord(file);
}

void readMore(Unit unit, std::span<const ReadItem> items) {
  OpenFile& file = containerUnit(unit, Operation::read);
  if (!file.splitOpen) throw std::logic_error("readMore without a read that announced more");
  file.splitOpen = false;
  fillItems(file, items);
  finishRecord(file);
}

void rewindFile(Unit unit) {
  OpenFile& file = openUnit(unit, Operation::rewind);
  finishWriting(file, Operation::rewind);
  if (file.handle >= 0 && !file.isCharacterDevice) {
    const OsResult moved = osFiles().seek(file.handle, 0);
    if (!moved.ok()) fail(file, codes::readError, Operation::rewind);
  }
  file.filePosition = 0;
  file.next = 0;
  file.valid = 0;
  file.ended = false;
  file.splitOpen = false;
  file.fileMarkPending = file.form == FileForm::recordContainer;
}

void writeRecord(Unit unit, std::span<const WriteItem> items) {
  OpenFile& file = containerUnit(unit, Operation::write);
  if (file.ended) fail(file, codes::alreadyEnded, Operation::write);
  file.splitOpen = false;
  beginWriting(file, Operation::write);
  if (file.fileMarkPending) {
    putByte(file, fileMark);
    file.fileMarkPending = false;
  }

  std::size_t total = 0;
  for (const WriteItem& item : items) total += item.size;
  if (total == 0) {
    putByte(file, 0);
    putByte(file, 0);
    return;
  }

  // Canonical segments: full ones marked 0x81, the last one (1 to 128
  // bytes) marked with its own count, so a multiple of 128 ends with 0x80.
  std::size_t itemIndex = 0;
  std::size_t itemOffset = 0;
  std::size_t left = total;
  while (left > 0) {
    const bool last = left <= segmentCapacity;
    const std::size_t count = last ? left : segmentCapacity;
    const auto length = static_cast<std::uint8_t>(last ? count : continuedMark);
    putByte(file, length);
    std::size_t toCopy = count;
    while (toCopy > 0) {
      const WriteItem& item = items[itemIndex];
      const std::size_t piece = std::min(toCopy, item.size - itemOffset);
      putBytes(file, static_cast<const std::uint8_t*>(item.data) + itemOffset, piece);
      itemOffset += piece;
      toCopy -= piece;
      if (itemOffset == item.size) {
        ++itemIndex;
        itemOffset = 0;
      }
    }
    putByte(file, length);
    left -= count;
  }
}

}  // namespace vnt
