// Preference file bytes through load and save. Whatever the file holds, the
// store opens without an exception: a file it takes keeps every value through
// a save and a reload; a file it refuses is kept aside byte for byte and the
// store starts empty. A save always succeeds here, leaves no temporary file,
// and no log line ever shows a stored secret.
#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Secret = "fuzz-secret-0123456789abcdef-0123456789";

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "prefs: %s\n", what.c_str());
    std::abort();
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every value of `doc` reads back from `prefs` as the kind it was stored as.
void CheckValues(const nlohmann::json& doc, const qv::Prefs& prefs, const char* when) {
    for (const auto& [key, value] : doc.items()) {
        if (!prefs.HasKey(key)) Fail(std::string("a key is lost ") + when);
        if (value.is_number_integer()) {
            const int64_t stored = value.get<int64_t>();
            if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT_MAX}) Fail("a huge int was taken");
            if (stored < INT_MIN || stored > INT_MAX) Fail("an int beyond int was taken");
            const int expected = static_cast<int>(stored);
            if (prefs.GetInt(key, expected ^ 1) != expected) Fail(std::string("an int changed ") + when);
        } else if (value.is_number_float()) {
            const float expected = static_cast<float>(value.get<double>());
            const float got = prefs.GetFloat(key, expected == 0.0f ? 1.0f : 0.0f);
            if (std::memcmp(&got, &expected, sizeof got) != 0) Fail(std::string("a float changed ") + when);
        } else if (value.is_string()) {
            if (prefs.GetString(key, "\x01") != value.get<std::string>()) Fail(std::string("a string changed ") + when);
        } else {
            Fail(std::string("a value of another kind was taken ") + when);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "quorvel-prefs-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create a temporary folder");
    Folder() = pattern;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path folder = Folder();
    const fs::path file = folder / qv::Prefs::FileName;
    fs::path bad = file;
    bad += qv::Prefs::BadSuffix;
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    qv::LogCapture log;
    qv::Prefs prefs(file);
    nlohmann::json doc = nlohmann::json::object();
    if (fs::exists(file)) {
        // Taken: it must be a JSON object of ints, floats and strings.
        try {
            doc = nlohmann::json::parse(bytes);
        } catch (const nlohmann::json::exception&) {
            Fail("a file that is not JSON was taken");
        }
        if (!doc.is_object()) Fail("a file that is not an object was taken");
        CheckValues(doc, prefs, "on load");
    } else {
        if (!fs::exists(bad) || Read(bad) != bytes) Fail("a refused file was not kept aside whole");
        if (prefs.HasKey("Music") || prefs.HasKey("UserToken")) Fail("a refused file left values");
    }

    prefs.SetString("UserToken", Secret);
    prefs.SetFloat("FuzzMusic", 0.25f);
    if (!prefs.Save()) Fail("the save failed");
    if (!qv::AtomicTempFiles(file).empty()) Fail("a temporary file was left");
    doc["UserToken"] = Secret;
    doc["FuzzMusic"] = 0.25;
    const qv::Prefs reloaded(file);
    if (!fs::exists(file)) Fail("a saved file was refused");
    CheckValues(doc, reloaded, "after a save");
    for (const qv::LogLine& line : log.Lines()) {
        if (line.text.find(Secret) != std::string::npos) Fail("a secret reached the log");
    }
    return 0;
}
