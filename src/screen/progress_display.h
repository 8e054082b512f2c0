// The conversion progress display every writer calls once per data record.
#pragma once

#include <cstdint>

namespace vnt {

void showProgress(std::int16_t recordCount);
void drawProgressFrame();

}  // namespace vnt
