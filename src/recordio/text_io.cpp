// Text output: the destinations a layout's records go to (text file units,
// the console and console-like devices, character buffers).
#include "recordio/text_io.h"

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "recordio/console.h"
#include "recordio/console_lines.h"
#include "recordio/failure_codes.h"
#include "recordio/file_table.h"
#include "recordio/layout_engine.h"

namespace vnt {
namespace {

// A record's working text, reused from call to call so that writing a line
// allocates nothing once the program is going; a nested write (rare) gets
// its own. Records and console bytes each have their slot. The slots are the
// process's, but they are no run's state: they hold nothing from one write
// to the next, only the memory. (The text layer is used by one thread; a
// slot per thread would cost every field edited into a buffer a call.)
template <int slot>
class ScratchText {
 public:
  ScratchText() : owner_(!busy_), text_(owner_ ? shared_ : own_) { busy_ = true; }
  ~ScratchText() {
    if (owner_) busy_ = false;
  }
  ScratchText(const ScratchText&) = delete;
  ScratchText& operator=(const ScratchText&) = delete;
  std::string& text() { return text_; }

 private:
  static inline std::string shared_;
  static inline bool busy_ = false;
  bool owner_;
  std::string own_;
  std::string& text_;
};

constexpr std::string_view lineEnd{"\r\n"};

// Appends one record and its CR LF to a text file unit.
void appendLine(detail::OpenFile& file, std::string_view text) {
  if (std::uint8_t* room = detail::bufferRoom(file, text.size() + 2)) {
    char* at = reinterpret_cast<char*>(room);
    copyCharacters(at, text.data(), text.size());
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
  } else {
    detail::putCharacters(file, text);
    detail::putBytes(file, lineEnd.data(), lineEnd.size());
  }
}

// A text file unit during one write: its entry is looked up once. Each
// record is followed by CR LF where it was assembled and the next one is
// assembled after it; the finished lines go to the unit's buffer together,
// at the end of the write or once they fill a block, as the same bytes
// record by record would.
class FileSink {
 public:
  FileSink(FileTable& files, Unit unit) : file_(detail::byteOutputUnit(files, unit)) {}
  void closeRecord(RecordBuilder& record, bool last) {
    // Where a terminal shows the file, each record's characters go out as
    // glyphs on their own, then its line end.
    if (file_.shownOnTerminal) {
      appendLine(file_, record.view());
      record.clear();
      return;
    }
    record.startNextRecord(lineEnd);
    const std::string_view lines = record.all();
    if (last || lines.size() >= detail::writeBlockSize) {
      detail::putBytes(file_, lines.data(), lines.size());
      record.clear();
    }
  }

 private:
  detail::OpenFile& file_;
};

// A text file unit across the parts of a TextWrite, between which other code
// may open and close units: looked up for every record.
class UnitSink final : public RecordSink {
 public:
  UnitSink(FileTable& files, Unit unit) : files_(files), unit_(unit) {}
  void endRecord(RecordBuilder& record, bool) override {
    appendLine(detail::byteOutputUnit(files_, unit_), record.view());
  }

 private:
  FileTable& files_;
  Unit unit_;
};

// The console itself, or a device unit of the table that behaves like it.
class ConsoleSink final : public RecordSink {
 public:
  explicit ConsoleSink(Console& console) : state_(console.lineState()), console_(&console) {}
  ConsoleSink(FileTable& files, Unit unit, DeviceKind device)
      : state_(files.console->deviceLineState(device)), files_(&files), unit_(unit) {}
  void endRecord(RecordBuilder& record, bool keepOpen) override {
    std::string& bytes = bytes_.text();
    bytes.clear();
    if (console_ != nullptr) {
      // The record's characters (identifiers, typed names) go separately, so
      // that a terminal shows every byte of them as a character and none of
      // them can act as a control.
      const std::string_view characters = beginConsoleRecord(state_, record.view(), keepOpen, bytes);
      if (!bytes.empty()) console_->io().writeOut(bytes);
      if (!characters.empty()) console_->io().writeOutCharacters(characters);
      checkConsoleWrite(*console_, ConsoleStream::output, "CON");
    } else {
      // A device: its records' characters are data too.
      const std::string_view characters = beginConsoleRecord(state_, record.view(), keepOpen, bytes);
      if (!bytes.empty()) appendUnitBytes(*files_, unit_, bytes);
      if (!characters.empty()) appendUnitCharacters(*files_, unit_, characters);
    }
  }

