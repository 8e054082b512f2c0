// How the characters of the PC screen (code page 437) look on a terminal.
#pragma once

#include <cstdint>
#include <string_view>

namespace vnt {

// The character's glyph in UTF-8. Control bytes have the picture glyphs of the
// PC screen (a byte is always shown, never obeyed); 00h is a blank.
std::string_view cp437Glyph(std::uint8_t byte);

// A printable ASCII stand-in for terminals that cannot show UTF-8: frames
// become +, - and |, blocks #, accented letters their base letter, and
// anything else without a likeness "?".
char cp437AsciiStandIn(std::uint8_t byte);

}  // namespace vnt
