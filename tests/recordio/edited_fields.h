// The editing functions' fields as strings (a character the editing leaves
// unwritten shows as '?'), and
// examples of real fields with their exact texts, which both the editing
// (field_edit_test.cpp) and the independent reference of the sweeps
// (field_edit_reference_test.cpp) must give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recordio/field_edit.h"

namespace vnt::testing {

// A field of `w` characters, each '?' until `edit` writes it.
template <typename Edit>
std::string editedField(int w, Edit edit) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit(s.data());
  return s;
}
template <typename Real>
std::string fixed(int w, int d, Real v) {
  return editedField(w, [&](char* out) { editFixed(out, w, d, v); });
}
template <typename Real>
std::string exponent(int w, int d, Real v) {
  return editedField(w, [&](char* out) { editExponent(out, w, d, v); });
}
inline std::string integer(int w, std::int64_t v) {
  return editedField(w, [&](char* out) { editInteger(out, w, v); });
}
inline std::string text(int w, std::string_view v) {
  return editedField(w, [&](char* out) { editText(out, w, v); });
}

struct RealCase {
  float value;
  char descriptor;  // 'E' or 'F'
  int width;
  int decimals;
  const char* field;
};

// Examples of the editing rules ("." in a field is the point,
// blanks are blanks).
inline constexpr RealCase realEditingExamples[] = {
    {12.5f, 'E', 14, 7, "  .1250000E+02"},
    {-3.25f, 'E', 14, 7, " -.3250000E+01"},
    {0.0f, 'E', 14, 7, "  .0000000E+00"},
    {0.001f, 'E', 14, 7, "  .1000000E-02"},
    {123456.789f, 'E', 14, 7, "  .1234568E+06"},
    {1.0E31f, 'E', 14, 7, "  .1000000E+32"},
    {12.5f, 'E', 15, 8, "  .12500000E+02"},
    {-0.5f, 'E', 15, 8, " -.50000000E+00"},
    {1.0E31f, 'E', 15, 8, "  .10000000E+32"},
    {12.5f, 'F', 11, 3, "     12.500"},
    {1234.5678f, 'F', 11, 3, "   1234.568"},
    {0.0f, 'F', 11, 3, "       .000"},
    {-0.0006f, 'F', 11, 3, "      -.001"},
    {-0.0004f, 'F', 11, 3, "       .000"},
    {-3.25f, 'F', 12, 5, "    -3.25000"},
    {1.0E31f, 'F', 12, 5, "************"},
    {0.5f, 'F', 14, 6, "       .500000"},
    {-105.25f, 'F', 14, 6, "   -105.250000"},
    {123456.789f, 'F', 16, 5, "    123456.80000"},
    // Rounding that carries into a new digit, halves away from zero, no
    // decimals, negative values that round to zero (no sign), negative zero,
    // and fields just wide enough or too narrow.
    {9.9996f, 'F', 11, 3, "     10.000"},
    {0.9996f, 'F', 11, 3, "      1.000"},
    {-0.25f, 'F', 6, 3, " -.250"},
    {0.0f, 'F', 5, 0, "   0."},
    {0.4f, 'F', 5, 0, "   0."},
    {-0.4f, 'F', 5, 0, "   0."},
    {0.6f, 'F', 5, 0, "   1."},
    {-2.5f, 'F', 5, 0, "  -3."},
    {-0.0f, 'E', 14, 7, "  .0000000E+00"},
    {-0.0f, 'F', 11, 3, "       .000"},
    {0.00004f, 'F', 11, 3, "       .000"},  // beyond one place past the last decimal
    {99999.9921875f, 'E', 14, 7, "  .9999999E+05"},
    {9.99994f, 'E', 14, 5, "    .99999E+01"},
    {9.999996f, 'E', 14, 5, "    .10000E+02"},
    {1.0E-10f, 'E', 15, 8, "  .10000000E-09"},
    {-1.0E-10f, 'E', 14, 7, " -.1000000E-09"},
    {12345.0f, 'F', 8, 3, "********"},
    {-123.5f, 'F', 8, 3, "-123.500"},
    {-1234.5f, 'F', 8, 3, "********"},
    {-0.5f, 'E', 13, 8, "*************"},
};

}  // namespace vnt::testing
