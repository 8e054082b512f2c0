// How the program's bytes are shown on a terminal: every character of code
// page 437 as its glyph, so that data bytes (identifiers, typed names, a
// device's records) are seen and never obeyed as controls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vnt {

// The character's glyph in UTF-8. Control bytes have the picture glyphs of the
// PC screen (a byte is always shown, never obeyed); 00h is a blank.
std::string_view cp437Glyph(std::uint8_t byte);

// A printable ASCII stand-in for terminals that cannot show UTF-8: frames
// become +, - and |, blocks #, accented letters their base letter, and
// anything else without a likeness "?".
char cp437AsciiStandIn(std::uint8_t byte);

// Console bytes for a terminal: carriage return, line feed and backspace act
// as on the screen; the bell is left out (the speaker rings it); every other
// byte is shown as its glyph, never obeyed.
std::string terminalSafeText(std::string_view bytes, bool utf8);
// The same for characters only: every byte, control codes included, is
// shown as its glyph.
std::string terminalGlyphs(std::string_view characters, bool utf8);

// Whether the locale's character set is UTF-8 (LC_ALL, LC_CTYPE, LANG).
bool localeIsUtf8();

}  // namespace vnt
