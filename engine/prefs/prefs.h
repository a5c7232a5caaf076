#pragma once
// Preference storage by string key: small int, float and string values that
// outlive the process ("Effect", "Music", "Sound", "UserToken",
// "ConfirmedPatchNote"). An instance is bound to one JSON file; game code uses
// the process-wide instance, bound to the user data folder at start-up:
//
//   Prefs::Open();                          // <user data folder>/prefs.json
//   Prefs::Default().SetFloat("Music", 0.75f);
//   Prefs::Default().Save();
//
// Values keep their kind. Reading an int as a float converts it; every other
// mismatch (a float or string read as an int, a number read as a string)
// returns the caller's default, as does a missing key.
//
// Changes stay in memory until Save(). Destruction never saves, so dropping an
// instance (or re-opening the default one) discards unsaved changes; the game
// saves explicitly after each change it wants kept.
//
// A broken file is logged, set aside as "prefs.json.bad" (replacing an older
// one) and the store starts empty, so a broken file never stops the game and
// is not lost to the next Save(). Broken means: not readable, larger than
// MaxFileBytes, not JSON (binary junk, cut short), JSON the parser cannot hold
// (a number beyond the range of a double), not an object, or any value that is
// not an int, a finite float or a string (a bool, a list, an integer beyond
// int, a number beyond float). Temporary files of saves that never finished
// are removed when the file is loaded.
// Values may be secrets (account tokens) and never appear in log lines.
// Strings are stored as UTF-8; bytes that are not valid UTF-8 are saved as
// U+FFFD. Floats must be finite.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/data_folder.h"

namespace qv {

class Prefs {
public:
    static constexpr std::string_view FileName = "prefs.json";
    static constexpr std::string_view BadSuffix = ".bad";
    // A few keys take a few hundred bytes; a file far larger is not ours.
    static constexpr uintmax_t MaxFileBytes = uintmax_t{1} << 20;

    // Held in memory only: Save() has nowhere to write and fails.
    Prefs() = default;
    // Bound to `file`, whose values are read now. The file need not exist.
    explicit Prefs(std::filesystem::path file);
    Prefs(Prefs&&) noexcept = default;
    Prefs& operator=(Prefs&&) noexcept = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    ~Prefs() = default;  // does not save

    // The process-wide store. Until Open() it is held in memory only, so code
    // (and tests) that never open it touch no file.
    static Prefs& Default();
    // Rebinds the process-wide store to `<folder>/prefs.json` and loads it,
    // discarding whatever it held. References to Default() stay valid.
    static Prefs& Open(const std::filesystem::path& folder = UserDataFolder());

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the values when anything changed since the last load or save,
    // creating the folder when needed. The file is replaced atomically: a
    // failed or interrupted save leaves the previous file as it was. Returns
    // false (and logs) when nothing could be written; the changes stay pending.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& File() const { return file_; }

    // Test seam: breaks the next saves at a chosen stage.
    void SetWriteFault(AtomicWriteFault fault) { fault_ = std::move(fault); }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void SetAside(std::string_view reason);
    void Set(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool warnedUnbound_ = false;
    AtomicWriteFault fault_;
};

}  // namespace qv
