#pragma once
// Rounding used by every integer rounding of coordinates and angles: to the
// nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// It never depends on the floating-point environment's rounding mode.
#include <cstdint>

namespace qv {

double RoundHalfEven(double value);
float RoundHalfEven(float value);

// Nearest 32-bit integer, ties to even; values outside the int range saturate.
int32_t RoundToIntHalfEven(double value);
int32_t RoundToIntHalfEven(float value);

// `value` rounded to `digits` decimal places, ties to even on the scaled value
// (0.125 -> 0.12, 0.375 -> 0.38 with two digits).
double RoundHalfEven(double value, int digits);

}  // namespace qv
