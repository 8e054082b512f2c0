// Column identifiers as text, and columns found by what a user calls them.
#include "datafile/column_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace vnt {
namespace {

Ident identBytes(std::string_view bytes) {
  Ident result;
  result.fill(' ');
  std::memcpy(result.data(), bytes.data(), bytes.size());
  return result;
}

HeaderRecord headerWith(std::initializer_list<std::string_view> ids) {
  HeaderRecord header;
  for (const std::string_view id : ids) header.columnIds[header.columnCount++] = identBytes(id);
  return header;
}

TEST(ColumnNames, IdentifierText) {
  EXPECT_EQ(identifierText(identBytes(std::string("\0 AB C\0 ", 8))), "AB C");
  EXPECT_EQ(identifierText(identBytes("\x81" "BER")), "üBER");  // code page 437, as on the screen
  EXPECT_EQ(identifierText(identBytes("")), "");
  EXPECT_EQ(rowIdentifierText(identBytes("  S-1")), "  S-1");
}

TEST(ColumnNames, NamedWithoutRegardToCaseAndTheBlanksAround) {
  const HeaderRecord header = headerWith({"CU", " pb", "Cu", "AS PPM", ""});
  EXPECT_EQ(columnsNamed(header, "cu"), (std::vector<int>{0, 2}));
  EXPECT_EQ(columnsNamed(header, "PB"), (std::vector<int>{1}));
  EXPECT_EQ(columnsNamed(header, "as ppm"), (std::vector<int>{3}));
  EXPECT_EQ(columnsNamed(header, "ZN"), (std::vector<int>{}));
  EXPECT_EQ(columnsNamed(header, ""), (std::vector<int>{4}));
}

TEST(ColumnNames, BeginningWith) {
  const HeaderRecord header = headerWith({"PLATINUM", " lat", "LATDMS", "LONGITUD", "XLONG"});
  EXPECT_EQ(columnsBeginningWith(header, "LAT"), (std::vector<int>{1, 2}));
  EXPECT_EQ(columnsBeginningWith(header, "LONG"), (std::vector<int>{3}));
}

TEST(ColumnNames, OnlyTheColumnsAReaderReads) {
  HeaderRecord header = headerWith({"CU", "CU"});
  header.columnCount = -3;
  EXPECT_EQ(usableColumnCount(header), 0);
  EXPECT_TRUE(columnsNamed(header, "CU").empty());
  header.columnCount = 1;
  EXPECT_EQ(columnsNamed(header, "CU"), (std::vector<int>{0}));
}

}  // namespace
}  // namespace vnt
