#pragma once
// The outcome codes shared by the online calls and the rewarded video: a
// signed 32-bit enumeration whose values peers and callers compare as numbers.
#include <cstdint>

namespace qv {

enum class ErrorCode : int32_t {
    Success = 0,
    ServerError = -1,
    NetworkError = -2,
    ErrorMessage = 2,
    UserCancel = -4,
};

}  // namespace qv
