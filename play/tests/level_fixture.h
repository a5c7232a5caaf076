#pragma once
// The shared fixture of the level scenarios: a headless session, a level
// drawn in text (rows from the top) loaded with the play loader and started,
// an optional key script, and stepping helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/ascii_map.h"
#include "play/input_script.h"
#include "play/play_session.h"

namespace qv::test {

class LevelFixture : public ::testing::Test {
protected:
    // Loads the drawing and starts play; `keys` is a script of arrow presses
    // ("12:+R 40:-R") counted from the start.
    void Load(const std::vector<std::string>& rows, const AsciiLegend& legend, const std::string& keys = "") {
        ASSERT_TRUE(session.Ok()) << session.Error();
        const Tiled document = AsciiDocument(rows, legend);
        Capture(document, keys);
        session.Load(document);
        if (!keys.empty()) session.SetScript(InputScript::Parse(keys));
        sim = session.Play();
        ASSERT_NE(sim, nullptr);
        ball = session.Ball();
        height = static_cast<int>(rows.size());
        steps = 0;
    }
    // The tile drawn at column x of row r (rows counted from the top).
    template <typename T>
    T* At(int x, int r) {
        return dynamic_cast<T*>(GameMap::Get(x, height - 1 - r));
    }
    void Run(int n) {
        session.Run(n);
        steps += n;
    }
    // Steps until `done` holds; false when it never does within `limit`.
    template <typename F>
    bool RunUntil(F done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            Run(1);
            if (done()) return true;
        }
        return false;
    }

    // With QUORVEL_CAPTURE_DIR set, every drawn level is written there as a
    // map document with its key script (the determinism corpus is built from
    // these: the same documents and scripts must trace the same bytes).
    static void Capture(const Tiled& document, const std::string& keys) {
        const char* dir = std::getenv("QUORVEL_CAPTURE_DIR");
        if (dir == nullptr || *dir == '\0') return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        static std::string lastName;
        static int serial = 0;
        if (name != lastName) serial = 0;
        lastName = name;
        // Appended piece by piece: GCC 12 at -O3 reports a false overlap
        // (-Wrestrict) for "." + std::to_string(...).
        name += '.';
        name += std::to_string(serial++);
        std::ofstream(std::string(dir) + "/" + name + ".json") << document.ToJson();
        std::ofstream(std::string(dir) + "/" + name + ".keys") << keys;
    }

    PlaySession session{QUORVEL_ASSETS_DIR};
    GameMapSimulator* sim = nullptr;
    Player* ball = nullptr;
    int height = 0;
    int steps = 0;
};

}  // namespace qv::test
