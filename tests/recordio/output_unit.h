#pragma once

#include "recordio/record_layer.h"

namespace vnt {

// The unit on which the record layer's tests open the output under test.
inline constexpr Unit out = 11;

}  // namespace vnt
