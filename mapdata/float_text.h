#pragma once
// Single-precision values (property values, layer alpha) written as JSON
// numbers: the double whose shortest decimal text is the float's shortest
// decimal text, so 0.6f is written "0.6" and still reads back as 0.6f.
#include <charconv>
#include <cstdlib>
#include <string>

namespace qv {

inline double ShortestDecimal(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    if (result.ec != std::errc{}) return static_cast<double>(value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace qv
