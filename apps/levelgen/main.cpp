// quorvel-levelgen SOURCE.txt... : compiles level sources (play/level_text.h)
// into map documents beside them (SOURCE.json).
// quorvel-levelgen --campaign MANIFEST ASSETS : compiles the classic campaign
// (play/campaign_source.h) into ASSETS/Jsons/World.json and
// ASSETS/ClassicWorld/N.json.
// quorvel-levelgen --help | --version
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>
#include <sstream>
#include <string>
#include <string_view>

#include "play/campaign_source.h"
#include "play/level_lint.h"
#include "play/level_text.h"
#include "play/seed_source.h"

namespace {

// Writes text to target, replacing an old file and creating its parent folders. The path is
// printed only after the write has succeeded, so standard output lists finished files only.
bool WriteText(const std::filesystem::path& target, const std::string& text) {
    std::error_code ec;
    // The error code overload keeps this call from throwing. If the folder is really absent,
    // opening the stream fails and the check after close reports it.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered and records a failure in the stream's state, so the
    // check has to come after it; a full disk may show up only here.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorvel-levelgen: cannot write %s\n", target.string().c_str());
        return false;
    }
    std::printf("%s\n", target.string().c_str());
    return true;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every finding of the level lint over the sources, each line naming its
// source; prints them on standard error. True when none.
bool LintSources(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& assets) {
    const std::set<int32_t> ids = qv::LevelLint::CatalogueIds(ReadText(assets / "Jsons" / "Objects.json"));
    size_t findings = 0;
    for (const std::filesystem::path& source : sources) {
        std::vector<std::string> found;
        try {
            found = qv::LevelLint::Check(qv::LevelText::Parse(ReadText(source)), ids);
        } catch (const std::exception& e) {
            found.emplace_back(e.what());
        }
        for (const std::string& f : found) std::fprintf(stderr, "%s: %s\n", source.string().c_str(), f.c_str());
        findings += found.size();
    }
    return findings == 0;
}

std::vector<std::filesystem::path> SourcesOf(const qv::CampaignSource& campaign) {
    std::vector<std::filesystem::path> sources;
    for (const auto& world : campaign.worlds) {
        for (const auto& level : world.levels) {
            sources.push_back(level.easy);
            sources.push_back(level.hard);
        }
    }
    return sources;
}

bool LintCampaign(const qv::CampaignSource& campaign, const std::filesystem::path& assets) {
    return LintSources(SourcesOf(campaign), assets);
}

// --lint (a campaign manifest) and --lint-seed (the online modes' seed manifest).
int Lint(const std::filesystem::path& manifest, const std::filesystem::path& assets, bool seed) {
    try {
        if (!seed) return LintCampaign(qv::CampaignSource::Read(manifest), assets) ? 0 : 1;
        std::vector<std::filesystem::path> sources;
        for (const auto& map : qv::SeedSource::Read(manifest).maps) sources.push_back(map.source);
        return LintSources(sources, assets) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel-levelgen: %s\n", e.what());
        return 1;
    }
}

// Compiles the seed maps of the online modes into ASSETS/Seed/Maps.json,
// once every one passes the lint.
int Seed(const std::filesystem::path& manifest, const std::filesystem::path& assets) {
    try {
        const qv::SeedSource seed = qv::SeedSource::Read(manifest);
        std::vector<std::filesystem::path> sources;
        for (const auto& map : seed.maps) sources.push_back(map.source);
        if (!LintSources(sources, assets)) return 1;
        return WriteText(assets / "Seed" / "Maps.json", seed.Compiled()) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel-levelgen: %s\n", e.what());
        return 1;
    }
}

int Campaign(const std::filesystem::path& manifest, const std::filesystem::path& assets) {
    try {
        const qv::CampaignSource campaign = qv::CampaignSource::Read(manifest);
        // A campaign with a level that breaks the rules is not compiled.
        if (!LintCampaign(campaign, assets)) return 1;
        if (!WriteText(assets / "Jsons" / "World.json", campaign.WorldList())) return 1;
        for (size_t world = 1; world <= campaign.worlds.size(); ++world) {
            const std::filesystem::path target = assets / "ClassicWorld" / (std::to_string(world) + ".json");
            if (!WriteText(target, campaign.WorldDocuments(world))) return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel-levelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

constexpr const char* kUsage =
    "usage: quorvel-levelgen SOURCE.txt...\n"
    "       quorvel-levelgen --campaign MANIFEST ASSETS\n"
    "       quorvel-levelgen --lint MANIFEST ASSETS | --lint-seed SEED_MANIFEST ASSETS\n"
    "       quorvel-levelgen --seed SEED_MANIFEST ASSETS\n"
    "       quorvel-levelgen --help | --version\n";

void PrintHelp() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "\n"
        "Compiles level sources into map documents. Each SOURCE.txt (legend lines, then\n"
        "'map' and the rows of cells) is written as SOURCE.json beside it. --campaign\n"
        "compiles the campaign manifest into ASSETS/Jsons/World.json and\n"
        "ASSETS/ClassicWorld/N.json, one per world, once every source passes the\n"
        "level lint. --lint checks every source of the manifest against the rules\n"
        "of shipped levels (one ball start, a star, portals in pairs of a colour, a\n"
        "white hole for every black hole's shape, catalogue ids only, 25 to 45\n"
        "columns and at most 15 rows, a recorded clear) and prints each finding with\n"
        "its source; --lint-seed does the same for the seed maps of the online modes\n"
        "(levels/seed.txt), and --seed compiles them with their recorded clears into\n"
        "ASSETS/Seed/Maps.json (the server imports it on its first start). Every file written is printed on standard output, one path a line.\n"
        "\n"
        "exit codes:\n"
        "  0  every document written (or printed --help, --version)\n"
        "  1  bad usage, a source that cannot be read or compiled, a finding of the\n"
        "     lint, or a file that cannot be written (the reason on standard error;\n"
        "     sources after it are not compiled)\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    if (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
        PrintHelp();
        return 0;
    }
    if (std::string_view(argv[1]) == "--version") {
        std::printf("quorvel-levelgen %s\n", QUORVEL_VERSION);
        return 0;
    }
    if (std::string_view(argv[1]) == "--lint" || std::string_view(argv[1]) == "--lint-seed") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: quorvel-levelgen %s MANIFEST ASSETS\n", argv[1]);
            return 1;
        }
        return Lint(argv[2], argv[3], std::string_view(argv[1]) == "--lint-seed");
    }
    if (std::string_view(argv[1]) == "--seed") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: quorvel-levelgen --seed SEED_MANIFEST ASSETS\n");
            return 1;
        }
        return Seed(argv[2], argv[3]);
    }
    if (std::string_view(argv[1]) == "--campaign") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: quorvel-levelgen --campaign MANIFEST ASSETS\n");
            return 1;
        }
        return Campaign(argv[2], argv[3]);
    }
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "quorvel-levelgen: cannot read %s\n", source.string().c_str());
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            const std::string document = qv::LevelText::Parse(text.str()).Document();
            std::filesystem::path target = source;
            target.replace_extension(".json");
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out << document << '\n';
            if (!out) {
                std::fprintf(stderr, "quorvel-levelgen: cannot write %s\n", target.string().c_str());
                return 1;
            }
            std::printf("%s\n", target.string().c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quorvel-levelgen: %s: %s\n", source.string().c_str(), e.what());
            return 1;
        }
    }
    return 0;
}
