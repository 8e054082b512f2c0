// A fixed-size list of layout values for one record's write, kept on the
// stack so that converting a record costs no heap allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "datafile/data_file.h"
#include "recordio/layout.h"

namespace vnt {

// N values, each a placeholder integer 0 until the writer sets it.
template <std::size_t N>
std::array<Value, N> makeValueList() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Value, N>{{(static_cast<void>(I), Value(std::int16_t{0}))...}};
  }(std::make_index_sequence<N>{});
}

// The one-character text of a qualifier code, as an A1 value.
inline Value codeValue(const char& code) { return Value(std::string_view(&code, 1)); }

// Columns actually present in a record: a header count below 1 means none
// (the header read refuses counts above maxColumns).
inline std::size_t usedColumns(std::int16_t columnCount) {
  if (columnCount <= 0) return 0;
  return columnCount < maxColumns ? static_cast<std::size_t>(columnCount) : maxColumns;
}

}  // namespace vnt
