// The .DBF table for dBASE III: every data record becomes one table record
// holding the two row identifiers, latitude and longitude as text and every
// column as a 12-character field named after its identifier. A first pass
// finds the columns that carry a qualifier code anywhere: they become
// character fields whose texts end in the code letter; the others are
// numeric, each declaring the decimals all its values fit. The file is
// written as raw bytes.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "recordio/field_edit.h"
#include "recordio/layout.h"
#include "recordio/text_io.h"
#include "screen/clock_and_speaker.h"
#include "writers/dbf_field_names.h"
#include "writers/value_list.h"
#include "writers/writer_toolkit.h"
#include "writers/writers.h"

namespace vnt {

namespace {

constexpr char numericField = 'N';
constexpr char characterField = 'C';

// A numeric field's decimals when all its values fit them: the number edited
// with four and the code, the digit 0, as a fifth.
constexpr int fullDecimals = 5;

// One column's field: its type and, for a numeric field, the decimals that
// all its values fit (from the first pass).
struct ValueField {
  char type = numericField;
  int decimals = fullDecimals;
};
using ValueFields = std::array<ValueField, maxColumns>;

constexpr std::uint8_t dbfVersion = 0x03;
// Byte 29 of the file header marks the code page of the text fields for the
// readers that know the mark; identifiers are code page 437 text.
constexpr std::size_t codePageOffset = 29;
constexpr std::uint8_t codePage437 = 0x01;
constexpr std::uint8_t descriptorTerminator = 0x0D;
constexpr char deletionFlag = ' ';

constexpr std::size_t fileHeaderLength = 32;
constexpr std::size_t descriptorLength = 32;
constexpr std::size_t fixedFieldCount = 4;
constexpr std::size_t identifierLength = 8;
constexpr std::size_t valueTextLength = 12;
constexpr std::size_t valueFieldWidth = 11;  // the edited number; the code follows

constexpr std::size_t headerLength(std::size_t n) {
  return fileHeaderLength + descriptorLength * (fixedFieldCount + n) + 1;
}
constexpr std::size_t recordLength(std::size_t n) {
  return 1 + fixedFieldCount * identifierLength + valueTextLength * n;
}

// Values below it get four decimals, others three.
constexpr float valueSplit = 1000000.0f;

// The first four fields: the two identifiers as they stand, latitude and
// longitude as I8 texts.
constexpr std::array<Ident, fixedFieldCount> fixedFieldNames = {{
    {'P', 'R', 'I', 'M', 'E', '_', 'I', 'D'},
    {'S', 'E', 'C', 'N', 'D', '_', 'I', 'D'},
    {'L', 'A', 'T', '_', 'D', 'M', 'S', '\0'},
    {'L', 'O', 'N', '_', 'D', 'M', 'S', '\0'},
}};
constexpr std::array<char, fixedFieldCount> fixedFieldTypes = {characterField, characterField, numericField,
                                                               numericField};
constexpr std::uint8_t declaredDecimals(const ValueField& field) {
  return static_cast<std::uint8_t>(field.type == numericField ? field.decimals : 0);
}

void putLe16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putLe32(std::uint8_t* at, std::uint32_t value) {
  putLe16(at, static_cast<std::uint16_t>(value));
  putLe16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

void putDescriptor(std::uint8_t* at, const Ident& name, char type, std::size_t length, std::uint8_t decimals) {
  std::copy(name.begin(), name.end(), at);  // then 3 zero bytes up to 11
  at[11] = static_cast<std::uint8_t>(type);
  at[16] = static_cast<std::uint8_t>(length);
  at[17] = decimals;
}

// The number as a numeric field declared with `decimals` holds it,
// right-justified: with all five, F11.4 in the first 11 characters (the code
// follows); with fewer, F12.d; with none, F13.0 without its point. False
// (and asterisks) when it does not fit.
bool editNumber(std::span<char, valueTextLength> text, float value, int decimals) {
  if (decimals == fullDecimals) {
    editFixed(text.data(), static_cast<int>(valueFieldWidth), fullDecimals - 1, value);
  } else if (decimals > 0) {
    editFixed(text.data(), static_cast<int>(valueTextLength), decimals, value);
  } else {
    std::array<char, valueTextLength + 1> withPoint;
    editFixed(withPoint.data(), static_cast<int>(withPoint.size()), 0, value);
    std::memcpy(text.data(), withPoint.data(), valueTextLength);
  }
  return text[0] != '*';
}

// The most decimals, five down to none, with which the value's text fits a
// numeric field as a reader that declares its column from the field's
// length and decimals holds it: at most length - decimals - 1 characters
// before the point, or length for a whole number. -1 when none does, and
// for no number at all. The magnitude decides but within a millionth of a
// limit, where the rounding to seven digits may carry: there the edited
// text does (this runs for every value of the first pass).
int fittingDecimals(float value) {
  if (value > -99999.0f && value < 999999.0f) return fullDecimals;  // most values, at once
  if (!std::isfinite(value)) return -1;
  static constexpr std::array<double, 13> powersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,  1e6,
                                                         1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const double magnitude = std::fabs(static_cast<double>(value));
  std::array<char, valueTextLength> text;
  for (int d = fullDecimals; d >= 0; --d) {
    // The characters the field leaves before the point, the sign among them.
    const int room = (d == fullDecimals ? 6 : d > 0 ? 11 - d : 12) - (value < 0 ? 1 : 0);
    const double limit = powersOfTen[static_cast<std::size_t>(room)];
    if (magnitude >= limit) continue;
    if (magnitude < limit * (1 - 1e-6) || editNumber(text, value, d)) return d;
  }
  return -1;
}

// The file header, the field descriptors and their terminator, in one write.
void writeTableHeader(const WriterItems& items, const DbfOptions& options, const ValueFields& fields) {
  const std::size_t n = usedColumns(items.columnCount);
  std::array<std::uint8_t, headerLength(maxColumns)> header{};

  header[0] = dbfVersion;
  header[1] = static_cast<std::uint8_t>(options.date.year - 1900);
  header[2] = static_cast<std::uint8_t>(options.date.month);
  header[3] = static_cast<std::uint8_t>(options.date.day);
  // A negative count in the data file means no records, and no record is
  // written: a reader must not be told of four billion.
  putLe32(&header[4], static_cast<std::uint32_t>(std::max<std::int32_t>(items.recordCount, 0)));
  putLe16(&header[8], static_cast<std::uint16_t>(headerLength(n)));
  putLe16(&header[10], static_cast<std::uint16_t>(recordLength(n)));
  header[codePageOffset] = codePage437;

  std::uint8_t* descriptor = &header[fileHeaderLength];
  for (std::size_t f = 0; f < fixedFieldCount; ++f) {
    putDescriptor(descriptor, fixedFieldNames[f], fixedFieldTypes[f], identifierLength, 0);
    descriptor += descriptorLength;
  }
  for (std::size_t i = 0; i < n; ++i) {
    putDescriptor(descriptor, options.fieldNames[i], fields[i].type, valueTextLength, declaredDecimals(fields[i]));
    descriptor += descriptorLength;
  }
  *descriptor = descriptorTerminator;

  writeBytes(items.files, items.outputUnit, static_cast<std::int32_t>(headerLength(n)),
             {WriteItem{header.data(), headerLength(n)}});
}

// Edits the value as F11.d with the most decimals, from `decimals` down to
// none, that its field holds. False (and asterisks) when no form holds it.
// (The field editing of the layouts, called straight: a table has up to 3.3
// million of these fields.)
bool editValue(std::span<char, valueFieldWidth> field, float value, int decimals) {
  for (int d = decimals; d >= 0; --d) {
    editFixed(field.data(), static_cast<int>(valueFieldWidth), d, value);
    if (field[0] != '*') return true;
  }
  return false;
}

// The blanks before an edited number (which is never all blank). Eight
// characters are compared at once where the byte order allows: this runs
// for every value of a left-justified table.
std::size_t leadingBlanks(const char* number) {
  std::size_t start = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t head;
    std::memcpy(&head, number, sizeof head);
    const std::uint64_t differs = head ^ 0x2020202020202020u;
    if (differs != 0) return static_cast<std::size_t>(std::countr_zero(differs)) / 8;
    start = sizeof head;
  }
  while (number[start] == ' ') ++start;
  return start;
}

// Left-justification: the right-justified number of `width` characters
// moves to the front, and the blanks it leaves go after it as `filler`.
void moveToFront(char* number, std::size_t width, char filler) {
  const std::size_t start = leadingBlanks(number);
  std::array<char, 2 * valueTextLength> moved;
  std::memcpy(moved.data(), number, width);
  std::memset(moved.data() + width, filler, width);
  std::memcpy(number, moved.data() + start, width);
}

// The 12-character text of a value in a numeric field declared with
// `decimals`. With all five: the number as F11.4, then the code (the digit
// 0), which reads as a fifth decimal. With fewer: the number as F12.d, every
// value of the column with just the decimals declared, so that no reader
// holding the field as declared rounds a digit away; with none, a whole
// number without a point. A value that does not fit, or is no number,
// leaves the field blank, which readers take as empty where asterisks read
// as 0 in some. Left-justified, the number moves to the front and the
// blanks become zeros after its decimals (blanks after a whole number).
void editNumericText(std::span<char, valueTextLength> text, float value, char code, int decimals,
                     bool leftJustify) {
  if (!editNumber(text, value, decimals)) {
    std::memset(text.data(), ' ', valueTextLength);
    return;
  }
  if (decimals == fullDecimals) text[valueFieldWidth] = code;
  if (!leftJustify) return;
  if (decimals == fullDecimals)
    moveToFront(text.data(), valueFieldWidth, '0');
  else
    moveToFront(text.data(), valueTextLength, decimals == 0 ? ' ' : '0');
}

// The 12-character text of a value in a character field: the number in 11
// characters, then the code letter (or a blank). A value that no form from
// F11.4 (F11.3 from `valueSplit` on) down to F11.0 holds, or that is no
// number, keeps eleven asterisks: text is read as text, and they still say
// that a value stood there. Left-justified, the number moves to the front
// and the blanks become zeros after its decimals.
void editCharacterText(std::span<char, valueTextLength> text, float value, char code, bool leftJustify) {
  const int decimals = value < valueSplit ? 4 : 3;
  const bool edited = editValue(text.first<valueFieldWidth>(), value, decimals);
  text[valueFieldWidth] = code;
  if (edited && leftJustify) moveToFront(text.data(), valueFieldWidth, '0');
}

// The latitude and longitude texts, I8 each; a coordinate too wide for its
// field leaves it blank, as a numeric value does.
void editCoordinates(std::span<char, 2 * identifierLength> texts, std::int32_t latitude, std::int32_t longitude) {
  static const Layout coordinateTexts{"2I8"};
  writeBuffer(texts, coordinateTexts, latitude, longitude);
  for (std::size_t at = 0; at < texts.size(); at += identifierLength) {
    if (texts[at] == '*') std::memset(texts.data() + at, ' ', identifierLength);
  }
}

}  // namespace

// A column's decimals are the fewest that any of its values fits with. The
// fewer a value fits with, the larger its magnitude (with its sign): so the
// largest and the smallest value that fit at all decide, and the pass only
// keeps those two per column, without a branch per value. A value fits at
// all below these magnitudes (12 digits, or a sign and 11); beyond them, and
// for no number, the field stays blank and does not count.
constexpr float largestFitting = 1.0e12f;
constexpr float smallestFitting = -1.0e11f;

DbfFirstPass scanQualifiedColumns(WriterItems& items) {
  const std::size_t n = usedColumns(items.columnCount);
  rewindToFirstDataRecord(items.files, items.inputUnit);
  std::vector<char> coded(n, 0);
  std::vector<float> highest(n, 0.0f);
  std::vector<float> lowest(n, 0.0f);
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithCodes(items);
    for (std::size_t i = 0; i < n; ++i) {
      const float value = items.columnValues[i];
      coded[i] |= static_cast<char>(items.qualifierCodes[i] != ' ');
      highest[i] = value > highest[i] && value < largestFitting ? value : highest[i];
      lowest[i] = value < lowest[i] && value > smallestFitting ? value : lowest[i];
    }
  }
  rewindToFirstDataRecord(items.files, items.inputUnit);
  DbfFirstPass pass{std::vector<char>(n, numericField), std::vector<int>(n, fullDecimals)};
  for (std::size_t i = 0; i < n; ++i) {
    if (coded[i]) pass.fieldTypes[i] = characterField;
    pass.fieldDecimals[i] = std::min(fittingDecimals(highest[i]), fittingDecimals(lowest[i]));
  }
  return pass;
}

