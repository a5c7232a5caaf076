// quorvel-levelgen SOURCE.txt... : compiles level sources (play/level_text.h)
// into map documents beside them (SOURCE.json).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "play/level_text.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvel-levelgen SOURCE.txt...\n");
        return 1;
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
