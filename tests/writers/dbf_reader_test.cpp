// The .DBF table as real dBASE readers read it: Debian's Python dbfread
// (default settings) and shapelib's dbfdump. Random data files of every
// column count from 0 to 100, with and without left-justification: both must
// read the record count, the field names, every identifier and coordinate
// (empty where eight characters do not hold it), every numeric value to 7
// significant digits or the decimals its column declares (empty where no
// whole number of 12 characters holds it) and every character field's text.
// Then each mended fault with the reader that showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/outside_readers.h"
#include "support/program_runner.h"
#include "support/required_tool.h"
#include "support/vnt_fixture.h"
#include "writer_harness.h"
#include "writers/dbf_field_names.h"

namespace vnt::testing {
namespace {

// Debian's interpreter: a python3 found first on PATH (a pyenv one, say)
// may not see Debian's python3-dbfread.
const std::string debianPython = "/usr/bin/python3";
const std::string dbfreadScript = std::string(VNT_SOURCE_DIR) + "/tests/writers/dbfread_dump.py";

bool dbfreadAvailable() {
  TempDir dir;
  return runBuiltProgram(debianPython, {"-c", "import dbfread"}, "", dir.path()).exitStatus == 0;
}

// --- What a reader read ---------------------------------------------------------

struct Cell {
  enum class Kind { text, number, empty } kind = Kind::empty;
  std::string text;
  double number = 0;
};

struct ReadTable {
  long headerCount = -1;  // the record count the reader takes from the header
  std::vector<std::string> names;
  std::vector<std::vector<Cell>> records;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::string fromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

// Runs dbfread over the files; a file it refuses fails the whole run.
std::vector<ReadTable> readWithDbfread(const std::vector<std::string>& files, const TempDir& dir,
                                       std::string* refusal = nullptr) {
  std::vector<std::string> arguments{dbfreadScript};
  arguments.insert(arguments.end(), files.begin(), files.end());
  const ProgramRun run = runBuiltProgram(debianPython, arguments, "", dir.path(), 300);
  if (refusal) *refusal = run.err;
  std::vector<ReadTable> tables;
  if (run.exitStatus != 0) {
    if (!refusal) ADD_FAILURE() << "dbfread failed: " << run.err;
    return tables;
  }
  for (const std::string& line : split(run.out, '\n')) {
    if (line.rfind("FILE ", 0) == 0) {
      tables.emplace_back();
    } else if (line.rfind("COUNT ", 0) == 0) {
      const auto parts = split(line, ' ');
      tables.back().headerCount = std::stol(parts[1]);
      EXPECT_EQ(parts[1], parts[2]) << "records read differ from the header's count";
    } else if (line.rfind("FIELDS ", 0) == 0) {
      tables.back().names = split(line.substr(7), ' ');
    } else if (!line.empty()) {
      std::vector<Cell> record;
      for (const std::string& field : split(line, '\t')) {
        Cell cell;
        if (field.rfind("s:", 0) == 0) {
          cell.kind = Cell::Kind::text;
          cell.text = fromHex(field.substr(2));
        } else if (field.rfind("i:", 0) == 0 || field.rfind("f:", 0) == 0) {
          cell.kind = Cell::Kind::number;
          cell.number = std::strtod(field.c_str() + 2, nullptr);
        }
        record.push_back(cell);
      }
      tables.back().records.push_back(record);
    }
  }
  return tables;
}

// Runs dbfdump (header and one line per field); text fields come trimmed,
// an empty value as "(NULL)".
ReadTable readWithDbfdump(const std::string& dbfdump, const std::string& file, const TempDir& dir) {
  const ProgramRun run = runBuiltProgram(dbfdump, {"-h", "-m", file}, "", dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  ReadTable table;
  std::vector<bool> numeric;
  for (const std::string& line : split(run.out, '\n')) {
    if (line.rfind("Field ", 0) == 0) {
      const auto title = line.find("Title=`");
      const auto end = line.find('\'', title);
      table.names.push_back(line.substr(title + 7, end - title - 7));
      numeric.push_back(line.find("Type=N/") != std::string::npos);
    } else if (line.rfind("Record: ", 0) == 0) {
      table.records.emplace_back();
    } else if (!table.records.empty() && !line.empty()) {
      auto& record = table.records.back();
      const std::size_t field = record.size();
      const auto colon = line.find(": ");
      if (field >= table.names.size() || colon == std::string::npos || line.substr(0, colon) != table.names[field]) {
        ADD_FAILURE() << file << ": unexpected line " << line;
        continue;
      }
      std::string value = line.substr(colon + 2);
      value.erase(value.find_last_not_of(' ') + 1);
      value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
      Cell cell;
      if (value != "(NULL)") {
        cell.kind = numeric[field] ? Cell::Kind::number : Cell::Kind::text;
        cell.text = value;
        if (numeric[field]) cell.number = std::strtod(value.c_str(), nullptr);
      } else if (!numeric[field]) {
        cell.kind = Cell::Kind::text;  // an all-blank text
      }
      record.push_back(cell);
    }
  }
  table.headerCount = static_cast<long>(table.records.size());
  return table;
}

// --- What the readers must find -------------------------------------------------

enum class Reader { dbfread, dbfdump };

// The text a reader gives for a field's bytes: dbfread drops trailing blanks
// and NULs, dbfdump blanks on both sides.
std::string asRead(std::string bytes, Reader reader) {
  bytes.erase(bytes.find_last_not_of(reader == Reader::dbfread ? std::string(" \0", 2) : " ") + 1);
  if (reader == Reader::dbfdump) bytes.erase(0, std::min(bytes.find_first_not_of(' '), bytes.size()));
  return bytes;
}


// Digits before the point of the value rounded to 7 significant digits.
int integerDigits(float value) {
  if (std::fabs(value) < 1.0f) return 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", std::fabs(static_cast<double>(value)));
  return std::atoi(std::strchr(text, 'e') + 1) + 1;
}

// No form from F11.4 to F11.0 holds it: a character field's asterisks.
bool tooWide(float value) {
  if (!std::isfinite(value)) return true;
  return integerDigits(value) + (value < 0 ? 1 : 0) + 1 > 11;
}

// The characters before the point of the value with `decimals` decimals.
int charactersBeforePoint(float value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(static_cast<double>(value)));
  const int rounded = static_cast<int>(std::strchr(text, '.') ? std::strchr(text, '.') - text : std::strlen(text));
  return (value < 0 ? 1 : 0) + std::max(integerDigits(value), rounded == 1 && text[0] == '0' ? 0 : rounded);
}

// The most decimals a numeric field of 12 may declare for the value: 5 when
// four show (the fifth is the code digit 0), else 11 - decimals characters
// before the point, 12 for a whole number; -1 when none holds it.
int fittingDecimals(float value) {
  if (!std::isfinite(value)) return -1;
  if (charactersBeforePoint(value, 4) <= 6) return 5;
  for (int d = 4; d > 0; --d) {
    if (charactersBeforePoint(value, d) <= 11 - d) return d;
  }
  return charactersBeforePoint(value, 0) <= 12 ? 0 : -1;
}

// Half a unit in the last digit shown: the 7th significant digit, or the
// last decimal when that comes first (the 4th in a field of five: the fifth
// is the code digit).
double tolerance(float value, int decimals = 5) {
  const double seventhDigit = 0.5 * std::pow(10.0, integerDigits(value) - 7);
  const double lastDecimal = 0.5 * std::pow(10.0, -(decimals == 5 ? 4 : decimals));
  return 1.0001 * std::max(lastDecimal, seventhDigit);
}

struct Expected {
  std::string file;
  DataTable table;
  bool leftJustify = false;
  std::vector<std::string> names;
  std::vector<bool> character;  // per column
  std::vector<int> decimals;    // per numeric column: what all its values fit
};

void checkTable(const Expected& expected, const ReadTable& read, Reader reader) {
  const DataTable& table = expected.table;
  const std::string where = expected.file + (reader == Reader::dbfread ? " (dbfread)" : " (dbfdump)");
  EXPECT_EQ(read.headerCount, static_cast<long>(table.rows.size())) << where;
  ASSERT_EQ(read.names, expected.names) << where;
  ASSERT_EQ(read.records.size(), table.rows.size()) << where;
  for (std::size_t k = 0; k < table.rows.size(); ++k) {
    const DataRow& row = table.rows[k];
    const auto& cells = read.records[k];
    const std::string at = where + " record " + std::to_string(k + 1);
    ASSERT_EQ(cells.size(), 4 + table.columnIds.size()) << at;
    EXPECT_EQ(cells[0].text, asRead(ident(row.primaryId), reader)) << at;
    EXPECT_EQ(cells[1].text, asRead(ident(row.secondaryId), reader)) << at;
    // Eight characters hold a coordinate, or the field is empty.
    for (const auto& [cell, coordinate] : {std::pair{cells[2], row.latitude}, std::pair{cells[3], row.longitude}}) {
      if (coordinate > 99999999 || coordinate < -9999999) {
        EXPECT_EQ(cell.kind, Cell::Kind::empty) << at << " coordinate " << coordinate;
      } else {
        EXPECT_EQ(cell.number, coordinate) << at;
      }
    }
    for (std::size_t i = 0; i < table.columnIds.size(); ++i) {
      const float value = row.values[i];
      const char code = i < row.codes.size() ? row.codes[i] : ' ';
      const Cell& cell = cells[4 + i];
      const std::string atColumn = at + " column " + std::to_string(i + 1) + " value " + std::to_string(value);
      if (!expected.character[i]) {
        if (fittingDecimals(value) < 0) {
          EXPECT_EQ(cell.kind, Cell::Kind::empty) << atColumn;
        } else {
          ASSERT_EQ(cell.kind, Cell::Kind::number) << atColumn;
          EXPECT_NEAR(cell.number, value, tolerance(value, expected.decimals[i])) << atColumn;
        }
        continue;
      }
      ASSERT_EQ(cell.kind, Cell::Kind::text) << atColumn;
      std::string number = cell.text;
      if (code != ' ') {
        ASSERT_FALSE(number.empty()) << atColumn;
        EXPECT_EQ(number.back(), code) << atColumn << ": " << cell.text;
        number.pop_back();
      }
      if (tooWide(value)) {
        EXPECT_EQ(number, std::string(11, '*')) << atColumn;
        continue;
      }
      if (expected.leftJustify) {
        EXPECT_NE(number.front(), ' ') << atColumn << ": " << cell.text;
      }
      char* end = nullptr;
      const double parsed = std::strtod(number.c_str(), &end);
      EXPECT_EQ(*end, '\0') << atColumn << ": '" << cell.text << "' is not a number and its code";
      EXPECT_NEAR(parsed, value, tolerance(value)) << atColumn;
    }
  }
}

// --- Random data files ----------------------------------------------------------

std::string randomBytes(std::mt19937& random, int maxLength, int lowest) {
  std::string text(std::uniform_int_distribution<int>(0, maxLength)(random), ' ');
  for (char& c : text) {
    c = std::uniform_int_distribution<int>(0, 3)(random) == 0
            ? ' '
            : static_cast<char>(std::uniform_int_distribution<int>(lowest, 255)(random));
  }
  return text;
}

// Column identifiers as users write them, with repeats and the fixed names.
std::string randomColumnId(std::mt19937& random, const std::vector<std::string>& earlier) {
  static const std::vector<std::string> awkward = {"PRIME_ID", "prime_id", "LAT_DMS", "lon_dms", "AS-1", "AS.1",
                                                   "2ND_SAMP", "",         "Zn ppm",  "\x80\x81"};
  const int kind = std::uniform_int_distribution<int>(0, 9)(random);
  if (kind == 0) return awkward[std::uniform_int_distribution<std::size_t>(0, awkward.size() - 1)(random)];
  if (kind == 1 && !earlier.empty()) {
    return earlier[std::uniform_int_distribution<std::size_t>(0, earlier.size() - 1)(random)];
  }
  return randomBytes(random, 8, 0x20);
}

// Mostly what eight characters hold, now and then more.
std::int32_t randomCoordinate(std::mt19937& random) {
  static const std::vector<std::int32_t> beyond = {100000000, -10000000, 2147483647, -2147483647 - 1};
  if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
    return beyond[std::uniform_int_distribution<std::size_t>(0, beyond.size() - 1)(random)];
  }
  return std::uniform_int_distribution<std::int32_t>(-9999999, 99999999)(random);
}

float randomDbfValue(std::mt19937& random) {
  static const std::vector<float> edges = {0.0f,       1.0e31f,  -1.0e9f,   9.999999e9f, 1.0e10f,
                                           -1.0e5f,    1.0e6f,   999999.9f, -99999.99f, 1.0e-5f,
                                           -123456789.0f, 123456789.0f, std::numeric_limits<float>::quiet_NaN(),
                                           9.999999e11f, 1.0e12f, -9.999999e10f, -1.0e11f, -0.0f,
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::max()};
  if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
    return edges[std::uniform_int_distribution<std::size_t>(0, edges.size() - 1)(random)];
  }
  const double sign = std::uniform_int_distribution<int>(0, 1)(random) ? -1.0 : 1.0;
  return static_cast<float>(sign * std::pow(10.0, std::uniform_real_distribution<double>(-5.0, 11.0)(random)));
}

Expected randomExpected(std::mt19937& random, int columns, bool leftJustify) {
  static constexpr std::string_view codes = "BLNGTH*";
  Expected expected;
  expected.leftJustify = leftJustify;
  DataTable& table = expected.table;
  table.fileId = "READERS";
  for (int i = 0; i < columns; ++i) table.columnIds.push_back(randomColumnId(random, table.columnIds));
  std::vector<double> qualifiedShare;
  for (int i = 0; i < columns; ++i) qualifiedShare.push_back(std::vector<double>{0, 0, 0.1, 0.5}[i % 4]);
  const int records = std::uniform_int_distribution<int>(0, 4)(random);
  for (int k = 0; k < records; ++k) {
    DataRow row = makeRow(randomBytes(random, 8, 0x20), randomBytes(random, 8, 0x20),
                          randomCoordinate(random), randomCoordinate(random), {}, "");
    for (int i = 0; i < columns; ++i) {
      row.values.push_back(randomDbfValue(random));
      const bool qualified = std::uniform_real_distribution<double>(0, 1)(random) < qualifiedShare[i];
      row.codes += qualified ? codes[std::uniform_int_distribution<std::size_t>(0, codes.size() - 1)(random)] : ' ';
    }
    table.rows.push_back(row);
  }

  expected.names = {"PRIME_ID", "SECND_ID", "LAT_DMS", "LON_DMS"};
  std::vector<Ident> names;
  for (const std::string& id : table.columnIds) {
    Ident name;
    std::copy_n(ident(id).begin(), 8, name.begin());
    makeDbfFieldName(name);
    names.push_back(name);
  }
  std::vector<Ident> fixed;
  for (const std::string& name : expected.names) {
    Ident ident{};
    std::copy(name.begin(), name.end(), ident.begin());
    fixed.push_back(ident);
  }
  makeFieldNamesDistinct(fixed, names);
  for (const Ident& name : names) expected.names.push_back(std::string(name.data(), strnlen(name.data(), 8)));
  for (int i = 0; i < columns; ++i) {
    bool character = false;
    for (const DataRow& row : table.rows) character = character || row.codes[i] != ' ';
    expected.character.push_back(character);
    int decimals = 5;
    for (const DataRow& row : table.rows) {
      const int fitting = fittingDecimals(row.values[i]);
      if (fitting >= 0) decimals = std::min(decimals, fitting);
    }
    expected.decimals.push_back(decimals);
  }
  return expected;
}

class DbfReaders : public ::testing::Test {
 protected:
  // Every column count, both answers to the question; written once.
  static void SetUpTestSuite() {
    directory = std::make_unique<TempDir>();
    std::mt19937 random(1993);
    for (int columns = 0; columns <= maxColumns; ++columns) {
      for (const bool leftJustify : {false, true}) {
        Expected expected = randomExpected(random, columns, leftJustify);
        expected.file = "T" + std::to_string(columns) + (leftJustify ? "L" : "R") + ".DBF";
        const WriterRun run = runWriter(Format::dbf, expected.table, leftJustify ? "Y\n" : "N\n");
        ASSERT_EQ(run.failureCode, 0);
        writeFileBytes(*directory / expected.file, run.file);
        tables.push_back(expected);
      }
    }
  }
  static void TearDownTestSuite() {
    directory.reset();
    tables.clear();
  }
  static std::unique_ptr<TempDir> directory;
  static std::vector<Expected> tables;
};

std::unique_ptr<TempDir> DbfReaders::directory;
std::vector<Expected> DbfReaders::tables;

TEST_F(DbfReaders, DbfreadReadsEveryTableAsWritten) {
  VNT_REQUIRE_TOOL(dbfreadAvailable(), "python3-dbfread");
  std::vector<std::string> files;
  for (const Expected& expected : tables) files.push_back(expected.file);
  const std::vector<ReadTable> read = readWithDbfread(files, *directory);
  ASSERT_EQ(read.size(), tables.size());
  for (std::size_t t = 0; t < read.size(); ++t) checkTable(tables[t], read[t], Reader::dbfread);
}

TEST_F(DbfReaders, DbfdumpReadsEveryTableAsWritten) {
  const std::string dbfdump = findProgram("dbfdump");
  VNT_REQUIRE_TOOL(!dbfdump.empty(), "dbfdump (shapelib)");
  for (const Expected& expected : tables) {
    checkTable(expected, readWithDbfdump(dbfdump, expected.file, *directory), Reader::dbfdump);
  }
}

// --- The mended faults, each with the reader that showed it ----------------------

class DbfreadMends : public ::testing::Test {
 protected:
  void SetUp() override {
    VNT_REQUIRE_TOOL(dbfreadAvailable(), "python3-dbfread");
  }
  ReadTable read(const DataTable& table, const std::string& typed = "N\n") {
    writeFileBytes(dir / "T.DBF", runWriter(Format::dbf, table, typed).file);
    const auto tables = readWithDbfread({"T.DBF"}, dir);
    return tables.empty() ? ReadTable{} : tables.front();
  }
  TempDir dir;
};

TEST_F(DbfreadMends, ValuesTooWideForTheFieldReadAsEmptyNotZero) {
  DataTable table;
  table.fileId = "WIDE";
  table.columnIds = {"A"};
  table.rows = {makeRow("R1", "", 0, 0, {1.0e31f}, " "), makeRow("R2", "", 0, 0, {-1.0e5f}, " "),
                makeRow("R3", "", 0, 0, {-1234567.0f}, " ")};
  for (const std::string typed : {"N\n", "Y\n"}) {
    const ReadTable read = this->read(table, typed);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0][4].kind, Cell::Kind::empty);
    EXPECT_EQ(read.records[1][4].number, -1.0e5);
    EXPECT_EQ(read.records[2][4].number, -1234567.0);
  }
}