std::vector<Ident> dbfFieldNames(const WriterItems& items) {
  std::vector<Ident> names(items.columnIds.begin(),
                           items.columnIds.begin() + static_cast<std::ptrdiff_t>(usedColumns(items.columnCount)));
  for (Ident& name : names) makeDbfFieldName(name);
  makeFieldNamesDistinct(fixedFieldNames, names);
  return names;
}

DbfOptions dbfOptionsFromData(WriterItems& items) {
  DbfOptions options;
  DbfFirstPass pass = scanQualifiedColumns(items);
  options.fieldTypes = std::move(pass.fieldTypes);
  options.fieldDecimals = std::move(pass.fieldDecimals);
  options.fieldNames = dbfFieldNames(items);
  return options;
}

bool hasCharacterFields(const DbfOptions& options) {
  return std::find(options.fieldTypes.begin(), options.fieldTypes.end(), characterField) != options.fieldTypes.end();
}

DbfOptions askDbfOptions(RunContext& context, WriterItems& items) {
  static const Layout leftJustifyPrompt{R"(" DO YOU WANT THE QUALIFIED VALUES TO BE LEFT-JUSTIFIED? Y/N: ", \)"};

  // Everything that reads the data file or asks comes before the first
  // byte of output: a damaged data file leaves an existing table untouched.
  DbfOptions options = dbfOptionsFromData(items);
  options.leftJustify = hasCharacterFields(options) && askYesNo(context.console, leftJustifyPrompt);
  const SystemDateTime today = readSystemDateTime(context.screen.clock());
  options.date = CalendarDate{today.year, today.month, today.day, today.dayOfWeek};
  return options;
}

