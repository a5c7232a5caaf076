#pragma once
// SHA-256 of a byte string, as lowercase hexadecimal: the identity of a map
// document in a replay (a replay names the exact bytes it was recorded on).
#include <string>
#include <string_view>

namespace qv {

std::string Sha256Hex(std::string_view bytes);

}  // namespace qv
