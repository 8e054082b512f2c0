// The layout notation's parser. It runs during compilation for every layout
// written in the program (see LayoutNotation), so a notation error there is
// a compile error, and at run time for layouts made from run-time text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vnt {

struct LayoutItem {
  enum class Kind : std::uint8_t {
    literal,    // text at literalOffset/literalLength of ParsedLayout::literals
    integer,    // Iw
    fixed,      // Fw.d
    exponent,   // Ew.d
    text,       // Aw, or A when hasWidth is false
    skip,       // nX (width = n)
    tab,        // Tn (width = n)
    endRecord,  // /
    keepOpen,   // the trailing backslash of a console prompt
    blankNull,  // BN
  };
  Kind kind = Kind::literal;
  bool hasWidth = true;
  std::int32_t width = 0;
  std::int32_t decimals = 0;
  std::uint32_t literalOffset = 0;
  std::uint32_t literalLength = 0;

  constexpr bool isData() const {
    return kind == Kind::integer || kind == Kind::fixed || kind == Kind::exponent || kind == Kind::text;
  }
};

// Repeat counts are expanded once at parse time, so running a layout is a
// walk along a flat list; `restart` is where the list starts again when the
// values outlast it (the start of the last outermost group, or 0).
struct ParsedLayout {
  // Each literal can be read `literalReach` characters from its start
  // (padding follows the last one), so that a short one is copied with one
  // fixed-size move.
  static constexpr std::size_t literalReach = 16;

  std::vector<LayoutItem> items;
  std::string literals;
  std::size_t restart = 0;
  bool dataAfterRestart = false;

  constexpr std::string_view literal(const LayoutItem& item) const {
    return std::string_view(literals.data() + item.literalOffset, item.literalLength);
  }
};

// The exception for a notation error, naming the layout and the position.
// Not constexpr on purpose: during compilation the parse stops at the line
// that throws it, and that line names the fault.
std::invalid_argument layoutNotationError(std::string_view notation, const char* what, std::size_t position);

namespace layout_parsing {

// Far more than any real layout; guards against a typo like 10000(...).
inline constexpr std::size_t maxExpandedItems = 100000;

struct Node {
  LayoutItem item;
  std::size_t repeat = 1;
  bool isGroup = false;
  std::vector<Node> group;
};

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

class Parser {
 public:
  constexpr explicit Parser(std::string_view notation) : s_(notation) {}

  constexpr std::vector<Node> parseList(bool nested) {
    std::vector<Node> list;
    for (;;) {
      skipBlanks();
      if (i_ == s_.size()) {
        if (nested) throw error("a group is not closed");
        return list;
      }
      const char c = s_[i_];
      if (c == ')') {
        if (!nested) throw error("unexpected ')'");
        ++i_;
        if (list.empty()) throw error("empty group");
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
  std::invalid_argument error(const char* what) const { return layoutNotationError(s_, what, i_ + 1); }

  constexpr void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  constexpr bool atDigit() const { return i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; }

  constexpr std::int32_t number() {
    skipBlanks();
    if (!atDigit()) throw error("a number is missing");
    std::int64_t n = 0;
    while (atDigit()) {
      n = n * 10 + (s_[i_++] - '0');
      if (n > 100000) throw error("number too large");
    }
    return static_cast<std::int32_t>(n);
  }

  constexpr Node parseItem() {
    Node node;
    LayoutItem& item = node.item;
    const char c = s_[i_];
    if (c == '"' || c == '\'') {
      item.kind = LayoutItem::Kind::literal;
      item.literalOffset = static_cast<std::uint32_t>(literals.size());
      ++i_;
      for (;;) {
        if (i_ == s_.size()) throw error("a literal is not closed");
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
      if (node.repeat == 0) throw error("a repeat count of 0");
      skipBlanks();
      if (i_ == s_.size()) throw error("a repeat count without an item");
    }
    const char d = upper(s_[i_]);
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
        if (counted) throw error("a repeat count before T");
        item.kind = LayoutItem::Kind::tab;
        item.width = number();
        if (item.width < 1) throw error("T0");
        return node;
      case 'B':
        if (counted || i_ == s_.size() || upper(s_[i_]) != 'N') throw error("unknown item");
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
        if (i_ == s_.size() || s_[i_] != '.') throw error("'.d' is missing");
        ++i_;
        item.decimals = number();
        if (d == 'E' && item.decimals < 1) throw error("E needs at least one decimal");
        break;
      case 'A':
        item.kind = LayoutItem::Kind::text;
        skipBlanks();
        item.hasWidth = atDigit();
        if (item.hasWidth) item.width = number();
        break;
      default:
        --i_;
        throw error("unknown item");
    }
    if (item.hasWidth && item.width < 1) throw error("a field width of 0");
    return node;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

constexpr void expand(const std::vector<Node>& list, ParsedLayout& out, bool outermost) {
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

}  // namespace layout_parsing

// Throws the error above on a notation error (a programming fault).
constexpr ParsedLayout parseLayout(std::string_view notation) {
  layout_parsing::Parser parser(notation);
  const std::vector<layout_parsing::Node> nodes = parser.parseList(false);
  ParsedLayout parsed;
  parsed.literals = std::move(parser.literals);
  parsed.literals.append(ParsedLayout::literalReach, ' ');
  layout_parsing::expand(nodes, parsed, true);
  for (std::size_t i = parsed.restart; i < parsed.items.size(); ++i)
    if (parsed.items[i].isData()) parsed.dataAfterRestart = true;
  return parsed;
}

// The text of a layout written in the program, parsed while it is compiled:
// a notation error stops the compilation at the line that names it.
class LayoutNotation {
 public:
#ifndef VNT_LAYOUTS_UNCHECKED_WHILE_COMPILING
  consteval LayoutNotation(const char* text) : text_(text) { parseLayout(text_); }
#else
  // For a compiler that cannot run the parser during compilation (clang 14
  // cannot build a std::string of libstdc++ 12 there): the fuzzing build.
  // Every other build checks each layout while compiling it.
  constexpr LayoutNotation(const char* text) : text_(text) {}
#endif
  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

}  // namespace vnt
