#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/tween/scene_tweens.h"
#include "engine/tween/tween_manager.h"

namespace qv {
namespace {

// Stands in for a sprite: a colour property on a component.
class Tint : public Cloneable<Tint> {
public:
    Color color;
};

class SceneTweens : public ::testing::Test {
protected:
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) tweens.Update(dt, dt);
    }

    Scene scene;
    TweenManager tweens;
};

TEST_F(SceneTweens, TransformShortcutsReachTheirTargets) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetLocalTransform(Vec3{10, 0, 1}, 90.0f, Vec2{2, 2});
    SceneObject& child = scene.CreateObject("child", &parent);
    child.SetLocalPosition(Vec3{1, 0, 0.5f});

    // The parent's tweens come first, so the child's world position is set
    // after its parent has moved in each frame.
    ScaleTo(tweens, parent, 0.5f, 1.0f);
    RotateTo(tweens, parent, 0.0f, 1.0f);
    MoveTo(tweens, child, Vec2{3, 4}, 1.0f);
    Frames(4);
    EXPECT_NEAR(child.Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(child.Position().y, 4.0f, 1e-5f);
    EXPECT_EQ(child.Position().z, 1.5f);  // the Vec2 form keeps the world z
    EXPECT_EQ(parent.LocalScale(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(parent.LocalRotation(), 0.0f);

    MoveLocalTo(tweens, child, Vec2{0, 2}, 1.0f);
    MoveLocalXTo(tweens, parent, 4.0f, 1.0f);
    ScaleYTo(tweens, child, -1.0f, 1.0f);
    Frames(2);
    EXPECT_EQ(child.LocalPosition().z, 0.5f);
    EXPECT_EQ(parent.LocalPosition(), (Vec3{7, 0, 1}));
    EXPECT_EQ(child.LocalScale(), (Vec2{1, 0}));
    Frames(2);
    EXPECT_EQ(child.LocalPosition(), (Vec3{0, 2, 0.5f}));
    EXPECT_EQ(child.LocalScale(), (Vec2{1, -1}));
}

TEST_F(SceneTweens, OutBackRotationOvershootsThenSettles) {
    // A star fill turned from 30 degrees to 0 with an overshooting ease-out.
    SceneObject& star = scene.CreateObject("star");
    star.SetLocalRotation(30.0f);
    float lowest = 30.0f;
    RotateTo(tweens, star, 0.0f, 1.0f).SetEase(Ease::OutBack).OnUpdate([&] {
        lowest = std::min(lowest, star.LocalRotation());
    });
    Frames(50, 0.02f);
    EXPECT_NEAR(lowest, -3.0f, 0.05f);  // 10% past the end
    EXPECT_EQ(star.LocalRotation(), 0.0f);
}

TEST_F(SceneTweens, KillByObjectStopsItsTweens) {
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    MoveTo(tweens, a, Vec3{1, 1, 0}, 1.0f);
    ScaleTo(tweens, a, 2.0f, 1.0f);
    MoveTo(tweens, b, Vec3{1, 1, 0}, 1.0f);
    Frames(1);
    EXPECT_EQ(tweens.Kill(&a, true), 2);
    EXPECT_EQ(a.LocalPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(a.LocalScale(), (Vec2{2, 2}));
    EXPECT_TRUE(tweens.IsTweening(&b));
    EXPECT_EQ(b.LocalPosition(), (Vec3{0.25f, 0.25f, 0}));
}

TEST_F(SceneTweens, DestroyedObjectsEndTheirTweensSilently) {
    SceneObject& now = scene.CreateObject("now");
    SceneObject& later = scene.CreateObject("later");
    SceneObject& child = scene.CreateObject("child", &later);
    Tint& tint = child.AddComponent<Tint>();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };

    Tween move = MoveTo(tweens, now, Vec3{5, 0, 0}, 1.0f).OnUpdate(count).OnKill(count);
    Tween rotate = RotateTo(tweens, now, 90.0f, 1.0f).SetDelay(0.5f).OnComplete(count);
    // A property of a component, linked to its object and keyed by the component.
    Tween fade = tweens.To([&tint] { return tint.color; }, [&tint](Color c) { tint.color = c; }, Color::Clear(), 1.0f)
                     .SetTarget(&tint)
                     .LinkTo(child);
    Frames(1);
    EXPECT_EQ(callbacks, 1);

    scene.DestroyImmediate(now);
    scene.Destroy(later);  // deferred: the child is still there this frame
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(rotate.IsActive());
    EXPECT_TRUE(fade.IsActive());
    EXPECT_EQ(tint.color.a, 0.5f);

    scene.FlushDestroyed();
    EXPECT_EQ(tweens.Kill(&tint, true), 1);  // nothing is written to the freed component
    EXPECT_EQ(callbacks, 1);
    Frames(4);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace qv
