// quorvel-levelgen SOURCE.txt... : compiles level sources (play/level_text.h)
// into map documents beside them (SOURCE.json).
// quorvel-levelgen --campaign MANIFEST ASSETS : compiles the classic campaign
// (play/campaign_source.h) into ASSETS/Jsons/World.json and
// ASSETS/ClassicWorld/N.json.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "play/campaign_source.h"
#include "play/level_text.h"

namespace {

bool WriteText(const std::filesystem::path& target, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorvel-levelgen: cannot write %s\n", target.string().c_str());
        return false;
    }
    std::printf("%s\n", target.string().c_str());
    return true;
}

int Campaign(const std::filesystem::path& manifest, const std::filesystem::path& assets) {
    try {
        const qv::CampaignSource campaign = qv::CampaignSource::Read(manifest);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvel-levelgen SOURCE.txt...\n       quorvel-levelgen --campaign MANIFEST ASSETS\n");
        return 1;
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
