/*
 * Checks LogCapture and the level filter by logging lines and reading back what was captured.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace qv {
namespace {

TEST(Log, CaptureRecordsJoinedLinesAndNests) {
    LogCapture outer;
    Log::Errorf("Cannot support direction : ", 8);
    {
        LogCapture inner;
        Log::Warning("inner only");
        EXPECT_TRUE(inner.Contains("inner only"));
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    // inner is gone, so outer receives lines again; the one logged meanwhile never reached it,
    // hence two.
    Log::Error("already recycled : Star");
    ASSERT_EQ(outer.Lines().size(), 2u);
    EXPECT_EQ(outer.Lines()[0].text, "Cannot support direction : 8");
    EXPECT_EQ(outer.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(outer.Count("already recycled"), 1u);
    EXPECT_FALSE(outer.Contains("inner only"));
}

TEST(Log, MinLevelFilters) {
    LogCapture capture;
    // The level is shared by the whole process, so it is put back for later tests.
    const LogLevel old = Log::MinLevel();
    Log::SetMinLevel(LogLevel::Warning);
    Log::Info("dropped");
    Log::Warning("kept");
    Log::SetMinLevel(old);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "kept");
}

}  // namespace
}  // namespace qv