TEST_F(DbfreadMends, NegativeRecordCountReadsAsAnEmptyTable) {
  DataTable table;
  table.fileId = "NEG";
  table.columnIds = {"A"};
  table.recordCountOverride = -2;
  const ReadTable read = this->read(table);
  EXPECT_EQ(read.headerCount, 0);
  EXPECT_TRUE(read.records.empty());
}

TEST_F(DbfreadMends, ColumnsWithEqualNamesKeepTheirOwnValues) {
  DataTable table;
  table.fileId = "NAMES";
  table.columnIds = {"AS-1", "AS.1", "PRIME_ID"};
  table.rows = {makeRow("ROW1", "S", 1, 2, {10.0f, 20.0f, 30.0f}, "   ")};
  const ReadTable read = this->read(table);
  EXPECT_EQ(read.names,
            (std::vector<std::string>{"PRIME_ID", "SECND_ID", "LAT_DMS", "LON_DMS", "AS_1", "AS_12", "PRIME_I2"}));
  ASSERT_EQ(read.records.size(), 1u);
  ASSERT_EQ(read.records[0].size(), 7u) << "a reader keyed by name lost a column";
  EXPECT_EQ(read.records[0][0].text, "ROW1");
  EXPECT_EQ(read.records[0][4].number, 10.0);
  EXPECT_EQ(read.records[0][5].number, 20.0);
  EXPECT_EQ(read.records[0][6].number, 30.0);
}

TEST_F(DbfreadMends, IdentifiersBeyondAsciiAreReadAsCodePage437) {
  DataTable table;
  table.fileId = "CP437";
  table.rows = {makeRow("\x80\x9A\xE1", "\xFF\xB0", 0, 0, {}, "")};
  const ReadTable read = this->read(table);
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0][0].text, "\x80\x9A\xE1");
  EXPECT_EQ(read.records[0][1].text, "\xFF\xB0");

  // Without the code-page mark the reader refuses the table.
  std::string file = readFileBytes(dir / "T.DBF");
  file[29] = '\0';
  writeFileBytes(dir / "T.DBF", file);
  std::string refusal;
  EXPECT_TRUE(readWithDbfread({"T.DBF"}, dir, &refusal).empty());
  EXPECT_NE(refusal.find("UnicodeDecodeError"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace vnt::testing
