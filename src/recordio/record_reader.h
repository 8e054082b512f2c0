// Reading a record container (the framed record file that holds a VANTREL
// data file): one object per open file, with its own 1024-byte buffer,
// reading through the platform layer it is given. It keeps no state
// anywhere else, so that any number of readers can work at once, in as many
// threads as there are readers. The open-file table reads its record
// container units through it; other programs use it on its own (through
// DataFileReader, datafile/data_file_reader.h).
//
// Every failure is thrown as the RunFailure the record layer reports
// (record_layer.h): 6419 bad framing, 6501 end of file, 6508 record too
// short, 6500 read error, 6405 a read after the end, and the open failures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "recordio/os_files.h"
#include "recordio/record_layer.h"

namespace vnt {

// The framing: the file mark first, then each record as segments of a
// length byte, up to 128 data bytes and the same length byte again; a
// length of 0x81 means the record continues in the next segment; 0x82 where
// a record would begin marks the end of the records.
constexpr std::uint8_t fileMark = 0x4B;
constexpr std::uint8_t endMark = 0x82;
constexpr std::uint8_t continuedMark = 0x81;
constexpr std::size_t segmentCapacity = 128;

// Opens an existing file for reading only, as a record container is opened:
// a directory is refused (6414), a name the platform cannot open gives the
// open failure for its error (6416 not found, 6414 access denied, 6417 no
// free handle, 6406 any other), and a character device is refused (6415):
// records cannot be read from one. Returns the handle; `name` is the name
// the failures show.
int openForReading(OsFiles& os, const std::string& path, std::string_view name);

class RecordReader {
 public:
  static constexpr std::size_t blockSize = 1024;

  // Reads the container open on `handle`, standing at its start (the file
  // mark is checked by the first read). The handle stays the caller's to
  // close. Failures show `name`.
  RecordReader(OsFiles& os, int handle, std::string name);

  // Opens `path` (openForReading) and reads it; the reader closes the file.
  // Failures show the path as given.
  static RecordReader open(OsFiles& os, const std::string& path);

  RecordReader(RecordReader&& other) noexcept;
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  RecordReader& operator=(RecordReader&&) = delete;
  ~RecordReader();

  // Fills the items, in order, from the next record; what the record holds
  // beyond them is passed over. With moreFollows the record stays open for
  // one readMore, which continues where this read stopped.
  void read(std::span<const ReadItem> items, bool moreFollows = false);
  void readMore(std::span<const ReadItem> items);
  void read(std::initializer_list<ReadItem> items, bool moreFollows = false) {
    read(std::span<const ReadItem>(items.begin(), items.size()), moreFollows);
  }
  void readMore(std::initializer_list<ReadItem> items) {
    readMore(std::span<const ReadItem>(items.begin(), items.size()));
  }

  // Back to the start of the file; the next read checks the file mark again
  // and returns the first record. A failed seek fails REWIND with 6500.
  void rewind();

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  // Set once the end of the records or of the file was met (6501); further
  // reads fail with 6405 until the next rewind.
  bool ended() const { return ended_; }

  // For a file that is also written through the same handle (the open-file
  // table's record container units): where the next byte would be read,
  // whether the file mark is still to come, and taking up the reading again
  // at `position` (where the handle now stands) after bytes were written.
  std::int64_t position() const { return filePosition_ + static_cast<std::int64_t>(next_); }
  bool fileMarkPending() const { return fileMarkPending_; }
  void continueAt(std::int64_t position, bool fileMarkPending);

 private:
  [[noreturn]] void fail(int code, Operation operation = Operation::read,
                         std::string_view description = {}) const;
  void refill();
  std::uint8_t takeByte();
  void takeBytes(std::uint8_t* data, std::size_t size);
  void startSegment();
  void closeSegment();
  void fillItems(std::span<const ReadItem> items);
  void finishRecord();

  OsFiles& os_;
  int handle_;
  bool ownsHandle_ = false;
  std::string name_;

  bool ended_ = false;
  bool fileMarkPending_ = true;
  // The buffer holds bytes [filePosition_, filePosition_ + valid_) of the
  // file; next_ is the next one to take.
  std::array<std::uint8_t, blockSize> buffer_{};
  std::size_t next_ = 0;
  std::size_t valid_ = 0;
  std::int64_t filePosition_ = 0;
  // The record being read: its current segment's length byte and the data
  // bytes still to come in it; splitOpen_ while a readMore may follow.
  std::uint8_t segmentLength_ = 0;
  std::size_t segmentRemaining_ = 0;
  bool splitOpen_ = false;
};

}  // namespace vnt
