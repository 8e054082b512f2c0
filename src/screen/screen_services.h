// The clock and speaker currently in use by the screen operations (see
// installClock / installSpeaker in screen_state.h).
#pragma once

#include "screen/screen_state.h"

namespace vnt {

Clock& currentClock();
Speaker& currentSpeaker();

constexpr std::int32_t hundredthsPerDay = 8'640'000;

}  // namespace vnt
