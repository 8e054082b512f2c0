// Raw byte output and text bytes for the text layer, and ending a file.
#include "recordio/file_table.h"

namespace vnt {
using namespace detail;

OpenFile& detail::byteOutputUnit(Unit unit) {
  OpenFile& file = openUnit(unit, Operation::write);
  if (file.form == FileForm::recordContainer) fail(file, codes::wrongForm, Operation::write);
  if (file.ended) fail(file, codes::alreadyEnded, Operation::write);
  beginWriting(file, Operation::write);
  return file;
}

void writeBytes(Unit unit, std::int32_t /*lengthValue: raw output has no framing*/,
                std::span<const WriteItem> items) {
  OpenFile& file = byteOutputUnit(unit);
  if (!file.shownOnTerminal) {
    for (const WriteItem& item : items) putBytes(file, item.data, item.size);
    return;
  }
  // Data, also where it lands on a terminal.
  for (const WriteItem& item : items)
    putCharacters(file, std::string_view(static_cast<const char*>(item.data), item.size));
}

void appendUnitBytes(Unit unit, std::string_view bytes) {
  putBytes(byteOutputUnit(unit), bytes.data(), bytes.size());
}

void appendUnitCharacters(Unit unit, std::string_view characters) {
  putCharacters(byteOutputUnit(unit), characters);
}

void endFile(Unit unit) {
  OpenFile& file = openUnit(unit, Operation::endfile);
  if (file.ended) fail(file, codes::alreadyEnded, Operation::endfile);
  // A file written since its open was cut at its first write; one that was
  // never written is cut here. Devices have nothing to cut.
  if (!file.writing) {
    const OsResult cut = cutAt(file, currentPosition(file));
    if (!cut.ok()) fail(file, writeFailureCode(cut.error), Operation::endfile);
  }
  file.ended = true;
}

}  // namespace vnt
