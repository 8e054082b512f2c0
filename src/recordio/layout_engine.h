// The layout engine: the two ways a parsed layout is run: over values into
// records (output) and over one typed line into targets (input).
// Destinations (files, the console, character buffers) only see finished
// records.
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
//
// A destination may also leave finished records in the area and have the
// next one start after them (startNextRecord), taking them all at once.
//
// A plain value: the layout walk works on a copy of it in local variables
// (see LayoutRun::put), where the compiler can keep it in registers; every
// character stored into the record might otherwise, for all the compiler
// knows, change one of its members.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string& storage, std::size_t limit = std::numeric_limits<std::size_t>::max())
      : storage_(&storage), limit_(limit) {
    if (storage.size() < initialRoom) storage.resize(initialRoom);
    base_ = storage.data();
    room_ = storage.size() < limit_ ? storage.size() : limit_;
  }

  // Room for n characters at the current column; the column moves past them.
  // Always built into the caller: a call would take the builder's address
  // and keep the walk's copy out of registers.
  [[gnu::always_inline]] char* place(std::size_t n) {
    const std::size_t end = pos_ + n;
    if (end > size_) {
      if (end > room_) extend(end);
      if (pos_ > size_) std::memset(base_ + size_, ' ', pos_ - size_);
      size_ = end;
    }
    char* at = base_ + pos_;
    pos_ = end;
    return at;
  }
  void write(std::string_view s) {
    if (!s.empty()) copyCharacters(place(s.size()), s.data(), s.size());
  }
  // write() for text that can be read `reach` characters from its start
  // (a layout's literals): at the end of the record, with room to spare,
  // one fixed-size move (what it puts beyond the text is no part of the
  // record).
  template <std::size_t reach>
  void writeWithin(std::string_view s) {
    if (pos_ == size_ && s.size() <= reach && size_ + reach <= room_) {
      std::memcpy(base_ + size_, s.data(), reach);
      size_ += s.size();
      pos_ = size_;
    } else {
      write(s);
    }
  }
  void moveBy(std::size_t n) { pos_ += n; }
  void moveTo(std::size_t column) { pos_ = start_ + column; }

  // The current record.
  std::string_view view() const { return std::string_view(base_ + start_, size_ - start_); }
  // Ends the current record with `ending` (dropping any move beyond its last
  // character) and starts the next one right after it.
  void startNextRecord(std::string_view ending) {
    pos_ = size_;
    write(ending);
    start_ = size_;
  }
  // Every record in the area, the current one last.
  std::string_view all() const { return std::string_view(base_, size_); }
  void clear() {
    start_ = 0;
    size_ = 0;
    pos_ = 0;
  }

 private:
  static constexpr std::size_t initialRoom = 256;
  // Grows the storage to hold `end` characters and returns its new start;
  // fails (6600) beyond the limit. A free function, so that the builder's
  // address never leaves the walk.
  static char* grow(std::string& storage, std::size_t end, std::size_t limit);
  void extend(std::size_t end) {
    base_ = grow(*storage_, end, limit_);
    room_ = storage_->size() < limit_ ? storage_->size() : limit_;
  }

  std::string* storage_;
  char* base_ = nullptr;
  std::size_t start_ = 0;  // where the current record begins
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  std::size_t room_ = 0;
  std::size_t limit_;
};

// Where finished records go.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // One finished record, record.view(); the builder is cleared afterwards.
  // keepOpen: the write ended with the backslash item (only the console
  // cares).
  virtual void endRecord(RecordBuilder& record, bool keepOpen) = 0;
};

// A destination given to LayoutRun as its own class (not a RecordSink) is
// called directly, so that the compiler can build it into the walk. Such a
// destination may instead take charge of the builder itself: it has
//   void closeRecord(RecordBuilder& record, bool last);
// which ends the record (last: the write's final one) and leaves the builder
// ready for the next, e.g. by startNextRecord.
template <class Sink>
concept RecordKeepingSink = requires(Sink& sink, RecordBuilder& record) { sink.closeRecord(record, true); };

