// The framed record file: reading records (whole or split in two calls),
// rewinding, and writing records in the canonical framing.
#include <algorithm>

#include "recordio/file_table.h"
#include "recordio/interruption.h"

namespace vnt {
using namespace detail;

namespace {

OpenFile& containerUnit(FileTable& files, Unit unit, Operation operation) {
  OpenFile& file = openUnit(files, unit, operation);
  if (file.form != FileForm::recordContainer) fail(file, codes::wrongForm, operation);
  return file;
}

// Reading goes on where writing stopped, the file mark included.
void leaveWritingForReading(OpenFile& file) {
  if (!file.writing) return;
  flushBuffer(file, Operation::write);
  file.writing = false;
  file.reader->continueAt(file.filePosition, file.fileMarkPending);
}

}  // namespace

void readRecord(FileTable& files, Unit unit, std::span<const ReadItem> items, bool moreFollows) {
  // Every writer reads its records here: where an interrupted conversion
  // stops.
  checkInterruption();
  OpenFile& file = containerUnit(files, unit, Operation::read);
  if (file.ended) fail(file, codes::alreadyEnded, Operation::read);
  leaveWritingForReading(file);
  file.reader->read(items, moreFollows);
}

void readMore(FileTable& files, Unit unit, std::span<const ReadItem> items) {
  containerUnit(files, unit, Operation::read).reader->readMore(items);
}

void rewindFile(FileTable& files, Unit unit) {
  OpenFile& file = openUnit(files, unit, Operation::rewind);
  finishWriting(file, Operation::rewind);
  file.ended = false;
  if (file.reader) {
    file.reader->rewind();
    file.filePosition = 0;
    file.next = 0;
    file.fileMarkPending = true;
    return;
  }
  if (file.handle >= 0 && !file.isCharacterDevice) {
    const OsResult moved = file.os->seek(file.handle, 0);
    if (!moved.ok()) fail(file, codes::readError, Operation::rewind);
  }
  file.filePosition = 0;
  file.next = 0;
}

void writeRecord(FileTable& files, Unit unit, std::span<const WriteItem> items) {
  OpenFile& file = containerUnit(files, unit, Operation::write);
  if (file.ended || file.reader->ended()) fail(file, codes::alreadyEnded, Operation::write);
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
