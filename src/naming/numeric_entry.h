// Numbers typed at a prompt, asked again under an error box until they convert.
#pragma once

#include <cstdint>

#include "screen/run_context.h"

namespace vnt {

constexpr std::int16_t numberKindInteger = 1;
constexpr std::int16_t numberKindReal = 2;

void readValidatedNumber(RunContext& context, std::int16_t numberKind, std::int16_t& integerAnswer,
                         float& realAnswer);

}  // namespace vnt
