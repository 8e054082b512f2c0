// The conversion progress display every writer calls once per data record.
#pragma once

#include <cstdint>

namespace vnt {

void showProgress(std::int16_t recordCount);
void drawProgressFrame();

// No display up, bar start column back to 12 (program start).
void resetProgressDisplay();

}  // namespace vnt
