// VANTREL data files for tests: written through the program's own writing
// code, and byte-level helpers for the damaged files that code cannot produce.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "datafile/data_table.h"
#include "support/program_runner.h"  // TempDir, readFileBytes, writeFileBytes

namespace vnt::testing {

// Writes `table` as the data file `name` in `dir` on the real file system
// (through writeDataFile) and returns the file's full path.
std::string writeFixture(const std::filesystem::path& dir, std::string_view name, const DataTable& table);

// The bytes of `table` as a data file, made on a fake file system of its
// own, so that it needs no console and touches nothing else.
std::string dataFileBytes(const DataTable& table);

// A table of `rows` rows and `columns` columns with varied values, codes
// (every letter of " BLNGTH*" occurs when there are enough values) and
// negative longitudes.
DataTable sampleTable(int columns = 7, int rows = 3);

// The small example the whole-file formats share: two records, columns CU,
// PB, ZN; record 1 S0001/A, 402530, 1053015, 12.5 L, 2.0 B, 125.0; record 2
// S0002/B, 402545, 1053030, -3.25, 7.0, 0.5.
DataTable exampleTable();

// Bytes as they lie in a data file.
std::string le16(std::int32_t value);
std::string le32(std::int32_t value);
std::string leReal(float value);
std::string ident(std::string_view text);  // blank-padded / cut to 8 bytes

// One record framed canonically (length bytes around each segment).
std::string frame(std::string_view record);
// "K", the framed records and, unless withEndMark is false, 0x82.
std::string container(std::initializer_list<std::string> records, bool withEndMark = true);

// A header record / a data record's bytes (unframed).
std::string headerBytes(std::string_view fileId, std::int16_t recordCount,
                        std::initializer_list<std::string_view> columnIds);
std::string headerBytes(std::string_view fileId, std::int16_t recordCount, std::int16_t columnCount);

// Runs `body`, which must end in a record-layer failure, and returns that
// failure (a test failure and an empty one when it ends otherwise).
RunFailure failureOf(const std::function<void()>& body);

}  // namespace vnt::testing