void writeDbfFile(WriterItems& items, const DbfOptions& options, ConversionProgress& progress) {
  const std::size_t n = usedColumns(items.columnCount);
  if (options.fieldNames.size() != n || options.fieldTypes.size() != n || options.fieldDecimals.size() != n) {
    throw std::invalid_argument(".DBF options: a field name, type and decimal count are needed for each of the " +
                                std::to_string(n) + " columns");
  }
  ValueFields fields;
  for (std::size_t i = 0; i < n; ++i) {
    if (options.fieldDecimals[i] < 0 || options.fieldDecimals[i] > fullDecimals) {
      throw std::invalid_argument(".DBF options: a numeric field has 0 to 5 decimals");
    }
    fields[i] = ValueField{options.fieldTypes[i] == characterField ? characterField : numericField,
                           options.fieldDecimals[i]};
  }
  const bool leftJustify = options.leftJustify;

  writeTableHeader(items, options, fields);

  std::array<char, recordLength(maxColumns)> record{};
  record[0] = deletionFlag;
  char* const identifiers = &record[1];
  const std::span<char, 2 * identifierLength> coordinates(&record[1 + 2 * identifierLength],
                                                          2 * identifierLength);
  char* const values = &record[1 + fixedFieldCount * identifierLength];
  for (std::int32_t k = 1; k <= items.recordCount; ++k) {
    readRecordWithCodes(items);
    for (std::size_t i = 0; i < n; ++i) {
      if (fields[i].type == numericField) items.qualifierCodes[i] = '0';
    }

    std::copy(items.rowIds[0].begin(), items.rowIds[0].end(), identifiers);
    std::copy(items.rowIds[1].begin(), items.rowIds[1].end(), identifiers + identifierLength);
    editCoordinates(coordinates, items.latLong[0], items.latLong[1]);
    for (std::size_t i = 0; i < n; ++i) {
      const std::span<char, valueTextLength> text(values + valueTextLength * i, valueTextLength);
      if (fields[i].type == numericField)
        editNumericText(text, items.columnValues[i], items.qualifierCodes[i], fields[i].decimals, leftJustify);
      else
        editCharacterText(text, items.columnValues[i], items.qualifierCodes[i], leftJustify);
    }
    writeBytes(items.files, items.outputUnit, static_cast<std::int32_t>(recordLength(n)),
               {WriteItem{record.data(), recordLength(n)}});

    progress.showProgress(items.recordCount);
  }
}

}  // namespace vnt
