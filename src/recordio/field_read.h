// Input conversion of one numeric field, blanks ignored (BN). The field is
// the text already cut from the typed line (see readFields).
#pragma once

#include <cstdint>
#include <string_view>

namespace vnt {

// Iw: optional sign, then decimal digits, or r#digits (radix r from 2 to
// 36) or #digits (hexadecimal). Blanks and tabs are ignored; an empty field
// is 0. False for any other character or a value outside [low, high].
bool readIntegerField(std::string_view field, std::int64_t low, std::int64_t high, std::int64_t& value);

// Fw.d: optional sign, digits with an optional point, optional exponent
// introduced by E or D (either case) or by a sign alone. Without a point the
// last `decimals` digits are decimals. An empty field is 0.0. False when the
// text is not such a number or its magnitude exceeds the 32-bit real range.
bool readRealField(std::string_view field, int decimals, float& value);

}  // namespace vnt
