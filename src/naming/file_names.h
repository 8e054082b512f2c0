// File names: fixed 32-character blank-padded fields, composed from a typed
// root and an extension, and checked character by character.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "screen/run_context.h"

namespace vnt {

using Name = std::array<char, 32>;
using Extension = std::array<char, 4>;

int trimmedLength(const char* text, int capacity);
void copyBytes(const char* source, char* destination, int count);
// true = too long (target unchanged).
bool appendTrimmed(char* target, int targetCapacity, const char* text, int textCapacity);
// The warning beep and the message for a name that does not fit 32 characters.
void reportNameTooLong(RunContext& context);
// true = rejected (message written after the warning beep).
bool composeFileName(RunContext& context, Name& root, const Extension& extension);
bool validateFileName(RunContext& context, const Name& name);
// true = failed (message written).
bool makeAsciiz(RunContext& context, char* buffer, int length);

// Builds a blank-padded fixed field from text (cut to N).
template <std::size_t N>
std::array<char, N> fixedField(std::string_view text) {
  std::array<char, N> field;
  field.fill(' ');
  for (std::size_t i = 0; i < N && i < text.size(); ++i) field[i] = text[i];
  return field;
}

}  // namespace vnt
