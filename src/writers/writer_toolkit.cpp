#include "writers/writer_toolkit.h"

#include <array>

#include "naming/numeric_entry.h"
#include "recordio/console.h"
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

std::int16_t readIntegerAnswer() {
  std::int16_t answer = 0;
  float unused = 0;
  readValidatedNumber(numberKindInteger, answer, unused);
  return answer;
}

std::int16_t askSilentlyUntilInRange(const Layout& prompt, std::int16_t lowest, std::int16_t highest) {
  for (;;) {
    writeConsole(prompt);
    const std::int16_t answer = readIntegerAnswer();
    if (answer >= lowest && answer <= highest) return answer;
  }
}

}  // namespace vnt
