// The game's headers and its shell code stay clear of SDL, so that another
// device swaps the platform glue (the sdl_*.cpp files) and keeps the rest:
// no game header reaches an SDL header or names an SDL type, however deep
// through the project's own headers, and only the glue includes SDL or the
// engine's window, sound device and SDL event feed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {
namespace {

const std::filesystem::path Root = QUORVEL_SOURCE_DIR;

// The file without its comments.
std::string CodeOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::string code;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i);
            if (i == std::string::npos) break;
            ++i;
            continue;
        }
        code += text[i];
    }
    return code;
}

struct Includes {
    std::vector<std::string> system;   // <...>
    std::vector<std::string> project;  // "...", from the repository root
};

Includes IncludesOf(const std::string& code) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])", std::regex::multiline);
    Includes out;
    for (std::sregex_iterator it(code.begin(), code.end(), include), end; it != end; ++it) {
        ((*it)[1] == "<" ? out.system : out.project).push_back((*it)[2]);
    }
    return out;
}

bool IsSdlHeader(const std::string& name) { return name.starts_with("SDL"); }

// The first SDL name (SDL_Window, Mix_Chunk, _Mix_Music, TTF_Font, IMG_Load ...)
// in the code; empty when there is none.
std::string SdlNameIn(const std::string& code) {
    static const std::regex name(R"(\b_?(SDL|Mix|TTF|IMG)_\w+)");
    std::smatch m;
    return std::regex_search(code, m, name) ? m.str() : std::string();
}

// Why `header` (relative to the root) reaches SDL, as the chain of includes
// that gets there; empty when it does not.
std::string ReachesSdl(const std::string& header, std::set<std::string>& seen,
                       std::map<std::string, std::string>& known) {
    if (const auto k = known.find(header); k != known.end()) return k->second;
    if (!seen.insert(header).second) return {};
    const std::string code = CodeOf(Root / header);
    std::string why;
    const Includes includes = IncludesOf(code);
    for (const std::string& s : includes.system) {
        if (IsSdlHeader(s)) why = header + " includes <" + s + ">";
    }
    if (why.empty()) {
        if (const std::string n = SdlNameIn(code); !n.empty()) why = header + " names " + n;
    }
    for (const std::string& p : includes.project) {
        if (!why.empty()) break;
        if (!std::filesystem::exists(Root / p)) continue;
        if (const std::string deeper = ReachesSdl(p, seen, known); !deeper.empty()) why = header + " -> " + deeper;
    }
    known[header] = why;
    return why;
}

std::vector<std::filesystem::path> GameFiles(const char* extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Root / "game")) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    return files;
}

TEST(PlatformSeam, NoGameHeaderReachesSdl) {
    const auto headers = GameFiles(".h");
    ASSERT_FALSE(headers.empty());
    std::map<std::string, std::string> known;
    for (const auto& header : headers) {
        std::set<std::string> seen;
        const std::string relative = std::filesystem::relative(header, Root).generic_string();
        EXPECT_EQ(ReachesSdl(relative, seen, known), "") << relative;
    }
}

TEST(PlatformSeam, OnlyTheGlueTouchesSdlAndTheDevice) {
    const std::set<std::string> deviceHeaders = {"engine/render/window.h", "engine/audio/sdl_audio_mixer.h",
                                                 "engine/input/sdl/sdl_input.h"};
    size_t glue = 0;
    for (const auto& file : GameFiles(".cpp")) {
        const std::string name = file.filename().string();
        if (name.starts_with("sdl_")) {
            ++glue;
            continue;
        }
        const std::string code = CodeOf(file);
        const Includes includes = IncludesOf(code);
        for (const std::string& s : includes.system) EXPECT_FALSE(IsSdlHeader(s)) << name << " includes <" << s << ">";
        for (const std::string& p : includes.project) {
            EXPECT_EQ(deviceHeaders.count(p), 0u) << name << " includes " << p;
        }
        EXPECT_EQ(SdlNameIn(code), "") << name;
    }
    EXPECT_GT(glue, 0u) << "the desktop's glue is there";
}

}  // namespace
}  // namespace qv::test
