/*
 * Runs the effect operations in a headless engine and checks what they take from the pools, where
 * they place it, which cues they play and when the instances come back. Most tests use EffectTest,
 * which loads the shipped templates; the last two use the bare fixture because they load their
 * own. An operation acts at its call, while finishing and returning to the pool need frames, so
 * tests call RunHeadless or RunUntil in between. Cues are read from the recording mixer after a
 * frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "fx/animation_effect.h"
#include "fx/effect.h"
#include "fx/particle_effect.h"
#include "fx/path_line_renderer.h"
#include "fx/path_renderer.h"
#include "fx_fixture.h"

namespace qv::testing {
namespace {

using Names = std::vector<std::string>;

class EffectTest : public FxFixture {
protected:
    void SetUp() override {
        // The base set-up must come first: it creates the context that the templates are loaded
        // into.
        FxFixture::SetUp();
        LoadShippedEffects();
    }
    // Runs headless frames until `done` holds, at most `limit` frames; the frames run.
    int RunUntil(const std::function<bool()>& done, int limit = 500) {
        // The condition is tested after each frame, so one that already holds still gives 1.
        for (int i = 1; i <= limit; ++i) {
            engine->RunHeadless(1);
            if (done()) return i;
        }
        // A negative count fails the callers' comparisons, where an endless wait would hang the
        // run.
        return -1;
    }
};

TEST_F(EffectTest, ShippedTemplatesGiveEveryNamedEffectItsKind) {
    // The list is compared whole and in name order, so a template added to the shipped data needs
    // its entry here as well.
    EXPECT_EQ(Effect::PoolNames(*ctx),
              (Names{"AsteroidEffect", "DestructibleEffect", "DieEffect", "JumpEffect", "LevelCompleteEffect",
                     "PathLineRenderer", "PathRenderer", "StarEffect", "TeleportEffect"}));
    for (const char* name : {"StarEffect", "DestructibleEffect", "AsteroidEffect", "JumpEffect", "DieEffect",
                             "LevelCompleteEffect"}) {
        // Pools hand out the base type, so the cast on the template is what shows which kind the
        // data produced.
        EXPECT_NE(dynamic_cast<ParticleEffect*>(&Effect::Pool(*ctx, name)->Template()), nullptr) << name;
    }
    EXPECT_NE(dynamic_cast<AnimationEffect*>(&Effect::Pool(*ctx, "TeleportEffect")->Template()), nullptr);
    EXPECT_NE(dynamic_cast<PathRenderer*>(&Effect::Pool(*ctx, "PathRenderer")->Template()), nullptr);
    EXPECT_NE(dynamic_cast<PathLineRenderer*>(&Effect::Pool(*ctx, "PathLineRenderer")->Template()), nullptr);
}

TEST_F(EffectTest, TwoStarsInOneFrameShowTwoEffectsAndOneCue) {
    BaseEffect* a = Effect::Star(*ctx, {2, 3});
    BaseEffect* b = Effect::Star(*ctx, {5, 3});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(InUse("StarEffect"), 2u);
    EXPECT_EQ(a->Object().Name(), "StarEffect");
    EXPECT_EQ(a->Object().Position(), Vec3(2, 3, 0));
    EXPECT_EQ(b->Object().Position(), Vec3(5, 3, 0));
    EXPECT_TRUE(dynamic_cast<ParticleEffect*>(a)->GetParticleSystem().IsPlaying());
    // Both calls fall before this frame, so the same cue asked for twice is heard once.
    engine->RunHeadless(1);
    EXPECT_EQ(mixer.Names(), (Names{"Star"}));
}

// With effects off the gated operations show nothing but keep their cue; the
// always-shown ones still show.
TEST_F(EffectTest, EffectsOffKeepsCuesAndAlwaysShownEffects) {
    bool setting = false;
    // The flag is captured by reference, so changing it below changes the answer without setting
    // the source again.
    Effect::SetEnabledSource(*ctx, [&] { return setting; });

    // A gated operation answers null when effects are off, so its callers must be ready for that.
    EXPECT_EQ(Effect::Star(*ctx, {1, 1}), nullptr);
    EXPECT_EQ(Effect::Destructible(*ctx, {1, 1}), nullptr);
    EXPECT_EQ(Effect::Asteroid(*ctx, {1, 1}), nullptr);
    EXPECT_EQ(Effect::Shoot(*ctx, {1, 1}, {0, 1}), nullptr);
    EXPECT_EQ(Effect::Teleport(*ctx, {1, 1}, -1.0f), nullptr);
    BaseEffect* die = Effect::Die(*ctx, {4, 2});
    BaseEffect* complete = Effect::LevelComplete(*ctx, {6, 2});
    PathRenderer* path = Effect::Path(*ctx);
    ASSERT_NE(die, nullptr);
    ASSERT_NE(complete, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(die->Object().Name(), "DieEffect");
    EXPECT_EQ(complete->Object().Name(), "LevelCompleteEffect");
    EXPECT_EQ(InUse("StarEffect") + InUse("TeleportEffect") + InUse("JumpEffect"), 0u);
    // The refused Teleport asked for a scale of -1; the template must not have been mirrored by
    // it, or later instances would start out flipped.
    EXPECT_FLOAT_EQ(Effect::Pool(*ctx, "TeleportEffect")->Template().Object().LocalScale().x, 1.0f);

    engine->RunHeadless(1);
    // Star and Shoot returned null above, yet their cues Star and Jump are still played.
    EXPECT_EQ(mixer.Names(), (Names{"Star", "Jump", "Die"}));

    // The setting is read at each call.
    setting = true;
    BaseEffect* teleport = Effect::Teleport(*ctx, {3, 3}, -1.0f);
    ASSERT_NE(teleport, nullptr);
    // The last argument of Teleport becomes the horizontal scale, so -1 mirrors the effect and
    // leaves its height alone.
    EXPECT_EQ(teleport->Object().LocalScale(), Vec2(-1.0f, 1.0f));
}

// Derives from nothing and offers just a position and a cell direction, which is therefore all
// that the Shoot overload taking an object may ask of it.
struct Launcher {
    Vec2 position;
    Vec2i direction;
    Vec2 Position() const { return position; }
    Vec2i Direction() const { return direction; }
};

TEST_F(EffectTest, ShootPlacesTheEffectAndTurnsItToTheDirection) {
    // The expected place is the launcher's position minus its direction: (5, 5) - (-1, 1) gives
    // (6, 4). Rotation counts counter-clockwise from up, so facing right is -90 and facing up-left
    // is 45.
    struct Case {
        Vec2i direction;
        Vec2 expectedPosition;
        float rotation;
    };
    // From a launcher at (5, 5): one cell behind it, turned to face its way.
    for (const Case& c : {Case{{0, 1}, {5, 4}, 0.0f}, Case{{1, 0}, {4, 5}, -90.0f}, Case{{0, -1}, {5, 6}, 180.0f},
                          Case{{-1, 1}, {6, 4}, 45.0f}}) {
        SCOPED_TRACE(std::to_string(c.direction.x) + "," + std::to_string(c.direction.y));
        BaseEffect* e = Effect::Shoot(*ctx, Launcher{{5, 5}, c.direction});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Object().Position(), Vec3(c.expectedPosition, 0.0f));
        EXPECT_FLOAT_EQ(e->Object().Rotation(), c.rotation);
        // Releasing lets the next case reuse this instance, so a place or turn left over from the
        // case before would show up as a failure.
        e->Release();
    }
    // At a point, turned by the whole-degree angle of the direction from up.
    BaseEffect* e = Effect::Shoot(*ctx, {2, 2}, {3, 4});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Object().Position(), Vec3(2, 2, 0));
    EXPECT_FLOAT_EQ(e->Object().Rotation(), -37.0f);  // -36.87 rounded
    engine->RunHeadless(1);
    // Five shots before the first frame still make one cue.
    EXPECT_EQ(mixer.Names(), (Names{"Jump"}));
}

TEST_F(EffectTest, CueOnlyOperationsPlayJump) {
    Effect::Wallslide(*ctx);
    // The frame between the two calls keeps their equal cues from merging, so each operation is
    // seen to play its own.
    engine->RunHeadless(1);
    Effect::Ability(*ctx);
    engine->RunHeadless(1);
    EXPECT_EQ(mixer.Names(), (Names{"Jump", "Jump"}));
    EXPECT_EQ(InUse("JumpEffect"), 0u);
}

TEST_F(EffectTest, ParticleEffectReturnsToItsPoolWhenItsSystemStops) {
    auto* star = dynamic_cast<ParticleEffect*>(Effect::Star(*ctx, {0, 0}));
    ASSERT_NE(star, nullptr);
    const float total = star->GetParticleSystem().TotalTime();
    // RunUntil counts from 1, so a total of zero could not match the frame count expected below.
    ASSERT_GT(total, 0.0f);
    const int frames = RunUntil([this] { return InUse("StarEffect") == 0; });
    // It lives its lifetime of frame time (0.02 s per headless frame), no less.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(total / 0.02f - 1e-4f)));
    EXPECT_FALSE(star->Object().ActiveSelf());
    // The pointer may still be used here because the pool keeps its returned instances; they are
    // switched off, not destroyed.
    EXPECT_TRUE(Effect::Pool(*ctx, "StarEffect")->IsFree(star));

    // Handed out again, it plays from the start.
    BaseEffect* again = Effect::Star(*ctx, {1, 1});
    EXPECT_EQ(again, star);
    EXPECT_FLOAT_EQ(star->GetParticleSystem().Time(), 0.0f);
    EXPECT_EQ(Effect::Pool(*ctx, "StarEffect")->Size(), 1u);
}

TEST_F(EffectTest, ParticleEffectsStandStillWhileTimeIsPaused) {
    auto* die = dynamic_cast<ParticleEffect*>(Effect::Die(*ctx, {0, 0}));
    ASSERT_NE(die, nullptr);
    // At scale zero the 200 frames, 4 s at the normal step, add nothing to the effect's time, so
    // it stays in use.
    engine->GetTime().SetTimeScale(0.0);
    engine->RunHeadless(200);
    EXPECT_EQ(InUse("DieEffect"), 1u);
    EXPECT_FLOAT_EQ(die->GetParticleSystem().Time(), 0.0f);
    engine->GetTime().SetTimeScale(1.0);
    // Once time runs again the effect must still finish; RunUntil gives -1 if it does not.
    EXPECT_GT(RunUntil([this] { return InUse("DieEffect") == 0; }), 0);
}

TEST_F(EffectTest, AnimationEffectReturnsToItsPoolAtTheEndOfItsClip) {
    auto* teleport = dynamic_cast<AnimationEffect*>(Effect::Teleport(*ctx, {0, 0}, 1.0f));
    ASSERT_NE(teleport, nullptr);
    const AnimationClip* clip = teleport->GetAnimation().CurrentClip();
    ASSERT_NE(clip, nullptr);
    // The instance got its start and end events when it was created.
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0], (AnimationEvent{0.0f, "AnimationStartHandler", clip->name}));
    EXPECT_EQ(clip->events[1], (AnimationEvent{clip->length, "AnimationCompleteHandler", clip->name}));
    // The instance has two events and its template none, so each must hold a clip of its own. Code
    // that edits an instance's clip can rely on the template staying as loaded.
    auto& proto = dynamic_cast<AnimationEffect&>(Effect::Pool(*ctx, "TeleportEffect")->Template());
    EXPECT_TRUE(proto.GetAnimation().CurrentClip()->events.empty())
        << "the template itself is never created in a scene";

    engine->RunHeadless(1);
    // CurrentSprite carries the size with the clip's pose applied, Sprite the size the effect was
    // given.
    EXPECT_LT(teleport->CurrentSprite().size.x, teleport->Sprite().size.x) << "the clip starts small";
    const int frames = RunUntil([this] { return InUse("TeleportEffect") == 0; });
    // The one added is the frame already run above for the size check.
    EXPECT_EQ(frames + 1, static_cast<int>(std::ceil(clip->length / 0.02f - 1e-4f)));

    // Reused, it plays again from its start and returns again.
    ASSERT_EQ(Effect::Teleport(*ctx, {0, 0}, 1.0f), teleport);
    // Read before a frame runs: the time must be back at zero at the hand-out, not at the next
    // update.
    EXPECT_FLOAT_EQ(teleport->GetAnimation().Time(), 0.0f);
    EXPECT_GT(RunUntil([this] { return InUse("TeleportEffect") == 0; }), 0);
    EXPECT_EQ(Effect::Pool(*ctx, "TeleportEffect")->Size(), 1u);
}

// A wall dagger's path of four corners: four pieces, the last closing back to
// the first corner, each beside the path on the right of its travel.
TEST_F(EffectTest, PathOfFourCornersIsDrawnAsFourPieces) {
    PathRenderer* path = Effect::Path(*ctx);
    ASSERT_NE(path, nullptr);
    // Moved away on purpose, so that the check after Show proves it goes back to the origin. The
    // corners are scene positions, and an offset on the parent would shift the pieces.
    path->Object().SetPosition(Vec2{7, 7});
    const std::vector<Vec2> corners{{1, 1}, {4, 1}, {4, 5}, {1, 1.5f}};
    path->Show(corners);
    EXPECT_EQ(path->Object().Position(), Vec3(0, 0, 0));
    ASSERT_EQ(path->Renderers().size(), 4u);

    // What one piece should look like: it starts at a corner, its sprite's height is the distance
    // to the next corner, and it is turned from up towards that corner.
    struct Piece {
        Vec2 from;
        float length;
        float rotation;
        Vec2 shift;  // 0.02 to the right of the travel direction
    };
    const float diagonal = std::sqrt(9.0f + 12.25f);  // (4, 5) -> (1, 1.5)
    // For a unit direction (x, y) the right-hand side is (y, -x). The third piece travels (-3,
    // -3.5), so its shift is (-3.5, 3) / 4.61 * 0.02. The shift follows the exact direction; just
    // the rotation is rounded to whole degrees.
    const Piece expected[] = {
        {{1, 1}, 3.0f, -90.0f, {0.0f, -0.02f}},
        {{4, 1}, 4.0f, 0.0f, {0.02f, 0.0f}},
        {{4, 5}, diagonal, 139.0f, {-3.5f / diagonal * 0.02f, 3.0f / diagonal * 0.02f}},  // 139.40 rounded
        {{1, 1.5f}, 0.5f, 180.0f, {-0.02f, 0.0f}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        PathLineRenderer* piece = path->Renderers()[i];
        EXPECT_EQ(piece->Object().Name(), "PathLineRenderer");
        EXPECT_EQ(piece->Object().Parent(), &path->Object());
        EXPECT_NEAR(piece->SpriteRenderer().size.y, expected[i].length, 1e-5f);
        EXPECT_FLOAT_EQ(piece->SpriteRenderer().size.x, 0.08f) << "the width stays as the template has it";
        EXPECT_FLOAT_EQ(piece->Object().Rotation(), expected[i].rotation);
        const Vec3 p = piece->Object().Position();
        EXPECT_NEAR(p.x, expected[i].from.x + expected[i].shift.x, 1e-5f);
        EXPECT_NEAR(p.y, expected[i].from.y + expected[i].shift.y, 1e-5f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }

    // One call gives back the pieces as well as the renderer itself, so a caller has no pieces to
    // release.
    path->ReleaseSelf();
    EXPECT_TRUE(path->Renderers().empty());
    EXPECT_EQ(InUse("PathLineRenderer"), 0u);
    EXPECT_EQ(InUse("PathRenderer"), 0u);
    EXPECT_EQ(path->Object().ChildCount(), 0u) << "returned pieces leave the renderer";
}

TEST_F(EffectTest, ShowingAPathAgainReplacesItsPieces) {
    PathRenderer* path = Effect::Path(*ctx);
    ASSERT_NE(path, nullptr);
    path->Show({{0, 0}, {2, 0}, {2, 2}});
    path->Show({{0, 0}, {1, 0}});
    // Two corners still give two pieces, one out and one back, because the path is closed.
    EXPECT_EQ(path->Renderers().size(), 2u);
    EXPECT_EQ(InUse("PathLineRenderer"), 2u);
    // Three pieces were made for the first path. The second takes its two from those, which works
    // because the old pieces go back before new ones are drawn; otherwise the pool would have
    // grown to five.
    EXPECT_EQ(Effect::Pool(*ctx, "PathLineRenderer")->Size(), 3u);
    path->ReleaseSelf();
}

TEST_F(EffectTest, UnknownNamesAndSecondReleasesAreLogged) {
    LogCapture log;
    EXPECT_EQ(Effect::ShowAlways(*ctx, "NoSuchEffect", {0, 0}), nullptr);
    EXPECT_EQ(Effect::Obtain(*ctx, "NoSuchEffect"), nullptr);
    // ShowAlways and Obtain log the missing name once each.
    EXPECT_EQ(log.Count("Effect not found : NoSuchEffect"), 2u);

    BaseEffect* star = Effect::Star(*ctx, {0, 0});
    ASSERT_NE(star, nullptr);
    star->Release();
    // The second release must be refused without touching the free list. If the instance were
    // listed twice, the two calls below would both receive it and share one object.
    star->Release();
    EXPECT_EQ(log.Count("already recycled : StarEffect"), 1u);
    EXPECT_EQ(Effect::Pool(*ctx, "StarEffect")->FreeCount(), 1u);
    BaseEffect* a = Effect::Star(*ctx, {0, 0});
    BaseEffect* b = Effect::Star(*ctx, {0, 0});
    EXPECT_NE(a, b) << "a doubly released instance is handed out once";
}

TEST_F(FxFixture, PoolingWaitsForPoolsThenWarmsEachWithAFrameBetween) {
    // Started before anything is loaded: the task has to keep waiting over the frames until pools
    // exist, not finish with nothing to do.
    Task<bool> pooling = Effect::Pooling(*ctx);
    engine->RunHeadless(3);
    EXPECT_FALSE(pooling.IsCompleted()) << "no pool yet";

    ASSERT_TRUE(Effect::Load(*ctx, std::string_view(R"({"Templates": [
        {"Name": "B", "Effect": {"Kind": "Particle", "Count": 2, "Lifetime": 0.1}},
        {"Name": "A", "Effect": {"Kind": "Path"}},
        {"Name": "C", "Effect": {"Kind": "PathLine"}}]})")));
    engine->RunHeadless(1);  // sees the pools: warms "A", then waits a frame
    // Pools are warmed in name order, although the data lists B first.
    EXPECT_EQ(Effect::Pool(*ctx, "A")->Size(), 5u);
    EXPECT_EQ(Effect::Pool(*ctx, "B")->Size(), 0u);
    engine->RunHeadless(1);
    EXPECT_EQ(Effect::Pool(*ctx, "B")->Size(), 5u);
    EXPECT_EQ(Effect::Pool(*ctx, "C")->Size(), 0u);
    EXPECT_FALSE(pooling.IsCompleted());
    // The third frame warms C and completes the task, with no further wait after the last pool.
    engine->RunHeadless(1);
    ASSERT_TRUE(pooling.IsCompleted());
    EXPECT_TRUE(pooling.Result());
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(Effect::Pool(*ctx, name)->Size(), Effect::WarmUpCount) << name;
        EXPECT_EQ(Effect::Pool(*ctx, name)->FreeCount(), Effect::WarmUpCount) << name;
    }
    // Warmed instances were never played and wait inactive at the root.
    std::vector<ParticleEffect*> warmed;
    // The results add up over the roots. Five are expected because A and C hold other kinds and
    // the template of B is not in the scene.
    for (size_t i = 0; i < engine->GetScene().RootCount(); ++i)
        engine->GetScene().Root(i).GetComponents(warmed);
    ASSERT_EQ(warmed.size(), 5u);
    for (ParticleEffect* p : warmed) {
        EXPECT_FALSE(p->Object().ActiveSelf());
        EXPECT_FALSE(p->GetParticleSystem().IsPlaying());
    }
}

TEST_F(FxFixture, TemplatesWithoutAnEffectOrWithBadDataAreRefused) {
    LogCapture log;
    // A template without an effect is skipped with a log line, and the load as a whole still
    // succeeds.
    ASSERT_TRUE(Effect::Load(*ctx, std::string_view(R"({"Templates": [
        {"Name": "Plain"}, {"Name": "Star", "Effect": {"Kind": "Path"}}]})")));
    EXPECT_EQ(Effect::PoolNames(*ctx), (Names{"Star"}));
    EXPECT_TRUE(log.Contains("Effect template has no effect : Plain"));

    struct Case {
        const char* effect;
        const char* message;
    };
    // Each case is refused for a different reason: an unknown member, an unknown kind, a value out
    // of range, an array of the wrong length, an empty list or keys out of order.
    for (const Case& c : {
             Case{R"({"Kind": "Particle", "Colour": [1, 1, 1, 1]})", "unknown member \"Colour\""},
             Case{R"({"Kind": "Path", "Sprite": "Line"})", "unknown member \"Sprite\""},
             Case{R"({"Kind": "Sparkle"})", "Kind must be"},
             Case{R"({"Kind": "Particle", "Count": 0})", "Count must be at least 1"},
             Case{R"({"Kind": "Particle", "StartColor": [1, 1, 1]})", "StartColor must be an array of 4"},
             Case{R"({"Kind": "Animation", "Clips": []})", "Clips must be a non-empty array"},
             Case{R"({"Kind": "Animation", "Clips": [{"Name": "x", "Length": 1,
                     "Keys": [{"Time": 0.5}, {"Time": 0.2}]}]})", "Keys must be in time order"},
         }) {
        SCOPED_TRACE(c.effect);
        // Lines of the previous case must go, since exactly one line per refused load is expected
        // below.
        log.Clear();
        const std::string doc = std::string(R"({"Templates": [{"Name": "Bad", "Effect": )") + c.effect + "}]}";
        EXPECT_FALSE(Effect::Load(*ctx, std::string_view(doc)));
        // The Star pool of the first load is gone too: a failed load leaves no pools, not even
        // earlier ones.
        EXPECT_EQ(Effect::PoolCount(*ctx), 0u);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos) << log.Lines()[0].text;
        // The message must name the template at fault, so that bad data can be found among many
        // entries.
        EXPECT_NE(log.Lines()[0].text.find("'Bad'"), std::string::npos) << log.Lines()[0].text;
    }
}

}  // namespace
}  // namespace qv::testing
