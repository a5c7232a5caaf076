#pragma once
// The outcome of an asset operation: a value, or a message saying what went
// wrong and where ("Templates/Objects.json: Templates[3] 'Spike': Layer must
// be 0..31"). Asset operations report through this and do not throw.
#include <optional>
#include <string>
#include <utility>

namespace qv {

template <typename T>
class AssetResult {
public:
    static AssetResult Success(T value) {
        AssetResult r;
        r.value_.emplace(std::move(value));
        return r;
    }
    static AssetResult Failure(std::string error) {
        AssetResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Only when Ok().
    const T& Value() const& { return *value_; }
    T& Value() & { return *value_; }
    T&& Value() && { return std::move(*value_); }
    // Empty when Ok().
    const std::string& Error() const { return error_; }

private:
    AssetResult() = default;

    std::optional<T> value_;
    std::string error_;
};

}  // namespace qv
