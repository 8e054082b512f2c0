// Layouts: the notation every text line of the program is written in, and the
// values and input targets that travel through it.
//
// A layout is written as text, e.g.  R"(I5, ",", A8, 2(1X, E15.8, A1))"
//   literals:   "text" or 'text' (the delimiter doubled inside stands for itself)
//   Iw Fw.d Ew.d Aw A  data descriptors;  nX  Tn  /  \  BN
//   k before a descriptor or a parenthesised group repeats it.
// A layout written in the program is parsed while the program is compiled,
// so a notation error there does not build; it is parsed again once when it
// is constructed (construct it once, e.g. as a static const) and can then be
// used for any number of writes and reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "recordio/layout_notation.h"

namespace vnt {

class Layout {
 public:
  using Parsed = ParsedLayout;

  // A layout written in the program, e.g.
  //   static const Layout countLine{R"(I5, ",", I3)"};
  // Its notation was checked when the program was compiled.
  explicit Layout(LayoutNotation notation);
  // A layout made from text known only at run time (the format menu, which
  // has an entry per format of its table; tests of the notation itself).
  // Throws std::invalid_argument on a notation error.
  static Layout fromRuntimeText(std::string_view notation);

  ~Layout();
  Layout(Layout&&) noexcept;
  Layout& operator=(Layout&&) noexcept;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  const Parsed& parsed() const { return *parsed_; }

 private:
  explicit Layout(Parsed parsed);

  std::unique_ptr<Parsed> parsed_;
};

// One value for a data descriptor. Cheap to copy; text is not owned.
struct Value {
  enum class Kind : std::uint8_t { integer, real32, real64, text };
  Kind kind;
  std::int32_t integer = 0;
  float real32 = 0;
  double real64 = 0;
  const char* text = nullptr;
  std::size_t length = 0;

  Value(std::int16_t v) : kind(Kind::integer), integer(v) {}
  Value(std::int32_t v) : kind(Kind::integer), integer(v) {}
  Value(float v) : kind(Kind::real32), real32(v) {}
  Value(double v) : kind(Kind::real64), real64(v) {}
  Value(std::string_view v) : kind(Kind::text), text(v.data()), length(v.size()) {}
  Value(const char* v) : Value(std::string_view(v)) {}
  template <std::size_t N>
  Value(const std::array<char, N>& v) : kind(Kind::text), text(v.data()), length(N) {}
};

// Where a field read from the keyboard goes.
struct InputTarget {
  enum class Kind : std::uint8_t { int16, int32, real32, text };
  Kind kind;
  void* target;
  std::size_t length;  // text capacity; unused for numbers

  InputTarget(std::int16_t& v) : kind(Kind::int16), target(&v), length(0) {}
  InputTarget(std::int32_t& v) : kind(Kind::int32), target(&v), length(0) {}
  InputTarget(float& v) : kind(Kind::real32), target(&v), length(0) {}
  InputTarget(char* text, std::size_t capacity) : kind(Kind::text), target(text), length(capacity) {}
  template <std::size_t N>
  InputTarget(std::array<char, N>& v) : kind(Kind::text), target(v.data()), length(N) {}
};

}  // namespace vnt
