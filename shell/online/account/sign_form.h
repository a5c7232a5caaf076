#pragma once
// The sign-in window's own check of its form, before anything is sent: the
// Error key name of the first rule broken, or the empty text when the form
// may go to the server. In order:
//   nickname shorter than 2            "ShortNickname"
//   nickname longer than 16            "LongNickname"
//   password shorter than 2            "ShortPassword"
//   password longer than 16            "LongPassword"
//   sign-up only: password differs from
//   the confirmation (exactly)         "ConfirmPasswordNotMatch"
// Lengths are UTF-16 units of the raw text (a character beyond the basic
// plane counts 2); nothing is trimmed, and which characters are allowed is
// the server's decision.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

struct SignForm {
    static constexpr size_t MinLength = 2;
    static constexpr size_t MaxLength = 16;

    std::string_view nick;
    std::string_view password;
    std::string_view confirmPassword;
    bool signUp = true;

    std::string Check() const;
};

}  // namespace qv
