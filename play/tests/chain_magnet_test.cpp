#include <gtest/gtest.h>

#include <cmath>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/ascii_map.h"
#include "play/play_session.h"
#include "tiles/chain.h"
#include "tiles/chain_child.h"

namespace qv::test {
namespace {

constexpr uint8_t kColor = 103, kDirection = 27;
constexpr double kRight = 2;

AsciiLegend ChainLegend() {
    AsciiLegend l = DefaultLegend();
    l['C'] = {503, Vec2i::Up(), {{kDirection, kRight}}, ColorTable::Transparent};  // chain facing right
    l['b'] = {511, Vec2i::Up(), {{kColor, 0}, {kDirection, kRight}}, ColorTable::Transparent};  // blue magnet
    l['r'] = {511, Vec2i::Up(), {{kColor, 1}, {kDirection, kRight}}, ColorTable::Transparent};  // red magnet
    return l;
}

class ChainMagnet : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& rows) {
        ASSERT_TRUE(session.Ok()) << session.Error();
        session.Load(AsciiDocument(rows, ChainLegend()));
        sim = session.Play();
        ASSERT_NE(sim, nullptr);
        ball = session.Ball();
        height = static_cast<int>(rows.size());
        session.Run(1);
    }
    template <typename T>
    T* At(int x, int r) {
        return dynamic_cast<T*>(GameMap::Get(x, height - 1 - r));
    }
    // Steps until `done` holds; the number of steps, or -1.
    template <typename F>
    int StepsUntil(F done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            session.Run(1);
            if (done()) return i + 1;
        }
        return -1;
    }

    PlaySession session{QUORVEL_ASSETS_DIR};
    GameMapSimulator* sim = nullptr;
    Player* ball = nullptr;
    int height = 0;
};

TEST_F(ChainMagnet, BounceGrowsTheChainOneCellInASixthOfASecond) {
    Start({".P.....", ".......", ".......", ".C.....", "......."});
    Chain* chain = At<Chain>(1, 3);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->FirstChild(), nullptr);
    EXPECT_EQ(chain->FirstChild()->Position(), chain->Position() + Vec2({0.5f, 0.0f}));
    ASSERT_GT(StepsUntil([&] { return chain->Length() > 0.0f; }), 0);
    // 1 cell at 6 cells per second over 0.02 s steps: the ninth step reaches it.
    EXPECT_EQ(StepsUntil([&] { return chain->Length() >= 1.0f; }), 8);
    session.Run(1);
    EXPECT_EQ(chain->Length(), 1.0f);
    EXPECT_EQ(chain->FirstChild()->Size(), 1.0f);
    EXPECT_EQ(chain->FirstChild()->MaxPosition(), chain->Position() + Vec2({1.5f, 0.0f}));
    EXPECT_EQ(chain->ChildCount(), 1);
}

TEST_F(ChainMagnet, ChainShovesTheTileAtItsTipUnlessItCannotMove) {
    // A free block is shoved one cell while the chain grows.
    Start({".P.....", ".......", ".......", ".C#....", "......."});
    Chain* chain = At<Chain>(1, 3);
    BaseTile* block = At<BaseTile>(2, 3);
    ASSERT_GT(StepsUntil([&] { return chain->Length() >= 1.0f; }), 0);
    session.Run(1);
    EXPECT_EQ(block->Position(), Vec2({3.0f, 1.0f}));
    EXPECT_EQ(GameMap::CurrentSimulator()->Get(3, 1), block);
    EXPECT_EQ(GameMap::CurrentSimulator()->Get(2, 1), nullptr);

    // With a wall behind it nothing moves and the chain stays short.
    Start({".P.....", ".......", ".......", ".C##...", "......."});
    chain = At<Chain>(1, 3);
    block = At<BaseTile>(2, 3);
    const float startY = ball->Y();
    ASSERT_GT(StepsUntil([&] { return ball->Velocity().y > 0.0f && ball->Y() < startY - 1.0f; }), 0);
    session.Run(15);
    EXPECT_EQ(chain->Length(), 0.0f);
    EXPECT_EQ(block->Position(), Vec2({2.0f, 1.0f}));
}

TEST_F(ChainMagnet, RearChainPushesTheFrontChainWhichShovesItsOwnTipTile) {
    Start({".P......", "........", "........", ".CC#....", "........"});
    Chain* rear = At<Chain>(1, 3);
    Chain* front = At<Chain>(2, 3);
    BaseTile* block = At<BaseTile>(3, 3);
    ASSERT_GT(StepsUntil([&] { return rear->Length() >= 1.0f; }), 0);
    session.Run(1);
    EXPECT_EQ(front->Position(), Vec2({3.0f, 1.0f}));
    EXPECT_EQ(block->Position(), Vec2({4.0f, 1.0f}));
    EXPECT_EQ(front->Length(), 0.0f);
    EXPECT_EQ(front->FirstChild()->Position(), Vec2({3.5f, 1.0f}));
}

}  // namespace
}  // namespace qv::test
