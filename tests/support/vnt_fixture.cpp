#include "support/vnt_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "support/fake_os_files.h"

namespace vnt::testing {

std::string writeFixture(const std::filesystem::path& dir, std::string_view name, const DataTable& table) {
  const std::string path = (dir / std::string(name)).string();
  const std::unique_ptr<OsFiles> os = makePosixOsFiles();
  writeDataFile(*os, path, table);
  return path;
}

std::string dataFileBytes(const DataTable& table) {
  FakeOsFiles fs;
  writeDataFile(fs, "TABLE.VNT", table);
  return fs.bytesOf("TABLE.VNT");
}

DataTable exampleTable() {
  DataTable table;
  table.fileId = "EXAMPLE";
  table.columnIds = {"CU", "PB", "ZN"};
  table.rows = {
      {"S0001", "A", 402530, 1053015, {12.5f, 2.0f, 125.0f}, "LB ", 0},
      {"S0002", "B", 402545, 1053030, {-3.25f, 7.0f, 0.5f}, "   ", 0},
  };
  return table;
}

DataTable sampleTable(int columns, int rows) {
  static const char* names[] = {"CU", "PB", "ZN", "AG", "AU", "AS", "MO", "SB", "W", "SN"};
  DataTable table;
  table.fileId = "TESTFILE";
  for (int c = 0; c < columns; ++c) {
    table.columnIds.push_back(std::string(names[c % 10]) + (c < 10 ? "" : std::to_string(c / 10)));
  }
  for (int r = 0; r < rows; ++r) {
    DataRow row;
    row.primaryId = "S" + std::to_string(1000 + r);
    row.secondaryId = "T" + std::to_string(r + 1);
    row.latitude = 401530 + r * 100;
    row.longitude = -1052215 - r * 100;
    for (int c = 0; c < columns; ++c) {
      const char code = " BLNGTH*"[(r * columns + c) % 8];
      row.values.push_back(code == 'B' ? 0.0f : static_cast<float>(r * 10 + c) + 0.5f);
      row.codes.push_back(code);
    }
    table.rows.push_back(row);
  }
  return table;
}

std::string le16(std::int32_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::string le32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
  return out;
}

std::string leReal(float value) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return le32(bits);
}

std::string ident(std::string_view text) {
  std::string id(text.substr(0, 8));
  id.resize(8, ' ');
  return id;
}

std::string frame(std::string_view record) {
  if (record.empty()) return std::string(2, '\0');
  std::string out;
  while (record.size() > 128) {
    out += '\x81';
    out += record.substr(0, 128);
    out += '\x81';
    record.remove_prefix(128);
  }
  out += static_cast<char>(record.size());
  out += record;
  out += static_cast<char>(record.size());
  return out;
}

std::string container(std::initializer_list<std::string> records, bool withEndMark) {
  std::string out = "K";
  for (const std::string& record : records) out += frame(record);
  if (withEndMark) out += '\x82';
  return out;
}

std::string headerBytes(std::string_view fileId, std::int16_t recordCount,
                        std::initializer_list<std::string_view> columnIds) {
  std::string out = ident(fileId) + le16(recordCount) + le16(static_cast<std::int16_t>(columnIds.size()));
  for (std::string_view id : columnIds) out += ident(id);
  return out;
}

std::string headerBytes(std::string_view fileId, std::int16_t recordCount, std::int16_t columnCount) {
  return ident(fileId) + le16(recordCount) + le16(columnCount);
}

RunFailure failureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "expected a record-layer failure, but the operation completed";
  return RunFailure{};
}

}  // namespace vnt::testing
