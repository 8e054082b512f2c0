#include "recordio/layout_engine.h"

#include <cctype>
#include <limits>
#include <stdexcept>
#include <string>

#include "recordio/failure_codes.h"
#include "recordio/field_edit.h"
#include "recordio/field_read.h"
#include "recordio/record_layer.h"

namespace vnt {

// --- Parsing ----------------------------------------------------------------------

namespace {

// Far more than any real layout; guards against a typo like 10000(...).
constexpr std::size_t maxExpandedItems = 100000;

struct Node {
  LayoutItem item;
  std::size_t repeat = 1;
  bool isGroup = false;
  std::vector<Node> group;
};

class Parser {
 public:
  explicit Parser(std::string_view notation) : s_(notation) {}

  std::vector<Node> parseList(bool nested) {
    std::vector<Node> list;
    for (;;) {
      skipBlanks();
      if (i_ == s_.size()) {
        if (nested) fail("a group is not closed");
        return list;
      }
      const char c = s_[i_];
      if (c == ')') {
        if (!nested) fail("unexpected ')'");
        ++i_;
        if (list.empty()) fail("empty group");
        return list;
      }
      if (c == ',') {
        ++i_;
        continue;
      }
      list.push_back(parseItem());
    }
  }

  std::string literals;

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::invalid_argument("layout \"" + std::string(s_) + "\": " + what + " at position " +
                                std::to_string(i_ + 1));
  }

  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  bool atDigit() const { return i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; }

  std::int32_t number() {
    skipBlanks();
    if (!atDigit()) fail("a number is missing");
    std::int64_t n = 0;
    while (atDigit()) {
      n = n * 10 + (s_[i_++] - '0');
      if (n > 100000) fail("number too large");
    }
    return static_cast<std::int32_t>(n);
  }

