// Text records: writing values under a layout to a text file unit, to the
// console (with its line-control character) or into a character buffer.
// Reading typed lines and the ways the program ends are in console.h.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "recordio/layout.h"
#include "recordio/record_layer.h"

namespace vnt {

class Console;

// Writes values under a layout to a text file unit of the table (a device
// unit behaves as the console does).
void writeText(FileTable& files, Unit unit, const Layout& layout, std::span<const Value> values);
template <class... Args>
void writeText(FileTable& files, Unit unit, const Layout& layout, const Args&... args) {
  const Value values[] = {Value(args)..., Value(0)};
  writeText(files, unit, layout, std::span<const Value>(values, sizeof...(Args)));
}

// Writes each text as one record of a text file unit (a device unit behaves
// as the console does), as writeText with the layout "A" writes one value:
// for records whose fields the caller edits itself. With no texts nothing
// happens.
void writeRecords(FileTable& files, Unit unit, std::span<const std::string_view> records);

// The same for records already put together as a text file holds them: each
// record's characters followed by CR LF, no record holding CR LF itself. A
// text file takes the bytes as they stand; a device, or a file a terminal
// shows, gets them record by record as writeRecords gives them.
void writeFinishedLines(FileTable& files, Unit unit, std::string_view lines);

// Writes values under a layout to the console (a failed write to standard
// output is a write failure of "CON").
void writeConsole(Console& console, const Layout& layout, std::span<const Value> values);
template <class... Args>
void writeConsole(Console& console, const Layout& layout, const Args&... args) {
  const Value values[] = {Value(args)..., Value(0)};
  writeConsole(console, layout, std::span<const Value>(values, sizeof...(Args)));
}

// Edits into a fixed-length character field: one record, blank-filled to the
// buffer's length; overrunning it fails with code 6600.
void writeBuffer(std::span<char> buffer, const Layout& layout, std::span<const Value> values);
template <class... Args>
void writeBuffer(std::span<char> buffer, const Layout& layout, const Args&... args) {
  const Value values[] = {Value(args)..., Value(0)};
  writeBuffer(buffer, layout, std::span<const Value>(values, sizeof...(Args)));
}

// One write whose values are given in parts (the layout goes on from where
// the previous part stopped). The write ends with finish().
class TextWrite {
 public:
  TextWrite(FileTable& files, Unit unit, const Layout& layout);  // to a text file unit
  TextWrite(Console& console, const Layout& layout);             // to the console
  // The layout is used until finish(): it must outlive the write.
  TextWrite(FileTable& files, Unit unit, const Layout&& layout) = delete;
  TextWrite(Console& console, const Layout&& layout) = delete;
  ~TextWrite();
  TextWrite(const TextWrite&) = delete;
  TextWrite& operator=(const TextWrite&) = delete;

  void put(std::span<const Value> values);
  template <class... Args>
  void put(const Args&... args) {
    const Value values[] = {Value(args)..., Value(0)};
    put(std::span<const Value>(values, sizeof...(Args)));
  }
  void finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace vnt
