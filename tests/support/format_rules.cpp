#include "support/format_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace vnt::testing {
namespace {

// The faults found, the first few of them in full.
class Faults {
 public:
  void add(const std::string& fault) {
    if (count_++ < shown) text_ += fault + "\n";
  }
  std::string text() const {
    if (count_ <= shown) return text_;
    return text_ + "... and " + std::to_string(count_ - shown) + " more\n";
  }
  bool any() const { return count_ > 0; }

 private:
  static constexpr int shown = 8;
  int count_ = 0;
  std::string text_;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

std::string shown(std::string_view text) { return "'" + std::string(text) + "'"; }

// --- dBASE III ---------------------------------------------------------------

struct Field {
  std::string name;
  char type = 0;
  int length = 0;
  int decimals = 0;
};

// What is wrong with a numeric field's text, "" when nothing. Blank is an
// empty value; otherwise blanks, an optional "-", digits with at most one
// point, blanks: no more characters before the point than the declaration
// leaves (length - decimals - 1, or length without decimals) and no nonzero
// digit beyond the declared decimals, so that a reader holding the field as
// declared (NUMERIC(length, decimals)) takes the value whole.
std::string numericTextFault(std::string_view text, const Field& field) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::string_view number = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  const std::size_t point = number.find('.');
  const std::size_t before = point == std::string_view::npos ? number.size() : point;
  const std::string_view integer = number.substr(0, before).substr(number[0] == '-' ? 1 : 0);
  const std::string_view fraction = point == std::string_view::npos ? "" : number.substr(point + 1);
  if (!allDigits(integer) || !allDigits(fraction) || integer.size() + fraction.size() == 0) {
    return shown(text) + " is no number";
  }
  const int room = field.decimals > 0 ? field.length - field.decimals - 1 : field.length;
  if (static_cast<int>(before) > room) {
    return shown(text) + " has " + std::to_string(before) + " characters before the point, the field " +
           std::to_string(room);
  }
  if (field.decimals == 0 && point != std::string_view::npos) return shown(text) + " has a point in a whole-number field";
  if (fraction.size() > static_cast<std::size_t>(field.decimals) &&
      fraction.find_first_not_of('0', static_cast<std::size_t>(field.decimals)) != std::string_view::npos) {
    return shown(text) + " has more decimals than the field's " + std::to_string(field.decimals);
  }
  return {};
}

std::string descriptorFault(const Field& field) {
  if (field.name.empty() || field.name.size() > 10) return "a name of " + std::to_string(field.name.size()) + " characters";
  if (field.name[0] < 'A' || field.name[0] > 'Z') return "a name not beginning with a capital letter";
  for (const char c : field.name) {
    if (!(c >= 'A' && c <= 'Z') && !isDigit(c) && c != '_') return "a name holding " + shown(std::string(1, c));
  }
  switch (field.type) {
    case 'C':
      if (field.length < 1 || field.decimals != 0) return "a character field of length " + std::to_string(field.length) +
                                                          " with " + std::to_string(field.decimals) + " decimals";
      return {};
    case 'N':
      if (field.length < 1 || field.length > 19) return "a numeric field of length " + std::to_string(field.length);
      if (field.decimals > 15 || (field.decimals > 0 && field.decimals > field.length - 2)) {
        return "a numeric field of length " + std::to_string(field.length) + " with " +
               std::to_string(field.decimals) + " decimals";
      }
      return {};
    case 'D':
      return field.length == 8 ? "" : "a date field of length " + std::to_string(field.length);
    case 'L':
      return field.length == 1 ? "" : "a logical field of length " + std::to_string(field.length);
    case 'M':
      return field.length == 10 ? "" : "a memo field of length " + std::to_string(field.length);
    default:
      return "the field type " + shown(std::string(1, field.type));
  }
}

}  // namespace

