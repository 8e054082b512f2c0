// Numbers typed at a prompt, asked again under an error box until they convert.
#pragma once

#include <cstdint>

namespace vnt {

constexpr std::int16_t numberKindInteger = 1;
constexpr std::int16_t numberKindReal = 2;

void readValidatedNumber(std::int16_t numberKind, std::int16_t& integerAnswer, float& realAnswer);

}  // namespace vnt
