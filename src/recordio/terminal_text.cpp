#include "recordio/terminal_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace vnt {

namespace {

// Glyphs of 00h-1Fh, then 7Fh-FFh.
constexpr std::array<std::string_view, 32> lowGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

constexpr std::array<std::string_view, 129> highGlyphs = {
    "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0"};

// ASCII likenesses of 80h-FFh.
constexpr std::string_view highStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBgpSsutPTOdifen"
    "=+><||/=o..Vn2# ";

}  // namespace

std::string_view cp437Glyph(std::uint8_t byte) {
  static const std::array<std::string, 95> ascii = [] {
    std::array<std::string, 95> a;
    for (int i = 0; i < 95; ++i) a[i] = std::string(1, static_cast<char>(0x20 + i));
    return a;
  }();
  if (byte < 0x20) return lowGlyphs[byte];
  if (byte < 0x7F) return ascii[byte - 0x20];
  return highGlyphs[byte - 0x7F];
}

char cp437AsciiStandIn(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  if (byte == 0x00) return ' ';
  if (byte >= 0x80) return highStandIns[byte - 0x80];
  return '?';
}

std::string terminalSafeText(std::string_view bytes, bool utf8) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\r' || byte == '\n' || byte == '\b')
      text += c;
    else if (byte == 0x07)
      continue;
    else if (utf8)
      text += cp437Glyph(byte);
    else
      text += cp437AsciiStandIn(byte);
  }
  return text;
}

std::string terminalGlyphs(std::string_view characters, bool utf8) {
  std::string text;
  text.reserve(characters.size());
  for (char c : characters) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (utf8)
      text += cp437Glyph(byte);
    else
      text += cp437AsciiStandIn(byte);
  }
  return text;
}

bool localeIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v(value);
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace vnt
