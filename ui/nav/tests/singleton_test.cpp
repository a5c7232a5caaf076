// The one-instance accessor answers per scene: found in the layout, made
// when missing, none while its class is switched off in that scene.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "ui/nav/singleton.h"
#include "ui/nav/tests/interface_fixture.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_scene.h"

namespace qv {
namespace {

// A minimal component that reports its own state to Singleton<Overlay>, as UI does for its class.
// Being switched on makes it available in its scene; being switched off or destroyed marks it
// gone. The answers checked below change through these three hooks.
class Overlay : public Cloneable<Overlay> {
public:
    static constexpr const char* SingletonName = "Overlay";
    void OnEnabled() override { Singleton<Overlay>::MarkEnabled(*this); }
    void OnDisabled() override { Singleton<Overlay>::MarkGone(*this); }
    void OnDestroyed() override { Singleton<Overlay>::MarkGone(*this); }
};

TEST(Singleton, EachSceneHasItsOwnInstanceFoundOrMade) {
    Scene first;
    Scene second;
    // The instance sits on a child, not on a root, so the lookup has to search below the scene's
    // top objects.
    SceneObject& holder = first.CreateObject("Holder");
    Overlay& placed = first.CreateObject("Deep", &holder).AddComponent<Overlay>();
    EXPECT_EQ(Singleton<Overlay>::Instance(holder), &placed);
    EXPECT_EQ(Singleton<Overlay>::Find(first), &placed);

    // Find only looks. It is checked before Instance, which makes the missing object and would
    // leave nothing to test here.
    EXPECT_EQ(Singleton<Overlay>::Find(second), nullptr) << "the other scene's instance is not this one's";
    Overlay* made = Singleton<Overlay>::Instance(second);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &placed);
    EXPECT_EQ(made->Object().Name(), "(singleton) Overlay");
    EXPECT_EQ(made->Object().Parent(), nullptr);
    EXPECT_EQ(Singleton<Overlay>::Instance(second), made) << "made once";

    // Built directly instead of through Scene::CreateObject, so it has no scene in which an
    // instance could be found or made.
    SceneObject loose("Template");
    EXPECT_EQ(Singleton<Overlay>::Instance(loose), nullptr) << "outside every scene";
    first.TearDown();
    second.TearDown();
}

TEST(Singleton, SwitchingTheInstanceOffMarksItsClassQuittingInThatSceneOnly) {
    Scene scene;
    Scene other;
    Overlay& placed = scene.CreateObject("Overlay").AddComponent<Overlay>();
    Overlay& elsewhere = other.CreateObject("Overlay").AddComponent<Overlay>();
    // Switching the object off runs OnDisabled, which marks the class gone in this scene;
    // `elsewhere` stays on and keeps answering for its own.
    placed.Object().SetActive(false);
    EXPECT_TRUE(Singleton<Overlay>::IsQuitting(scene));
    EXPECT_EQ(Singleton<Overlay>::Instance(scene), nullptr) << "and no new one is made";
    EXPECT_EQ(Singleton<Overlay>::Instance(other), &elsewhere);
    placed.Object().SetActive(true);
    EXPECT_FALSE(Singleton<Overlay>::IsQuitting(scene));
    EXPECT_EQ(Singleton<Overlay>::Instance(scene), &placed);
    // The instance is on again by now, so the null that follows comes from the destruction and not
    // from the earlier switch-off.
    scene.DestroyImmediate(placed.Object());
    EXPECT_EQ(Singleton<Overlay>::Instance(scene), nullptr) << "destroyed: quitting too";
    scene.TearDown();
    other.TearDown();
}

// Two interfaces in one process navigate independently.
TEST(UIInstances, TwoInterfacesKeepTheirOwnStacks) {
    class Home : public Cloneable<Home, UIScene> {};
    class Away : public Cloneable<Away, UIScene> {};
    auto build = [](testing::InterfaceFixture& f) {
        f.Control("Home").AddComponent<Home>();
        SceneObject& away = f.Control("Away");
        // Switched off before Start, so Home is the only scene that can be picked as current.
        away.SetActive(false);
        away.AddComponent<Away>();
        UI& ui = f.root->AddComponent<UI>();
        f.Start();
        return &ui;
    };
    testing::InterfaceFixture a;
    testing::InterfaceFixture b;
    UI* uiA = build(a);
    UI* uiB = build(b);
    // Away is not in the stack, so Home is pushed: one entry in `a`, while `b` keeps an empty
    // stack with Home current.
    UI::ShowScene<Away>(*a.root);
    EXPECT_EQ(UI::Of(a.GetScene()), uiA);
    EXPECT_EQ(uiA->SceneStack().size(), 1u);
    EXPECT_TRUE(uiB->SceneStack().empty());
    EXPECT_EQ(uiB->CurrentScene(), uiB->FindScene<Home>());
}

}  // namespace
}  // namespace qv