// A value of the wrong kind for its field (a programming fault): throws
// std::invalid_argument.
[[noreturn]] void wrongValue(const LayoutItem& item);
// Values remain but the layout has no field to restart from: throws
// std::invalid_argument.
[[noreturn]] void noFieldForValues();

// One write: values may be given in several parts; finish() ends the last
// record. A run that an exception left is abandoned: it is not used again.
template <class Sink>
class LayoutRun {
 public:
  LayoutRun(const Layout::Parsed& layout, RecordBuilder& record, Sink& sink)
      : layout_(layout), record_(record), sink_(sink) {}

  void put(std::span<const Value> values);
  void finish() { endRecord(record_, true, keepOpen_); }

 private:
  void endRecord(RecordBuilder& record, bool last, bool keepOpen) {
    if constexpr (RecordKeepingSink<Sink>) {
      sink_.closeRecord(record, last);
    } else {
      sink_.endRecord(record, last && keepOpen);
      record.clear();
    }
  }

  const Layout::Parsed& layout_;
  RecordBuilder& record_;
  Sink& sink_;
  std::size_t index_ = 0;
  bool keepOpen_ = false;
};

template <class Sink>
void LayoutRun<Sink>::put(std::span<const Value> values) {
  // The walk keeps its place and the record's state in locals, written back
  // when it stops.
  const LayoutItem* const first = layout_.items.data();
  const LayoutItem* const end = first + layout_.items.size();
  const LayoutItem* item = first + index_;
  const Value* value = values.data();
  const Value* const valuesEnd = value + values.size();
  RecordBuilder record = record_;
  bool keepOpen = keepOpen_;
  // One item per step. Values remaining at the end of the layout start a
  // new record from the restart point; when they run out, the walk stops at
  // the next field (or the end of the layout), having carried out everything
  // before it.
  for (;; ++item) {
    if (item == end) {
      if (value == valuesEnd) break;
      if (!layout_.dataAfterRestart) noFieldForValues();
      endRecord(record, false, false);
      item = first + layout_.restart;
    }
    if (value == valuesEnd && item->isData()) break;
    keepOpen = false;
    const int w = item->width;
    switch (item->kind) {
      case LayoutItem::Kind::literal:
        record.writeWithin<Layout::Parsed::literalReach>(layout_.literal(*item));
        break;
      case LayoutItem::Kind::skip:
        record.moveBy(static_cast<std::size_t>(w));
        break;
      case LayoutItem::Kind::tab:
        record.moveTo(static_cast<std::size_t>(w - 1));
        break;
      case LayoutItem::Kind::endRecord:
        endRecord(record, false, false);
        break;
      case LayoutItem::Kind::keepOpen:
        keepOpen = true;
        break;
      case LayoutItem::Kind::blankNull:
        break;
      case LayoutItem::Kind::integer:
        if (value->kind != Value::Kind::integer) wrongValue(*item);
        editInteger(record.place(static_cast<std::size_t>(w)), w, value->integer);
        ++value;
        break;
      case LayoutItem::Kind::fixed:
        if (value->kind == Value::Kind::real32)
          editFixed(record.place(static_cast<std::size_t>(w)), w, item->decimals, value->real32);
        else if (value->kind == Value::Kind::real64)
          editFixed(record.place(static_cast<std::size_t>(w)), w, item->decimals, value->real64);
        else
          wrongValue(*item);
        ++value;
        break;
      case LayoutItem::Kind::exponent:
        if (value->kind == Value::Kind::real32)
          editExponent(record.place(static_cast<std::size_t>(w)), w, item->decimals, value->real32);
        else if (value->kind == Value::Kind::real64)
          editExponent(record.place(static_cast<std::size_t>(w)), w, item->decimals, value->real64);
        else
          wrongValue(*item);
        ++value;
        break;
      case LayoutItem::Kind::text: {
        if (value->kind != Value::Kind::text) wrongValue(*item);
        const std::string_view text(value->text, value->length);
        if (item->hasWidth)
          editText(record.place(static_cast<std::size_t>(w)), w, text);
        else
          record.write(text);
        ++value;
        break;
      }
    }
  }
  index_ = static_cast<std::size_t>(item - first);
  record_ = record;
  keepOpen_ = keepOpen;
}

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
