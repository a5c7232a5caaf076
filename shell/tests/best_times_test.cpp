// Best clear times: kept per level and difficulty, only at full speed, only
// when beaten; written through and read back; a damaged file is set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "shell/best_times.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct BestTimesTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("quorvel-best-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    BestTimesTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BestTimesTest() override { fs::remove_all(dir); }
};

TEST_F(BestTimesTest, KeepsOnlyFullSpeedImprovementsAndReadsThemBack) {
    const World::Target w1l3{1, 3, World::Hard};
    {
        BestTimes times(dir);
        EXPECT_TRUE(times.Record(w1l3, 20.5));
        EXPECT_FALSE(times.Record(w1l3, 21.0));      // slower
        EXPECT_FALSE(times.Record(w1l3, 10.0, 75));  // assisted
        EXPECT_TRUE(times.Record(w1l3, 18.25));
        EXPECT_FALSE(times.Record({1, 3, 0}, 5.0));  // no such difficulty
        EXPECT_FALSE(times.Record({1, 22, 1}, 5.0)); // no such level
    }
    BestTimes again(dir);
    again.Open();
    EXPECT_EQ(again.Get(w1l3), 18.25);
    EXPECT_FALSE(again.Get({1, 3, World::Easy}).has_value());
}

TEST_F(BestTimesTest, ADamagedFileIsSetAsideAndTimesStartEmpty) {
    std::ofstream(dir / BestTimes::FileName) << "{\"classic\": [1, 2";
    LogCapture log;
    BestTimes times(dir);
    times.Open();
    EXPECT_FALSE(times.Get({1, 1, 1}).has_value());
    EXPECT_TRUE(fs::exists(dir / "best_times.json.bad"));
    EXPECT_TRUE(log.Contains("kept aside"));
    EXPECT_TRUE(times.Record({1, 1, 1}, 3.0));
    BestTimes again(dir);
    again.Open();
    EXPECT_EQ(again.Get({1, 1, 1}), 3.0);
}

}  // namespace
}  // namespace qv
