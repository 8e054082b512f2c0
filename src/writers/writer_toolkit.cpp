#include "writers/writer_toolkit.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "naming/numeric_entry.h"
#include "recordio/console.h"
#include "recordio/text_io.h"

namespace vnt {

ColumnIndexes columnIndexes(std::span<const ColumnNumber> columns, std::int16_t columnCount, std::size_t least,
                            std::size_t most, std::string_view format) {
  const std::string what = std::string(format) + " options: ";
  if (columns.size() < least || columns.size() > std::min(most, maxEpaColumns)) {
    throw std::invalid_argument(what + std::to_string(columns.size()) + " columns chosen, from " +
                                std::to_string(least) + " to " + std::to_string(most) + " are taken");
  }
  ColumnIndexes indexes;
  for (const ColumnNumber column : columns) {
    if (column < 1 || column > columnCount) {
      throw std::invalid_argument(what + "column " + std::to_string(column) + " is not in the file, which has " +
                                  std::to_string(std::max<int>(columnCount, 0)) + " columns");
    }
    indexes.index[indexes.count++] = static_cast<std::size_t>(column - 1);
  }
  return indexes;
}

void readHeaderItems(WriterItems& items) {
  HeaderRecord header;
  readHeaderRecord(items.inputUnit, header);
  items.fileId = header.fileId;
  items.recordCount = header.recordCount;
  items.columnCount = header.columnCount;
  items.columnIds = header.columnIds;
  items.packedWordCount = qualifierWordCount(header.columnCount);
}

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
