#include "writers/writer_toolkit.h"

#include <array>

#include "recordio/text_io.h"

namespace vnt {

void readRecordWithCodes(WriterItems& items, PackedQualifiers& packedArea) {
  readDataRecord(items.inputUnit, items.columnCount, items.packedWordCount, items.rowIds, items.latLong,
                 items.columnValues, &packedArea);
  unpackQualifiers(packedArea, items.columnCount, items.qualifierCodes);
}

void readRecordWithoutCodes(WriterItems& items) {
  readDataRecord(items.inputUnit, items.columnCount, items.packedWordCount, items.rowIds, items.latLong,
                 items.columnValues, nullptr);
}

YesNo readYesNoAnswer() {
  static const Layout answerField{"A1"};
  std::array<char, 1> answer{' '};
  readConsole(answerField, answer);
  if (answer[0] == 'Y' || answer[0] == 'y') return YesNo::yes;
  if (answer[0] == 'N' || answer[0] == 'n') return YesNo::no;
  return YesNo::neither;
}

bool askYesNo(const Layout& prompt) {
  writeConsole(prompt);
  return readYesNoAnswer() == YesNo::yes;
}

}  // namespace vnt
