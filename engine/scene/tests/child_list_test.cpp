#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace qv {
namespace {

using Names = std::vector<std::string>;

Names ChildNames(const SceneObject& parent) {
    Names out;
    for (size_t i = 0; i < parent.ChildCount(); ++i) out.push_back(parent.Child(i).Name());
    return out;
}

// Numbered('c', i), appended piecewise: g++ 12 at -O3 warns
// (-Wrestrict, a false positive) on the concatenation.
std::string Numbered(char prefix, int i) {
    std::string name(1, prefix);
    name += std::to_string(i);
    return name;
}

Names RootNames(const Scene& scene) {
    Names out;
    for (size_t i = 0; i < scene.RootCount(); ++i) out.push_back(scene.Root(i).Name());
    return out;
}

// Walk order as the scene's own walks see it (activity refresh, hooks).
class WalkProbe : public Cloneable<WalkProbe> {
public:
    explicit WalkProbe(Names* seen) : seen_(seen) {}
    void OnDisabled() override { seen_->push_back(Object().Name()); }

private:
    Names* seen_;
};

class ChildListOrder : public ::testing::TestWithParam<size_t> {};

// Every position of five children: detaching one keeps the others in order,
// reattaching appends it, and indices (Child, SiblingIndex) follow at once.
TEST_P(ChildListOrder, DetachAndReattachKeepOrderInEveryPosition) {
    const size_t at = GetParam();
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    Names expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back(Numbered('c', i));
        scene.CreateObject(expected.back(), &parent);
    }
    SceneObject& moved = parent.Child(at);
    moved.SetParent(nullptr);
    const std::string name = expected[at];
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(ChildNames(parent), expected);
    EXPECT_EQ(parent.ChildCount(), 4u);
    EXPECT_EQ(scene.Root(scene.RootCount() - 1).Name(), name);
    EXPECT_EQ(moved.SiblingIndex(), scene.RootCount() - 1);
    for (size_t i = 0; i < parent.ChildCount(); ++i) EXPECT_EQ(parent.Child(i).SiblingIndex(), i);

    moved.SetParent(&parent);
    expected.push_back(name);
    EXPECT_EQ(ChildNames(parent), expected);
    EXPECT_EQ(moved.SiblingIndex(), 4u);
    EXPECT_EQ(RootNames(scene), Names{"parent"});
    EXPECT_EQ(parent.FindChild(name), &moved);
}

INSTANTIATE_TEST_SUITE_P(Positions, ChildListOrder, ::testing::Values(0u, 1u, 2u, 3u, 4u));

// Many unlinks and appends between index look-ups (holes accumulate and are
// compacted lazily) against a plain ordered model, for children and roots.
TEST(ChildList, MatchesAnOrderedModelOverLongRuns) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 40; ++i) objects.push_back(&scene.CreateObject(Numbered('o', i), &parent));
    Names children;
    Names roots{"parent"};
    for (SceneObject* o : objects) children.push_back(o->Name());

    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    auto erase = [](Names& names, const std::string& name) {
        for (auto it = names.begin(); it != names.end(); ++it) {
            if (*it == name) {
                names.erase(it);
                return;
            }
        }
        FAIL() << name << " missing from the model";
    };
    for (int round = 0; round < 2000; ++round) {
        SceneObject* o = objects[next(static_cast<uint32_t>(objects.size()))];
        if (o->Parent() == &parent) {
            o->SetParent(nullptr);
            erase(children, o->Name());
            roots.push_back(o->Name());
        } else {
            o->SetParent(&parent);
            erase(roots, o->Name());
            children.push_back(o->Name());
        }
        // Look at the indices only now and then, so that holes pile up.
        if (round % 37 == 0) {
            ASSERT_EQ(ChildNames(parent), children) << "round " << round;
            ASSERT_EQ(RootNames(scene), roots) << "round " << round;
        }
    }
    EXPECT_EQ(ChildNames(parent), children);
    EXPECT_EQ(RootNames(scene), roots);
    for (size_t i = 0; i < parent.ChildCount(); ++i) EXPECT_EQ(parent.Child(i).SiblingIndex(), i);
}

