#include "screen/cp437.h"

#include <array>
#include <string>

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

}  // namespace vnt
