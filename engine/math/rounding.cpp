/*
 * Rounds halves to the even neighbour, with the float, int32_t and decimal-digit overloads all
 * built on the double version.
 */
#include "engine/math/rounding.h"

#include <cmath>
#include <limits>

namespace qv {

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double lower = std::floor(value);
    // Negatives need no case of their own: -2.5 gives lower -3 and diff 0.5, and as -3 is odd the
    // result is -2.
    const double diff = value - lower;
    if (diff > 0.5) return lower + 1.0;
    if (diff < 0.5) return lower;
    // Exactly halfway: pick the even neighbour.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

float RoundHalfEven(float value) { return static_cast<float>(RoundHalfEven(static_cast<double>(value))); }

int32_t RoundToIntHalfEven(double value) {
    const double r = RoundHalfEven(value);
    if (std::isnan(r)) return 0;
    // Casting a double outside int32_t's range is undefined, so large values and infinities are
    // clamped first.
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t RoundToIntHalfEven(float value) { return RoundToIntHalfEven(static_cast<double>(value)); }

double RoundHalfEven(double value, int digits) {
    if (digits <= 0) return RoundHalfEven(value);
    const double scale = std::pow(10.0, digits);
    // 0.125 to 2 digits: 12.5 rounds to 12, giving 0.12.
    return RoundHalfEven(value * scale) / scale;
}

}  // namespace qv
