#include "recordio/layout_engine.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "recordio/failure_codes.h"
#include "recordio/field_edit.h"
#include "recordio/field_read.h"
#include "recordio/record_layer.h"

namespace vnt {

// --- Parsing ----------------------------------------------------------------------

std::invalid_argument layoutNotationError(std::string_view notation, const char* what, std::size_t position) {
  return std::invalid_argument("layout \"" + std::string(notation) + "\": " + what + " at position " +
                               std::to_string(position));
}

Layout::Layout(Parsed parsed) : parsed_(std::make_unique<Parsed>(std::move(parsed))) {}
Layout::Layout(LayoutNotation notation) : Layout(parseLayout(notation.text())) {}
Layout Layout::fromRuntimeText(std::string_view notation) { return Layout(parseLayout(notation)); }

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
