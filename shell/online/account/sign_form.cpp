/*
 * Checks the form's lengths and the repeated password, stopping at the first rule broken.
 */
#include "shell/online/account/sign_form.h"

#include "ui/toolkit/utf8_edit.h"

namespace qv {

std::string SignForm::Check() const {
    const size_t nickLength = Utf16Length(nick);
    // Both limits are inclusive: 2 and 16 units pass, 1 and 17 do not.
    if (nickLength < MinLength) return "ShortNickname";
    if (nickLength > MaxLength) return "LongNickname";
    const size_t passwordLength = Utf16Length(password);
    if (passwordLength < MinLength) return "ShortPassword";
    if (passwordLength > MaxLength) return "LongPassword";
    if (signUp && password != confirmPassword) return "ConfirmPasswordNotMatch";
    return {};
}

}  // namespace qv