// A hook that reshapes the list in the middle of a walk: a sibling unlinked
// before its turn is not visited, the others are visited once each in order,
// and indexing inside the walk sees the list as it is now.
TEST(ChildList, WalksSurviveHooksThatUnlinkSiblings) {
    class Unlinker : public Cloneable<Unlinker> {
    public:
        Unlinker(Names* seen, SceneObject* victim, size_t* countSeen)
            : seen_(seen), victim_(victim), countSeen_(countSeen) {}
        void OnDisabled() override {
            seen_->push_back(Object().Name());
            if (victim_ != nullptr && victim_->Parent() != nullptr) {
                SceneObject* parent = victim_->Parent();
                victim_->SetParent(nullptr);
                *countSeen_ = parent->ChildCount();
                std::string last = "[";
                last += parent->Child(parent->ChildCount() - 1).Name();
                last += ']';
                seen_->push_back(last);
            }
        }

    private:
        Names* seen_;
        SceneObject* victim_;
        size_t* countSeen_;
    };

    Names seen;
    size_t countSeen = 0;
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& a = scene.CreateObject("a", &parent);
    SceneObject& b = scene.CreateObject("b", &parent);
    SceneObject& c = scene.CreateObject("c", &parent);
    SceneObject& d = scene.CreateObject("d", &parent);
    SceneObject& e = scene.CreateObject("e", &parent);
    // b unlinks a (already walked) and d (not yet walked).
    a.AddComponent<WalkProbe>(&seen);
    b.AddComponent<Unlinker>(&seen, &a, &countSeen);
    c.AddComponent<Unlinker>(&seen, &d, &countSeen);
    d.AddComponent<WalkProbe>(&seen);
    e.AddComponent<WalkProbe>(&seen);

    parent.SetActive(false);
    EXPECT_EQ(seen, (Names{"a", "b", "[e]", "c", "[e]", "e"}));
    EXPECT_EQ(countSeen, 3u);
    EXPECT_EQ(ChildNames(parent), (Names{"b", "c", "e"}));
    EXPECT_EQ(RootNames(scene), (Names{"parent", "a", "d"}));
}

// Destroying objects anywhere among the roots keeps the others in order, and
// the scene's teardown still reaches every root (last first).
TEST(ChildList, RootsUnlinkInAnyPositionAndTearDownLastFirst) {
    Names seen;
    {
        Scene scene;
        for (int i = 0; i < 6; ++i) scene.CreateObject(Numbered('r', i)).AddComponent<WalkProbe>(&seen);
        scene.DestroyImmediate(scene.Root(3));
        scene.DestroyImmediate(scene.Root(0));
        scene.DestroyImmediate(scene.Root(scene.RootCount() - 1));
        EXPECT_EQ(RootNames(scene), (Names{"r1", "r2", "r4"}));
        seen.clear();
    }
    EXPECT_EQ(seen, (Names{"r4", "r2", "r1"}));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Moving a child forwards, backwards, past the end and over holes keeps the
// others in order; the moved object reports its new index.
TEST(ChildList, SetSiblingIndexMovesOneMemberAndKeepsTheRestInOrder) {
    struct Case {
        const char* name;
        size_t index;
        Names expected;
    };
    const Case cases[] = {
        {"c3", 1, {"c0", "c3", "c1", "c2", "c4"}},
        {"c1", 3, {"c0", "c2", "c3", "c1", "c4"}},
        {"c0", 99, {"c1", "c2", "c3", "c4", "c0"}},
        {"c2", 2, {"c0", "c1", "c2", "c3", "c4"}},
    };
    for (const Case& c : cases) {
        Scene scene;
        SceneObject& parent = scene.CreateObject("parent");
        for (int i = 0; i < 5; ++i) scene.CreateObject(Numbered('c', i), &parent);
        SceneObject* moved = parent.FindChild(c.name);
        ASSERT_TRUE(moved->SetSiblingIndex(c.index));
        EXPECT_EQ(ChildNames(parent), c.expected) << c.name << " to " << c.index;
        EXPECT_EQ(parent.Child(moved->SiblingIndex()).Name(), c.name);
    }
    Scene scene;  // over a hole left by an unlinked child
    SceneObject& parent = scene.CreateObject("parent");
    for (int i = 0; i < 4; ++i) scene.CreateObject(Numbered('c', i), &parent);
    parent.FindChild("c1")->SetParent(nullptr);
    ASSERT_TRUE(parent.FindChild("c3")->SetSiblingIndex(0));
    EXPECT_EQ(ChildNames(parent), (Names{"c3", "c0", "c2"}));
    ASSERT_TRUE(scene.Find("c1")->SetSiblingIndex(0));
    EXPECT_EQ(RootNames(scene), (Names{"c1", "parent"}));
}

}  // namespace
}  // namespace qv