  Node parseItem() {
    Node node;
    LayoutItem& item = node.item;
    const char c = s_[i_];
    if (c == '"' || c == '\'') {
      item.kind = LayoutItem::Kind::literal;
      item.literalOffset = static_cast<std::uint32_t>(literals.size());
      ++i_;
      for (;;) {
        if (i_ == s_.size()) fail("a literal is not closed");
        if (s_[i_] == c) {
          if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
            literals += c;
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        literals += s_[i_++];
      }
      item.literalLength = static_cast<std::uint32_t>(literals.size() - item.literalOffset);
      return node;
    }
    if (c == '\\') {
      ++i_;
      item.kind = LayoutItem::Kind::keepOpen;
      return node;
    }

    bool counted = false;
    if (atDigit()) {
      node.repeat = static_cast<std::size_t>(number());
      counted = true;
      if (node.repeat == 0) fail("a repeat count of 0");
      skipBlanks();
      if (i_ == s_.size()) fail("a repeat count without an item");
    }
    const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
    ++i_;
    switch (d) {
      case '(':
        node.isGroup = true;
        node.group = parseList(true);
        return node;
      case '/':
        item.kind = LayoutItem::Kind::endRecord;
        return node;
      case 'X':
        item.kind = LayoutItem::Kind::skip;
        item.width = static_cast<std::int32_t>(node.repeat);
        node.repeat = 1;
        return node;
      case 'T':
        if (counted) fail("a repeat count before T");
        item.kind = LayoutItem::Kind::tab;
        item.width = number();
        if (item.width < 1) fail("T0");
        return node;
      case 'B':
        if (counted || i_ == s_.size() || std::toupper(static_cast<unsigned char>(s_[i_])) != 'N')
          fail("unknown item");
        ++i_;
        item.kind = LayoutItem::Kind::blankNull;
        return node;
      case 'I':
        item.kind = LayoutItem::Kind::integer;
        item.width = number();
        break;
      case 'F':
      case 'E':
        item.kind = d == 'F' ? LayoutItem::Kind::fixed : LayoutItem::Kind::exponent;
        item.width = number();
        skipBlanks();
        if (i_ == s_.size() || s_[i_] != '.') fail("'.d' is missing");
        ++i_;
        item.decimals = number();
        if (d == 'E' && item.decimals < 1) fail("E needs at least one decimal");
        break;
      case 'A':
        item.kind = LayoutItem::Kind::text;
        skipBlanks();
        item.hasWidth = atDigit();
        if (item.hasWidth) item.width = number();
        break;
      default:
        --i_;
        fail("unknown item");
    }
    if (item.hasWidth && item.width < 1) fail("a field width of 0");
    return node;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

void expand(const std::vector<Node>& list, Layout::Parsed& out, bool outermost) {
  for (const Node& node : list) {
    if (node.isGroup && outermost) out.restart = out.items.size();
    for (std::size_t r = 0; r < node.repeat; ++r) {
      if (node.isGroup) {
        expand(node.group, out, false);
      } else {
        out.items.push_back(node.item);
      }
      if (out.items.size() > maxExpandedItems) throw std::invalid_argument("layout too long");
    }
  }
}

}  // namespace

Layout::Layout(std::string_view notation) : parsed_(std::make_unique<Parsed>()) {
  Parser parser(notation);
  const std::vector<Node> nodes = parser.parseList(false);
  parsed_->literals = std::move(parser.literals);
  expand(nodes, *parsed_, true);
  for (std::size_t i = parsed_->restart; i < parsed_->items.size(); ++i)
    if (parsed_->items[i].isData()) parsed_->dataAfterRestart = true;
}

Layout::~Layout() = default;
Layout::Layout(Layout&&) noexcept = default;
Layout& Layout::operator=(Layout&&) noexcept = default;

// --- Output -----------------------------------------------------------------------

void RecordBuilder::extend(std::size_t end) {
  if (end > limit_) failRun(codes::bufferOverrun, Operation::write, "internal", "record too long for its buffer");
  area_.resize(end > 2 * area_.size() ? end : 2 * area_.size());
  room_ = area_.size() < limit_ ? area_.size() : limit_;
}

// Called for every item between fields: kept inline in the walk.
inline void LayoutRun::carryOut(const LayoutItem& item) {
  keepOpen_ = false;
  switch (item.kind) {
    case LayoutItem::Kind::literal:
      record_.write(layout_.literal(item));
      break;
    case LayoutItem::Kind::skip:
      record_.moveBy(static_cast<std::size_t>(item.width));
      break;
    case LayoutItem::Kind::tab:
      record_.moveTo(static_cast<std::size_t>(item.width - 1));
      break;
    case LayoutItem::Kind::endRecord:
      endRecord(false);
      break;
    case LayoutItem::Kind::keepOpen:
      keepOpen_ = true;
      break;
    default:
      break;
  }
}

namespace {
[[noreturn]] void wrongValue(const LayoutItem& item) {
  static const char* const names[] = {"literal", "I", "F", "E", "A"};
  throw std::invalid_argument(std::string("value of the wrong kind for an ") +
                              names[static_cast<int>(item.kind)] + " field");
}
}  // namespace

// Called for every field: kept inline in the walk.
inline void LayoutRun::edit(const LayoutItem& item, const Value& value) {
  keepOpen_ = false;
  const int w = item.width;
  switch (item.kind) {
    case LayoutItem::Kind::integer:
      if (value.kind != Value::Kind::integer) wrongValue(item);
      editInteger(record_.place(static_cast<std::size_t>(w)), w, value.integer);
      break;
    case LayoutItem::Kind::fixed:
      if (value.kind == Value::Kind::real32)
        editFixed(record_.place(static_cast<std::size_t>(w)), w, item.decimals, value.real32);
      else if (value.kind == Value::Kind::real64)
        editFixed(record_.place(static_cast<std::size_t>(w)), w, item.decimals, value.real64);
      else
        wrongValue(item);
      break;
    case LayoutItem::Kind::exponent:
      if (value.kind == Value::Kind::real32)
        editExponent(record_.place(static_cast<std::size_t>(w)), w, item.decimals, value.real32);
      else if (value.kind == Value::Kind::real64)
        editExponent(record_.place(static_cast<std::size_t>(w)), w, item.decimals, value.real64);
      else
        wrongValue(item);
      break;
    case LayoutItem::Kind::text: {
      if (value.kind != Value::Kind::text) wrongValue(item);
      const std::string_view text(value.text, value.length);
      if (item.hasWidth)
        editText(record_.place(static_cast<std::size_t>(w)), w, text);
      else
        record_.write(text);
      break;
    }
    default:
      break;
  }
}

void LayoutRun::put(std::span<const Value> values) {
  // The walk keeps its place in locals: every character stored into the
  // record might, for all the compiler knows, change a member.
  const LayoutItem* const items = layout_.items.data();
  const std::size_t count = layout_.items.size();
  std::size_t index = index_;
  for (const Value& value : values) {
    // Carry out what comes before the next field.
    while (index == count || !items[index].isData()) {
      if (index == count) {
        // Values remain at the end of the layout: a new record from the
        // restart point.
        if (!layout_.dataAfterRestart)
          throw std::invalid_argument("layout has no field for the remaining values");
        endRecord(false);
        index = layout_.restart;
      } else {
        carryOut(items[index++]);
      }
    }
    edit(items[index++], value);
  }
  // The values ran out (for now): carry out what comes before the next field.
  while (index < count && !items[index].isData()) carryOut(items[index++]);
  index_ = index;
}

void LayoutRun::finish() { endRecord(true); }

void LayoutRun::endRecord(bool last) {
  sink_.endRecord(record_, last && keepOpen_);
  record_.clear();
  keepOpen_ = false;
}

// --- Input ------------------------------------------------------------------------

namespace {

// The next w characters, ending early at the line end or at a comma, which
// is consumed.
std::string_view numericField(std::string_view line, std::size_t& pos, std::size_t width) {
  const std::size_t start = pos < line.size() ? pos : line.size();
  const std::string_view field = line.substr(start, width);
  if (const auto comma = field.find(','); comma != std::string_view::npos) {
    pos = start + comma + 1;
    return field.substr(0, comma);
  }
  pos += width;
  return field;
}

void storeText(std::string_view line, std::size_t& pos, const LayoutItem& item, const InputTarget& target) {
  char* out = static_cast<char*>(target.target);
  const std::size_t capacity = target.length;
  const std::size_t width = item.hasWidth ? static_cast<std::size_t>(item.width) : capacity;
  const std::size_t start = pos < line.size() ? pos : line.size();
  const std::string_view taken = line.substr(start, width);
  pos += width;
  // The field is `width` characters, blank beyond the line end; a field
  // wider than the variable leaves its last `capacity` characters.
  const std::size_t from = width > capacity ? width - capacity : 0;
  for (std::size_t j = 0; j < capacity; ++j) {
    const std::size_t k = from + j;
    out[j] = k < width && k < taken.size() ? taken[k] : ' ';
  }
}

}  // namespace

ReadOutcome readFields(const Layout::Parsed& layout, std::string_view line,
                       std::span<const InputTarget> targets, LineSource* more) {
  const auto& items = layout.items;
  std::size_t index = 0;
  std::size_t pos = 0;
  auto nextLine = [&]() {
    pos = 0;
    return more != nullptr && more->nextLine(line);
  };

  for (const InputTarget& target : targets) {
    for (;;) {
      if (index == items.size()) {
        if (!layout.dataAfterRestart)
          throw std::invalid_argument("layout has no field for the remaining targets");
        if (!nextLine()) return ReadOutcome::endOfInput;
        index = layout.restart;
        continue;
      }
      const LayoutItem& item = items[index];
      if (item.isData()) break;
      switch (item.kind) {
        case LayoutItem::Kind::literal:
          throw std::invalid_argument("a literal in an input layout");
        case LayoutItem::Kind::skip:
          pos += static_cast<std::size_t>(item.width);
          break;
        case LayoutItem::Kind::tab:
          pos = static_cast<std::size_t>(item.width - 1);
          break;
        case LayoutItem::Kind::endRecord:
          if (!nextLine()) return ReadOutcome::endOfInput;
          break;
        default:
          break;
      }
      ++index;
    }

    const LayoutItem& item = items[index++];
    switch (item.kind) {
      case LayoutItem::Kind::integer: {
        const std::string_view field = numericField(line, pos, static_cast<std::size_t>(item.width));
        std::int64_t value = 0;
        if (target.kind == InputTarget::Kind::int16) {
          if (!readIntegerField(field, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max(), value))
            return ReadOutcome::invalidInteger;
          *static_cast<std::int16_t*>(target.target) = static_cast<std::int16_t>(value);
        } else if (target.kind == InputTarget::Kind::int32) {
          if (!readIntegerField(field, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max(), value))
            return ReadOutcome::invalidInteger;
          *static_cast<std::int32_t*>(target.target) = static_cast<std::int32_t>(value);
        } else {
          throw std::invalid_argument("an I field needs an integer target");
        }
        break;
      }
      case LayoutItem::Kind::fixed:
      case LayoutItem::Kind::exponent: {
        if (target.kind != InputTarget::Kind::real32)
          throw std::invalid_argument("an F or E field needs a real target");
        const std::string_view field = numericField(line, pos, static_cast<std::size_t>(item.width));
        float value = 0;
        if (!readRealField(field, item.decimals, value)) return ReadOutcome::invalidReal;
        *static_cast<float*>(target.target) = value;
        break;
      }
      case LayoutItem::Kind::text:
        if (target.kind != InputTarget::Kind::text)
          throw std::invalid_argument("an A field needs a text target");
        storeText(line, pos, item, target);
        break;
      default:
        break;
    }
  }
  return ReadOutcome::ok;
}

}  // namespace vnt
