#include "play/input_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qv {
namespace {

std::vector<int32_t> Steps(const std::vector<KeyEvent>& events) {
    std::vector<int32_t> out;
    for (const KeyEvent& e : events) out.push_back(e.step);
    return out;
}

// Events added in any step order come out by step, and those of one step in
// the order they were added (a press and a release on one step stay apart).
TEST(InputScript, KeepsStepOrderAndScriptOrderWithinAStep) {
    InputScript s;
    s.Add({40, 1, true});
    s.Add({5, -1, true});
    s.Add({40, 1, false});
    s.Add({5, -1, false});
    s.Add({12, 1, true});
    s.Add({40, -1, true});
    EXPECT_EQ(Steps(s.Events()), (std::vector<int32_t>{5, 5, 12, 40, 40, 40}));
    const std::vector<KeyEvent> at40 = s.At(40);
    ASSERT_EQ(at40.size(), 3u);
    EXPECT_TRUE(at40[0].pressed && at40[0].direction == 1);
    EXPECT_TRUE(!at40[1].pressed && at40[1].direction == 1);
    EXPECT_TRUE(at40[2].pressed && at40[2].direction == -1);
    const std::vector<KeyEvent> at5 = s.At(5);
    ASSERT_EQ(at5.size(), 2u);
    EXPECT_TRUE(at5[0].pressed);
    EXPECT_FALSE(at5[1].pressed);
    EXPECT_TRUE(s.At(6).empty());
}

TEST(InputScript, ParsesAndRefusesBadEntries) {
    const InputScript s = InputScript::Parse(" 12:+R\t40:-R 41:+L\n41:-L ");
    EXPECT_EQ(Steps(s.Events()), (std::vector<int32_t>{12, 40, 41, 41}));
    EXPECT_EQ(s.At(41).at(0).direction, -1);
    EXPECT_TRUE(s.At(41).at(0).pressed);
    EXPECT_FALSE(s.At(41).at(1).pressed);
    for (const char* bad : {"12+R", ":+R", "-1:+R", "3x:+R", "4:+X", "4:R", "4:+RR"}) {
        EXPECT_THROW(InputScript::Parse(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace qv
