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

char* RecordBuilder::grow(std::string& storage, std::size_t end, std::size_t limit) {
  if (end > limit) failRun(codes::bufferOverrun, Operation::write, "internal", "record too long for its buffer");
  storage.resize(end > 2 * storage.size() ? end : 2 * storage.size());
  return storage.data();
}

void wrongValue(const LayoutItem& item) {
  static const char* const names[] = {"literal", "I", "F", "E", "A"};
  throw std::invalid_argument(std::string("value of the wrong kind for an ") +
                              names[static_cast<int>(item.kind)] + " field");
}

void noFieldForValues() { throw std::invalid_argument("layout has no field for the remaining values"); }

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