std::string dbfFaults(std::string_view bytes) {
  Faults faults;
  if (bytes.size() < 32) return "shorter than its 32-byte file header\n";
  if (bytes[0] != '\x03') faults.add("version byte " + std::to_string(static_cast<std::uint8_t>(bytes[0])) + ", not 3");
  const int month = static_cast<std::uint8_t>(bytes[2]);
  const int day = static_cast<std::uint8_t>(bytes[3]);
  if (month < 1 || month > 12 || day < 1 || day > 31) {
    faults.add("the date's month " + std::to_string(month) + " and day " + std::to_string(day));
  }
  const std::uint64_t records = littleEndian(bytes, 4, 4);
  const std::size_t headerLength = littleEndian(bytes, 8, 2);
  const std::size_t recordLength = littleEndian(bytes, 10, 2);
  if (headerLength < 33 || (headerLength - 33) % 32 != 0) {
    faults.add("header length " + std::to_string(headerLength) + " is not 32 + 32 per field + 1");
    return faults.text();
  }
  if (bytes.size() < headerLength) {
    faults.add("shorter than its header length " + std::to_string(headerLength));
    return faults.text();
  }

  std::vector<Field> fields;
  std::set<std::string> names;
  for (std::size_t at = 32; at + 1 < headerLength; at += 32) {
    const std::string_view descriptor = bytes.substr(at, 32);
    if (descriptor[0] == '\x0D') {
      faults.add("the descriptors end after " + std::to_string(fields.size()) + " fields, before the header length");
      return faults.text();
    }
    Field field;
    const std::size_t nameEnd = std::min<std::size_t>(descriptor.substr(0, 11).find('\0'), 11);
    field.name = std::string(descriptor.substr(0, nameEnd));
    field.type = descriptor[11];
    field.length = static_cast<std::uint8_t>(descriptor[16]);
    field.decimals = static_cast<std::uint8_t>(descriptor[17]);
    const std::string where = "field " + std::to_string(fields.size() + 1) + " " + shown(field.name) + ": ";
    if (descriptor.substr(nameEnd, 11 - nameEnd).find_first_not_of('\0') != std::string_view::npos) {
      faults.add(where + "bytes other than zero after its name");
    }
    if (const std::string fault = descriptorFault(field); !fault.empty()) faults.add(where + fault);
    if (!names.insert(field.name).second) faults.add(where + "a name another field has");
    fields.push_back(field);
  }
  if (bytes[headerLength - 1] != '\x0D') faults.add("no terminator 0x0D at the end of the header");

  std::size_t fieldBytes = 1;
  for (const Field& field : fields) fieldBytes += static_cast<std::size_t>(field.length);
  if (recordLength != fieldBytes) {
    faults.add("record length " + std::to_string(recordLength) + ", the fields make " + std::to_string(fieldBytes));
    return faults.text();
  }
  const std::uint64_t expected = headerLength + records * recordLength;
  const bool endMark = bytes.size() == expected + 1 && bytes.back() == '\x1A';
  if (bytes.size() != expected && !endMark) {
    faults.add(std::to_string(bytes.size()) + " bytes where the header says " + std::to_string(records) +
               " records make " + std::to_string(expected));
    return faults.text();
  }

  for (std::uint64_t k = 0; k < records; ++k) {
    const std::string_view record = bytes.substr(headerLength + k * recordLength, recordLength);
    const std::string where = "record " + std::to_string(k + 1);
    if (record[0] != ' ' && record[0] != '*') faults.add(where + ": deletion flag " + shown(record.substr(0, 1)));
    std::size_t at = 1;
    for (const Field& field : fields) {
      if (field.type == 'N') {
        const std::string fault = numericTextFault(record.substr(at, static_cast<std::size_t>(field.length)), field);
        if (!fault.empty()) {
          faults.add(where + " field " + shown(field.name) + " (N " + std::to_string(field.length) + "." +
                     std::to_string(field.decimals) + "): " + fault);
        }
      }
      at += static_cast<std::size_t>(field.length);
    }
  }
  return faults.text();
}

// --- DIF -------------------------------------------------------------------

namespace {

// A number as a DIF number line holds it after its comma: blanks, an
// optional sign, digits with at most one point, an optional exponent.
bool isDifNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (text[i] == '-' || text[i] == '+') ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == exponentStart) return false;
  }
  return i == text.size();
}

bool isQuoted(std::string_view line) { return line.size() >= 2 && line.front() == '"' && line.back() == '"'; }

// "v,n": an integer, a comma and a number; sets the number's text.
bool isNumberPair(std::string_view line, std::string_view& number) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view first = line.substr(0, comma);
  if (!first.empty() && first[0] == '-') first.remove_prefix(1);
  number = line.substr(comma + 1);
  return !first.empty() && allDigits(first) && isDifNumber(number);
}

double numberValue(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

}  // namespace

