// Writing a whole table as a VANTREL data file, and the plain-text table
// that vntmake reads.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/data_table.h"

namespace vnt {
namespace {

constexpr Unit tableUnit = 90;

void put16(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  out.push_back(static_cast<std::uint8_t>(bits >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t bits) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void putIdent(std::vector<std::uint8_t>& out, std::string_view text) {
  for (std::size_t i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '));
}

int qualifierCode(char letter) {
  const char* at = std::strchr(qualifierLetters, letter);
  if (letter == '\0' || at == nullptr) {
    throw std::invalid_argument(std::string("not a qualifier letter: '") + letter + "'");
  }
  return static_cast<int>(at - qualifierLetters);
}

void writeRecordBytes(FileTable& files, Unit unit, const std::vector<std::uint8_t>& bytes) {
  writeRecord(files, unit, {WriteItem{bytes.data(), bytes.size()}});
}

}  // namespace

void writeDataTable(FileTable& files, Unit unit, const DataTable& table) {
  const std::size_t n = table.columnIds.size();
  std::vector<std::uint8_t> header;
  putIdent(header, table.fileId);
  put16(header, table.recordCountOverride.value_or(static_cast<std::int16_t>(table.rows.size())));
  put16(header, table.columnCountOverride.value_or(static_cast<std::int16_t>(n)));
  for (const std::string& id : table.columnIds) putIdent(header, id);
  writeRecordBytes(files, unit, header);

  const std::size_t q = static_cast<std::size_t>(qualifierWordCount(static_cast<std::int16_t>(n)));
  for (const DataRow& row : table.rows) {
    std::vector<std::uint8_t> record;
    put16(record, row.leadingWord);
    putIdent(record, row.primaryId);
    putIdent(record, row.secondaryId);
    put32(record, static_cast<std::uint32_t>(row.latitude));
    put32(record, static_cast<std::uint32_t>(row.longitude));
    for (std::size_t i = 0; i < n; ++i) {
      const float value = i < row.values.size() ? row.values[i] : 0.0f;
      std::uint32_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      put32(record, bits);
    }
    // Five 3-bit codes to a word, first column in the highest group used.
    for (std::size_t k = 0; k < q; ++k) {
      const std::size_t m = k + 1 == q ? n - 5 * k : 5;
      int word = 0;
      for (std::size_t i = 0; i < m; ++i) {
        const std::size_t column = 5 * k + i;
        word = word * 8 + qualifierCode(column < row.codes.size() ? row.codes[column] : ' ');
      }
      put16(record, word);
    }
    writeRecordBytes(files, unit, record);
  }
}

void writeDataFile(FileTable& files, std::string_view path, const DataTable& table) {
  openFile(files, tableUnit, path, FileForm::recordContainer, FileStatus::unknown);
  writeDataTable(files, tableUnit, table);
  closeFile(files, tableUnit);
}

void writeDataFile(OsFiles& os, std::string_view path, const DataTable& table) {
  FileTable files(os);
  try {
    writeDataFile(files, path, table);
  } catch (const RunFailure&) {
    closeAllFiles(files);
    throw;
  }
}

// --- The text table -------------------------------------------------------------

namespace {

[[noreturn]] void bad(int line, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> result;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    const std::size_t start = at;
    while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    if (at > start) result.emplace_back(line.substr(start, at - start));
  }
  return result;
}

bool isKeyword(const std::string& word, std::string_view keyword) {
  return word.size() == keyword.size() &&
         std::equal(word.begin(), word.end(), keyword.begin(),
                    [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// Up to 8 characters; "_" stands for a blank.
std::string identifier(int line, const std::string& word) {
  if (word.size() > 8) bad(line, "identifier longer than 8 characters: " + word);
  std::string id = word;
  std::replace(id.begin(), id.end(), '_', ' ');
  return id;
}

std::int32_t wholeNumber(int line, std::string word, const char* what) {
  if (!word.empty() && word[0] == '+') word.erase(0, 1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) {
    bad(line, std::string("bad ") + what + ": " + word);
  }
  return value;
}

// "12.5", "0B", "-3.2E-2L": the number, then at most one qualifier letter.
void valueWithCode(int line, const std::string& word, float& value, char& code) {
  std::string number = word;
  code = ' ';
  if (!number.empty()) {
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(number.back())));
    if (last != ' ' && std::strchr(qualifierLetters, last) != nullptr) {
      code = last;
      number.pop_back();
    }
  }
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
    bad(line, "bad value: " + word + " (a number, optionally followed by one of B L N G T H *)");
  }
}

}  // namespace

DataTable parseDataTable(std::string_view text) {
  DataTable table;
  bool haveFile = false;
  bool haveColumns = false;
  int lineNumber = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string> fields = words(line);
    if (fields.empty()) continue;

    if (isKeyword(fields[0], "FILE")) {
      if (haveFile) bad(lineNumber, "FILE given twice");
      if (fields.size() != 2) bad(lineNumber, "FILE takes one identifier");
      table.fileId = identifier(lineNumber, fields[1]);
      haveFile = true;
    } else if (isKeyword(fields[0], "COLUMNS")) {
      if (haveColumns) bad(lineNumber, "COLUMNS given twice");
      if (fields.size() - 1 > static_cast<std::size_t>(maxColumns)) {
        bad(lineNumber, "more than " + std::to_string(maxColumns) + " columns");
      }
      for (std::size_t i = 1; i < fields.size(); ++i) table.columnIds.push_back(identifier(lineNumber, fields[i]));
      haveColumns = true;
    } else {
      if (!haveFile || !haveColumns) bad(lineNumber, "FILE and COLUMNS must come before the records");
      const std::size_t n = table.columnIds.size();
      if (fields.size() != 4 + n) {
        bad(lineNumber, "expected " + std::to_string(4 + n) + " fields (2 identifiers, latitude, longitude, " +
                            std::to_string(n) + " values), found " + std::to_string(fields.size()));
      }
      if (table.rows.size() == 32767) bad(lineNumber, "more than 32767 records");
      DataRow row;
      row.primaryId = identifier(lineNumber, fields[0]);
      row.secondaryId = identifier(lineNumber, fields[1]);
      row.latitude = wholeNumber(lineNumber, fields[2], "latitude");
      row.longitude = wholeNumber(lineNumber, fields[3], "longitude");
      for (std::size_t i = 0; i < n; ++i) {
        float value = 0;
        char code = ' ';
        valueWithCode(lineNumber, fields[4 + i], value, code);
        row.values.push_back(value);
        row.codes.push_back(code);
      }
      table.rows.push_back(std::move(row));
    }
  }
  if (!haveFile) bad(lineNumber, "no FILE line");
  if (!haveColumns) bad(lineNumber, "no COLUMNS line");
  return table;
}

}  // namespace vnt