 private:
  ConsoleLineState& state_;
  Console* console_ = nullptr;
  FileTable* files_ = nullptr;
  Unit unit_ = 0;
  ScratchText<1> bytes_;
};

class BufferSink final : public RecordSink {
 public:
  explicit BufferSink(std::span<char> buffer) : buffer_(buffer) {}
  void endRecord(RecordBuilder& record, bool) override {
    // A character buffer holds one record.
    if (records_++ > 0) failRun(codes::bufferOverrun, Operation::write, "internal");
    const std::string_view text = record.view();
    std::memcpy(buffer_.data(), text.data(), text.size());
    std::memset(buffer_.data() + text.size(), ' ', buffer_.size() - text.size());
  }

 private:
  std::span<char> buffer_;
  int records_ = 0;
};

std::unique_ptr<RecordSink> sinkFor(FileTable& files, Unit unit) {
  const DeviceKind device = unitDevice(files, unit);
  if (device == DeviceKind::none) return std::make_unique<UnitSink>(files, unit);
  return std::make_unique<ConsoleSink>(files, unit, device);
}

template <class Sink>
void runWrite(const Layout& layout, Sink& sink, std::span<const Value> values,
              std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  ScratchText<0> text;
  RecordBuilder record(text.text(), limit);
  LayoutRun run(layout.parsed(), record, sink);
  run.put(values);
  run.finish();
}

}  // namespace

void writeText(FileTable& files, Unit unit, const Layout& layout, std::span<const Value> values) {
  const DeviceKind device = unitDevice(files, unit);
  if (device == DeviceKind::none) {
    FileSink sink(files, unit);
    runWrite(layout, sink, values);
  } else {
    ConsoleSink sink(files, unit, device);
    runWrite(layout, sink, values);
  }
}

void writeRecords(FileTable& files, Unit unit, std::span<const std::string_view> records) {
  if (records.empty()) return;
  const DeviceKind device = unitDevice(files, unit);
  if (device == DeviceKind::none) {
    // Finished records go straight into the unit's buffer.
    detail::OpenFile& file = detail::byteOutputUnit(files, unit);
    for (const std::string_view record : records) appendLine(file, record);
  } else {
    ConsoleSink sink(files, unit, device);
    ScratchText<0> text;
    RecordBuilder record(text.text());
    for (const std::string_view line : records) {
      record.write(line);
      sink.endRecord(record, false);
      record.clear();
    }
  }
}

void writeFinishedLines(FileTable& files, Unit unit, std::string_view lines) {
  if (lines.empty()) return;
  if (unitDevice(files, unit) == DeviceKind::none) {
    detail::OpenFile& file = detail::byteOutputUnit(files, unit);
    if (file.handle >= 0 && !file.shownOnTerminal) return detail::putBytes(file, lines.data(), lines.size());
  }
  std::vector<std::string_view> records;
  while (!lines.empty()) {
    const std::size_t end = lines.find(lineEnd);
    records.push_back(lines.substr(0, end));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + lineEnd.size());
  }
  writeRecords(files, unit, records);
}

void writeConsole(Console& console, const Layout& layout, std::span<const Value> values) {
  ConsoleSink sink(console);
  runWrite(layout, sink, values);
}

void writeBuffer(std::span<char> buffer, const Layout& layout, std::span<const Value> values) {
  BufferSink sink(buffer);
  runWrite(layout, sink, values, buffer.size());
}

// --- Values given in parts ------------------------------------------------------------

struct TextWrite::State {
  State(const Layout& layout, std::unique_ptr<RecordSink> s)
      : sink(std::move(s)), record(text), run(layout.parsed(), record, *sink) {}
  std::unique_ptr<RecordSink> sink;
  std::string text;
  RecordBuilder record;
  LayoutRun<RecordSink> run;
  bool finished = false;
};

TextWrite::TextWrite(FileTable& files, Unit unit, const Layout& layout)
    : state_(std::make_unique<State>(layout, sinkFor(files, unit))) {}

TextWrite::TextWrite(Console& console, const Layout& layout)
    : state_(std::make_unique<State>(layout, std::make_unique<ConsoleSink>(console))) {}

// A write that is abandoned (an exception on the way) is not finished: its
// last record is simply not written.
TextWrite::~TextWrite() = default;

void TextWrite::put(std::span<const Value> values) { state_->run.put(values); }

void TextWrite::finish() {
  if (state_->finished) return;
  state_->finished = true;
  state_->run.finish();
}

}  // namespace vnt