std::string difFaults(std::string_view bytes) {
  Faults faults;
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) {
      faults.add("the last line has no CR LF");
      break;
    }
    const std::string_view line = bytes.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string_view::npos) {
      faults.add("line " + std::to_string(lines.size() + 1) + ": a line end other than CR LF");
    }
    lines.push_back(line);
    start = end + 2;
  }
  auto lineName = [](std::size_t i) { return "line " + std::to_string(i + 1) + " "; };

  // The header: three lines an item, TABLE first, DATA last.
  long vectors = 0, tuples = 0;
  bool vectorsCounted = false, tuplesCounted = false;
  std::size_t i = 0;
  for (bool first = true;; first = false) {
    if (i + 3 > lines.size()) {
      faults.add("the header ends before DATA");
      return faults.text();
    }
    const std::string_view topic = lines[i];
    std::string_view number;
    if (topic.empty() || topic.size() > 32 || !std::all_of(topic.begin(), topic.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
      faults.add(lineName(i) + shown(topic) + " is no header topic");
    }
    if (!isNumberPair(lines[i + 1], number)) faults.add(lineName(i + 1) + shown(lines[i + 1]) + " is no number pair");
    if (!isQuoted(lines[i + 2])) faults.add(lineName(i + 2) + shown(lines[i + 2]) + " is no quoted string");
    if (first && topic != "TABLE") faults.add("the header begins with " + shown(topic) + ", not TABLE");
    if (topic == "TABLE" && lines[i + 1] != "0,1") faults.add(lineName(i + 1) + "TABLE's number pair is not 0,1");
    if ((topic == "VECTORS" || topic == "TUPLES") && isDifNumber(number)) {
      const double count = numberValue(number);
      if (count < 0 || count != static_cast<double>(static_cast<long>(count))) {
        faults.add(lineName(i + 1) + shown(number) + " is no count");
      }
      (topic == "VECTORS" ? vectors : tuples) = static_cast<long>(count);
      (topic == "VECTORS" ? vectorsCounted : tuplesCounted) = true;
    }
    i += 3;
    if (topic == "DATA") {
      if (lines[i - 2] != "0,0") faults.add(lineName(i - 2) + "DATA's number pair is not 0,0");
      break;
    }
  }
  if (!vectorsCounted || !tuplesCounted) faults.add("the header gives no VECTORS or no TUPLES count");

  // The data: two lines an item; tuples begin with BOT; EOD ends all.
  long tuplesSeen = 0;
  long cells = -1;  // in the current tuple; -1 before the first BOT
  auto endTuple = [&](std::size_t at, bool atEnd) {
    if (cells < 0) return;
    // A tuple begun right before EOD and left empty is no tuple: the
    // program begins one after the labels even when no record follows.
    if (atEnd && cells == 0) return;
    ++tuplesSeen;
    if (cells != vectors) {
      faults.add(lineName(at) + "ends tuple " + std::to_string(tuplesSeen) + " of " + std::to_string(cells) +
                 " cells, not " + std::to_string(vectors));
    }
  };
  bool ended = false;
  for (; i + 2 <= lines.size(); i += 2) {
    const std::string_view type = lines[i];
    const std::string_view value = lines[i + 1];
    std::string_view number;
    if (type == "-1,0") {
      if (value == "BOT") {
        endTuple(i, false);
        cells = 0;
      } else if (value == "EOD") {
        endTuple(i, true);
        ended = true;
        i += 2;
        break;
      } else {
        faults.add(lineName(i + 1) + shown(value) + " is no special item");
      }
      continue;
    }
    if (type == "1,0") {
      if (!isQuoted(value)) faults.add(lineName(i + 1) + shown(value) + " is no quoted string");
    } else if (type.substr(0, 2) == "0," && isNumberPair(type, number)) {
      // The indicators of the format, and the blank this program writes for
      // a zero it shows as an empty cell.
      static const std::set<std::string_view> indicators = {"V", "NA", "ERROR", "TRUE", "FALSE", " "};
      if (indicators.count(value) == 0) {
        faults.add(lineName(i + 1) + shown(value) + " is no value indicator");
      } else if ((value == "NA" || value == "ERROR" || value == "FALSE") && numberValue(number) != 0) {
        faults.add(lineName(i) + std::string(value) + " with a number other than 0");
      }
    } else {
      faults.add(lineName(i) + shown(type) + " is no data item's type line");
    }
    if (cells < 0) {
      faults.add(lineName(i) + "a cell before the first BOT");
    } else {
      ++cells;
    }
  }
  if (!ended) {
    faults.add("no EOD");
  } else if (i != lines.size()) {
    faults.add(std::to_string(lines.size() - i) + " lines after EOD");
  }
  if (tuplesCounted && tuplesSeen != tuples) {
    faults.add(std::to_string(tuplesSeen) + " tuples where TUPLES says " + std::to_string(tuples));
  }
  return faults.text();
}

std::string outputFormatFaults(std::string_view name, std::string_view bytes) {
  std::string extension(name.size() >= 4 ? name.substr(name.size() - 4) : "");
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
  if (extension == ".DBF") return dbfFaults(bytes);
  if (extension == ".DIF") return difFaults(bytes);
  return {};
}

}  // namespace vnt::testing
