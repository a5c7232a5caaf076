// The kind table tells the simulator which per-step hooks each kind has:
// kinds without a hook stay out of that hook's walk, so a wrong answer would
// silently stop a kind's behaviour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base_object.h"
#include "core/tile_kinds.h"
#include "tiles/cannon.h"
#include "tiles/chain.h"
#include "tiles/laser.h"
#include "tiles/normal.h"
#include "tiles/tile_table.h"

namespace qv::test {
namespace {

constexpr uint8_t U = StepHookUpdate, F = StepHookFixedUpdate, L = StepHookLateFixedUpdate;

// Hooks inherited from an intermediate class count (a cannon gets its late
// step from the parent block).
static_assert(BaseObject::StepHooksOf<BaseObject>() == 0);
static_assert(BaseObject::StepHooksOf<Normal>() == 0);
static_assert(BaseObject::StepHooksOf<Laser>() == L);
static_assert(BaseObject::StepHooksOf<Cannon>() == L);
static_assert(BaseObject::StepHooksOf<Chain>() == U);

TEST(StepHooks, EveryKindFromTheTableCarriesTheHooksItOverrides) {
    struct Case {
        const char* templateName;
        uint8_t hooks;
    };
    const Case cases[] = {
        {"Normal", 0},         {"Spike", 0},  {"Jump", 0},    {"Portal", 0},      {"Laser", L},
        {"StarSwitch", L},     {"Cannon", L}, {"Red", F},     {"Elevator", F},    {"Blink", F},
        {"Star", F},           {"Drop", F},   {"Dagger", U | F}, {"WallDagger", U | F}, {"Chain", U}, {"Asteroid", L},
    };
    TileKinds kinds;
    RegisterTileKinds(kinds);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        std::unique_ptr<BaseObject> kind = kinds.Create(c.templateName);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->StepHooks(), c.hooks);
    }
}

TEST(StepHooks, ObjectsOutsideTheTableGetEveryHookAndCopiesKeepTheirs) {
    EXPECT_EQ(BaseObject().StepHooks(), StepHookAll);
    Normal normal;
    normal.SetStepHooks(0);
    const Normal copy(normal);
    EXPECT_EQ(copy.StepHooks(), 0);
}

}  // namespace
}  // namespace qv::test
