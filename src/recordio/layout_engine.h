// The layout engine: the two ways a parsed layout is run: over values into
// records (output) and over one typed line into targets (input).
// Destinations (files, the console, character buffers) only see finished
// records through a RecordSink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "recordio/field_edit.h"
#include "recordio/layout.h"

namespace vnt {

// --- Output ---------------------------------------------------------------------

// The record being assembled: characters written so far (the furthest column
// written is its size) and the current column (0-based). Moves past the end
// leave a gap that is filled with blanks only when a later character lands
// beyond it. The storage is used as a plain character area that only grows,
// so that a program writing millions of records resizes it a few times.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string& storage, std::size_t limit = std::numeric_limits<std::size_t>::max())
      : area_(storage), limit_(limit) {
    if (area_.size() < initialRoom) area_.resize(initialRoom);
    room_ = area_.size() < limit_ ? area_.size() : limit_;
  }

  // Room for n characters at the current column; the column moves past them.
  char* place(std::size_t n) {
    const std::size_t end = pos_ + n;
    if (end > size_) {
      if (end > room_) extend(end);
      if (pos_ > size_) std::memset(area_.data() + size_, ' ', pos_ - size_);
      size_ = end;
    }
    char* at = area_.data() + pos_;
    pos_ = end;
    return at;
  }
  void write(std::string_view s) {
    if (!s.empty()) copyCharacters(place(s.size()), s.data(), s.size());
  }
  void moveBy(std::size_t n) { pos_ += n; }
  void moveTo(std::size_t column) { pos_ = column; }

  std::string_view view() const { return std::string_view(area_.data(), size_); }
  void clear() {
    size_ = 0;
    pos_ = 0;
  }

 private:
  static constexpr std::size_t initialRoom = 256;
  // Grows the area to hold `end` characters; fails (6600) beyond the limit.
  void extend(std::size_t end);

  std::string& area_;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  std::size_t room_ = 0;
  std::size_t limit_;
};

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // One finished record. keepOpen: the write ended with the backslash item
  // (only the console cares).
  virtual void endRecord(RecordBuilder& record, bool keepOpen) = 0;
};

// One write: values may be given in several parts; finish() ends the last
// record.
class LayoutRun {
 public:
  LayoutRun(const Layout::Parsed& layout, RecordBuilder& record, RecordSink& sink)
      : layout_(layout), record_(record), sink_(sink) {}

  void put(std::span<const Value> values);
  void finish();

 private:
  void carryOut(const LayoutItem& item);
  void edit(const LayoutItem& item, const Value& value);
  void endRecord(bool last);

  const Layout::Parsed& layout_;
  RecordBuilder& record_;
  RecordSink& sink_;
  std::size_t index_ = 0;
  bool keepOpen_ = false;
};

// --- Input ----------------------------------------------------------------------

enum class ReadOutcome { ok, invalidInteger, invalidReal, endOfInput };

// Supplies further lines when a layout goes on to the next line ("/" or a
// restart); false at end of input.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual bool nextLine(std::string_view& line) = 0;
};

// Converts the fields of `line` (without its line end) into the targets.
ReadOutcome readFields(const Layout::Parsed& layout, std::string_view line,
                       std::span<const InputTarget> targets, LineSource* more = nullptr);

}  // namespace vnt
