/*
 * Drives a Scene through its public calls and checks lifecycle hooks, activity, lookup, world
 * transforms, template cloning, deferred destruction and the one-component transform helpers. Hook
 * order is checked through a journal: Recorder components append "id:hook" strings to a vector
 * owned by the test, which is compared as a whole, so a missing, extra or misplaced hook fails.
 * Several tests clear it between phases, so that a comparison covers just the latest steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/vector_extensions.h"
#include "engine/scene/scene.h"
#include "engine/scene/template_set.h"
#include "engine/scene/transform_extensions.h"

namespace qv {
namespace {

// Records every lifecycle hook into a shared journal.
class Recorder : public Cloneable<Recorder> {
public:
    // The journal is borrowed and must outlive the component, whose last hooks run during
    // teardown. Clones of a template's recorder write to the same vector. Without updates the
    // component does not ask for frame or step calls.
    Recorder(std::vector<std::string>* journal, std::string id, bool updates = false)
        : journal_(journal), id_(std::move(id)) {
        if (updates) {
            ReceiveFrameUpdates();
            ReceiveStepUpdates();
        }
    }
    void OnCreated() override { Note("created"); }
    void OnFirstFrame() override { Note("first"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void FrameUpdate(float) override { Note("frame"); }
    void StepUpdate(float) override { Note("step"); }
    void SetId(std::string id) { id_ = std::move(id); }

private:
    void Note(const char* what) { journal_->push_back(id_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string id_;
};

// Carries a plain value that tells one copy from another and gives the typed look-ups something to
// find.
class Marker : public Cloneable<Marker> {
public:
    int value = 0;
};

using Journal = std::vector<std::string>;

TEST(Scene, LifecycleHooksInOrder) {
    // Declared outside the inner block because the scene's destructor appends the last two entries
    // checked below.
    Journal j;
    {
        Scene scene;
        SceneObject& a = scene.CreateObject("a");
        a.AddComponent<Recorder>(&j, "a", true);
        EXPECT_EQ(j, (Journal{"a:created", "a:enabled"}));
        j.clear();
        // The first-frame hook runs once, ahead of the first frame update; the second RunFrame
        // adds only a:frame.
        scene.RunFrame(0.02f);
        scene.RunStep(0.02f);
        scene.RunFrame(0.02f);
        EXPECT_EQ(j, (Journal{"a:first", "a:frame", "a:step", "a:frame"}));
        j.clear();
        // The frame and step run while inactive leave no entry, and reactivation does not repeat
        // created.
        a.SetActive(false);
        scene.RunFrame(0.02f);
        scene.RunStep(0.02f);
        a.SetActive(true);
        EXPECT_EQ(j, (Journal{"a:disabled", "a:enabled"}));
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"a:disabled", "a:destroyed"}));
}

TEST(Scene, FirstFrameWaitsUntilActive) {
    Journal j;
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    // Deactivated before the component is attached: created still runs at once, but enabled waits
    // for activation and first for the frame after it.
    a.SetActive(false);
    a.AddComponent<Recorder>(&j, "a", true);
    scene.RunFrame(0.02f);
    EXPECT_EQ(j, (Journal{"a:created"}));
    a.SetActive(true);
    scene.RunFrame(0.02f);
    EXPECT_EQ(j, (Journal{"a:created", "a:enabled", "a:first", "a:frame"}));
}

TEST(Scene, ActivityFollowsHierarchy) {
    Journal j;
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(&j, "child");
    j.clear();
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Already inactive through its parent, so clearing the child's own flag runs no hook, and
    // neither does reactivating the parent while that flag is off. The journal therefore holds a
    // single disabled/enabled pair.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(j, (Journal{"child:disabled", "child:enabled"}));

    // Moving under an inactive parent disables; moving back to the root enables.
    SceneObject& off = scene.CreateObject("off");
    off.SetActive(false);
    j.clear();
    child.SetParent(&off);
    child.SetParent(nullptr);
    EXPECT_EQ(j, (Journal{"child:disabled", "child:enabled"}));
    EXPECT_EQ(parent.ChildCount(), 0u);
    // Returning to the roots appends, so child now comes after parent and off.
    EXPECT_EQ(scene.Root(scene.RootCount() - 1).Name(), "child");
}

TEST(Scene, ChildrenKeepOrderAndAreFound) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    for (const char* n : {"b", "a", "c"}) scene.CreateObject(n, &root);
    // Sits under "a", the middle child, so a depth-first search has to pass "b" and then go one
    // level down.
    SceneObject& deep = scene.CreateObject("deep", &root.Child(1));
    deep.AddComponent<Marker>().value = 7;
    EXPECT_EQ(root.Child(0).Name(), "b");
    EXPECT_EQ(root.Child(2).Name(), "c");
    EXPECT_EQ(root.Child(2).SiblingIndex(), 2u);
    EXPECT_EQ(root.FindDescendant("deep"), &deep);
    EXPECT_EQ(scene.Find("deep"), &deep);
    ASSERT_NE(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 7);
    EXPECT_EQ(deep.GetComponentInParent<Marker>()->value, 7);
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    // An inactive object ends the default search for its whole subtree, so deep's marker is
    // reached only with includeInactive.
    root.Child(1).SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
    // deep is a descendant of root, so this would close a cycle.
    EXPECT_THROW(root.SetParent(&deep), std::logic_error);
}

TEST(Scene, WorldTransformOfPointsAndDirections) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetLocalTransform({10, 5, 1}, 90.0f, {2, 2});
    SceneObject& child = scene.CreateObject("child", &parent);
    child.SetLocalPosition(Vec3{1, 0, 2});
    // Scale, then rotation, then translation: (1, 0) becomes (2, 0), turns to (0, 2) and lands at
    // (10, 7). The z values are simply added, 1 + 2.
    EXPECT_EQ(child.Position(), (Vec3{10, 7, 3}));
    EXPECT_EQ(child.TransformPoint({0.5f, 0}), (Vec2{10, 8}));
    EXPECT_EQ(child.InverseTransformPoint({10, 8}), (Vec2{0.5f, 0}));
    // Setting a world position undoes the parent: the offset (2, 0) turns back to (0, -2), halves
    // to (0, -1), and z is 0 - 1.
    child.SetPosition(Vec3{12, 5, 0});
    EXPECT_EQ(child.LocalPosition(), (Vec3{0, -1, -1}));
    EXPECT_FLOAT_EQ(child.Rotation(), 90.0f);
    child.SetRotation(0.0f);
    EXPECT_FLOAT_EQ(child.LocalRotation(), -90.0f);

    // The world direction: rotation and mirroring, scale magnitude ignored.
    struct Case { float angle; Vec2 scale; Vec2i local; Vec2i world; };
    const Case cases[] = {
        {0, {1, 1}, {1, 0}, {1, 0}},     {90, {1, 1}, {1, 0}, {0, 1}},   {-90, {1, 1}, {0, 1}, {1, 0}},
        {0, {-1, 1}, {1, 0}, {-1, 0}},   {0, {1, -1}, {0, 1}, {0, -1}},  {90, {-1, 1}, {1, 0}, {0, -1}},
        {180, {3, -2}, {1, 1}, {-1, 1}}, {270, {-1, -1}, {0, 1}, {-1, 0}},
    };
    SceneObject& tile = scene.CreateObject("tile");
    // Signs apply before the turn: at 180 degrees with scale (3, -2), (1, 1) becomes (1, -1) and
    // then (-1, 1). Rounding removes the small sine and cosine residue.
    for (const auto& c : cases) {
        tile.SetLocalTransform({4, 4, 0}, c.angle, c.scale);
        EXPECT_EQ(VectorExtensions::RoundToInt(tile.TransformDirection(c.local.ToFloat())), c.world)
            << c.angle << " " << c.scale.x << "," << c.scale.y;
    }
    // A mirrored parent mirrors its child's direction too.
    SceneObject& mirrored = scene.CreateObject("mirrored");
    mirrored.SetLocalScale({-1, 1});
    SceneObject& inner = scene.CreateObject("inner", &mirrored);
    inner.SetLocalRotation(90);
    EXPECT_EQ(VectorExtensions::RoundToInt(inner.TransformDirection({1, 0})), (Vec2i{0, 1}));
    // The child's turn comes first, then the parent's mirror: (0, 1) turns to (-1, 0) and flips to
    // (1, 0).
    EXPECT_EQ(VectorExtensions::RoundToInt(inner.TransformDirection({0, 1})), (Vec2i{1, 0}));
    EXPECT_EQ(inner.LossyScale(), (Vec2{-1, 1}));
}

TEST(Scene, SetParentKeepsWorldPositionWhenAsked) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    a.SetLocalPosition(Vec2{3, 4});
    SceneObject& b = scene.CreateObject("b");
    b.SetLocalTransform({1, 1, 0}, 90, {1, 1});
    // Rotation is kept along with position: under a parent turned by 90 the local rotation becomes
    // -90 and the local position (3, -2).
    a.SetParent(&b, true);
    EXPECT_NEAR(a.Position().x, 3, 1e-5);
    EXPECT_NEAR(a.Position().y, 4, 1e-5);
    EXPECT_NEAR(a.Rotation(), 0, 1e-5);
}

TEST(Scene, TemplatesCloneByNameWithFreshState) {
    Journal j;
    TemplateSet set;
    auto proto = std::make_unique<SceneObject>("Star");
    proto->SetTag("Pickup");
    proto->SetLayer(9);
    proto->SetLocalScale({-1, 1});
    proto->AddComponent<Recorder>(&j, "star");
    proto->AddComponent<Marker>().value = 3;
    auto sprite = std::make_unique<SceneObject>("Sprite");
    sprite->AddComponent<Marker>().value = 4;
    proto->AddChild(std::move(sprite));
    EXPECT_TRUE(set.Add(std::move(proto)));
    // Refused for its name alone; Add took the pointer by value, so the refused object is
    // destroyed.
    EXPECT_FALSE(set.Add(std::make_unique<SceneObject>("Star")));
    EXPECT_TRUE(j.empty());  // templates are never live

    Scene scene;
    const SceneObject* t = set.Find("Star");
    ASSERT_NE(t, nullptr);
    SceneObject& a = scene.Instantiate(*t);
    SceneObject& b = scene.Instantiate(*t);
    EXPECT_EQ(j, (Journal{"star:created", "star:enabled", "star:created", "star:enabled"}));
    EXPECT_EQ(a.Tag(), "Pickup");
    EXPECT_EQ(a.Layer(), 9);
    EXPECT_EQ(a.LocalScale(), (Vec2{-1, 1}));
    ASSERT_NE(a.FindChild("Sprite"), nullptr);
    EXPECT_EQ(a.FindChild("Sprite")->GetComponent<Marker>()->value, 4);
    // A change to one clone must reach neither the other clone nor the template.
    a.GetComponent<Marker>()->value = 99;
    EXPECT_EQ(b.GetComponent<Marker>()->value, 3);
    EXPECT_EQ(t->GetComponent<Marker>()->value, 3);
    EXPECT_NE(a.GetComponent<Marker>()->Serial(), b.GetComponent<Marker>()->Serial());
    EXPECT_EQ(set.Find("Missing"), nullptr);
}

TEST(Scene, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal j;
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Recorder>(&j, "child", true);
    // The child is queued itself and also goes with its parent's tree, yet must be destroyed once.
    // Both turn inactive at once but stay in the scene until the frame ends.
    scene.Destroy(child);
    scene.Destroy(parent);
    EXPECT_EQ(scene.RootCount(), 1u);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Drops the setup and disabled entries. The recorder takes frame updates, so the lone
    // destroyed entry below also shows that a pending object is not updated.
    j.clear();
    scene.RunFrame(0.02f);
    EXPECT_EQ(j, (Journal{"child:destroyed"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST(TransformExtensions, OneComponentEdits) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    TransformExtensions::SetLocalX(o, 2);
    TransformExtensions::SetLocalY(o, 3);
    TransformExtensions::SetLocalZ(o, -1);
    TransformExtensions::SetScaleX(o, -1);
    EXPECT_EQ(o.LocalPosition(), (Vec3{2, 3, -1}));
    EXPECT_EQ(o.LocalScale(), (Vec2{-1, 1}));
    // 350 + 20 = 370 wraps to 10, while -100 - 300 = -400 wraps to -40 and not 320, as the sum's
    // sign is kept.
    TransformExtensions::SetRotation(o, 350.0f);
    TransformExtensions::Rotation(o, 20.0f);
    EXPECT_FLOAT_EQ(o.LocalRotation(), 10.0f);
    TransformExtensions::SetRotation(o, -100.0f);
    TransformExtensions::Rotation(o, -300.0f);
    EXPECT_FLOAT_EQ(o.LocalRotation(), -40.0f);
    // Angles count counter-clockwise from up, so left is 90 and right is -90.
    const std::pair<Vec2i, float> faces[] = {{{0, 1}, 0}, {{-1, 0}, 90}, {{0, -1}, 180}, {{1, 0}, -90}};
    for (const auto& [dir, angle] : faces) {
        TransformExtensions::SetRotation(o, dir);
        EXPECT_FLOAT_EQ(o.LocalRotation(), angle);
    }
}

}  // namespace
}  // namespace qv
