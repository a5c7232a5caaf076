#include "engine/prefs/prefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The kinds a preference file may hold: ints and floats in range, strings.
std::optional<std::variant<int, float, std::string>> ValueFromJson(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(v);
        return std::nullopt;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
        return std::nullopt;
    }
    if (j.is_number_float()) {
        const auto v = j.get<double>();
        if (std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX)) return static_cast<float>(v);
        return std::nullopt;
    }
    if (j.is_string()) return j.get<std::string>();
    return std::nullopt;
}

}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) { Load(); }

Prefs& Prefs::Default() {
    static Prefs instance;
    return instance;
}

Prefs& Prefs::Open(const fs::path& folder) {
    Prefs& prefs = Default();
    prefs = Prefs(folder / FileName);
    return prefs;
}

void Prefs::Load() {
    // Temporary files of saves that never finished (a crash, a power cut).
    if (const size_t stale = RemoveAtomicTempFiles(file_); stale > 0) {
        Log::Warningf("Prefs: removed ", stale, " unfinished temporary file(s) beside ", file_.string());
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return;  // first run
    if (ec || status.type() != fs::file_type::regular) {
        SetAside("cannot be read (not a regular file)");
        return;
    }
    const uintmax_t size = fs::file_size(file_, ec);
    if (ec) {
        SetAside("cannot be read");
        return;
    }
    if (size > MaxFileBytes) {
        SetAside(Log::Join("is larger than ", MaxFileBytes, " bytes"));
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        SetAside("cannot be read");
        return;
    }

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text near the error, which may
        // be part of a secret; only the position is reported.
        SetAside(Log::Join("is not valid JSON (error near byte ", e.byte, ")"));
        return;
    } catch (const nlohmann::json::exception& e) {
        // Valid syntax the parser cannot hold, such as a number beyond the
        // range of a double; again only the kind of error is reported.
        SetAside(Log::Join("holds JSON that cannot be read (error ", e.id, ")"));
        return;
    }
    if (!doc.is_object()) {
        SetAside("does not hold a JSON object");
        return;
    }
    // Every value must be one the store holds: a file with anything else was
    // not written by this store (damage, or an edit by hand), so none of it is
    // trusted and it is kept whole for the player rather than half read.
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, value] : doc.items()) {
        std::optional<Value> v = ValueFromJson(value);
        if (!v) {
            // Keys are not quoted: in a damaged file a key may be a piece of a value.
            SetAside("holds a value that is not an int, float or string in range");
            return;
        }
        values.emplace(key, std::move(*v));
    }
    values_ = std::move(values);
}

void Prefs::SetAside(std::string_view reason) {
    fs::path bad = file_;
    bad += BadSuffix;
    std::error_code ec;
    fs::rename(file_, bad, ec);
    if (ec) {
        Log::Errorf("Prefs: ", file_.string(), " ", reason, "; it could not be moved aside (", ec.message(),
                    "); starting with no preferences");
    } else {
        Log::Errorf("Prefs: ", file_.string(), " ", reason, "; kept as ", bad.string(),
                    "; starting with no preferences");
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    if (const int* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
    return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void Prefs::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no spelling for these; storing one would lose the key on save.
        Log::Errorf("Prefs: refusing a non-finite value for \"", key, "\"");
        return;
    }
    Set(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Prefs::Save() {
    if (!dirty_) return true;
    if (file_.empty()) {
        if (!warnedUnbound_) {
            Log::Warning("Prefs: this store is not bound to a file (Prefs::Open was not called); nothing saved");
            warnedUnbound_ = true;
        }
        return false;
    }

    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Log::Errorf("Prefs: cannot save ", file_.string(), ": cannot create folder ", folder.string(), " (",
                    ec.message(), ")");
        return false;
    }

    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        std::visit([&doc, &k = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                doc[k] = static_cast<double>(v);
            } else {
                doc[k] = v;
            }
        }, value);
    }
    // Invalid UTF-8 in a string value is written as U+FFFD rather than failing
    // the whole save.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (std::string error = WriteFileAtomically(file_, text, fault_); !error.empty()) {
        Log::Errorf("Prefs: cannot save: ", error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace qv
